// The floor of the Windows start-up benchmark (bench/windows-startup.sh): the least a Win32
// program does to show a window like navlore.exe's — a frame with the editor's menu bar, a form of
// the editor's size in dialog units of "굴림" 9 point holding 40 labels and 40 edits in that font —
// quitting on its first paint, as `navlore.exe --quit-on-paint` does, with navlore.exe's manifest
// (bench/windows-startup.sh links it in). With --version it ends at once, as a floor for
// `navlore.exe --version`.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>

namespace {

// The editor's form: 386 x 324 dialog units.
constexpr int kFormCx = 386;
// Sizes are in dialog units. control() and wWinMain turn them into pixels as x * g_baseX / 4 and y
// * g_baseY / 8.
constexpr int kFormCy = 324;

// Set once by dialogFont(), which must run before any window or control is created.
HFONT g_font = nullptr;
int g_baseX = 0;
int g_baseY = 0;
// Ensures that only the first WM_PAINT posts the quit.
bool g_painted = false;

LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        if (!g_painted) {
            g_painted = true;
            PostQuitMessage(0);
        }
        // Falls through to DefWindowProcW, which validates the update region so the paint is not
        // sent again.
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HMENU editorMenu()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 100, L"백업 폴더 열기");
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), L"파일(&F)");
    AppendMenuW(bar, MF_STRING, 101, L"열기(&O)...");
    AppendMenuW(bar, MF_STRING, 102, L"저장(&S)...");
    HMENU other = CreatePopupMenu();
    AppendMenuW(other, MF_STRING, 103, L"Tallomar3");
    AppendMenuW(other, MF_STRING, 104, L"Tallomar외전");
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(other), L"타 버전 에디트");
    HMENU games = CreatePopupMenu();
    AppendMenuW(games, MF_STRING, 105, L"코인게임(구캐릭터)");
    AppendMenuW(games, MF_STRING, 106, L"스핑크스퀴즈");
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(games), L"미니게임...");
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, 107, L"Navlore 정보(&A)...");
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(help), L"도움말(&H)");
    AppendMenuW(bar, MF_STRING, 108, L"종료(&X)");
    return bar;
}

void dialogFont()
{
    HDC dc = GetDC(nullptr);
    LOGFONTW lf{};
    // A negative height asks for that character height in pixels. At 96 dpi, 9 point gives
    // -MulDiv(9, 96, 72) = -12.
    lf.lfHeight = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfCharSet = HANGUL_CHARSET;
    lstrcpyW(lf.lfFaceName, L"굴림");
    g_font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, g_font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // size.cx / 26 is twice the average letter width, and +1 then / 2 rounds it. Example: cx 364
    // gives 14, so (14 + 1) / 2 = 7.
    g_baseX = (size.cx / 26 + 1) / 2;
    g_baseY = tm.tmHeight;
}

void control(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y,
             int cx, int cy)
{
    // MulDiv rounds. With g_baseX 7, 386 units give 2702 / 4 = 675.5, which becomes 676 pixels.
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, MulDiv(x, g_baseX, 4),
                             MulDiv(y, g_baseY, 8), MulDiv(cx, g_baseX, 4), MulDiv(cy, g_baseY, 8),
                             parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Every control shares g_font; FALSE skips a redraw the controls do not need before the first
    // show.
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show)
{
    // Searches the whole command line, so "--version" anywhere ends the program before any font,
    // class or window is made.
    if (std::wcsstr(commandLine, L"--version"))
        return 0;
    dialogFont();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = frameProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour index plus 1 is the way a window class takes a system colour as its
    // background brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BareFrame";
    RegisterClassExW(&wc);
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT r{0, 0, MulDiv(kFormCx, g_baseX, 4), MulDiv(kFormCy, g_baseY, 8)};
    HMENU menu = editorMenu();
    // Grows the client rectangle by the frame, caption and menu bar (TRUE) to get the outer window
    // size.
    AdjustWindowRectEx(&r, style, TRUE, 0);
    HWND frame =
        CreateWindowExW(0, L"BareFrame", L"Tallomar 에디터", style, CW_USEDEFAULT, CW_USEDEFAULT,
                        r.right - r.left, r.bottom - r.top, nullptr, menu, instance, nullptr);
    for (int i = 0; i < 40; ++i) {
        // Lays out 4 columns by 10 rows. For example, i = 5 gives x = 99 and y = 34, with its edit
        // at x 141.
        const int x = 4 + (i % 4) * 95;
        const int y = 4 + (i / 4) * 30;
        control(frame, L"Static", L"세력명:", SS_LEFT, x, y, 40, 10);
        control(frame, L"Edit", L"12345", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, x + 42, y, 45,
                12);
    }
    ShowWindow(frame, show);
    UpdateWindow(frame);
    MSG msg;
    // The loop ends on 0, after the quit from the first paint, and also on -1 for an error.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
