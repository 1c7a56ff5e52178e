// Every text the program can put into a control (FitTexts.h) fits the control as Windows lays it
// out and draws it, at 96, 144 and 192 DPI; and a window that moves to a screen of another DPI is
// laid out again from its template at that DPI.
//
// The DPI of Windows is the system's, read when a program starts: the test sets it in the
// registry (Control Panel\Desktop\LogPixels) and runs itself again for each DPI, under Wine with
// the Korean font substitutes of tools/wine-prefix-setup.sh.

#include "hosts/win32/Win32Host.h"

#include "features/shell/Navlore.h"
#include "framework/Framework.h"
#include "framework/Resources.h"
#include "tests/hosts/FitTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// After the framework's headers: <windows.h> makes IDOK and IDCANCEL macros.
#include <windows.h>

namespace navlore::test {
namespace {

const FitTexts& texts()
{
    static const FitTexts all = everyControlText();
    return all;
}

int systemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int width(const RECT& r)
{
    return r.right - r.left;
}

int height(const RECT& r)
{
    return r.bottom - r.top;
}

std::string sizes(SIZE need, SIZE room)
{
    return std::to_string(need.cx) + "x" + std::to_string(need.cy) + " in " +
           std::to_string(room.cx) + "x" + std::to_string(room.cy);
}

// A control's own font selected into a device context of the control, for measuring.
class ControlFont {
public:
    explicit ControlFont(HWND control) : m_control(control), m_dc(GetDC(control))
    {
        m_old =
            SelectObject(m_dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
        GetTextMetricsW(m_dc, &m_metrics);
    }
    ~ControlFont()
    {
        SelectObject(m_dc, m_old);
        ReleaseDC(m_control, m_dc);
    }
    ControlFont(const ControlFont&) = delete;
    ControlFont& operator=(const ControlFont&) = delete;

    const TEXTMETRICW& metrics() const { return m_metrics; }
    // The size DrawText gives the text with flags; wrapAt is the width lines break at (with
    // DT_WORDBREAK).
    SIZE measure(const std::wstring& text, UINT flags, int wrapAt = 0) const
    {
        RECT r{0, 0, wrapAt, 0};
        DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
        return {width(r), height(r)};
    }

private:
    HWND m_control;
    HDC m_dc;
    HGDIOBJ m_old;
    TEXTMETRICW m_metrics{};
};

std::wstring windowText(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Where an edit draws its text: the formatting rectangle, and the client area's height (a line
// taller than that is cut).
std::string editMisfit(HWND edit, bool multiline)
{
    const std::wstring text = windowText(edit);
    const ControlFont font(edit);
    RECT format{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    RECT client;
    GetClientRect(edit, &client);
    const SIZE room{width(format), std::min(height(format), height(client))};
    if (multiline) {
        const SIZE need = font.measure(text, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX, room.cx);
        return need.cx > room.cx || need.cy > room.cy ? sizes(need, room) : "";
    }
    // The caret after the last character needs a pixel of its own, or the edit scrolls.
    SIZE need = font.measure(text, DT_SINGLELINE | DT_NOPREFIX);
    need.cx += 1;
    need.cy = font.metrics().tmHeight;
    return need.cx > room.cx || need.cy > room.cy ? sizes(need, room) : "";
}

// Why text does not fit control index of window w, shown by control, as Windows draws it, or ""
// when it fits. Labels and edits get the text through the window, as the program sets it, and
// what the control then holds is measured.
std::string misfit(Window& w, int index, HWND control, const std::string& utf8)
{
    const auto& c = w.controls()[static_cast<std::size_t>(index)];
    const std::wstring text = widen(utf8);
    if (c.kind == ControlKind::Static || c.kind == ControlKind::Edit) {
        if (c.id != -1)
            w.setText(c.id, utf8);
        else
            SetWindowTextW(control, text.c_str());
    }
    RECT client;
    GetClientRect(control, &client);
    const int dpi = systemDpi();
    switch (c.kind) {
    case ControlKind::Static: {
        const ControlFont font(control);
        const SIZE room{width(client), height(client)};
        const SIZE need = font.measure(windowText(control), DT_WORDBREAK | DT_EXPANDTABS, room.cx);
        return need.cx > room.cx || need.cy > room.cy ? sizes(need, room) : "";
    }
    case ControlKind::Edit:
        return editMisfit(control, (GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE) != 0);
    case ControlKind::Button:
    case ControlKind::DefButton: {
        const ControlFont font(control);
        // Inside the button's raised edge and the focus rectangle.
        const int inset = 2 * GetSystemMetrics(SM_CXEDGE) + 2;
        const SIZE room{width(client) - inset, height(client) - inset};
        const SIZE need = font.measure(text, DT_SINGLELINE);
        return need.cx > room.cx || need.cy > room.cy ? sizes(need, room) : "";
    }
    case ControlKind::Radio: {
        const ControlFont font(control);
        // The round box and the gap after it.
        const int box = MulDiv(13, dpi, 96) + font.metrics().tmAveCharWidth / 2;
        const SIZE room{width(client) - box, height(client)};
        const SIZE need = font.measure(text, DT_SINGLELINE);
        return need.cx > room.cx || need.cy > room.cy ? sizes(need, room) : "";
    }
    case ControlKind::GroupBox: {
        const ControlFont font(control);
        const SIZE room{width(client) - 2 * font.metrics().tmAveCharWidth, height(client)};
        const SIZE need = font.measure(text, DT_SINGLELINE);
        return need.cx > room.cx ? sizes(need, room) : "";
    }
    case ControlKind::ListBox: {
        SendMessageW(control, LB_RESETCONTENT, 0, 0);
        SendMessageW(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        const ControlFont font(control);
        const SIZE room{width(client) - 2, height(client)};
        const SIZE need = font.measure(text, DT_SINGLELINE | DT_NOPREFIX);
        return need.cx > room.cx ? sizes(need, room) : "";
    }
    case ControlKind::ComboBox: {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (!GetComboBoxInfo(control, &info))
            return "no combo box info";
        if (info.hwndItem && info.hwndItem != control) {
            SetWindowTextW(info.hwndItem, text.c_str());
            return editMisfit(info.hwndItem, false);
        }
        const ControlFont font(control);
        const SIZE room{width(info.rcItem) - 2, height(info.rcItem)};
        const SIZE need = font.measure(text, DT_SINGLELINE | DT_NOPREFIX);
        return need.cx > room.cx || need.cy > room.cy ? sizes(need, room) : "";
    }
    case ControlKind::Icon:
        return {};
    }
    return {};
}

// Every misfit in window w (of template id) that dialog shows, one line each.
std::vector<std::string> misfits(Window& w, HWND dialog, int id)
{
    std::vector<std::string> out;
    const auto byIndex = texts().find(id);
    if (byIndex == texts().end())
        return out;
    const auto& t = resources().dialogs.at(id);
    for (const auto& [index, all] : byIndex->second) {
        const auto& c = t.controls[static_cast<std::size_t>(index)];
        const HWND control = controlWindow(dialog, index);
        if (!control) {
            out.push_back(std::to_string(id) + " #" + std::to_string(index) + ": no window");
            continue;
        }
        for (const auto& text : all) {
            if (const auto why = misfit(w, index, control, text); !why.empty())
                out.push_back(std::to_string(id) + " #" + std::to_string(index) + " (" +
                              std::to_string(c.id) + ") \"" + text + "\": " + why);
        }
    }
    return out;
}

std::string lines(const std::vector<std::string>& all)
{
    std::string out;
    for (const auto& line : all)
        out += line + "\n";
    return out;
}

// Run by EveryTextFitsAt96_144And192Dpi in a process of its own for each DPI.
TEST(Win32FitAtSystemDpi, EveryTextFitsItsControl)
{
    const char* expected = std::getenv("NAVLORE_FIT_DPI");
    if (!expected)
        GTEST_SKIP() << "run by Win32FitTest at each DPI";
    ASSERT_EQ(systemDpi(), std::atoi(expected)) << "the registry's DPI did not reach Windows";
    std::vector<std::string> all;
    for (const auto& [id, t] : resources().dialogs) {
        Window w(id);
        const HWND dialog = createDialogView(w, nullptr, false);
        ASSERT_NE(dialog, nullptr) << id;
        for (auto& line : misfits(w, dialog, id))
            all.push_back(std::to_string(systemDpi()) + " DPI: " + line);
        // A bordered control has the sunken edge the dialog manager gives it, and a single-line
        // edit's text starts a pixel (at 96 DPI) inside it, whatever margins Windows would give
        // an edit with a Korean font.
        const int margin = MulDiv(1, systemDpi(), 96);
        for (std::size_t i = 0; i < w.controls().size(); ++i) {
            const HWND c = controlWindow(dialog, static_cast<int>(i));
            const auto& ct = w.controls()[i];
            if (!c || !ct.tmpl)
                continue;
            const std::string which = std::to_string(systemDpi()) + " DPI: dialog " +
                                      std::to_string(id) + " control " + std::to_string(i);
            if (ct.tmpl->hasStyle("border") && !(GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
                all.push_back(which + " has no sunken edge");
            if (ct.kind != ControlKind::Edit || (GetWindowLongW(c, GWL_STYLE) & ES_MULTILINE))
                continue;
            const auto margins = static_cast<DWORD>(SendMessageW(c, EM_GETMARGINS, 0, 0));
            if (LOWORD(margins) != margin || HIWORD(margins) != margin)
                all.push_back(which + " margins " + std::to_string(LOWORD(margins)) + "," +
                              std::to_string(HIWORD(margins)));
        }
        DestroyWindow(dialog);
    }
    EXPECT_TRUE(all.empty()) << all.size() << " texts do not fit:\n" << lines(all);
}

// The system DPI as Windows reads it when a program starts; returns the value it had.
DWORD setRegistryDpi(DWORD dpi)
{
    HKEY key = nullptr;
    DWORD old = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    DWORD size = sizeof old;
    if (RegQueryValueExW(key, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old),
                         &size) != ERROR_SUCCESS)
        old = 0;
    if (dpi)
        RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                       sizeof dpi);
    else
        RegDeleteValueW(key, L"LogPixels");
    RegCloseKey(key);
    return old;
}

// This test program again, with only the test at the system DPI; its exit status.
DWORD runSelfAtDpi(int dpi)
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) +
                           L"\" --gtest_filter=Win32FitAtSystemDpi.EveryTextFitsItsControl";
    SetEnvironmentVariableW(L"NAVLORE_FIT_DPI", std::to_wstring(dpi).c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started =
        CreateProcessW(exe, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableW(L"NAVLORE_FIT_DPI", nullptr);
    if (!started)
        return 255;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 255;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

TEST(Win32FitTest, EveryTextFitsAt96_144And192Dpi)
{
    if (std::getenv("NAVLORE_FIT_DPI"))
        GTEST_SKIP();
    const DWORD old = setRegistryDpi(96);
    for (const int dpi : {96, 144, 192}) {
        setRegistryDpi(static_cast<DWORD>(dpi));
        EXPECT_EQ(runSelfAtDpi(dpi), 0u) << "at " << dpi << " DPI (its report is above)";
    }
    setRegistryDpi(old);
}

std::vector<RECT> controlRects(HWND dialog, std::size_t count)
{
    std::vector<RECT> rects;
    for (std::size_t i = 0; i < count; ++i) {
        RECT r{};
        if (HWND c = controlWindow(dialog, static_cast<int>(i))) {
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        }
        rects.push_back(r);
    }
    return rects;
}

bool sameRects(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const RECT& x, const RECT& y) { return EqualRect(&x, &y) != FALSE; });
}

int fontHeight(HWND control)
{
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf.lfHeight;
}

void sendDpiChanged(HWND window, int dpi)
{
    RECT r;
    GetWindowRect(window, &r);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
}

// A window that moves to a screen of twice the DPI is laid out again from its template: the font
// at that DPI, every text fitting, the main window around its form; back at the first DPI, every
// control is where the dialog manager put it. The main window's form and a dialog of its own.
TEST(Win32DpiTest, AWindowIsLaidOutAgainFromItsTemplateWhenItsDpiChanges)
{
    if (std::getenv("NAVLORE_FIT_DPI"))
        GTEST_SKIP();
    const int dpi = systemDpi();
    Win32Host host;
    setHost(&host);
    CNavloreApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(host.formWindow(), nullptr);
    pumpMessages();
    Window tallomar3(139);
    const HWND dialog = createDialogView(tallomar3, nullptr, false);
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* name;
        HWND sent;   // the window that gets WM_DPICHANGED
        HWND layout; // the dialog laid out
        Window* window;
        int id;
    };
    Window& formWindow = *app.m_pMainWnd->view();
    const Case cases[] = {{"main window", host.mainWindow(), host.formWindow(), &formWindow, 101},
                          {"Tallomar 3 dialog", dialog, dialog, &tallomar3, 139}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t count = resources().dialogs.at(c.id).controls.size();
        const auto before = controlRects(c.layout, count);
        RECT size0;
        GetClientRect(c.layout, &size0);

        sendDpiChanged(c.sent, dpi);
        EXPECT_TRUE(sameRects(controlRects(c.layout, count), before))
            << "laid out at the same DPI, the controls moved from where the dialog manager put "
               "them";

        sendDpiChanged(c.sent, 2 * dpi);
        const HWND first = controlWindow(c.layout, 0);
        EXPECT_EQ(fontHeight(first), -MulDiv(9, 2 * dpi, 72));
        RECT size2;
        GetClientRect(c.layout, &size2);
        EXPECT_NEAR(double(width(size2)) / width(size0), 2.0, 0.2);
        EXPECT_NEAR(double(height(size2)) / height(size0), 2.0, 0.2);
        if (c.sent != c.layout) {
            RECT client;
            GetClientRect(c.sent, &client);
            EXPECT_EQ(width(client), width(size2));
            EXPECT_EQ(height(client), height(size2));
        }
        const auto wrong = misfits(*c.window, c.layout, c.id);
        EXPECT_TRUE(wrong.empty())
            << wrong.size() << " texts do not fit at " << 2 * dpi << " DPI:\n"
            << lines(wrong);

        sendDpiChanged(c.sent, dpi);
        EXPECT_TRUE(sameRects(controlRects(c.layout, count), before));
        RECT back;
        GetClientRect(c.layout, &back);
        EXPECT_TRUE(EqualRect(&back, &size0));
    }
    DestroyWindow(dialog);
    setHost(nullptr);
}

} // namespace
} // namespace navlore::test
