#pragma once

// The messages that the editors show about their save files, in a message box captioned with
// messageCaption(), and the lines that say why, from the string table.

#include "core/Backup.h"
#include "core/Journal.h"
#include "core/Restore.h"
#include "core/SaveSession.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace navlore {

// The first line of the message for a save that could not be written.
std::string cannotSaveText();

// The line shown under the editor's own first line (that it cannot open the file, or cannot save
// into it): what went wrong, in the player's words; for the backup errors the backup's own line,
// which names the backup folder. Empty for None.
std::string reasonText(FileError error);
// The line shown under "파일에 저장할 수 없습니다." when a save is refused for want of a backup;
// it names the backup folder. Empty for None.
std::string backupReasonText(BackupError error);
// The line under "백업에서 복원할 수 없습니다." for a failed restore of a save of saveSize bytes;
// empty for None.
std::string restoreReasonText(const RestoreResult& result, std::uint64_t saveSize);
// A byte count as the player reads it: "33,037바이트".
std::string byteCountText(std::uint64_t bytes);
// What the person is told of a journal resolved.
std::string journalNoticeText(const JournalNotice& notice);

// Tells the person that a save file could not be read or written: firstLine, then the reason
// (reasonText) on a second line.
void showFileError(std::string_view firstLine, FileError error);

// Shows, one message box each, what the journals of unfinished saves resolved since the last call
// did (core/Journal.h: a save put back, a journal kept aside): after every Open, before its own
// messages.
void showJournalNotices();

// Tells the person that Save has no file to write (before any Open, or after a refused one):
// cannotSaveText(), then the reason, in a message box captioned like showFileError's.
void showNoSaveOpen();

} // namespace navlore
