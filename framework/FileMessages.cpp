#include "framework/FileMessages.h"

#include "framework/FrameworkIds.h"
#include "framework/Host.h"
#include "framework/Resources.h"

#include <string>

namespace navlore {

void showFileError(std::string_view firstLine, FileError error)
{
    host().messageBox(std::string(firstLine) + "\n" + reasonText(error),
                      loadString(AFX_IDS_APP_TITLE));
}

void showNoSaveOpen()
{
    host().messageBox(std::string(kCannotSaveFile) + "\n" + std::string(kNoSaveOpen),
                      loadString(AFX_IDS_APP_TITLE));
}

} // namespace navlore
