#include "core/Restore.h"

#include "core/FileAccess.h"

namespace navlore {

namespace {

// The whole backup, or nothing when it cannot be read whole.
std::optional<Bytes> readBackup(const std::string& path)
{
    const auto read = readWholeSave(path);
    if (read.error != FileError::None)
        return std::nullopt;
    return read.snapshot.bytes;
}

} // namespace

ReadResult readWholeSave(const std::string& path)
{
    return readWholeSaveFile(path, kMaxBackupSize);
}

RestoreResult restoreBackup(const std::string& backupPath, const std::string& savePath,
                            std::string_view gameFolder, SaveSnapshot& snapshot,
                            const SaveSession& session)
{
    RestoreResult result;
    const auto backup = readBackup(backupPath);
    if (!backup) {
        result.error = RestoreError::CannotReadBackup;
        return result;
    }
    result.backupSize = backup->size();
    if (backup->size() != snapshot.size || snapshot.bytes.size() != snapshot.size) {
        result.error = RestoreError::LengthDiffers;
        return result;
    }

    // The file must still be as long as it was read: a save checks only that it is no shorter.
    // Checked before every other step, so that a refused restore has made and removed nothing.
    SaveSession restoring = session;
    const auto expected = snapshot.size;
    restoring.addStep(
        [expected](const PendingSave& pending, const SaveTarget&) {
            return pending.info.size == expected ? FileError::None : FileError::Changed;
        },
        {}, SaveSession::StepPlace::First);
    // The backup being put back is the one copy of those bytes until the restore has succeeded;
    // the restore's own backup never makes room by removing it.
    keepBackupThisRun(backupPath);
    // The restore's own first write is a backup of the bytes it replaces.
    snapshot.backedUp = false;
    const SaveTarget target{savePath, gameFolder, snapshot};
    result.saveError = restoring.save(target, [&backup](SaveImage& image) {
        image = SaveImage(*backup);
        return FileError::None;
    });
    if (result.saveError != FileError::None)
        result.error = RestoreError::SaveFailed;
    return result;
}

} // namespace navlore
