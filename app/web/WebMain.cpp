// Navlore in the page: the functions that the page's script (navlore-api.js) calls. Script mode
// runs exactly as `navlore --script -` does, against the page's in-memory files.

#include "features/shell/Navlore.h"
#include "framework/Host.h"
#include "framework/HostEntry.h"
#include "framework/ScriptHost.h"
#include "hosts/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

struct ScriptResult {
    std::string out; // JSON Lines
    std::string err;
};

ScriptResult& lastRun()
{
    static ScriptResult result;
    return result;
}

} // namespace

extern "C" {

// Runs length bytes of script against a fresh application; returns the exit code (0 when every
// line ran, 1 when one could not). The transcript and the error text are kept until the next run.
EMSCRIPTEN_KEEPALIVE int navlore_run_script(const char* script, int length)
{
    std::istringstream in(std::string(script, static_cast<std::size_t>(length)));
    std::ostringstream out;
    std::ostringstream err;
    int code = 0;
    {
        navlore::CNavloreApp app;
        navlore::ScriptHost scriptHost(in, out, err);
        navlore::setHost(&scriptHost);
        code = scriptHost.run(app);
        navlore::setHost(nullptr);
    }
    lastRun() = {out.str(), err.str()};
    return code;
}

EMSCRIPTEN_KEEPALIVE const char* navlore_script_output()
{
    return lastRun().out.c_str();
}

EMSCRIPTEN_KEEPALIVE int navlore_script_output_length()
{
    return static_cast<int>(lastRun().out.size());
}

EMSCRIPTEN_KEEPALIVE const char* navlore_script_errors()
{
    return lastRun().err.c_str();
}

// Sets (value not null) or removes an environment variable of the program.
EMSCRIPTEN_KEEPALIVE void navlore_set_environment(const char* name, const char* value)
{
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

// The editor in the page's windows, until the main window closes (the page stays live: the
// loop waits through Asyncify). With a folder, snapshot mode instead: every window once, each
// pictured by the browser. Returns the host's exit code.
EMSCRIPTEN_KEEPALIVE int navlore_show_windows(const char* snapshotFolder)
{
    navlore::CNavloreApp app;
    navlore::RunOptions options;
    if (snapshotFolder && *snapshotFolder)
        options = {navlore::RunMode::Snapshot, snapshotFolder};
    char name[] = "navlore";
    char* argv[] = {name, nullptr};
    return navlore_run_web(1, argv, app, options);
}

} // extern "C"

int main()
{
    // The page calls in; nothing else runs at load. Its files are placed anew on every visit
    // (no journal could name one for long) and written through a stream that the browser
    // commits whole or not at all.
    navlore::setSavesJournalled(false);
    return 0;
}
