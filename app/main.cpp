// navlore: the Tallomar save editor.
//
//   navlore [FILE]               the editor in real windows
//   navlore --script FILE|-      script mode: a script plays the person (see the README)
//   navlore --snapshot DIR [FILE]  writes DIR/<template id>.png of every window, then quits
//   navlore --quit-on-paint      quits when the main window is first painted (start-up timing)
//   navlore --version, --help (-h)
//   navlore show|diff|set|apply|fields ...  the saves' fields, no window (SaveCommands.h)

#include "app/SaveCommands.h"
#include "app/WindowHost.h"
#include "core/FileAccess.h"
#include "core/System.h"
#include "features/shell/Navlore.h"
#include "framework/Host.h"
#include "framework/HostEntry.h"
#include "framework/ScriptHost.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "사용법: navlore [파일]\n"
                               "        navlore --help | -h\n"
                               "        navlore --version\n"
                               "        navlore --script 파일|-\n"
                               "        navlore --snapshot 폴더 [파일]\n"
                               "        navlore --quit-on-paint [파일]\n"
                               "        navlore show 세이브 [--json] [--game 게임]\n"
                               "        navlore diff 세이브1 세이브2 [--json] [--game 게임]\n"
                               "        navlore set 세이브 이름=값... [--game 게임]\n"
                               "        navlore apply 세이브 바꿀내용.json|- [--game 게임]\n"
                               "        navlore fields\n";

// The command line as the README gives it, in the interface's language: what a player uses
// first, then what the developers and the tests use.
constexpr const char* kHelp =
    "플레이어용:\n"
    "  navlore [파일]                   에디터를 창으로 엽니다 (" NAVLORE_TOOLKIT ").\n"
    "                                   세이브파일을 주면 그 게임의 에디터로 바로 엽니다\n"
    "  navlore --help, -h               이 도움말을 보여 줍니다\n"
    "  navlore --version                버전과 이 빌드의 창 툴킷을 보여 줍니다\n"
    "  navlore show 세이브 [--json]     세이브파일의 모든 항목을 이름과 값으로 보여 줍니다\n"
    "  navlore diff 세이브1 세이브2 [--json]\n"
    "                                   같은 게임의 두 세이브파일에서 다른 항목을 보여 줍니다\n"
    "  navlore set 세이브 이름=값...    항목을 바꾸어 저장합니다 (에디터와 같은 검사, 백업)\n"
    "  navlore apply 세이브 바꿀내용.json|-\n"
    "                                   show --json이나 diff --json의 값으로 항목을 바꿉니다\n"
    "  navlore fields                   모든 게임의 항목 이름을 보여 줍니다\n"
    "                                   (게임은 파일 이름이나 내용으로 알아내고,\n"
    "                                   --game tm4|tm3|sidestory로 정할 수 있습니다)\n"
    "\n"
    "개발자용:\n"
    "  navlore --script 파일|-          스크립트 모드: 창 없이 스크립트가 조작합니다\n"
    "                                   (파일 대신 -이면 표준 입력에서 읽습니다)\n"
    "  navlore --snapshot 폴더 [파일]   메인 창(101)과 모든 대화상자의 첫 모습을\n"
    "                                   폴더/<템플릿 id>.png로, 편집 모드마다의 메인 창을\n"
    "                                   폴더/101-<모드>.png로 저장합니다\n"
    "                                   (파일을 주면 먼저 엽니다)\n"
    "  navlore --quit-on-paint [파일]   메인 창이 처음 그려지면 끝냅니다\n"
    "                                   (시작 시간을 잴 때 씁니다)\n"
    "\n"
    "종료 코드: 0 성공, 1 스크립트의 줄을 실행할 수 없음 (diff: 세이브파일이 다름),\n"
    "  2 사용법 오류, 3 세이브파일을 읽을 수 없음, 4 바꿀 수 없는 값 (아무것도 쓰지 않음),\n"
    "  5 세이브파일에 저장할 수 없음.\n"
    "사용설명서: man navlore (한국어: man -L ko navlore), Windows에서는 읽어보기.txt.\n"
    "스크립트의 명령과 출력은 README와 man navlore에 있습니다.\n";

int usage()
{
    std::cerr << kUsage << "자세한 설명: navlore --help\n";
    return 2;
}

// A script file read through the platform's file access, which opens only a regular file and
// never blocks on a FIFO or reads a device. A read that fails leaves the stream bad.
class ScriptFileBuffer final : public std::streambuf {
public:
    explicit ScriptFileBuffer(std::unique_ptr<navlore::FileHandle> file) : m_file(std::move(file))
    {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const auto n = m_file->readAt(m_offset, reinterpret_cast<std::uint8_t*>(m_buffer.data()),
                                      m_buffer.size());
        // The stream that reads through this buffer turns the exception into its bad state.
        if (!n)
            throw std::ios_base::failure("the script cannot be read");
        if (*n == 0)
            return traits_type::eof();
        m_offset += *n;
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + *n);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::unique_ptr<navlore::FileHandle> m_file;
    std::uint64_t m_offset = 0;
    std::array<char, 64 * 1024> m_buffer{};
};

int runScript(const std::string& source)
{
    navlore::CNavloreApp app;
    std::unique_ptr<ScriptFileBuffer> buffer;
    std::istream file(nullptr);
    std::istream* in = &std::cin;
    if (source != "-") {
        auto handle = navlore::platformFileAccess().open(source, navlore::FileAccessMode::Read);
        if (!handle) {
            std::cerr << "navlore: cannot read script " << source << '\n';
            return 2;
        }
        buffer = std::make_unique<ScriptFileBuffer>(std::move(handle));
        file.rdbuf(buffer.get());
        in = &file;
    }
    navlore::ScriptHost scriptHost(*in, std::cout, std::cerr);
    navlore::setHost(&scriptHost);
    const int code = scriptHost.run(app);
    navlore::setHost(nullptr);
    return code;
}

int runWindows(int argc, char** argv, navlore::RunOptions options, const std::string* file)
{
    navlore::CNavloreApp app;
    if (file)
        app.m_strCommandFile = *file;
    app.m_runMode = options.mode;
    return navlore::runInWindows(navlore::windowHostEntry(), argc, argv, app, options);
}

int run(int argc, char** argv, const std::vector<std::string>& args)
{
    using navlore::RunMode;
    const std::string first = args.size() > 1 ? args[1] : "";
    const auto n = args.size();
    if (first == "--version" || first == "--help" || first == "-h") {
        if (n != 2)
            return usage();
        if (first == "--version")
            std::cout << "Navlore " NAVLORE_VERSION "\n" NAVLORE_TOOLKIT "\n";
        else
            std::cout << kUsage << '\n' << kHelp;
        return 0;
    }
    // The save commands read and write files only: no window toolkit is loaded.
    if (navlore::isSaveCommand(first))
        return navlore::runSaveCommand(args, std::cin, std::cout, std::cerr);
    if (first == "--script")
        return n == 3 ? runScript(args[2]) : usage();
    if (first == "--snapshot")
        return n == 3 || n == 4 ? runWindows(argc, argv, {RunMode::Snapshot, args[2]},
                                             n == 4 ? &args[3] : nullptr)
                                : usage();
    if (first == "--quit-on-paint")
        return n <= 3
                   ? runWindows(argc, argv, {RunMode::QuitOnPaint, {}}, n == 3 ? &args[2] : nullptr)
                   : usage();
    if (!first.empty() && first[0] == '-' && first != "-") {
        std::cerr << "navlore: 알 수 없는 옵션입니다: " << first << '\n';
        return usage();
    }
    if (n > 2)
        return usage();
    return runWindows(argc, argv, {}, n == 2 ? &args[1] : nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // Script and transcript are bytes: UTF-8 JSON Lines, the same on every system.
    navlore::setUpStandardStreams();
    // The arguments in UTF-8 (on Windows from the UTF-16 command line); the window host gets
    // them too, as argc/argv.
    auto args = navlore::programArguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (auto& a : args)
        utf8Argv.push_back(a.data());
    utf8Argv.push_back(nullptr);
    return run(static_cast<int>(args.size()), utf8Argv.data(), args);
}
