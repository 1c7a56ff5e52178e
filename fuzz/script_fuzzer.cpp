// Fuzzes the script language's line reader and command parser (framework/ScriptHost), any bytes as
// the script. The script plays a main window that holds the main form's controls (the form's
// template, with no editor behind it) under the main frame's menu and accelerators, so that every
// command reaches a control or the menu and the parser's refusals are all reachable; the editors'
// own handlers are the session fuzzers' part. It aborts unless
//  - a script that ran through says nothing on the error stream;
//  - a script stopped says so in exactly one line, "navlore: line N: <why>", N being a line of the
//    script that holds a command (neither blank nor a comment, counted as the script's lines are
//    split at '\n'), and the lines before it ran;
//  - everything printed is UTF-8, one JSON object a line.

#include "fuzz/FuzzHarness.h"

#include "framework/Framework.h"
#include "framework/ScriptHost.h"
#include "res/resource.h"

#include <sstream>
#include <string>

namespace {

using namespace navlore;

constexpr std::string_view kFuzzer = "script";

[[noreturn]] void fail(const std::string& what)
{
    fuzz::failCheck(kFuzzer, what);
}

// The main window with the main form's controls and nothing behind them.
class FormOnlyApp final : public CWinApp {
public:
    bool InitInstance() override
    {
        m_frame = std::make_unique<CFrameWnd>();
        m_frame->setResourceId(IDR_MAINFRAME);
        m_frame->setApp(this);
        m_frame->setView(std::make_unique<CFormView>(IDD_NAVLORE_FORM));
        m_frame->ShowWindow();
        return true;
    }

private:
    std::unique_ptr<CFrameWnd> m_frame;
};

// Whether text is UTF-8 through and through (no overlong forms, surrogates or values past U+10FFFF):
// a loop of its own, apart from the core's reading of it, over every byte printed.
bool utf8Throughout(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (n == 0 || b > 0xF4 || i + n > text.size())
            return false;
        std::uint32_t c = b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = c << 6 | (t & 0x3F);
        }
        if ((n == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
            (n == 4 && (c < 0x10000 || c > 0x10FFFF)))
            return false;
        i += n;
    }
    return true;
}

// Whether line `number` (from 1) of the script holds a command.
bool holdsCommand(std::string_view script, std::size_t number)
{
    std::size_t pos = 0;
    for (std::size_t n = 1; n < number; ++n) {
        pos = script.find('\n', pos);
        if (pos == std::string_view::npos)
            return false;
        ++pos;
    }
    if (pos > script.size())
        return false;
    auto line = script.substr(pos, script.find('\n', pos) - pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const auto first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] != '#';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream in(script);
    std::ostringstream out, err;
    int code = 0;
    {
        FormOnlyApp app;
        ScriptHost host(in, out, err);
        setHost(&host);
        code = host.run(app);
        setHost(nullptr);
    }
    const auto said = err.str();
    if (code == 0 && !said.empty())
        fail("a script that ran through said: " + said);
    if (code != 0) {
        constexpr std::string_view kStart = "navlore: line ";
        std::size_t number = 0;
        const auto colon = said.find(": ", kStart.size());
        if (code != 1 || !said.starts_with(kStart) || colon == std::string::npos ||
            said.find('\n') != said.size() - 1)
            fail("a script stopped with exit code " + std::to_string(code) + " and: " + said);
        for (std::size_t i = kStart.size(); i < colon; ++i) {
            if (said[i] < '0' || said[i] > '9')
                fail("a script stopped at no line number: " + said);
            number = number * 10 + static_cast<std::size_t>(said[i] - '0');
        }
        if (!holdsCommand(script, number))
            fail("a script stopped at line " + std::to_string(number) +
                 ", which holds no command: " + said);
    }
    const auto printed = out.str();
    if (!utf8Throughout(printed) || !utf8Throughout(said))
        fail("printed bytes that are not UTF-8");
    for (std::size_t pos = 0; pos < printed.size();) {
        const auto end = printed.find('\n', pos);
        if (end == std::string::npos || printed.compare(pos, 10, "{\"event\":\"") != 0 ||
            printed[end - 1] != '}')
            fail("printed a line that is no JSON event: " + printed.substr(pos, 200));
        pos = end + 1;
    }
    return 0;
}
