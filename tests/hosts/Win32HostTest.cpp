// The Win32 host in real windows (under Wine on the build machine): keys and clicks go in through
// SendInput and travel the whole way a person's do, through the dialog manager, to the window's
// state and handlers; the program's own changes reach the controls without notifications.

#include "hosts/win32/Win32Host.h"

#include "framework/Framework.h"
#include "framework/Resources.h"
#include "features/shell/Navlore.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// After the framework's headers: <windows.h> makes IDOK and IDCANCEL macros.
#include <windows.h>

#include <objbase.h>

namespace navlore {
namespace {

// A window laid out as a person sees it (real windows need room: an edit without automatic
// scrolling takes no more text than it can show).
const DialogTemplate& laidOutTemplate()
{
    static const DialogTemplate t = [] {
        ResourceSet set;
        std::string error;
        parseResourceScript(R"(DIALOG 901 "test" 200 120 "굴림" 9 caption
    EDIT 10 "" 5 5 80 12 border autohscroll tabstop
    EDIT 11 "" 5 20 80 12 border autohscroll tabstop
    EDIT 13 "" 5 35 80 12 border autohscroll tabstop
    RADIO 20 "가" 100 5 40 10 group tabstop
    RADIO 21 "나" 100 17 40 10
    RADIO 22 "다" 100 29 40 10
    RADIO 30 "라" 100 41 40 10 group
    LISTBOX 40 "" 5 55 80 40 border vscroll notify tabstop
    COMBOBOX 41 "" 100 55 60 60 dropdown autohscroll vscroll tabstop
    COMBOBOX 42 "" 100 72 60 60 droplist vscroll tabstop
    BUTTON 50 "실행" 100 95 50 14 tabstop
END
)",
                            set, error);
        return set.dialogs.at(901);
    }();
    return t;
}

// A window that records the notifications it receives.
class TestWindow final : public Window {
public:
    TestWindow() : Window(laidOutTemplate()) {}
    std::vector<std::pair<int, Notify>> notifications;
    bool dispatch(int id, Notify code) override
    {
        notifications.emplace_back(id, code);
        return true;
    }
};

// Lets every message that the input caused run, until nothing has come for a while (five seconds
// at most).
void settle()
{
    const ULONGLONG end = GetTickCount64() + 5000;
    for (int quiet = 0; quiet < 3 && GetTickCount64() < end;) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT) == WAIT_TIMEOUT)
            ++quiet;
        else
            quiet = 0;
        pumpMessages();
    }
}

void sendInputs(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT keyInput(WORD vk, WCHAR unicode, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = unicode;
    in.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return in;
}

// Presses and releases each key in turn.
void press(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (const WORD vk : keys) {
        inputs.push_back(keyInput(vk, 0, false));
        inputs.push_back(keyInput(vk, 0, true));
    }
    sendInputs(std::move(inputs));
}

// Types text as a keyboard (or an input method committing Hangul) does.
void typeText(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t ch : text) {
        inputs.push_back(keyInput(0, ch, false));
        inputs.push_back(keyInput(0, ch, true));
    }
    sendInputs(std::move(inputs));
}

// A left click in the middle of a window.
void click(HWND target)
{
    RECT r;
    GetWindowRect(target, &r);
    const int sx = GetSystemMetrics(SM_CXSCREEN);
    const int sy = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (auto& i : in)
        i.type = INPUT_MOUSE;
    in[0].mi.dx = ((r.left + r.right) / 2 * 65535 + sx / 2) / (sx - 1);
    in[0].mi.dy = ((r.top + r.bottom) / 2 * 65535 + sy / 2) / (sy - 1);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, in, sizeof(INPUT));
}

std::wstring textOf(HWND hwnd)
{
    wchar_t buf[256] = {};
    GetWindowTextW(hwnd, buf, 256);
    return buf;
}

// A framework window shown as a modeless dialog in front of everything, destroyed at the end.
class Shown {
public:
    explicit Shown(Window& window) : m_window(window)
    {
        m_hwnd = createDialogView(window, nullptr, false);
        ShowWindow(m_hwnd, SW_SHOW);
        SetForegroundWindow(m_hwnd);
        settle();
    }
    ~Shown() { DestroyWindow(m_hwnd); }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    HWND hwnd() const { return m_hwnd; }
    HWND control(int id) const { return controlWindow(m_hwnd, m_window.indexOf(id)); }

private:
    Window& m_window;
    HWND m_hwnd = nullptr;
};

TEST(Win32HostTest, TypingReachesTheControlsState)
{
    TestWindow w;
    Shown shown(w);
    w.setFocus(10);
    typeText(L"12가");
    settle();
    EXPECT_EQ(w.text(10), "12가");
    // The input limit is counted in code page 949 bytes: the second syllable does not fit.
    w.limitText(11, 3);
    w.setFocus(11);
    typeText(L"가나");
    settle();
    EXPECT_EQ(w.text(11), "가");
    EXPECT_EQ(textOf(shown.control(11)), L"가");
    // A combo box's edit field too.
    w.setFocus(41);
    typeText(L"항구");
    settle();
    EXPECT_EQ(w.text(41), "항구");
    EXPECT_TRUE(w.notifications.empty());
}

TEST(Win32HostTest, AClickReachesItsHandler)
{
    TestWindow w;
    Shown shown(w);
    click(shown.control(50));
    settle();
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(50, Notify::Clicked));
    // A radio button clicked twice stays checked, as an automatic radio button does.
    click(shown.control(21));
    click(shown.control(21));
    settle();
    EXPECT_TRUE(w.isChecked(21));
    EXPECT_EQ(SendMessageW(shown.control(21), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(w.focusId(), 21);
}

TEST(Win32HostTest, TheProgramsChangesReachTheControlsWithoutNotifications)
{
    TestWindow w;
    Shown shown(w);
    w.addString(40, "하나");
    w.addString(40, "둘");
    w.setCurSel(40, 1);
    w.addString(42, "갑");
    w.addString(42, "을");
    w.setCurSel(42, 0);
    w.setText(10, "선박");
    w.setRadioGroupValue(20, 2);
    w.enableWindow(13, false);
    w.showWindow(50, false);
    settle();
    const HWND list = shown.control(40);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(shown.control(42), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(textOf(shown.control(42)), L"갑");
    EXPECT_EQ(textOf(shown.control(10)), L"선박");
    EXPECT_EQ(SendMessageW(shown.control(22), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(shown.control(13)));
    EXPECT_FALSE(IsWindowVisible(shown.control(50)));
    EXPECT_TRUE(w.notifications.empty());
    EXPECT_EQ(w.text(10), "선박");

    // The person's selection does notify: the arrow key in the list box.
    w.setFocus(40);
    press({VK_UP});
    settle();
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(40, Notify::SelChange));
    EXPECT_EQ(w.getCurSel(40), 0);
}

TEST(Win32HostTest, ArrowKeysMoveWithinARadioGroupAndNeverOutOfIt)
{
    // The coin game: two radio buttons, then a label and an edit that are not of the group.
    CDialog dialog(142);
    Shown shown(dialog);
    click(shown.control(1165));
    settle();
    ASSERT_EQ(dialog.focusId(), 1165);
    const struct {
        WORD key;
        int focus; // and checked
    } steps[] = {{VK_DOWN, 1166}, {VK_DOWN, 1165}, {VK_RIGHT, 1166},
                 {VK_UP, 1165},   {VK_LEFT, 1166}, {VK_UP, 1165}};
    for (const auto& step : steps) {
        press({step.key});
        settle();
        EXPECT_EQ(dialog.focusId(), step.focus) << "key " << step.key;
        EXPECT_EQ(dialog.radioGroupValue(1165), step.focus - 1165) << "key " << step.key;
    }
    // Tab leaves the group for the next control that takes the focus.
    press({VK_TAB});
    settle();
    EXPECT_EQ(dialog.focusId(), 1169);
}

// A dialog that records the commands it receives.
class RecordingDialog final : public CDialog {
public:
    using CDialog::CDialog;
    std::vector<int> clicked;
    bool dispatch(int id, Notify code) override
    {
        if (code == Notify::Clicked)
            clicked.push_back(id);
        return CDialog::dispatch(id, code);
    }
};

TEST(Win32HostTest, EnterAndEscDoWhatTheTemplateSays)
{
    const struct {
        int templateId;
        int focusId; // 0: where the dialog puts it
        std::vector<WORD> keys;
        std::vector<int> clicked;
        int result;
    } cases[] = {
        {100, 0, {VK_RETURN}, {IDOK}, IDOK},         // the default button "확인"
        {100, 0, {VK_ESCAPE}, {IDCANCEL}, IDCANCEL}, // no cancel button, still Esc
        {142, 1169, {VK_RETURN}, {IDOK}, IDOK},      // from an edit: "종 료", id 1
        {142, 1170, {VK_RETURN, VK_ESCAPE}, {1170, IDCANCEL}, IDCANCEL}, // a focused push button
        {140, 0, {VK_ESCAPE}, {IDCANCEL}, IDCANCEL}, // its "종료" is the cancel button
        {140, 1154, {VK_RETURN}, {IDOK}, IDOK},      // no default button: IDOK
    };
    Win32Host host;
    setHost(&host);
    for (const auto& c : cases) {
        RecordingDialog dialog(c.templateId);
        host.setDialogShownHook([&](CDialog& d, HWND hwnd) {
            SetForegroundWindow(hwnd);
            if (c.focusId)
                d.setFocus(c.focusId);
            for (const WORD key : c.keys)
                press({key});
        });
        EXPECT_EQ(host.runModal(dialog), c.result) << "template " << c.templateId;
        EXPECT_EQ(dialog.clicked, c.clicked) << "template " << c.templateId;
    }
    setHost(nullptr);
}

// What the open-file dialog showed, and the answer a person gives it: the path typed into its
// file name field, then its Open button.
struct FileDialogSeen {
    bool found = false;
    std::wstring fileType;
    bool readOnlyShown = true;
};
FileDialogSeen g_fileDialog;
std::wstring g_fileAnswer;

int g_ticks = 0;

// The open-file dialog of this thread, or null.
HWND findFileDialog(bool anyDialog)
{
    struct Search {
        bool anyDialog;
        HWND found = nullptr;
    } search{anyDialog};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lp);
            wchar_t cls[16] = {};
            GetClassNameW(hwnd, cls, 16);
            if (std::wstring(cls) != L"#32770" || !IsWindowVisible(hwnd) ||
                (!s.anyDialog && !GetDlgItem(hwnd, 0x47C) && !GetDlgItem(hwnd, 0x480)))
                return TRUE;
            s.found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CALLBACK answerFileDialog(HWND, UINT, UINT_PTR, DWORD)
{
    constexpr int kFileName = 0x47C; // cmb13; edt1 (0x480) in the older layout
    constexpr int kFileType = 0x470; // cmb1
    constexpr int kReadOnly = 0x410; // chx1
    // Never hangs the test: after five seconds every dialog of the thread is cancelled.
    if (++g_ticks > 25) {
        if (HWND stuck = findFileDialog(true))
            PostMessageW(stuck, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // Answered again at every tick until the dialog has taken the answer and gone.
    HWND dialog = findFileDialog(false);
    if (!dialog)
        return;
    g_fileDialog.found = true;
    g_fileDialog.fileType = textOf(GetDlgItem(dialog, kFileType));
    g_fileDialog.readOnlyShown = IsWindowVisible(GetDlgItem(dialog, kReadOnly)) != FALSE;
    SetDlgItemTextW(dialog, GetDlgItem(dialog, kFileName) ? kFileName : 0x480,
                    g_fileAnswer.c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

TEST(Win32HostTest, TheMainWindowAndTheOpenFileDialogsAnswerReachingTheEditor)
{
    // A save in a folder with a Korean name.
    test::TempDir dir;
    CreateDirectoryW(widen(dir.path() + "\\항해 기록").c_str(), nullptr);
    const auto path =
        dir.write("항해 기록\\savedat3.tm4", test::Tm4Image(2).u32(23069, 4321).bytes());

    // The open-file dialog wants COM on its thread, as the program's entry point sets it up.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    Win32Host host;
    setHost(&host);
    CNavloreApp app;
    ASSERT_TRUE(app.InitInstance());
    settle();
    const HWND frame = host.mainWindow();
    EXPECT_EQ(textOf(frame), L"제목없음 - Tallomar 에디터");
    // 파일, 열기, 저장, 타 버전 에디트, 미니게임..., 도움말, 종료.
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 7);
    // The form fills the frame's client area.
    RECT client;
    RECT form;
    GetClientRect(frame, &client);
    GetWindowRect(host.formWindow(), &form);
    EXPECT_EQ(client.right, form.right - form.left);
    EXPECT_EQ(client.bottom, form.bottom - form.top);
    // The settings are read, never written: the key is not created.
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Local AppWizard-Generated Applications",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);

    g_fileAnswer = widen(path);
    std::replace(g_fileAnswer.begin(), g_fileAnswer.end(), L'/', L'\\');
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, answerFileDialog);
    SetForegroundWindow(frame);
    // Ctrl+O through the accelerator table.
    sendInputs({keyInput(VK_CONTROL, 0, false), keyInput('O', 0, false), keyInput('O', 0, true),
                keyInput(VK_CONTROL, 0, true)});
    settle();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(g_fileDialog.found);
    EXPECT_EQ(g_fileDialog.fileType, L"Tallomar4 XPK 세이브파일");
    EXPECT_FALSE(g_fileDialog.readOnlyShown);
    const auto* view = app.m_pMainWnd->view();
    EXPECT_EQ(view->text(1003), "4321");
    EXPECT_EQ(textOf(controlWindow(host.formWindow(), view->indexOf(1003))), L"4321");

    // "종료(&X)" ends the main loop.
    app.m_pMainWnd->OnCommand(57665);
    EXPECT_EQ(host.run(), 0);
    setHost(nullptr);
    CoUninitialize();
}

} // namespace
} // namespace navlore
