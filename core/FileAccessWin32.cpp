#include "core/FileAccess.h"

#include "core/System.h"

#include <windows.h>

#include <algorithm>

namespace navlore {

namespace {

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
constexpr std::size_t kMaxChunk = 1u << 30;

OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

class Win32File final : public FileHandle {
public:
    // othersWriting: the file is open for writing elsewhere, so this handle could only be had by
    // sharing writes with them; it takes no lock and writes nothing.
    Win32File(HANDLE h, bool othersWriting) : m_h(h), m_othersWriting(othersWriting) {}
    ~Win32File() override
    {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
    }
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    std::optional<FileInfo> info() override
    {
        BY_HANDLE_FILE_INFORMATION fi{};
        if (!::GetFileInformationByHandle(m_h, &fi))
            return std::nullopt;
        FileInfo info;
        info.identity.device = fi.dwVolumeSerialNumber;
        info.identity.inode =
            (static_cast<std::uint64_t>(fi.nFileIndexHigh) << 32) | fi.nFileIndexLow;
        info.size = (static_cast<std::uint64_t>(fi.nFileSizeHigh) << 32) | fi.nFileSizeLow;
        return info;
    }

    std::optional<std::size_t> readAt(std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t length) override
    {
        std::size_t done = 0;
        while (done < length) {
            auto o = at(offset + done);
            DWORD n = 0;
            const auto chunk = static_cast<DWORD>(std::min(length - done, kMaxChunk));
            if (!::ReadFile(m_h, buffer + done, chunk, &n, &o)) {
                if (::GetLastError() == ERROR_HANDLE_EOF)
                    break;
                return std::nullopt;
            }
            if (n == 0)
                break; // the end of the file
            done += n;
        }
        return done;
    }

    std::size_t writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t length) override
    {
        if (m_othersWriting)
            return 0;
        std::size_t done = 0;
        while (done < length) {
            auto o = at(offset + done);
            DWORD n = 0;
            const auto chunk = static_cast<DWORD>(std::min(length - done, kMaxChunk));
            if (!::WriteFile(m_h, data + done, chunk, &n, &o) || n == 0)
                break;
            done += n;
        }
        return done;
    }

    bool flush() override { return !m_othersWriting && ::FlushFileBuffers(m_h); }

    // The share mode of a handle opened for writing already keeps every other writer out; the
    // lock on the whole file also keeps other programs from reading a half-written save.
    LockResult lockExclusive() override
    {
        if (m_othersWriting)
            return LockResult::HeldByOther;
        auto o = at(0);
        if (::LockFileEx(m_h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                         MAXDWORD, &o))
            return LockResult::Locked;
        const auto error = ::GetLastError();
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockResult::HeldByOther
                                                                          : LockResult::Failed;
    }

    bool close() override
    {
        const HANDLE h = m_h;
        m_h = INVALID_HANDLE_VALUE;
        // Closing the handle releases its lock.
        return ::CloseHandle(h) != 0;
    }

private:
    HANDLE m_h;
    bool m_othersWriting;
};

HANDLE openExisting(const std::wstring& path, DWORD access, DWORD share)
{
    // OPEN_EXISTING: never creates; nothing truncates. Without FILE_FLAG_BACKUP_SEMANTICS a folder
    // cannot be opened.
    return ::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

class Win32FileAccess final : public FileAccess {
public:
    OpenFailure lastOpenFailure() const override { return m_lastFailure; }

    std::unique_ptr<FileHandle> open(const std::string& path, FileAccessMode mode) override
    {
        m_lastFailure = OpenFailure::Other;
        const auto wide = widen(path);
        HANDLE h = INVALID_HANDLE_VALUE;
        bool othersWriting = false;
        if (mode == FileAccessMode::Read) {
            h = openExisting(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        } else {
            // Others may read while we write, nobody else may write.
            h = openExisting(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
            if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION) {
                // A reader that lets nobody write still lets us read without sharing writes: the
                // file is held open, not written.
                const HANDLE reader = openExisting(wide, GENERIC_READ, FILE_SHARE_READ);
                if (reader != INVALID_HANDLE_VALUE) {
                    ::CloseHandle(reader);
                    m_lastFailure = OpenFailure::InUse;
                    return nullptr;
                }
                // Someone has it open for writing: a handle that shares with them tells the save
                // that the file is in use (lockExclusive) rather than that it cannot be written.
                h = openExisting(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
                othersWriting = h != INVALID_HANDLE_VALUE;
            }
        }
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
                m_lastFailure = OpenFailure::Missing;
            } else if (error == ERROR_WRITE_PROTECT) {
                m_lastFailure = OpenFailure::ReadOnly;
            } else if (error == ERROR_ACCESS_DENIED) {
                // The read-only attribute, or this user may not write the file. Windows says
                // the same of a folder standing where the file was: that is no question of
                // rights, and stays a plain failure to write.
                const DWORD attributes = ::GetFileAttributesW(wide.c_str());
                const bool known = attributes != INVALID_FILE_ATTRIBUTES;
                if (known && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                    m_lastFailure = OpenFailure::Other;
                else if (known && (attributes & FILE_ATTRIBUTE_READONLY))
                    m_lastFailure = OpenFailure::ReadOnly;
                else
                    m_lastFailure = OpenFailure::AccessDenied;
            }
            return nullptr;
        }
        auto file = std::make_unique<Win32File>(h, othersWriting);
        // Disk files only: no console, pipe, printer or other device.
        BY_HANDLE_FILE_INFORMATION fi{};
        if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &fi) ||
            (fi.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return nullptr;
        return file;
    }

    PathInfo lookUp(const std::string& path) override
    {
        // Only a plain path on a drive or a share: the device namespaces (\\.\, \\?\) name
        // devices as often as files, and opening a device can do something.
        if (path.starts_with("\\\\.\\") || path.starts_with("\\\\?\\") ||
            path.starts_with("//./") || path.starts_with("//?/"))
            return {PathKind::Other, {}};
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &data)) {
            const auto error = ::GetLastError();
            return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                        ? PathKind::Missing
                        : PathKind::Other,
                    {}};
        }
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            return {PathKind::Other, {}};
        return FileAccess::lookUp(path);
    }

    bool mayExist(const std::string& path) override
    {
        if (::GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        const auto error = ::GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }

private:
    OpenFailure m_lastFailure = OpenFailure::Other;
};

} // namespace

FileAccess& platformFileAccess()
{
    static Win32FileAccess access;
    return access;
}

} // namespace navlore
