#include "core/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace navlore {

namespace {

class PosixFile final : public FileHandle {
public:
    // opened: what fstat said of the file as it was opened, the answer of the first info() when
    // nothing was done with the file in between.
    PosixFile(int fd, const struct stat& opened) : m_fd(fd), m_opened(opened) {}
    ~PosixFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    std::optional<FileInfo> info() override
    {
        struct stat st {};
        if (m_opened) {
            st = *std::exchange(m_opened, std::nullopt);
        } else if (::fstat(m_fd, &st) != 0) {
            return std::nullopt;
        }
        FileInfo info;
        info.identity.device = static_cast<std::uint64_t>(st.st_dev);
        info.identity.inode = static_cast<std::uint64_t>(st.st_ino);
        info.size = static_cast<std::uint64_t>(st.st_size);
        return info;
    }

    std::optional<std::size_t> readAt(std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t length) override
    {
        std::size_t done = 0;
        while (done < length) {
            const auto n =
                ::pread(m_fd, buffer + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                break; // the end of the file
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    std::size_t writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t length) override
    {
        m_opened.reset();
        std::size_t done = 0;
        while (done < length) {
            const auto n =
                ::pwrite(m_fd, data + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    bool flush() override
    {
        int result;
        do {
            result = ::fdatasync(m_fd);
        } while (result != 0 && errno == EINTR);
        return result == 0;
    }

    LockResult lockExclusive() override
    {
        // What the file holds once it is locked is what counts.
        m_opened.reset();
        int result;
        do {
            result = ::flock(m_fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result == 0)
            return LockResult::Locked;
        return errno == EWOULDBLOCK ? LockResult::HeldByOther : LockResult::Failed;
    }

    bool close() override
    {
        const int fd = m_fd;
        m_fd = -1;
        // Linux releases the descriptor even when close reports EINTR: never close it twice.
        return ::close(fd) == 0;
    }

private:
    int m_fd;
    std::optional<struct stat> m_opened;
};

// stat() of path, again when a signal interrupted it; false with errno set when it failed.
bool statPath(const std::string& path, struct stat& st)
{
    int result;
    do {
        result = ::stat(path.c_str(), &st);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

class PosixFileAccess final : public FileAccess {
public:
    OpenFailure lastOpenFailure() const override { return m_lastFailure; }

    std::unique_ptr<FileHandle> open(const std::string& path, FileAccessMode mode) override
    {
        m_lastFailure = OpenFailure::Other;
        // O_NONBLOCK keeps a FIFO from blocking the open; O_NOCTTY keeps a terminal from becoming
        // ours. Neither O_CREAT nor O_TRUNC is ever given.
        const int access = mode == FileAccessMode::ReadWrite ? O_RDWR : O_RDONLY;
        int fd;
        do {
            fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            const int error = errno;
            // Only a refusal needs the file's mode to say why; a file that is not there does not
            // (the journal of every save opened is looked for this way).
            struct stat st {};
            const bool refused = error == EACCES || error == EPERM;
            const bool exists = refused && ::stat(path.c_str(), &st) == 0;
            m_lastFailure = openFailureFromErrno(error, exists ? st.st_mode : 0);
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<PosixFile>(fd, st);
    }

    PathInfo lookUp(const std::string& path) override
    {
        struct stat st {};
        if (!statPath(path, st))
            return {errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other, {}};
        if (!S_ISREG(st.st_mode))
            return {PathKind::Other, {}};
        return {PathKind::RegularFile,
                {{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                 static_cast<std::uint64_t>(st.st_size)}};
    }

    bool mayExist(const std::string& path) override
    {
        struct stat st {};
        return statPath(path, st) || (errno != ENOENT && errno != ENOTDIR);
    }

private:
    OpenFailure m_lastFailure = OpenFailure::Other;
};

} // namespace

OpenFailure openFailureFromErrno(int error, unsigned mode)
{
    if (error == EROFS)
        return OpenFailure::ReadOnly;
    if (error == ENOENT || error == ENOTDIR)
        return OpenFailure::Missing;
    if (error == EACCES || error == EPERM) {
        // A file that nobody may write is read-only; otherwise writing is denied to this user
        // (another owner, an immutable file, a folder that cannot be entered).
        const unsigned writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
        return mode != 0 && S_ISREG(mode) && (mode & writeBits) == 0 ? OpenFailure::ReadOnly
                                                                     : OpenFailure::AccessDenied;
    }
    return OpenFailure::Other;
}

FileAccess& platformFileAccess()
{
    static PosixFileAccess access;
    return access;
}

} // namespace navlore
