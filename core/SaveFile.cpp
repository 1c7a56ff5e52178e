#include "core/SaveFile.h"

#include "core/SaveFilePatch.h"

#include "core/Journal.h"
#include "core/System.h"

#include <algorithm>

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

// After a failed close the handle is gone: the file is opened again to put the bytes back, provided
// that the path still leads to the same file, its lock can be taken and every range written still
// holds what this save wrote there. Anything else means another program has had the file since,
// and its bytes are left alone.
bool putBackByPath(const std::string& path, const FileIdentity& identity, const Bytes& original,
                   const Bytes& edited, const std::vector<ByteRange>& ranges,
                   const std::vector<Written>& written, const Settled& settled)
{
    auto file = fileAccess().open(path, FileAccessMode::ReadWrite);
    if (!file)
        return false;
    const auto info = file->info();
    if (!info || info->identity != identity || file->lockExclusive() == LockResult::HeldByOther)
        return false;
    for (const auto& w : written) {
        Bytes now(w.length);
        const auto got = file->readAt(w.range.offset, now.data(), now.size());
        if (!got || *got != now.size() ||
            !std::equal(now.begin(), now.end(),
                        edited.begin() + static_cast<std::ptrdiff_t>(w.range.offset)))
            return false;
    }
    const bool ok = putBack(*file, original, written);
    if (ok && settled)
        settled({path, *file, *info, original, edited, ranges}, FileError::CannotWrite);
    return file->close() && ok;
}

// Whether the path still leads to the file being saved and the file's first bytes are those the
// save meant to leave: a file cut short, replaced or removed while it was written is not saved.
bool stillSaved(const std::string& path, FileHandle& file, const FileIdentity& identity,
                std::uint64_t size, const Bytes& edited)
{
    const auto info = file.info();
    if (!info || info->identity != identity || info->size < size)
        return false;
    Bytes now(edited.size());
    const auto got = file.readAt(0, now.data(), now.size());
    if (!got || *got != now.size() || now != edited)
        return false;
    // Only looked at: closed by its destructor, whatever the close says.
    const auto again = fileAccess().open(path, FileAccessMode::Read);
    const auto named = again ? again->info() : std::nullopt;
    return named && named->identity == identity;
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

namespace {
SaveGameOf g_saveGameOf = nullptr;
} // namespace

void setSaveGameOf(SaveGameOf test)
{
    g_saveGameOf = test;
}

bool isSaveOf(const std::string& path, FileHandle& file, std::uint64_t length,
              std::string_view game)
{
    if (!g_saveGameOf)
        return true;
    const auto found = g_saveGameOf(path, file, length);
    return !found.empty() && (game.empty() || found == game);
}

PathInfo FileAccess::lookUp(const std::string& path)
{
    if (!mayExist(path))
        return {};
    auto file = open(path, FileAccessMode::Read);
    const auto info = file ? file->info() : std::nullopt;
    if (!info)
        return {lastOpenFailure() == OpenFailure::Missing ? PathKind::Missing : PathKind::Other,
                {}};
    return {PathKind::RegularFile, *info};
}

namespace {

thread_local Bytes t_nextReadBuffer;

// Opens the file, resolves an unfinished save's journal, asks `wanted` how many of the file's
// bytes to read given its size (or why none), reads them into the image and closes the file. The
// snapshot gets the file's identity and length, not the bytes (withSnapshotBytes).
ReadResult readSave(const std::string& path,
                    const std::function<FileError(std::uint64_t size, std::size_t& needed)>& wanted)
{
    ReadResult result;
    auto file = fileAccess().open(path, FileAccessMode::Read);
    auto info = file ? file->info() : std::nullopt;
    if (!info) {
        result.error = FileError::CannotRead;
        return result;
    }
    // A save of this file that never finished is put back before anything is read: the file is
    // the same, so this handle reads what the journal left.
    if (resolveJournal(path, info->identity) != JournalOutcome::None) {
        const auto now = file->info();
        if (!now) {
            result.error = FileError::CannotRead;
            return result;
        }
        info = now;
    }
    std::size_t needed = 0;
    if (const auto error = wanted(info->size, needed); error != FileError::None) {
        result.error = error;
        return result;
    }
    // Every byte of the buffer is read over, or the read fails and the buffer goes.
    Bytes bytes = std::move(t_nextReadBuffer);
    bytes.resize(needed);
    if (const auto error = readStart(*file, bytes); error != FileError::None) {
        // The size said the bytes are there: a file that ends early is one that could not be read.
        result.error = FileError::CannotRead;
        return result;
    }
    // Nothing was written; a failing close of a file only read changes nothing.
    (void)file->close();
    result.snapshot = {info->identity, info->size, {}};
    result.image = SaveImage(std::move(bytes));
    return result;
}

// The snapshot with its own copy of the bytes read, for a save that patches the file later.
ReadResult withSnapshotBytes(ReadResult read)
{
    if (read.error == FileError::None)
        read.snapshot.bytes = read.image.bytes();
    return read;
}

// The first `needed` bytes, from a file that has them.
auto firstBytes(std::size_t needed)
{
    return [needed](std::uint64_t size, std::size_t& out) {
        out = needed;
        return size < needed ? FileError::TooShort : FileError::None;
    };
}

} // namespace

void keepForNextRead(Bytes buffer)
{
    if (buffer.capacity() > t_nextReadBuffer.capacity())
        t_nextReadBuffer = std::move(buffer);
}

ReadResult readSaveFile(const std::string& path, std::size_t needed)
{
    return withSnapshotBytes(readSave(path, firstBytes(needed)));
}

ReadResult readSaveImage(const std::string& path, std::size_t needed)
{
    return readSave(path, firstBytes(needed));
}

ReadResult readWholeSaveFile(const std::string& path, std::uint64_t limit)
{
    return withSnapshotBytes(readSave(path, [limit](std::uint64_t size, std::size_t& out) {
        out = static_cast<std::size_t>(size);
        if (size == 0)
            return FileError::TooShort;
        return size > limit ? FileError::BackupTooLarge : FileError::None;
    }));
}

FileError patchSaveFile(const std::string& path, SaveSnapshot& snapshot,
                        const std::function<FileError(SaveImage&)>& edit,
                        const BeforeWrite& beforeWrite, const Settled& settled)
{
    auto file = fileAccess().open(path, FileAccessMode::ReadWrite);
    if (!file) {
        // Says why when the system said why.
        switch (fileAccess().lastOpenFailure()) {
        case OpenFailure::ReadOnly:
            return FileError::ReadOnly;
        case OpenFailure::AccessDenied:
            return FileError::AccessDenied;
        case OpenFailure::InUse:
            return FileError::InUse;
        case OpenFailure::Missing:
            return FileError::Missing;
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
    const auto ranges = rangesToWrite(current, edited);
    const PendingSave pending{path, *file, *info, current, edited, ranges};
    if (beforeWrite) {
        if (const auto error = beforeWrite(pending); error != FileError::None)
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
            if (settled)
                settled(pending, FileError::CannotWrite);
            (void)file->close();
            return FileError::CannotWrite;
        }
        // Once the original bytes are flushed back, the file is as it was whatever close says.
        const bool restored = putBack(*file, current, written);
        if (restored && settled)
            settled(pending, FileError::CannotWrite);
        (void)file->close();
        return restored ? FileError::CannotWrite : FileError::PartlyWritten;
    }
    if (!ranges.empty() && !stillSaved(path, *file, info->identity, snapshot.size, edited)) {
        (void)file->close();
        return FileError::ChangedWhileSaving;
    }
    if (settled)
        settled(pending, FileError::None);
    if (!file->close()) {
        // Nothing was written: the file is as it was, and the snapshot still describes it.
        if (ranges.empty())
            return FileError::None;
        return putBackByPath(path, info->identity, current, edited, ranges, written, settled)
                   ? FileError::CannotWrite
                   : FileError::PartlyWritten;
    }

    snapshot.identity = info->identity;
    snapshot.size = info->size;
    snapshot.bytes = std::move(image).takeBytes(); // moved: nothing reads `edited` past here
    return FileError::None;
}

std::vector<ByteRange> rangesToWrite(const Bytes& current, const Bytes& edited)
{
    constexpr std::size_t kPage = 4096;
    std::vector<ByteRange> joined;
    for (const auto& range : changedRanges(current, edited)) {
        if (!joined.empty() && range.offset - (joined.back().offset + joined.back().length) < kPage)
            joined.back().length = range.offset + range.length - joined.back().offset;
        else
            joined.push_back(range);
    }
    return joined;
}

std::string fileNameOf(std::string_view path)
{
    auto start = path.size();
    while (start > 0 && !isPathSeparator(path[start - 1]))
        --start;
    return std::string(path.substr(start));
}

std::string folderOfPath(std::string_view path)
{
    auto cut = path.size();
    while (cut > 0 && !isPathSeparator(path[cut - 1]))
        --cut;
    if (cut == 0)
        return {};
    return std::string(path.substr(0, cut == 1 ? 1 : cut - 1));
}

} // namespace navlore
