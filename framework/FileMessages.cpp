#include "framework/FileMessages.h"

#include "framework/Host.h"

#include <string>

namespace navlore {

void showFileError(std::string_view firstLine, FileError error)
{
    host().messageBox(std::string(firstLine) + "\n" + reasonText(error), messageCaption());
}

void showNoSaveOpen()
{
    host().messageBox(std::string(kCannotSaveFile) + "\n" + std::string(kNoSaveOpen),
                      messageCaption());
}

} // namespace navlore
