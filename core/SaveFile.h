#pragma once

#include "core/FileAccess.h"
#include "core/SaveImage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace navlore {

// Why a save file could not be read or written. The player reads it as the line under the
// editor's own first line (reasonText, framework/FileMessages.h).
enum class FileError {
    None,
    CannotRead,         // missing, unreadable, not a regular file, or a read failed
    CannotWrite,        // cannot be opened for writing, or a write, flush or close failed (undone)
    TooShort,           // shorter than the editor's highest field
    UnknownVariant,     // the protagonist of the save cannot be told (format-specific check)
    Changed,            // the file is not what the editor read: changed, replaced or cut short
    Locked,             // another program holds a lock on the file
    PartlyWritten,      // a save failed and the bytes already written could not be put back
    BackupFailed,       // the copy of the file that goes before its first write could not be made
    BackupTooLarge,     // the file is too large to be copied before its first write
    ReadOnly,           // cannot be opened for writing: the file (or its file system) is read-only
    AccessDenied,       // cannot be opened for writing: the system denies this user the right
    JournalFailed,      // the journal that lets an unfinished save be put back could not be written
    ChangedWhileSaving, // after the writes the path no longer led to a file holding them whole
    InUse,              // another program holds the file open and lets nobody write it
    BackupCannotRead,   // the rest of the file could not be read for its backup
    Missing,            // nothing is at the path any more: the file was moved or removed
};

// What an editor last knew of its save file: at Open what it read, after each successful save
// what it wrote. A save goes ahead only while the file is still exactly this.
struct SaveSnapshot {
    FileIdentity identity;
    std::uint64_t size = 0; // the file's length (only the first bytes are ever read)
    Bytes bytes;            // the file's first bytes, as many as the format needs
    bool backedUp = false;  // a backup of the file was made since it was opened
    bool operator==(const SaveSnapshot&) const = default;
};

struct ReadResult {
    FileError error = FileError::None;
    SaveImage image; // the first `needed` bytes of the file
    SaveSnapshot snapshot;
};

// Opens an existing regular file for reading (never creating it, never blocking on a FIFO),
// resolves the journal of a save of it that never finished (resolveJournal, core/Journal.h), reads
// its first `needed` bytes, the bytes the format reads or checks, and nothing after them, and
// closes it. A file shorter than `needed` is refused with TooShort, a failing read anywhere in
// those bytes with CannotRead.
ReadResult readSaveFile(const std::string& path, std::size_t needed);

// readSaveFile without a second copy of the bytes: the snapshot's bytes are left empty, for a
// reader that needs only the image, or that keeps the image's bytes as its snapshot afterwards.
ReadResult readSaveImage(const std::string& path, std::size_t needed);

// readSaveFile for every byte of the file, as a restore replaces it: TooShort for an empty file,
// BackupTooLarge for one of more than limit bytes (too large to be backed up before it is written
// over).
ReadResult readWholeSaveFile(const std::string& path, std::uint64_t limit);

// Keeps a save-sized buffer that is no longer needed (one at a time, per thread) for the next read
// of a save to read into, instead of having a new one allocated and cleared.
void keepForNextRead(Bytes buffer);

// The load of a save format: reads the file's first minSize bytes (readSaveFile) and decodes them
// into out; on success out keeps those bytes as its snapshot (out.*snapshot), on failure out is
// left as it was.
template <class WorkingCopy>
FileError loadSaveFile(const std::string& path, std::size_t minSize, WorkingCopy& out,
                       SaveSnapshot WorkingCopy::*snapshot,
                       FileError (*decode)(const SaveImage&, WorkingCopy&))
{
    auto read = readSaveImage(path, minSize);
    if (read.error != FileError::None)
        return read.error;
    // The snapshot the working copy had is let go only once the new one is in place; a refused
    // decode leaves out, snapshot included, as it was. The buffer let go serves the next read.
    Bytes previous = std::move((out.*snapshot).bytes);
    const auto error = decode(read.image, out);
    if (error == FileError::None) {
        read.snapshot.bytes = std::move(read.image).takeBytes();
        out.*snapshot = std::move(read.snapshot);
        keepForNextRead(std::move(previous));
    } else {
        (out.*snapshot).bytes = std::move(previous);
        keepForNextRead(std::move(read.image).takeBytes());
    }
    return error;
}

// Everything a step run just before a save writes may look at: the file, open for reading and
// writing and locked, already checked to be exactly what the editor read; the bytes it now holds
// at the start, the bytes the save will leave there, and the ranges that will be written (each
// range that differs, and ranges less than a page apart joined into one).
struct PendingSave {
    const std::string& path;
    FileHandle& file;
    const FileInfo& info;
    const Bytes& current;
    const Bytes& edited;
    const std::vector<ByteRange>& ranges;
};
// The ranges in which edited differs from current, those less than a page apart joined with the
// bytes between them.
std::vector<ByteRange> rangesToWrite(const Bytes& current, const Bytes& edited);

// Which game a file is a save of: the game's folder under backups/ ("tallomar4", ...), or empty
// for a file that is no save the program knows. The file is open as `file` and is `length` bytes
// long; the test reads what it needs through the handle. The program's save formats give it at
// start (setSaveGameOf); only a program without them (the core's own tests) has none.
using SaveGameOf = std::string (*)(const std::string& path, FileHandle& file, std::uint64_t length);
void setSaveGameOf(SaveGameOf test);
// Whether the file is a save of `game` (of any game the program knows when game is empty). True
// for every file while no test is set.
bool isSaveOf(const std::string& path, FileHandle& file, std::uint64_t length,
              std::string_view game = {});

// The file name without its folder ("savedat3.tm4" for "/home/p/savedat3.tm4").
std::string fileNameOf(std::string_view path);

// The folder part of path ("/home/p" for "/home/p/savedat3.tm4"): empty for a bare file name; the
// root keeps its separator ("/" for "/savedat3.tm4").
std::string folderOfPath(std::string_view path);

} // namespace navlore
