#include "core/SaveFile.h"

#include "core/System.h"

namespace navlore {

namespace {

FileAccess* g_access = nullptr;

// Reads exactly bytes.size() bytes at the start of the file. A read that fails anywhere is
// CannotRead; a file that ends before them is TooShort.
FileError readStart(FileHandle& file, Bytes& bytes)
{
    const auto got = file.readAt(0, bytes.data(), bytes.size());
    if (!got)
        return FileError::CannotRead;
    return *got == bytes.size() ? FileError::None : FileError::TooShort;
}

// A range that a save began to write, and how many of its bytes reached the file.
struct Written {
    ByteRange range;
    std::size_t length;
};

// Puts the original bytes of every range that was written back, and flushes them.
bool putBack(FileHandle& file, const Bytes& original, const std::vector<Written>& written)
{
    bool ok = true;
    for (const auto& w : written) {
        if (w.length == 0)
            continue;
        ok = file.writeAt(w.range.offset, original.data() + w.range.offset, w.length) == w.length &&
             ok;
    }
    return file.flush() && ok;
}

// After a failed close the handle is gone: the file is opened again to put the bytes back,
// provided that the path still leads to the same file.
bool putBackByPath(const std::string& path, const FileIdentity& identity, const Bytes& original,
                   const std::vector<Written>& written)
{
    auto file = fileAccess().open(path, FileAccessMode::ReadWrite);
    if (!file)
        return false;
    const auto info = file->info();
    if (!info || info->identity != identity)
        return false;
    const bool ok = putBack(*file, original, written);
    return file->close() && ok;
}

} // namespace

FileAccess& fileAccess()
{
    return g_access ? *g_access : platformFileAccess();
}

void setFileAccess(FileAccess* access)
{
    g_access = access;
}

ReadResult readSaveFile(const std::string& path, std::size_t needed)
{
    ReadResult result;
    auto file = fileAccess().open(path, FileAccessMode::Read);
    const auto info = file ? file->info() : std::nullopt;
    if (!info) {
        result.error = FileError::CannotRead;
        return result;
    }
    if (info->size < needed) {
        result.error = FileError::TooShort;
        return result;
    }
    Bytes bytes(needed, 0);
    if (const auto error = readStart(*file, bytes); error != FileError::None) {
        // The size said the bytes are there: a file that ends early is one that could not be read.
        result.error = FileError::CannotRead;
        return result;
    }
    // Nothing was written; a failing close of a file only read changes nothing.
    (void)file->close();
    result.snapshot = {info->identity, info->size, bytes};
    result.image = SaveImage(std::move(bytes));
    return result;
}

FileError patchSaveFile(const std::string& path, SaveSnapshot& snapshot,
                        const std::function<FileError(SaveImage&)>& edit,
                        const BeforeWrite& beforeWrite)
{
    auto file = fileAccess().open(path, FileAccessMode::ReadWrite);
    if (!file) {
        // Says why when the system said why.
        switch (fileAccess().lastOpenFailure()) {
        case OpenFailure::ReadOnly:
            return FileError::ReadOnly;
        case OpenFailure::AccessDenied:
            return FileError::AccessDenied;
        case OpenFailure::Other:
            break;
        }
        return FileError::CannotWrite;
    }
    // A file system without locks still saves; only a lock that someone holds stops the save.
    if (file->lockExclusive() == LockResult::HeldByOther)
        return FileError::Locked;

    const auto info = file->info();
    if (!info)
        return FileError::CannotRead;
    if (info->identity != snapshot.identity || info->size < snapshot.size)
        return FileError::Changed;
    Bytes current(snapshot.bytes.size(), 0);
    if (const auto error = readStart(*file, current); error != FileError::None)
        return error == FileError::TooShort ? FileError::Changed : error;
    if (current != snapshot.bytes)
        return FileError::Changed;

    SaveImage image(current);
    if (const auto error = edit(image); error != FileError::None)
        return error;
    const auto& edited = image.bytes();
    const auto ranges = changedRanges(current, edited);
    if (beforeWrite) {
        if (const auto error = beforeWrite({path, *file, *info, current, edited, ranges});
            error != FileError::None)
            return error;
    }

    std::vector<Written> written;
    written.reserve(ranges.size());
    bool ok = true;
    for (const auto& range : ranges) {
        const auto length = file->writeAt(range.offset, edited.data() + range.offset, range.length);
        written.push_back({range, length});
        if (length != range.length) {
            ok = false;
            break;
        }
    }
    if (ok && !ranges.empty())
        ok = file->flush();
    if (!ok) {
        const bool nothingWritten =
            written.empty() || (written.size() == 1 && written[0].length == 0);
        if (nothingWritten) {
            (void)file->close();
            return FileError::CannotWrite;
        }
        // Once the original bytes are flushed back, the file is as it was whatever close says.
        const bool restored = putBack(*file, current, written);
        (void)file->close();
        return restored ? FileError::CannotWrite : FileError::PartlyWritten;
    }
    if (!file->close()) {
        if (ranges.empty())
            return FileError::CannotWrite;
        return putBackByPath(path, info->identity, current, written) ? FileError::CannotWrite
                                                                     : FileError::PartlyWritten;
    }

    snapshot.identity = info->identity;
    snapshot.size = info->size;
    snapshot.bytes = edited;
    return FileError::None;
}

std::string fileNameOf(std::string_view path)
{
    auto start = path.size();
    while (start > 0 && !isPathSeparator(path[start - 1]))
        --start;
    return std::string(path.substr(start));
}

} // namespace navlore
