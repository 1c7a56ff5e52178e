#include "tests/support/Script.h"

#include "platform/ScriptHost.h"
#include "shell/Navlore.h"

#include <sstream>

namespace navlore::test {

ScriptRun runScript(const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    CNavloreApp app;
    ScriptHost scriptHost(in, out, err);
    setHost(&scriptHost);
    ScriptRun run;
    run.exitCode = scriptHost.run(app);
    setHost(nullptr);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace navlore::test
