/*
 * Turns the error codes of file, backup, restore and journal operations into the player's lines
 * from the string table, and shows them in message boxes captioned with messageCaption().
 * reasonText is the entry point for a FileError. Its backup cases go through backupReasonText so
 * the line names the backup folder. restoreReasonText falls back to reasonText when a restore
 * failed in its save step. The show functions join a first line and a reason with a line feed into
 * one message box.
 */
#include "framework/FileMessages.h"

#include "framework/FrameworkIds.h"
#include "framework/Host.h"
#include "framework/Resources.h"

#include <string>

namespace navlore {

std::string reasonText(FileError error)
{
    switch (error) {
    case FileError::None:
        return {};
    case FileError::CannotRead:
        return loadString(IDS_REASON_CANNOT_READ);
    case FileError::CannotWrite:
        return loadString(IDS_REASON_CANNOT_WRITE);
    case FileError::TooShort:
        return loadString(IDS_REASON_TOO_SHORT);
    case FileError::UnknownVariant:
        return loadString(IDS_REASON_UNKNOWN_VARIANT);
    case FileError::Changed:
        return loadString(IDS_REASON_CHANGED);
    case FileError::Locked:
        return loadString(IDS_REASON_LOCKED);
    case FileError::PartlyWritten:
        return loadString(IDS_REASON_PARTLY_WRITTEN);
    case FileError::BackupFailed:
        // Backup failures reuse the backup texts instead of a string of their own, so the reason
        // names the backup folder.
        return backupReasonText(BackupError::CannotWrite);
    case FileError::BackupTooLarge:
        return backupReasonText(BackupError::TooLarge);
    case FileError::ReadOnly:
        return loadString(IDS_REASON_READ_ONLY);
    case FileError::AccessDenied:
        return loadString(IDS_REASON_ACCESS_DENIED);
    case FileError::JournalFailed:
        return formatString(IDS_REASON_JOURNAL_FAILED, {journalFolder()});
    case FileError::ChangedWhileSaving:
        return loadString(IDS_REASON_CHANGED_WHILE_SAVING);
    case FileError::InUse:
        return loadString(IDS_REASON_IN_USE);
    case FileError::BackupCannotRead:
        return backupReasonText(BackupError::CannotRead);
    case FileError::Missing:
        return loadString(IDS_REASON_MISSING);
    }
    // Reached only for a value outside the listed enumerators, which gives an empty line.
    return {};
}

std::string backupReasonText(BackupError error)
{
    const auto folder = backupFolder();
    // With no backup folder, a write failure has no folder to name, so a separate string is used;
    // the other errors are formatted with the empty folder.
    if (folder.empty() && error == BackupError::CannotWrite)
        return loadString(IDS_BACKUP_NO_FOLDER);
    switch (error) {
    case BackupError::None:
        return {};
    case BackupError::TooLarge:
        return formatString(IDS_BACKUP_TOO_LARGE, {folder});
    case BackupError::CannotRead:
        return formatString(IDS_BACKUP_CANNOT_READ, {folder});
    case BackupError::CannotWrite:
        return formatString(IDS_BACKUP_CANNOT_WRITE, {folder});
    }
    return {};
}

std::string restoreReasonText(const RestoreResult& result, std::uint64_t saveSize)
{
    switch (result.error) {
    case RestoreError::None:
        return {};
    case RestoreError::CannotReadBackup:
        return loadString(IDS_RESTORE_CANNOT_READ);
    case RestoreError::LengthDiffers:
        return formatString(IDS_RESTORE_LENGTH_DIFFERS,
                            {byteCountText(result.backupSize), byteCountText(saveSize)});
    case RestoreError::SaveFailed:
        return reasonText(result.saveError);
    }
    return {};
}

std::string byteCountText(std::uint64_t bytes)
{
    auto digits = std::to_string(bytes);
    // Commas go in from the right, so earlier insert positions stay valid: 1000 gives "1,000",
    // 33037 gives "33,037" and 1234567 gives "1,234,567", while three digits or fewer get no
    // comma.
    for (auto at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return formatString(IDS_BYTE_COUNT, {digits});
}

std::string journalNoticeText(const JournalNotice& notice)
{
    const auto text = [&notice](int id) {
        // Every notice kind fills the same two placeholders: the file and its journal.
        return formatString(id, {notice.file, notice.journal});
    };
    switch (notice.kind) {
    case JournalNoticeKind::RolledBack:
        return text(IDS_JOURNAL_ROLLED_BACK);
    case JournalNoticeKind::KeptFileChanged:
        return text(IDS_JOURNAL_KEPT_CHANGED);
    case JournalNoticeKind::KeptDamaged:
        return text(IDS_JOURNAL_KEPT_DAMAGED);
    case JournalNoticeKind::KeptNotASave:
        return text(IDS_JOURNAL_KEPT_NOT_A_SAVE);
    case JournalNoticeKind::Unresolved:
        return text(IDS_JOURNAL_UNRESOLVED);
    case JournalNoticeKind::NotAFile:
        return text(IDS_JOURNAL_NOT_A_FILE);
    case JournalNoticeKind::HeldElsewhere:
        return text(IDS_JOURNAL_HELD);
    }
    return {};
}

void showFileError(std::string_view firstLine, FileError error)
{
    host().messageBox(std::string(firstLine) + "\n" + reasonText(error), messageCaption());
}

void showJournalNotices()
{
    // One message box per notice, in the order takeJournalNotices returns them.
    for (const auto& notice : takeJournalNotices())
        host().messageBox(journalNoticeText(notice), messageCaption());
}

std::string cannotSaveText()
{
    return loadString(IDS_CANNOT_SAVE_FILE);
}

void showNoSaveOpen()
{
    host().messageBox(cannotSaveText() + "\n" + loadString(IDS_NO_SAVE_OPEN), messageCaption());
}

} // namespace navlore
