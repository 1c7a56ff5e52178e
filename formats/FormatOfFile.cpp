#include "formats/SaveGame.h"

#include "core/SaveFile.h"
#include "formats/tallomar4/Tm4Save.h"

#include <algorithm>

namespace navlore {

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::optional<SaveGame> gameOfName(const std::string& path)
{
    const auto name = lower(fileNameOf(path));
    if (endsWith(name, ".tm4"))
        return SaveGame::Tallomar4;
    if (endsWith(name, ".cds"))
        return SaveGame::Tallomar3;
    if (name == "oejeon.dat")
        return SaveGame::SideStory;
    return std::nullopt;
}

// Only a file long enough for a Tallomar 4 save is looked into: the other two games' saves are
// shorter, so their bytes at 20 and 21 never count.
bool looksLikeTallomar4(const std::string& path)
{
    const auto read = readSaveFile(path, tm4::kMinFileSize);
    if (read.error != FileError::None)
        return false;
    return findVariant(static_cast<std::uint8_t>(read.image.u8(tm4::kSignature)),
                       static_cast<std::uint8_t>(read.image.u8(tm4::kSignature + 1))) != nullptr;
}

} // namespace

std::optional<SaveGame> gameOfFile(const std::string& path, SaveGame editing)
{
    const auto byName = gameOfName(path);
    if (byName == editing)
        return byName;
    if (editing != SaveGame::Tallomar4 && looksLikeTallomar4(path))
        return SaveGame::Tallomar4;
    return byName;
}

std::optional<SaveGame> gameOfAnyFile(const std::string& path)
{
    if (const auto byName = gameOfName(path))
        return byName;
    if (looksLikeTallomar4(path))
        return SaveGame::Tallomar4;
    return std::nullopt;
}

std::string_view saveFileKind(SaveGame game)
{
    switch (game) {
    case SaveGame::Tallomar4:
        return "Tallomar4 세이브파일";
    case SaveGame::Tallomar3:
        return "Tallomar3 세이브파일";
    case SaveGame::SideStory:
        return "Tallomar외전 세이브파일";
    }
    return {};
}

} // namespace navlore
