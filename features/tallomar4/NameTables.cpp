#include "features/tallomar4/NameTables.h"

#include "core/Json.h"
#include "core/System.h"
#include "core/UserData.h"

#include <string_view>

namespace navlore {

namespace res {
extern const std::string_view kCharacterNames;
extern const std::string_view kItemNames;
extern const std::string_view kFactionNames;
extern const std::string_view kProtagonistNames;
} // namespace res

namespace {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        auto line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    return lines;
}

// The table named fileName: the player's file in folder when it is there and usable, otherwise
// the built-in text. A file that is there but unusable adds a message to problems.
std::vector<std::string> nameTable(const std::string& folder, const char* fileName,
                                   std::string_view builtIn, std::size_t count,
                                   std::vector<std::string>& problems)
{
    if (!folder.empty()) {
#ifdef _WIN32
        const std::string path = folder + "\\" + fileName;
#else
        const std::string path = folder + "/" + fileName;
#endif
        auto file = readPlayerFile(path, kPlayerFileMaxBytes);
        const std::string expected =
            "한 줄에 이름 하나씩 " + std::to_string(count) + "줄인 UTF-8 텍스트여야 합니다.";
        switch (file.status) {
        case PlayerFile::Status::Missing:
            break;
        case PlayerFile::Status::NotAFile:
        case PlayerFile::Status::CannotRead:
            problems.push_back(path + "\n읽을 수 없어 기본 이름을 씁니다. " + expected);
            break;
        case PlayerFile::Status::TooLarge:
            problems.push_back(path + "\n" + std::to_string(kPlayerFileMaxBytes / (1024 * 1024)) +
                               " MiB보다 커서 기본 이름을 씁니다. " + expected);
            break;
        case PlayerFile::Status::Read: {
            auto& text = file.bytes;
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) // a byte order mark some editors write
                text.erase(0, 3);
            if (!isUtf8(text)) {
                problems.push_back(path + "\nUTF-8이 아닌 바이트가 있어 기본 이름을 씁니다. " +
                                   expected);
                break;
            }
            auto lines = splitLines(text);
            if (lines.size() == count)
                return lines;
            problems.push_back(path + "\n" + std::to_string(lines.size()) +
                               "줄이라서 기본 이름을 씁니다. " + expected);
            break;
        }
        }
    }
    return splitLines(builtIn);
}

// "[2]name" and "[3]name" of version A with their names traded after the closing bracket.
std::vector<std::string> versionB(std::vector<std::string> texts)
{
    const auto nameAt = [](const std::string& text) {
        const auto end = text.find(']');
        return end == std::string::npos ? std::size_t{0} : end + 1;
    };
    if (texts.size() > 2) {
        const auto at1 = nameAt(texts[1]);
        const auto at2 = nameAt(texts[2]);
        const auto name1 = texts[1].substr(at1);
        texts[1] = texts[1].substr(0, at1) + texts[2].substr(at2);
        texts[2] = texts[2].substr(0, at2) + name1;
    }
    return texts;
}

struct TablesInUse {
    NameTables tables;
    std::vector<std::string> charactersB;
};

TablesInUse& tablesInUse()
{
    static TablesInUse inUse = [] {
        auto tables = loadNameTables(userDataFolder());
        auto b = versionB(tables.characters);
        return TablesInUse{std::move(tables), std::move(b)};
    }();
    return inUse;
}

const NameTables& nameTables()
{
    return tablesInUse().tables;
}

} // namespace

NameTables loadNameTables(const std::string& folder)
{
    NameTables t;
    t.characters = nameTable(folder, "character_names.txt", res::kCharacterNames, 73, t.problems);
    t.items = nameTable(folder, "item_names.txt", res::kItemNames, 208, t.problems);
    t.factions = nameTable(folder, "faction_names.txt", res::kFactionNames, 24, t.problems);
    t.protagonists =
        nameTable(folder, "protagonist_names.txt", res::kProtagonistNames, 7, t.problems);
    return t;
}

const std::vector<std::string>& characterNames(char version)
{
    return version == 'B' ? tablesInUse().charactersB : nameTables().characters;
}

void useNameTables(NameTables tables)
{
    auto& inUse = tablesInUse();
    inUse.charactersB = versionB(tables.characters);
    inUse.tables = std::move(tables);
}

const std::vector<std::string>& itemNames()
{
    return nameTables().items;
}

const std::vector<std::string>& factionNames()
{
    return nameTables().factions;
}

const std::vector<std::string>& protagonistNames()
{
    return nameTables().protagonists;
}

const std::vector<std::string>& nameTableProblems()
{
    return nameTables().problems;
}

} // namespace navlore
