#include "platform/UserData.h"

#include <cstdlib>

namespace navlore {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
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
