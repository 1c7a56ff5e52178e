#pragma once

#include <string>
#include <vector>

namespace navlore::test {

struct ScriptRun {
    int exitCode = 0;
    std::string out; // JSON Lines
    std::string err;
};

// Runs a script against a fresh application, as `navlore --script -` would. When the environment
// names an executable in NAVLORE_SCRIPT_EXE, the script runs there instead, in a process of its
// own with the script on its standard input: the same tests and transcripts then hold for the
// real program (navlore on Linux, navlore.exe under Wine).
ScriptRun runScript(const std::string& script);

// Whether the scripts run in the page (tools/web/navlore-in-page, which NAVLORE_PAGE_SCRIPTS
// names the server of): a page keeps no journals, so a journal left in its folders is never told.
bool scriptsRunInThePage();

// The same with the script read from a file: `navlore --script PATH` (PATH in UTF-8).
ScriptRun runScriptFile(const std::string& path);

// Runs the program exe with args, standard input from the file input, standard output and error
// into the files out and err (paths in UTF-8); the exit status, or -1 when it could not run. The
// program has the environment of this one. Not under Node, which starts no process.
int runProgram(const std::string& exe, const std::vector<std::string>& args,
               const std::string& input, const std::string& out, const std::string& err);

} // namespace navlore::test
