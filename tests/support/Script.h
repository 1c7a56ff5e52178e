#pragma once

#include <string>

namespace navlore::test {

struct ScriptRun {
    int exitCode = 0;
    std::string out; // JSON Lines
    std::string err;
};

// Runs a script against a fresh application, as `navlore --script -` would.
ScriptRun runScript(const std::string& script);

} // namespace navlore::test
