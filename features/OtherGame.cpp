#include "features/OtherGame.h"

#include "formats/FormatOfFile.h"
#include "framework/Host.h"

namespace navlore {

bool agreeToOpenOtherGame(const std::string& path, const SaveFormat& editing)
{
    const auto* format = formatOfFile(path, editing);
    if (!format || format == &editing)
        return true;
    const std::string text = "이 파일은 " + saveFileKind(*format) + "로 보입니다. 그래도 열까요?";
    return host().question(text, messageCaption(), QuestionButtons::YesNo) == Answer::Yes;
}

} // namespace navlore
