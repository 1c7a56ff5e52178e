// The host-conformance suite's hands and eyes on the Win32 host in real windows (under Wine on the
// build machine): keys and clicks go in through SendInput and travel the whole way a person's do,
// through the dialog manager, to the window's state and handlers.

#include "hosts/win32/Win32Host.h"

#include "tests/hosts/Win32HostDriver.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// After the framework's headers: <windows.h> makes IDOK and IDCANCEL macros.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

namespace navlore::test {

namespace {

// What the open-file dialogs showed, and the answer a person gives them: the path typed into the
// file name field, then the Open button.
struct FileDialogsSeen {
    // One entry per dialog answered, in order: the text its file type box showed when the driver
    // answered it.
    std::vector<std::string> fileTypes;
    std::vector<std::string> typeChoices; // every entry of the last dialog's file type list
    // Stays true once any answered dialog showed the read-only box; the constructor is the only
    // place it is reset.
    bool readOnlyShown = false;
};
// Shared with answerFileDialog, a timer callback with no user data, so the driver and the callback
// meet here.
FileDialogsSeen g_fileDialogs;
// The path to type into each dialog, with backslashes; set by answerOpenFileDialogs.
std::wstring g_fileAnswer;
// Counts timer ticks since answerOpenFileDialogs; at 200 ms a tick, 25 ticks are five seconds.
int g_ticks = 0;

// Lets every message that the input caused run, until nothing has come for a while (five seconds
// at most).
void settleMessages()
{
    const ULONGLONG end = GetTickCount64() + 5000;
    // Quiet only once three 30 ms waits in a row see no message, about 90 ms; any message starts
    // the count again.
    for (int quiet = 0; quiet < 3 && GetTickCount64() < end;) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT) == WAIT_TIMEOUT)
            ++quiet;
        else
            quiet = 0;
        // Pumps after every wait, including timeouts, so timers and posted messages still get
        // dispatched.
        pumpMessages();
    }
}

INPUT keyInput(WORD vk, WCHAR unicode, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = unicode;
    // With KEYEVENTF_UNICODE the character travels in wScan and wVk must be 0, which is how type()
    // calls it; otherwise wVk alone names the key.
    in.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return in;
}

// All events go in one SendInput call, so no other input can come between them.
void sendInputs(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::wstring textOf(HWND hwnd)
{
    const int n = GetWindowTextLengthW(hwnd);
    // One extra slot for the terminator that GetWindowTextW writes; the string is then cut to the
    // count actually copied, and a negative return becomes empty.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(hwnd, text.data(), n + 1), 0)));
    return text;
}

std::wstring classOf(HWND hwnd)
{
    // Long enough for the class names compared here ("#32770", "ListBox", "ComboBox", "Edit"); a
    // longer name comes back cut.
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    return cls;
}

// The open-file dialog of this thread, or null.
HWND findFileDialog(bool anyDialog)
{
    // With anyDialog, any visible system dialog ("#32770") of the thread matches; without it, only
    // one that has a file name control.
    struct Search {
        bool anyDialog;
        HWND found = nullptr;
    } search{anyDialog};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lp);
            if (classOf(hwnd) != L"#32770" || !IsWindowVisible(hwnd) ||
                (!s.anyDialog && !GetDlgItem(hwnd, 0x47C) && !GetDlgItem(hwnd, 0x480)))
                return TRUE;
            s.found = hwnd;
            // Returning FALSE stops the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs on each tick of the thread timer set by answerOpenFileDialogs, dispatched from whatever
// message loop is running, including the file dialog's own modal loop.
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
    HWND dialog = findFileDialog(false);
    // The property marks a dialog already answered, so later ticks that fire while it is still
    // closing neither record it again nor press OK twice.
    if (!dialog || GetPropW(dialog, L"navlore.answered"))
        return;
    SetPropW(dialog, L"navlore.answered", reinterpret_cast<HANDLE>(1));
    // Recorded before the list is read: the type showing in the box, e.g. "이름표 파일 (*.txt)" for the
    // save test's filter.
    g_fileDialogs.fileTypes.push_back(narrow(textOf(GetDlgItem(dialog, kFileType))));
    g_fileDialogs.typeChoices.clear();
    if (HWND types = GetDlgItem(dialog, kFileType)) {
        const auto count = SendMessageW(types, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring text(static_cast<std::size_t>(
                                  SendMessageW(types, CB_GETLBTEXTLEN, i, 0) + 1),
                              L'\0');
            // Sized from CB_GETLBTEXTLEN plus the terminator, then cut to the length CB_GETLBTEXT
            // reports.
            text.resize(static_cast<std::size_t>(SendMessageW(
                types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            g_fileDialogs.typeChoices.push_back(narrow(text));
        }
    }
    g_fileDialogs.readOnlyShown =
        g_fileDialogs.readOnlyShown || IsWindowVisible(GetDlgItem(dialog, kReadOnly));
    // Falls back to the older layout's field when the combo-box field is absent.
    SetDlgItemTextW(dialog, GetDlgItem(dialog, kFileName) ? kFileName : 0x480,
                    g_fileAnswer.c_str());
    // Posted as a click of OK from the OK button, the same WM_COMMAND the button itself sends, so
    // the dialog's own OK handling reads the typed name.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

class Win32HostDriver final : public HostDriver {
public:
    Win32HostDriver()
    {
        // The open-file dialog wants COM on its thread, as the program's entry point sets it up.
        m_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        g_fileDialogs = {};
    }
    // Teardown runs in order: the answering timer, then the shown window, then the host's global
    // registration, host, app, and COM last, so windows are destroyed while COM is still
    // initialised.
    ~Win32HostDriver() override
    {
        if (m_timer)
            KillTimer(nullptr, m_timer);
        if (m_shown)
            DestroyWindow(m_shown);
        // Clears the global host that startApp set before the host object goes away.
        setHost(nullptr);
        m_host.reset();
        m_app.reset();
        if (m_com)
            CoUninitialize();
    }

    Host& host() override { return *m_host; }

    void show(Window& window) override
    {
        if (m_shown)
            DestroyWindow(m_shown);
        // Builds a fresh dialog view of the window; m_window and m_view then point control lookups
        // at it until the next show or startApp.
        m_shown = createDialogView(window, nullptr, false);
        ShowWindow(m_shown, SW_SHOW);
        // SendInput goes to the foreground window, so the view must be in front before any keys or
        // clicks.
        SetForegroundWindow(m_shown);
        m_window = &window;
        m_view = m_shown;
        settle();
    }

    void settle() override { settleMessages(); }

    void type(const std::string& text) override
    {
        std::vector<INPUT> inputs;
        for (const wchar_t ch : widen(text)) {
            inputs.push_back(keyInput(0, ch, false));
            inputs.push_back(keyInput(0, ch, true));
        }
        sendInputs(std::move(inputs));
    }

    void click(int id) override
    {
        RECT r;
        // Clicks the middle of the control's screen rectangle; a missing control (see control())
        // is still clicked at whatever GetWindowRect leaves in r.
        GetWindowRect(control(id), &r);
        const int sx = GetSystemMetrics(SM_CXSCREEN);
        const int sy = GetSystemMetrics(SM_CYSCREEN);
        INPUT in[3] = {};
        for (auto& i : in)
            i.type = INPUT_MOUSE;
        // Absolute mouse coordinates run 0..65535 across the screen; the half-width added rounds.
        // Example: sx 1024, centre x 512 gives (512·65535+512)/1023 = 32800.
        in[0].mi.dx = ((r.left + r.right) / 2 * 65535 + sx / 2) / (sx - 1);
        in[0].mi.dy = ((r.top + r.bottom) / 2 * 65535 + sy / 2) / (sy - 1);
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(3, in, sizeof(INPUT));
    }

    void press(Key key) override
    {
        // Indexed by Key, so the order must follow Key's enumerators; two entries are VK_TAB
        // because BackTab is Tab with Shift held around it.
        static const WORD keys[] = {VK_TAB, VK_TAB,  VK_RETURN, VK_ESCAPE, VK_SPACE,
                                    VK_UP,  VK_DOWN, VK_LEFT,   VK_RIGHT};
        const WORD vk = keys[static_cast<int>(key)];
        if (key == Key::BackTab)
            sendInputs({keyInput(VK_SHIFT, 0, false), keyInput(vk, 0, false), keyInput(vk, 0, true),
                        keyInput(VK_SHIFT, 0, true)});
        else
            sendInputs({keyInput(vk, 0, false), keyInput(vk, 0, true)});
    }

    std::string shownText(int id) override { return narrow(textOf(control(id))); }

    int shownCaret(int id) override
    {
        DWORD start = 0;
        // EM_GETSEL's wParam receives the selection start; with nothing selected that is the caret
        // position.
        SendMessageW(editOf(control(id)), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        return static_cast<int>(start);
    }

    bool shownChecked(int id) override
    {
        return SendMessageW(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    int shownCount(int id) override
    {
        HWND h = control(id);
        return static_cast<int>(
            SendMessageW(h, classOf(h) == L"ListBox" ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
    }

    int shownSelection(int id) override
    {
        HWND h = control(id);
        return static_cast<int>(
            SendMessageW(h, classOf(h) == L"ListBox" ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
    }

    bool shownEnabled(int id) override { return IsWindowEnabled(control(id)) != FALSE; }
    bool shownVisible(int id) override { return IsWindowVisible(control(id)) != FALSE; }

    int focusedId() override
    {
        const HWND focus = GetFocus();
        for (std::size_t i = 0; focus && m_window && i < m_window->controls().size(); ++i) {
            const HWND c = controlWindow(m_view, static_cast<int>(i));
            // IsChild also matches when the focus is inside a control, such as a combo box's own
            // edit field.
            if (c && (c == focus || IsChild(c, focus)))
                return m_window->controls()[i].id;
        }
        return -1;
    }

    std::vector<PixelRect> shownRects() override
    {
        std::vector<PixelRect> out;
        for (std::size_t i = 0; m_window && i < m_window->controls().size(); ++i) {
            RECT r{};
            if (const HWND c = controlWindow(m_view, static_cast<int>(i))) {
                GetWindowRect(c, &r);
                // Converts the two corners from screen to the view's client coordinates; a control
                // with no window keeps an all-zero rectangle so indices still line up with
                // controls().
                MapWindowPoints(nullptr, m_view, reinterpret_cast<POINT*>(&r), 2);
            }
            out.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
        }
        return out;
    }

    PixelRect shownClient() override
    {
        RECT r{};
        GetClientRect(m_view, &r);
        return {0, 0, r.right, r.bottom};
    }

    FontMeasure measure(const DialogTemplate& t, int dpi) override
    {
        return measureTemplateFont(t, dpi);
    }

    int runModal(CDialog& dialog, const std::function<void()>& whenShown) override
    {
        // The hook captures whenShown by reference; that holds only because it is cleared before
        // this method returns.
        m_host->setDialogShownHook([&](CDialog&, HWND hwnd) {
            // Brings the modal dialog in front so input sent from whenShown reaches it.
            SetForegroundWindow(hwnd);
            whenShown();
        });
        const int result = m_host->runModal(dialog);
        m_host->setDialogShownHook(nullptr);
        return result;
    }

    CWinApp* startApp(std::unique_ptr<CWinApp> owned) override
    {
        m_app = std::move(owned);
        // The host is registered before InitInstance so the app's startup calls reach this host.
        setHost(m_host.get());
        // Null when startup fails or leaves no main window; the app is kept either way.
        if (!m_app->InitInstance() || !m_host->mainWindow())
            return nullptr;
        SetForegroundWindow(m_host->mainWindow());
        // From here on, control ids refer to the main window's form.
        m_window = m_app->m_pMainWnd->view();
        m_view = m_host->formWindow();
        return m_app.get();
    }

    std::string mainTitle() override { return narrow(textOf(m_host->mainWindow())); }

    bool dropFiles(const std::vector<std::string>& paths) override
    {
        // What Explorer hands over: DROPFILES, then the wide paths, each ended by a 0, and one
        // more 0.
        std::wstring names;
        for (const auto& path : paths) {
            names += widen(path);
            names.push_back(L'\0');
        }
        names.push_back(L'\0');
        const auto size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
        // GHND zero-fills, so the drop point and the non-client flag stay 0. For no paths the list
        // is a single 0.
        HGLOBAL memory = GlobalAlloc(GHND, size);
        auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = TRUE;
        std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
                    names.size() * sizeof(wchar_t));
        GlobalUnlock(memory);
        // The window frees it (DragFinish).
        SendMessageW(m_host->mainWindow(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
        return true;
    }

    std::vector<std::string> menuBarTitles() override
    {
        std::vector<std::string> titles;
        HMENU menu = GetMenu(m_host->mainWindow());
        // A failing GetMenuItemCount returns -1, and the loop then adds nothing.
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[128] = {};
            // Titles longer than 127 characters come back cut.
            GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            titles.push_back(narrow(text));
        }
        return titles;
    }

    bool formFillsClientArea() override
    {
        RECT client;
        RECT form;
        GetClientRect(m_host->mainWindow(), &client);
        GetWindowRect(m_host->formWindow(), &form);
        // Compares sizes only: the form's outer size against the main window's client size.
        return client.right == form.right - form.left && client.bottom == form.bottom - form.top;
    }

    void answerOpenFileDialogs(const std::string& path) override
    {
        g_fileAnswer = widen(path);
        // The dialog's file name field takes Windows separators.
        std::replace(g_fileAnswer.begin(), g_fileAnswer.end(), L'/', L'\\');
        g_ticks = 0;
        // A thread timer with no window: answerFileDialog runs every 200 ms while messages are
        // pumped, until the destructor kills it.
        m_timer = SetTimer(nullptr, 0, 200, answerFileDialog);
    }

    std::vector<std::string> openFileDialogTypes() override { return g_fileDialogs.fileTypes; }

    void pressCtrl(char letter) override
    {
        // The main window must be in front for its keyboard shortcut to handle the keys.
        SetForegroundWindow(m_host->mainWindow());
        // Virtual-key codes of letters are their uppercase ASCII codes, so callers pass 'O', not
        // 'o'.
        const auto vk = static_cast<WORD>(letter);
        sendInputs({keyInput(VK_CONTROL, 0, false), keyInput(vk, 0, false), keyInput(vk, 0, true),
                    keyInput(VK_CONTROL, 0, true)});
    }

    void pressAlt(char letter) override
    {
        const auto vk = static_cast<WORD>(letter);
        sendInputs({keyInput(VK_MENU, 0, false), keyInput(vk, 0, false), keyInput(vk, 0, true),
                    keyInput(VK_MENU, 0, true)});
    }

    int runMainLoop() override { return m_host->run(); }

private:
    HWND control(int id)
    {
        // An unknown id, or no window yet, is recorded as a test failure, and null is returned;
        // the test goes on.
        HWND h = m_window ? controlWindow(m_view, m_window->indexOf(id)) : nullptr;
        EXPECT_NE(h, nullptr) << "control " << id;
        return h;
    }

    // An edit, or the edit field inside a combo box.
    static HWND editOf(HWND h)
    {
        // Returns null for a combo box that has no edit field.
        if (classOf(h) == L"ComboBox")
            return FindWindowExW(h, nullptr, L"Edit", nullptr);
        return h;
    }

    bool m_com = false;
    std::unique_ptr<CWinApp> m_app; // outlives the host, whose windows show its form
    std::unique_ptr<Win32Host> m_host = std::make_unique<Win32Host>();
    // The view this driver created in show() and must destroy; null after startApp until show is
    // called.
    HWND m_shown = nullptr;
    Window* m_window = nullptr;
    // The window controls are looked up under: the view from show(), or the host's form after
    // startApp.
    HWND m_view = nullptr;
    UINT_PTR m_timer = 0;
};

} // namespace

std::unique_ptr<HostDriver> makeWin32Driver()
{
    return std::make_unique<Win32HostDriver>();
}

std::vector<std::string> openFileDialogTypeChoices()
{
    // Entries of the last dialog answered only; empty before any dialog was answered.
    return g_fileDialogs.typeChoices;
}

bool openFileDialogShowedReadOnly()
{
    return g_fileDialogs.readOnlyShown;
}

// Runs every HostConformance test against this driver under the name "Win32".
INSTANTIATE_TEST_SUITE_P(Hosts, HostConformance,
                         testing::Values(HostDriverFactory{"Win32", &makeWin32Driver}), hostName);

} // namespace navlore::test
