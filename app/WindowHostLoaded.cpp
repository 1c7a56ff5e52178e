// A window host in a library of its own beside the executable (Qt on Linux), loaded only when
// windows are shown, so that script mode never loads the widget toolkit. The library takes the
// framework's symbols from the executable (which exports them), a way of linking that only Linux
// has. app/CMakeLists.txt names the library (NAVLORE_HOST_LIBRARY), its entry point
// (NAVLORE_HOST_ENTRY_NAME) and where an installed navlore keeps it (NAVLORE_HOST_LIBRARY_DIR).

#include "app/WindowHost.h"

#include <dlfcn.h>
#include <iostream>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace navlore {

namespace {

std::string executableDir()
{
    char buf[PATH_MAX];
    const auto n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The host library sits beside the executable in the build folder; an installed navlore finds it
// in its private library folder, at the same place relative to the executable wherever the
// package was unpacked.
std::string hostLibrary()
{
    const auto dir = executableDir();
    const auto beside = dir + "/" NAVLORE_HOST_LIBRARY;
    if (::access(beside.c_str(), F_OK) == 0)
        return beside;
    return dir + "/" NAVLORE_HOST_LIBRARY_DIR "/" NAVLORE_HOST_LIBRARY;
}

} // namespace

HostEntryFn windowHostEntry()
{
    const auto library = hostLibrary();
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "navlore: cannot load the window host: " << ::dlerror() << '\n';
        return nullptr;
    }
    auto entry = reinterpret_cast<HostEntryFn>(::dlsym(handle, NAVLORE_HOST_ENTRY_NAME));
    if (!entry)
        std::cerr << "navlore: the window host is broken\n";
    return entry;
}

} // namespace navlore
