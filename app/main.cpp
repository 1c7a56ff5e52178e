// navlore: the Tallomar save editor.
//
//   navlore [FILE]               the editor in real windows
//   navlore --script FILE|-      script mode: a script plays the person (see the README)
//   navlore --snapshot DIR       writes DIR/<template id>.png of every window, then quits
//   navlore --quit-on-paint      quits when the main window is first painted (start-up timing)

#include "platform/Host.h"
#include "platform/ScriptHost.h"
#include "shell/Navlore.h"

#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace {

int usage()
{
    std::cerr << "usage: navlore [FILE]\n"
                 "       navlore --script FILE|-\n"
                 "       navlore --snapshot DIR\n"
                 "       navlore --quit-on-paint [FILE]\n";
    return 2;
}

int runScript(const std::string& source)
{
    navlore::CNavloreApp app;
    std::ifstream file;
    std::istream* in = &std::cin;
    if (source != "-") {
        file.open(source);
        if (!file) {
            std::cerr << "navlore: cannot read script " << source << '\n';
            return 2;
        }
        in = &file;
    }
    navlore::ScriptHost scriptHost(*in, std::cout, std::cerr);
    navlore::setHost(&scriptHost);
    const int code = scriptHost.run(app);
    navlore::setHost(nullptr);
    return code;
}

// The Qt host lives in a library of its own, loaded only when windows are shown, so that script
// mode never loads the widget toolkit.
using RunQtFn = int (*)(int argc, char** argv, navlore::CWinApp& app, const char* mode,
                        const char* modeArg);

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

int runWindows(int argc, char** argv, const char* mode, const char* modeArg, const char* file)
{
    const auto library = executableDir() + "/libnavlore_qt.so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "navlore: cannot load the window host: " << ::dlerror() << '\n';
        return 1;
    }
    auto run = reinterpret_cast<RunQtFn>(::dlsym(handle, "navlore_run_qt"));
    if (!run) {
        std::cerr << "navlore: the window host is broken\n";
        return 1;
    }
    navlore::CNavloreApp app;
    if (file)
        app.m_strCommandFile = file;
    return run(argc, argv, app, mode, modeArg);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--script")
        return argc == 3 ? runScript(argv[2]) : usage();
    if (first == "--snapshot")
        return argc == 3 ? runWindows(argc, argv, "snapshot", argv[2], nullptr) : usage();
    if (first == "--quit-on-paint")
        return argc <= 3
                   ? runWindows(argc, argv, "quit-on-paint", nullptr, argc == 3 ? argv[2] : nullptr)
                   : usage();
    if (!first.empty() && first[0] == '-' && first != "-")
        return usage();
    if (argc > 2)
        return usage();
    return runWindows(argc, argv, "", nullptr, argc == 2 ? argv[1] : nullptr);
}
