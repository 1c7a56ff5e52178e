// own-folders.exe PROGRAM [ARGS...]: runs PROGRAM with per-user folders of its own (APPDATA, and
// XDG_DATA_HOME and XDG_CONFIG_HOME as well) in a new temporary folder, removed when it has ended;
// its exit status is PROGRAM's. Under Wine a program started from the Unix side takes APPDATA
// from the prefix, whatever the environment says: the tests that start navlore.exe themselves
// (the command line, the snapshots) start it through this one.
#include "tests/support/UserFolders.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    // The command line after this program's own name, as it was given: PROGRAM and its arguments.
    const wchar_t* rest = ::GetCommandLineW();
    if (*rest == L'"') {
        for (++rest; *rest && *rest != L'"'; ++rest) {
        }
        if (*rest)
            ++rest;
    } else {
        while (*rest && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    while (*rest == L' ' || *rest == L'\t')
        ++rest;
    if (!*rest) {
        ::fputs("usage: own-folders PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    std::wstring commandLine = rest;
    DWORD code = 127;
    {
        const navlore::test::TempUserFolders folders{navlore::test::TempUserFolders::Unasked{}};
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
            ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              nullptr, &si, &pi)) {
            ::fputs("own-folders: cannot start the program\n", stderr);
            return 127;
        }
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::GetExitCodeProcess(pi.hProcess, &code);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    return static_cast<int>(code);
}
