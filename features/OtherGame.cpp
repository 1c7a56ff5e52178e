#include "features/OtherGame.h"

#include "framework/Host.h"

namespace navlore {

bool agreeToOpenOtherGame(const std::string& path, SaveGame editing)
{
    const auto game = gameOfFile(path, editing);
    if (!game || *game == editing)
        return true;
    const std::string text =
        "이 파일은 " + std::string(saveFileKind(*game)) + "로 보입니다. 그래도 열까요?";
    return host().question(text, messageCaption(), QuestionButtons::YesNo) == Answer::Yes;
}

} // namespace navlore
