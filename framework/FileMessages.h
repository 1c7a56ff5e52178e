#pragma once

// The messages that the editors show about their save files, in a message box captioned with
// messageCaption().

#include "core/SaveSession.h"

#include <string_view>

namespace navlore {

// The first line of the message for a save that could not be written.
inline constexpr std::string_view kCannotSaveFile = "파일에 저장할 수 없습니다.";

// Tells the person that a save file could not be read or written: firstLine, then the reason
// (reasonText) on a second line.
void showFileError(std::string_view firstLine, FileError error);

// Shows, one message box each, what the journals of unfinished saves resolved since the last call
// did (core/Journal.h: a save put back, a journal kept aside): after every Open, before its own
// messages.
void showJournalNotices();

// The reason line of a Save with no save file open (before any Open, or after a refused one).
inline constexpr std::string_view kNoSaveOpen = "열려 있는 세이브파일이 없습니다.";

// Tells the person that Save has no file to write: kCannotSaveFile, then kNoSaveOpen, in a
// message box captioned like showFileError's.
void showNoSaveOpen();

} // namespace navlore
