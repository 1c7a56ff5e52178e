/*
 * Asks before an editor opens a file that another format claims by its name or content; an
 * unclaimed file, or one of the editor's own format, opens without a question.
 */
#include "features/OtherGame.h"

#include "formats/FormatOfFile.h"
#include "framework/Host.h"
#include "framework/Resources.h"
#include "res/resource.h"

namespace navlore {

bool agreeToOpenOtherGame(const std::string& path, const SaveFormat& editing)
{
    const auto* format = formatOfFile(path, editing);
    if (!format || format == &editing)
        return true;
    const auto text = formatString(IDS_OTHER_GAME_QUESTION, {saveFileKind(*format)});
    return host().question(text, messageCaption(), QuestionButtons::YesNo) == Answer::Yes;
}

} // namespace navlore
