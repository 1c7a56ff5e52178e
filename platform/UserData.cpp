#include "platform/UserData.h"

#include "platform/System.h"

#include <cstdlib>

namespace navlore {

namespace {

// The variable's value in UTF-8 (on Windows from the UTF-16 environment, so that a user folder
// with a Korean name comes whole).
std::string environment(const char* name)
{
#ifdef _WIN32
    const wchar_t* value = ::_wgetenv(widen(name).c_str());
    return value ? narrow(value) : std::string();
#else
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
#endif
}

} // namespace

std::string userDataFolder()
{
#ifdef _WIN32
    const auto appData = environment("APPDATA");
    return appData.empty() ? std::string() : appData + "\\Navlore";
#else
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const auto dataHome = environment("XDG_DATA_HOME");
    if (!dataHome.empty() && dataHome.front() == '/')
        return dataHome + "/navlore";
    const auto home = environment("HOME");
    return home.empty() ? std::string() : home + "/.local/share/navlore";
#endif
}

} // namespace navlore
