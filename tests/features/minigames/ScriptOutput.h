#pragma once

#include <string>

namespace navlore::test {

// A script's output from the first dialog event on, leaving out what the main window printed on
// start-up (its title).
inline std::string fromFirstDialog(const std::string& out)
{
    const auto at = out.find("{\"event\":\"dialog\"");
    return at == std::string::npos ? out : out.substr(at);
}

} // namespace navlore::test
