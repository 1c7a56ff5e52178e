#include "core/AtomicWrite.h"

#include "core/SaveFile.h"
#include "core/System.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace navlore {

namespace {

// Temporary files made by this process, for their names.
unsigned long g_temporaries = 0;

// The folder part of path, "." for a bare file name.
std::string folderOf(const std::string& path)
{
    const auto folder = folderOfPath(path);
    return folder.empty() ? std::string(".") : folder;
}

#ifdef _WIN32
std::string lastErrorText()
{
    const DWORD code = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result = n && text ? narrow(std::wstring_view(text, n)) : std::string();
    if (text)
        ::LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result.empty() ? "Windows error " + std::to_string(code) : result;
}
#else
std::string errnoText(int code)
{
    return std::strerror(code);
}
#endif

} // namespace

bool makeFolders(const std::string& folder)
{
    std::error_code ec;
    const auto p = pathFromUtf8(folder);
    std::filesystem::create_directories(p, ec);
    return std::filesystem::is_directory(p, ec);
}

std::string writeFileAtomically(const std::string& path, std::string_view bytes)
{
    const auto folder = folderOf(path);
#ifdef _WIN32
    const std::wstring target = widen(path);
    // A name of this write's own, made new (CREATE_NEW never opens what is there, a link
    // included), so that nothing planted under it is followed and two programs never share one.
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target + L".navlore-tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(++g_temporaries);
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
        return lastErrorText();
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        ok = ::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    ok = ok && ::FlushFileBuffers(file);
    std::string reason = ok ? std::string() : lastErrorText();
    ::CloseHandle(file);
    if (ok && !::MoveFileExW(temp.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        reason = lastErrorText();
    }
    if (!ok)
        ::DeleteFileW(temp.c_str());
    (void)folder;
    return reason;
#else
    // A name of this write's own, made new: O_EXCL with O_NOFOLLOW never opens what is there (a
    // link planted under the name is not followed, a FIFO does not block), and two programs
    // writing the same file never share one.
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".navlore-tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(++g_temporaries);
        do {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return errnoText(errno);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return errnoText(error);
    }
    // The rename is on disk once the folder is.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
#endif
}

} // namespace navlore
