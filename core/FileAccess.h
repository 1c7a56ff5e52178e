#pragma once

// The few file operations that save files need, behind an interface so that each platform brings
// its own and tests can put a faulty one in front of the real one. What to read, what to check and
// how to undo a failed save is decided once, in SaveFile.cpp, above this interface.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace navlore {

// Which file a handle refers to, whatever path led to it: the device (volume) and the file's
// number on it (inode, file index).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileInfo {
    FileIdentity identity;
    std::uint64_t size = 0;
};

enum class FileAccessMode { Read, ReadWrite };

// Why an open failed, where the system says why.
enum class OpenFailure {
    Other,        // not a regular file, or any reason not below
    Missing,      // nothing is there: the path, or a folder on it, does not exist
    ReadOnly,     // writing refused: the file is read-only (its attribute, no write permission
                  // for anyone, or a read-only file system)
    AccessDenied, // writing refused: this user may not write the file
    InUse,        // writing refused: another program holds the file open and lets nobody write
                  // it, though it does not write it itself (Windows)
};

// What a path leads to, looked at without opening it.
enum class PathKind {
    Missing,     // nothing
    RegularFile, // a regular file (through links): PathInfo::info tells which and how long
    Other,       // a folder, a FIFO, a device, or anything that cannot be looked at
};
struct PathInfo {
    PathKind kind = PathKind::Missing;
    FileInfo info; // for a RegularFile
};

enum class LockResult {
    Locked,      // this handle holds the file's exclusive lock until it is closed
    HeldByOther, // another program (or another handle) holds a lock on the file
    Failed,      // locks cannot be taken here (the file system does not support them, ...)
};

// One open file. Every offset is absolute; nothing depends on a current position. The handle is
// closed by close() or, without telling whether that worked, by its destructor.
class FileHandle {
public:
    virtual ~FileHandle() = default;

    // The file's identity and its size now; nullopt when they cannot be queried.
    virtual std::optional<FileInfo> info() = 0;
    // Reads up to length bytes at offset into buffer, as many as there are before the end of the
    // file. Returns how many were read (fewer than length only at the end of the file), or
    // nullopt when a read failed.
    virtual std::optional<std::size_t> readAt(std::uint64_t offset, std::uint8_t* buffer,
                                              std::size_t length) = 0;
    // Writes length bytes at offset. Returns how many were written before an error stopped the
    // write (a full disk, an I/O error); length when all were.
    virtual std::size_t writeAt(std::uint64_t offset, const std::uint8_t* data,
                                std::size_t length) = 0;
    // Makes the written data durable on the disk (POSIX fdatasync, Win32 FlushFileBuffers).
    virtual bool flush() = 0;
    // Takes an exclusive advisory lock on the whole file without waiting for it.
    virtual LockResult lockExclusive() = 0;
    // Closes the file (and releases its lock); false when the system reports an error. The handle
    // must not be used afterwards.
    virtual bool close() = 0;
};

class FileAccess {
public:
    virtual ~FileAccess() = default;
    // Why the last open() that returned nullptr failed; Other when the access cannot tell.
    virtual OpenFailure lastOpenFailure() const { return OpenFailure::Other; }
    // Opens an existing regular file. Never creates or truncates a file, never blocks (a FIFO or
    // a device is refused at once) and never makes a terminal the program's own. nullptr when the
    // path names nothing, something that is not a regular file, or a file that cannot be opened
    // with that access.
    virtual std::unique_ptr<FileHandle> open(const std::string& path, FileAccessMode mode) = 0;
    // False only when the path surely names nothing; a look that opens nothing, for a file that
    // is mostly not there (the journal of every save opened is looked for this way). An access
    // that cannot tell more cheaply than open() says true.
    virtual bool mayExist(const std::string& path)
    {
        (void)path;
        return true;
    }
    // What path leads to, without opening a FIFO or a device. An access that has no cheaper way
    // opens it for reading as open() does.
    virtual PathInfo lookUp(const std::string& path);
};

// The platform's own file access (FileAccessPosix.cpp or FileAccessWin32.cpp).
FileAccess& platformFileAccess();

#ifndef _WIN32
// Why an open failed, from its errno and the st_mode of the file at the path (0 when it could not
// be queried): EROFS, and EACCES or EPERM for a regular file without any write permission, are
// ReadOnly; other EACCES and EPERM AccessDenied.
OpenFailure openFailureFromErrno(int error, unsigned mode);
#endif

// The file access every save file goes through: the platform's, unless a test installed another
// (a wrapper that injects faults). setFileAccess(nullptr) puts the platform's back.
FileAccess& fileAccess();
void setFileAccess(FileAccess* access);

} // namespace navlore
