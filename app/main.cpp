// navlore: the Tallomar save editor.
//
//   navlore [FILE]               the editor in real windows
//   navlore --script FILE|-      script mode: a script plays the person (see the README)
//   navlore --snapshot DIR [FILE]  writes DIR/<template id>.png of every window, then quits
//   navlore --quit-on-paint      quits when the main window is first painted (start-up timing)
//   navlore --version, --help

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

constexpr const char* kUsage = "사용법: navlore [파일]\n"
                               "        navlore --script 파일|-\n"
                               "        navlore --snapshot 폴더 [파일]\n"
                               "        navlore --quit-on-paint [파일]\n"
                               "        navlore --version | --help\n";

// The command line as the README gives it, in the interface's language.
constexpr const char* kHelp =
    "  navlore [파일]                   에디터를 창으로 엽니다 (" NAVLORE_TOOLKIT ")\n"
    "  navlore --script 파일|-          스크립트 모드: 창 없이 스크립트가 조작합니다\n"
    "                                   (파일 대신 -이면 표준 입력에서 읽습니다)\n"
    "  navlore --snapshot 폴더 [파일]   메인 창(101)과 모든 대화상자의 첫 모습을\n"
    "                                   폴더/<템플릿 id>.png로, 편집 모드마다의 메인 창을\n"
    "                                   폴더/101-<모드>.png로 저장합니다\n"
    "                                   (파일을 주면 먼저 엽니다)\n"
    "  navlore --quit-on-paint [파일]   메인 창이 처음 그려지면 끝냅니다\n"
    "                                   (시작 시간을 잴 때 씁니다)\n"
    "  navlore --version                버전과 이 빌드의 창 툴킷을 보여 줍니다\n"
    "  navlore --help                   이 도움말을 보여 줍니다\n"
    "\n"
    "종료 코드: 0 성공, 1 스크립트의 줄을 실행할 수 없음, 2 사용법 오류.\n"
    "스크립트의 명령과 출력은 README와 man navlore에 있습니다.\n";

int usage()
{
    std::cerr << kUsage << "자세한 설명: navlore --help\n";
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

// The host library sits beside the executable in the build folder; an installed navlore finds it
// in its private library folder, at the same place relative to the executable wherever the
// package was unpacked.
std::string hostLibrary()
{
    const auto dir = executableDir();
    const auto beside = dir + "/libnavlore_qt.so";
    if (::access(beside.c_str(), F_OK) == 0)
        return beside;
    return dir + "/" NAVLORE_HOST_LIBRARY_DIR "/libnavlore_qt.so";
}

int runWindows(int argc, char** argv, const char* mode, const char* modeArg, const char* file)
{
    const auto library = hostLibrary();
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
    if (first == "--version" || first == "--help") {
        if (argc != 2)
            return usage();
        if (first == "--version")
            std::cout << "Navlore " NAVLORE_VERSION "\n" NAVLORE_TOOLKIT "\n";
        else
            std::cout << kUsage << '\n' << kHelp;
        return 0;
    }
    if (first == "--script")
        return argc == 3 ? runScript(argv[2]) : usage();
    if (first == "--snapshot")
        return argc == 3 || argc == 4
                   ? runWindows(argc, argv, "snapshot", argv[2], argc == 4 ? argv[3] : nullptr)
                   : usage();
    if (first == "--quit-on-paint")
        return argc <= 3
                   ? runWindows(argc, argv, "quit-on-paint", nullptr, argc == 3 ? argv[2] : nullptr)
                   : usage();
    if (!first.empty() && first[0] == '-' && first != "-") {
        std::cerr << "navlore: 알 수 없는 옵션입니다: " << first << '\n';
        return usage();
    }
    if (argc > 2)
        return usage();
    return runWindows(argc, argv, "", nullptr, argc == 2 ? argv[1] : nullptr);
}
