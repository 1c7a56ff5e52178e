/*
 * Runs a script against the application in one of two ways: in this process, with a ScriptHost
 * reading the script from a stream and writing to string streams, or in the program named by
 * NAVLORE_SCRIPT_EXE, which gets the script on standard input and whose output and errors are
 * captured through files in a temporary folder. Both ways return the same ScriptRun, so a test
 * cannot tell them apart. RunFolders gives each run its own per-user folders for as long as the
 * run lasts.
 */
#include "tests/support/Script.h"

#include "core/System.h"
#include "features/shell/Navlore.h"
#include "framework/ScriptHost.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace navlore::test {

namespace {

ScriptRun runInProcess(std::istream& in)
{
    std::ostringstream out;
    std::ostringstream err;
    CNavloreApp app;
    ScriptHost scriptHost(in, out, err);
    // The ScriptHost is the host only while run() executes; out and err are read only after it
    // returns and the host is cleared.
    setHost(&scriptHost);
    ScriptRun run;
    run.exitCode = scriptHost.run(app);
    setHost(nullptr);
    run.out = out.str();
    run.err = err.str();
    return run;
}

const char* scriptExecutable()
{
    const char* exe = std::getenv("NAVLORE_SCRIPT_EXE");
    // An empty variable counts as unset, so the run stays in this process.
    return exe && *exe ? exe : nullptr;
}

std::string asText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

bool scriptsRunInThePage()
{
    const char* port = std::getenv("NAVLORE_PAGE_SCRIPTS");
    // Both variables must be set and non-empty; a page port without an executable still means an
    // in-process run.
    return scriptExecutable() && port && *port;
}

int runProgram(const std::string& exe, const std::vector<std::string>& args,
               const std::string& input, const std::string& out, const std::string& err)
{
#ifdef _WIN32
    // The program path and each argument are each wrapped in double quotes, so paths with spaces
    // survive as single arguments.
    std::wstring commandLine = L"\"" + widen(exe) + L"\"";
    for (const auto& a : args)
        commandLine += L" \"" + widen(a) + L"\"";
    // The handles are inheritable, and CreateProcessW is passed TRUE below, so the child receives
    // them as its standard handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    auto open = [&](const std::string& path, bool write) {
        return ::CreateFileW(widen(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE in = open(input, false);
    const HANDLE o = open(out, true);
    const HANDLE e = open(err, true);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = o;
    si.hStdError = e;
    PROCESS_INFORMATION pi{};
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &si, &pi);
    // If the process never started, this value stays unused and -1 is returned instead.
    DWORD code = static_cast<DWORD>(-1);
    if (started) {
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::GetExitCodeProcess(pi.hProcess, &code);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    // The parent closes its copies of all three files whether or not the start succeeded; the
    // child keeps its own.
    for (HANDLE h : {in, o, e})
        ::CloseHandle(h);
    return started ? static_cast<int>(code) : -1;
#else
    const pid_t child = ::fork();
    // The child opens the three files and moves them onto descriptors 0, 1 and 2. A failed open, a
    // failed dup2 or a failed execv all end it with status 127.
    if (child == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait or a child killed by a signal give -1. A child that exited with
    // 127 returns 127, not -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
#endif
}

namespace {

ScriptRun runExecutable(const std::string& exe, const std::vector<std::string>& args,
                        const std::string& input)
{
    // Both files are read before io goes out of scope, because its destructor deletes the folder
    // and everything in it.
    TempDir io;
    const auto out = io.path() + "/out";
    const auto err = io.path() + "/err";
    ScriptRun run;
    run.exitCode = runProgram(exe, args, input, out, err);
    run.out = asText(readFile(out));
    run.err = asText(readFile(err));
    return run;
}

// Per-user folders of the run's own, while it lives, unless a test has pointed them somewhere:
// then the run shares them, as the test means it to.
class RunFolders final {
public:
    RunFolders()
    {
        // When a test already holds the folders, m_folders stays empty and the run shares the
        // test's folders.
        if (!TempUserFolders::heldByATest())
            m_folders.emplace(TempUserFolders::Unasked{});
    }

private:
    std::optional<TempUserFolders> m_folders;
};

} // namespace

ScriptRun runScript(const std::string& script)
{
    // Held across the whole run, on both the executable and the in-process path.
    const RunFolders folders;
    if (const char* exe = scriptExecutable()) {
        TempDir io;
        // The "-" argument makes the program read the script from its standard input, which is
        // this file.
        const auto input = io.write("script", Bytes(script.begin(), script.end()));
        return runExecutable(exe, {"--script", "-"}, input);
    }
    std::istringstream in(script);
    return runInProcess(in);
}

ScriptRun runScriptFile(const std::string& path)
{
    const RunFolders folders;
    if (const char* exe = scriptExecutable()) {
        TempDir io;
        // The script comes from path, so standard input is an empty file rather than this
        // process's own input.
        const auto input = io.write("stdin", Bytes());
        return runExecutable(exe, {"--script", path}, input);
    }
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    return runInProcess(in);
}

} // namespace navlore::test
