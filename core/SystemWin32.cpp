/*
 * The Windows side of System.h: every text that crosses the API is converted between UTF-8 and
 * UTF-16 by widen and narrow, the arguments are rebuilt from the wide command line, and standard
 * streams are hooked to the parent's console when missing and set to binary.
 */
#include "core/System.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace navlore {

std::wstring widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // A first call with no buffer returns the needed length in wide characters and a second call
    // fills the string. If the first call fails, n is 0 and the result is empty.
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

std::vector<std::string> programArguments(int argc, char** argv)
{
    int count = 0;
    // The array is a single allocation released by LocalFree. When parsing fails, the ANSI argv is
    // used instead.
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i)
        args.push_back(narrow(wide[i]));
    ::LocalFree(wide);
    return args;
}

namespace {

bool hasHandle(DWORD which)
{
    const HANDLE h = ::GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

} // namespace

void setUpStandardStreams()
{
    const bool in = hasHandle(STD_INPUT_HANDLE);
    const bool out = hasHandle(STD_OUTPUT_HANDLE);
    const bool err = hasHandle(STD_ERROR_HANDLE);
    // A console is attached only when some handle is missing, and only the missing streams are
    // reopened on it, so redirected ones keep their files. The code pages become UTF-8 only for
    // that attached console.
    if ((!in || !out || !err) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!in)
            std::freopen("CONIN$", "r", stdin);
        if (!out)
            std::freopen("CONOUT$", "w", stdout);
        if (!err)
            std::freopen("CONOUT$", "w", stderr);
        ::SetConsoleOutputCP(CP_UTF8);
        ::SetConsoleCP(CP_UTF8);
    }
    // Binary mode applies to all three streams whether or not a console was attached, so '\n' is
    // never written as CR LF.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(widen(utf8));
}

std::string utf8FromPath(const std::filesystem::path& path)
{
    return narrow(path.native());
}

bool pathExists(const std::string& path)
{
    return ::GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool canOpenForReading(const std::string& path)
{
    // The wide share mode lets the open succeed while another program has the file open for
    // writing or deleting.
    const HANDLE h = ::CreateFileW(widen(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

bool isPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace navlore
