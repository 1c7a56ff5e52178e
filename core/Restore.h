#pragma once

// Putting a backup back: the backup's bytes written over the save they were copied from, through
// the one save session, so that the save is checked, locked, backed up and flushed as every Save
// is.

#include "core/Backup.h"
#include "core/SaveSession.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace navlore {

// A save read whole, as a restore replaces it: its snapshot covers every byte of the file.
// error is TooShort for an empty file, BackupTooLarge for one larger than kMaxBackupSize, and
// CannotRead as readSaveFile says.
ReadResult readWholeSave(const std::string& path);

enum class RestoreError {
    None,
    CannotReadBackup, // the backup is gone, too large or cannot be read whole
    LengthDiffers,    // the backup is not as long as the save: not a copy of this file
    SaveFailed,       // the save session refused or failed: RestoreResult::saveError says why
};

struct RestoreResult {
    RestoreError error = RestoreError::None;
    FileError saveError = FileError::None;
    std::uint64_t backupSize = 0;
};

// Writes the bytes of the backup at backupPath over the save at savePath, whose bytes as they
// were read are `snapshot` (readWholeSave). The backup must be exactly snapshot.size bytes long
// (LengthDiffers otherwise, nothing written). The write goes through session with target
// {savePath, gameFolder, snapshot}: refused when the file is no longer what was read (Changed,
// also when it has grown since), locked by another program, or when a step before the first
// write fails; the current bytes are backed up first when backups are on. On success snapshot
// holds the restored bytes.
RestoreResult restoreBackup(const std::string& backupPath, const std::string& savePath,
                            std::string_view gameFolder, SaveSnapshot& snapshot,
                            const SaveSession& session);

} // namespace navlore
