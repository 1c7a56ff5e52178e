#include "framework/FileMessages.h"

#include "core/Journal.h"
#include "framework/Host.h"

#include <string>

namespace navlore {

void showFileError(std::string_view firstLine, FileError error)
{
    host().messageBox(std::string(firstLine) + "\n" + reasonText(error), messageCaption());
}

void showJournalNotices()
{
    for (const auto& notice : takeJournalNotices())
        host().messageBox(notice, messageCaption());
}

void showNoSaveOpen()
{
    host().messageBox(std::string(kCannotSaveFile) + "\n" + std::string(kNoSaveOpen),
                      messageCaption());
}

} // namespace navlore
