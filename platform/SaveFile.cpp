/*
 * Reads and patches save files through a descriptor that Fd owns for one call. Both readSaveFile
 * and patchSaveFile open only an existing path, check through fstat that it is a regular file of
 * at least minSize bytes, and read it whole with positioned reads. patchSaveFile hands a copy to
 * the edit callback and writes back only the ranges that changedRanges reports, so bytes the edit
 * left alone are never rewritten.
 */
#include "platform/SaveFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace navlore {

namespace {

// Owns a file descriptor for the span of one command.
class Fd final {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// O_NONBLOCK keeps a FIFO from blocking the open; O_NOCTTY keeps a terminal from becoming ours.
// Neither O_CREAT nor O_TRUNC is ever given.
int openExisting(const std::string& path, int access)
{
    int fd;
    // Retries only when a signal interrupts the open; any other failure returns -1 with errno set.
    do {
        fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool regularSize(int fd, std::size_t& size)
{
    struct stat st {};
    // Directories, devices and FIFOs are refused here, so a FIFO opened without blocking is never
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<std::size_t>(st.st_size);
    return true;
}

bool readWhole(int fd, std::size_t size, Bytes& out)
{
    out.assign(size, 0);
    std::size_t done = 0;
    while (done < size) {
        const auto n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means end of file; an error also stops the loop, so the function keeps what it got
        // and always returns true.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // A file that shrank under us is taken as it now is.
    out.resize(done);
    return true;
}

bool writeRange(int fd, const Bytes& bytes, ByteRange range)
{
    std::size_t done = 0;
    while (done < range.length) {
        // Absolute offsets leave the descriptor's own position unused; the range must lie inside
        // bytes.
        const auto n = ::pwrite(fd, bytes.data() + range.offset + done, range.length - done,
                                static_cast<off_t>(range.offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string reasonText(FileError error)
{
    switch (error) {
    case FileError::None:
        return {};
    case FileError::CannotRead:
        return "파일을 읽을 수 없습니다.";
    case FileError::CannotWrite:
        return "파일을 쓸 수 없습니다.";
    case FileError::TooShort:
        return "파일이 너무 짧습니다.";
    case FileError::UnknownVariant:
        return "주인공을 알 수 없는 세이브파일입니다.";
    }
    return {};
}

ReadResult readSaveFile(const std::string& path, std::size_t minSize)
{
    ReadResult result;
    Fd fd(openExisting(path, O_RDONLY));
    std::size_t size = 0;
    if (!fd.valid() || !regularSize(fd.get(), size)) {
        result.error = FileError::CannotRead;
        return result;
    }
    if (size < minSize) {
        result.error = FileError::TooShort;
        return result;
    }
    Bytes bytes;
    readWhole(fd.get(), size, bytes);
    // Checked again after reading, since the file may have shrunk after fstat measured it.
    if (bytes.size() < minSize) {
        result.error = FileError::TooShort;
        return result;
    }
    result.image = SaveImage(std::move(bytes));
    return result;
}

FileError patchSaveFile(const std::string& path, std::size_t minSize,
                        const std::function<FileError(SaveImage&)>& edit)
{
    Fd fd(openExisting(path, O_RDWR));
    if (!fd.valid())
        return FileError::CannotWrite;
    std::size_t size = 0;
    if (!regularSize(fd.get(), size))
        return FileError::CannotWrite;
    if (size < minSize)
        return FileError::TooShort;
    Bytes original;
    readWhole(fd.get(), size, original);
    if (original.size() < minSize)
        return FileError::TooShort;

    // The edit gets a copy, so original stays the baseline that changedRanges compares against.
    SaveImage image(original);
    if (const auto error = edit(image); error != FileError::None)
        return error;

    // Ranges are written in order; when one fails, those before it stay written and CannotWrite is
    // returned.
    for (const auto& range : changedRanges(original, image.bytes())) {
        if (!writeRange(fd.get(), image.bytes(), range))
            return FileError::CannotWrite;
    }
    return FileError::None;
}

std::string fileNameOf(std::string_view path)
{
    // Only '/' separates folders; "a/b.tm4" gives "b.tm4", and a path without a slash comes back
    // whole.
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace navlore
