// Start-up of navlore.exe beside the bare Win32 program (BareWin32Window.cpp), run under Wine by
// bench/windows-startup.sh (or on Windows by hand):
//   win32_startup_bench.exe ROUNDS NAVLORE.EXE BARE.EXE
// Round after round the two alternate, each started with CreateProcess and timed until its main
// window is visible (polled every millisecond) and until its process has ended; navlore.exe runs
// with --quit-on-paint, the bare program quits on its first paint by itself. Then the same for
// `navlore.exe --version` beside the bare program with --version (which exits at once). Medians
// and the ratios are printed at the end.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

double now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Shown {
    DWORD pid;
    bool visible;
};

BOOL CALLBACK findVisible(HWND hwnd, LPARAM lp)
{
    auto* shown = reinterpret_cast<Shown*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == shown->pid && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
        shown->visible = true;
        return FALSE;
    }
    return TRUE;
}

struct Run {
    double shown = -1; // seconds until the main window was visible, -1 if never seen
    double ended = -1; // seconds until the process ended
};

Run runOnce(const std::wstring& exe, const std::wstring& args, bool window)
{
    std::wstring command = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    Run run;
    const double start = now();
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return run;
    Shown shown{pi.dwProcessId, false};
    while (WaitForSingleObject(pi.hProcess, 1) == WAIT_TIMEOUT) {
        if (window && run.shown < 0) {
            EnumWindows(findVisible, reinterpret_cast<LPARAM>(&shown));
            if (shown.visible)
                run.shown = now() - start;
        }
    }
    run.ended = now() - start;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return run;
}

double median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(const char* what, const std::vector<double>& a, const std::vector<double>& b)
{
    const double ma = median(a);
    const double mb = median(b);
    std::printf("%-28s navlore %7.3f s   bare %7.3f s   ratio %5.2f\n", what, ma, mb,
                mb > 0 ? ma / mb : 0.0);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fputs("usage: win32_startup_bench ROUNDS NAVLORE.EXE BARE.EXE\n", stderr);
        return 2;
    }
    const int rounds = std::max(1, _wtoi(argv[1]));
    const std::wstring navlore = argv[2];
    const std::wstring bare = argv[3];
    std::vector<double> shownN, shownB, endedN, endedB, versionN, versionB;
    // One round of each first, not counted: the files are in the page cache after it.
    runOnce(navlore, L"--quit-on-paint", true);
    runOnce(bare, L"", true);
    for (int i = 0; i < rounds; ++i) {
        const Run n = runOnce(navlore, L"--quit-on-paint", true);
        const Run b = runOnce(bare, L"", true);
        const Run nv = runOnce(navlore, L"--version", false);
        const Run bv = runOnce(bare, L"--version", false);
        std::printf(
            "round %2d: window %.3f / %.3f s, ended %.3f / %.3f s, --version %.3f / %.3f s\n",
            i + 1, n.shown, b.shown, n.ended, b.ended, nv.ended, bv.ended);
        std::fflush(stdout);
        shownN.push_back(n.shown);
        shownB.push_back(b.shown);
        endedN.push_back(n.ended);
        endedB.push_back(b.ended);
        versionN.push_back(nv.ended);
        versionB.push_back(bv.ended);
    }
    std::printf("medians of %d rounds:\n", rounds);
    report("main window visible", shownN, shownB);
    report("first paint, process ended", endedN, endedB);
    report("--version, process ended", versionN, versionB);
    return 0;
}
