#pragma once

// Backups of saves. Before Navlore first writes to a save it opened, the whole file as it is at
// that moment goes to the per-user data folder:
//     <userDataFolder()>/backups/<game folder>/<file name>.<YYYYMMDD-HHMMSS>.bak
// named by the local time, with -2, -3 ... before ".bak" for a second backup of the same file
// name within one second. A file name so long that the backup's name would not fit in a folder
// entry is shortened (backupFileName). The game folder is the save format's ("tallomar4", ...).
// The newest backupsKept() backups of each game folder and file name are kept (kBackupsKept
// unless the player chose another number), newest by when they were made (the time the clock gave
// then, kept as the file's modification time), not by the local time in their names: a clock set
// back, a time zone changed or files named with later times never make the program remove a backup
// it has just made, nor any it made since it started. Nothing is ever created beside the save
// itself. Beside each backup, <backup name>.origin holds the full path (UTF-8) of the save it was
// copied from, so that a restore goes back to the right file.

#include "core/SaveSession.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

// <userDataFolder()>/backups; empty when there is no data folder.
std::string backupFolder();

// Backups are on unless the player turned them off in the per-user settings; the application
// reads the setting once at start-up and sets it here.
bool backupsEnabled();
void setBackupsEnabled(bool enabled);

// How many backups of one game folder and file name are kept: kBackupsKept unless the player
// chose a number from kMinBackupsKept to kMaxBackupsKept (a number outside is taken to the nearer
// end).
inline constexpr std::size_t kBackupsKept = 20;
inline constexpr std::size_t kMinBackupsKept = 1;
inline constexpr std::size_t kMaxBackupsKept = 999;
std::size_t backupsKept();
void setBackupsKept(std::size_t count);
// The largest save that is copied: many times any save the games write, small enough that twenty
// copies stay a modest use of the disk. Larger files are refused with BackupError::TooLarge.
inline constexpr std::uint64_t kMaxBackupSize = 16u * 1024 * 1024;

enum class BackupError {
    None,
    TooLarge,    // larger than kMaxBackupSize
    CannotRead,  // the save could not be read whole
    CannotWrite, // no data folder, a folder cannot be made, or the copy cannot be written
};


// The clock that backups are named and ordered by, in seconds since 1970-01-01 UTC: the system's,
// unless a test set another. setBackupClock({}) puts the system's back.
using BackupClock = std::function<std::int64_t()>;
void setBackupClock(BackupClock clock);

// The file name part of the backups of a save called fileName: fileName itself, or, when it is
// longer than kLongestBackupFileName bytes, its start (whole characters) followed by "~" and eight
// hexadecimal digits that tell apart long names with the same start.
inline constexpr std::size_t kLongestBackupFileName = 200;
std::string backupFileName(std::string_view fileName);

// Temporary files that a backup (or a journal) left when the program was killed while writing
// it are removed by the next backup once they are this old.
inline constexpr std::int64_t kTemporaryFilesKeptSeconds = 10 * 60;

// Removes the temporary files of backups and journals in folder that were made more than
// kTemporaryFilesKeptSeconds ago: what a program killed while writing one left.
void removeLeftOverTemporaries(const std::string& folder);

// Fills out with the bytes of the save from offset on; false when they cannot all be read.
using SaveReader = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

struct BackupResult {
    BackupError error = BackupError::None;
    std::string path; // the backup made, when error is None
};

// Copies a save of size bytes, read through read, to a new backup of fileName in the game folder
// gameFolder under backups/. The copy is written under a temporary name in that folder, flushed to
// disk and then renamed to a name no other file has, so a backup is either whole or absent; the
// folders are made as needed. After a successful copy, backups of the same game folder and file
// name beyond the newest backupsKept() are removed: only regular files whose names are exactly the
// names this function gives, never the one just made nor any other this process made; failing to
// remove one does not fail the backup. Before the copy, temporary files of backups left in that
// folder more than kTemporaryFilesKeptSeconds ago (a program killed while copying) are removed.
// On an error, nothing is left but the folders made. A backup made with an originPath records it
// beside the backup (<backup>.origin); a record that cannot be written leaves the backup without
// one and does not fail it. Removing an old backup removes its record too.
BackupResult backUpSave(std::string_view gameFolder, std::string_view fileName, std::uint64_t size,
                        const SaveReader& read, std::string_view originPath = {});

// One backup of a game folder, as the restore dialog lists it.
struct BackupEntry {
    std::string path;     // the backup file
    std::string fileName; // the save's file name, as the backup's name starts
    std::string stamp;    // the local time it was made, YYYYMMDD-HHMMSS
    int sequence = 1;     // 2, 3 ... for a second backup within the same second
    std::uint64_t size = 0;
    std::string origin; // the full path of the save it came from; empty when not recorded, or
                        // when the record names no save of the backup's game and length
    std::optional<std::int64_t> madeAt; // when it was made, where the file tells
};

// The backups in gameFolder under backups/, newest first (by when they were made, the order in
// which the oldest are removed; by time stamp, then sequence, where that cannot be told), read
// through the save files' access; a file whose size cannot be read is left out. Empty when there
// is no such folder.
std::vector<BackupEntry> listBackups(std::string_view gameFolder);

// path made absolute when it is relative (against the current folder), as backups record it.
std::string absoluteSavePath(std::string_view path);

// The save path recorded beside the backup at backupPath; empty when there is none.
std::string backupOrigin(const std::string& backupPath);

// A folder where the host keeps its own copies of the files the person picked, for this run only
// (the browser's page: the next visit places its files anew, and another file may then have the
// same path). A backup of a save under it records no origin, so that a restore asks for the save.
// Empty, as it starts: every save's path is where the save lives.
void setTransientSaveFolder(std::string folder);

// The save session's step before the first write (SaveSession::Step): when backups are on and the
// save is about to write to a file of which no backup was made since it was opened
// (target.snapshot.backedUp), copies the whole file, its first bytes as the save has just read and
// checked them and the rest read from the file under the save's lock, to a new backup in
// target.gameFolder, and marks target.snapshot. Older backups are removed only once the save has
// succeeded (removeOldBackupsAfterSave). A backup that cannot be made stops the save before
// anything is written: BackupTooLarge, BackupFailed, or BackupCannotRead when the rest of the file
// cannot be read.
FileError backUpBeforeFirstWrite(const PendingSave& pending, const SaveTarget& target);

// The save session's finish after a save succeeded: when its step made a backup of this save,
// removes the backups of the same game folder and file name beyond the newest backupsKept(), as
// backUpSave does. A save that failed removes none.
void removeOldBackupsAfterSave(const SaveTarget& target);

// Keeps a backup from being removed by this program's pruning until it ends, as the backups it
// made are kept: the backup that a restore puts back.
void keepBackupThisRun(const std::string& backupPath);

// Makes the backups folder when it does not exist yet. False when it cannot be made.
bool makeBackupFolder();

enum class BackupRename { Done, Taken, Failed };

// The file operations that backups are made with: the system's own, unless a program that keeps
// its files in memory (the fuzzers; a browser) set another. Paths are UTF-8.
class BackupFiles {
public:
    virtual ~BackupFiles() = default;
    // Makes folder and the folders above it that are missing. True when folder exists as a folder
    // afterwards.
    virtual bool makeFolders(const std::string& folder) = 0;
    // Writes size bytes from read to a new file in folder with a name that no backup can have, and
    // flushes it to disk. Returns its path, or nothing (and no file) on an error, with error set
    // to CannotRead when read failed and to CannotWrite otherwise.
    virtual std::optional<std::string> writeTemporaryCopy(const std::string& folder,
                                                          std::uint64_t size,
                                                          const SaveReader& read,
                                                          BackupError& error) = 0;
    // Renames from to to unless to exists (Taken).
    virtual BackupRename renameNoReplace(const std::string& from, const std::string& to) = 0;
    // Makes a rename in folder durable; false when it cannot be.
    virtual bool syncFolder(const std::string& folder) = 0;
    virtual void removeFile(const std::string& path) = 0;
    // The names of the regular files (not links) directly in folder.
    virtual std::vector<std::string> regularFiles(const std::string& folder) = 0;
    // When the file was made, as setMadeAt set it (its modification time); nullopt when that
    // cannot be told.
    virtual std::optional<std::int64_t> madeAt(const std::string& path) = 0;
    virtual void setMadeAt(const std::string& path, std::int64_t seconds) = 0;
};

// setBackupFiles(nullptr) puts the system's own back.
BackupFiles& backupFiles();
void setBackupFiles(BackupFiles* files);

} // namespace navlore
