#pragma once

#include "formats/SaveFormat.h"

#include <string>

namespace navlore {

// Before the editor of `editing` opens path: when the file's name or content says it is another
// game's save, asks "이 파일은 <that game's> 세이브파일로 보입니다. 그래도 열까요?" (예 / 아니요).
// True when the editor may open it.
bool agreeToOpenOtherGame(const std::string& path, const SaveFormat& editing);

} // namespace navlore
