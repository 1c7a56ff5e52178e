#include "features/tallomar4/NameTables.h"

#include "core/SaveImage.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace navlore {
namespace {

TEST(NameTablesTest, GameNameTablesHaveTheirSizes)
{
    const auto builtIn = loadNameTables("");
    EXPECT_EQ(builtIn.characters.size(), 73u);
    EXPECT_EQ(builtIn.characters[72], "[73]인물 73");
    EXPECT_EQ(builtIn.items.size(), 208u);
    EXPECT_EQ(builtIn.items[201], "장비 41");
    EXPECT_EQ(builtIn.factions.size(), 24u);
    EXPECT_EQ(builtIn.protagonists.size(), 7u);
    EXPECT_TRUE(builtIn.problems.empty());
    EXPECT_EQ(characterNames(), builtIn.characters);
}

Bytes lines(int count, const std::string& prefix, const std::string& end = "\n")
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += prefix + std::to_string(i) + end;
    return Bytes(text.begin(), text.end());
}

// A player's table takes the built-in one's place only when it has the table's number of lines
// and is UTF-8; otherwise the built-in names stay and the message names the file.
TEST(NameTablesTest, APlayersNameTablesReplaceTheBuiltInOnes)
{
    test::TempDir dir;
    // Written on Windows: a byte order mark and CR LF line ends.
    Bytes factions = {0xEF, 0xBB, 0xBF};
    const auto body = lines(24, "카스티야 ", "\r\n");
    factions.insert(factions.end(), body.begin(), body.end());
    dir.write("faction_names.txt", factions);
    dir.write("protagonist_names.txt", lines(7, "Hero "));
    dir.write("character_names.txt", lines(72, "선원 "));
    auto items = lines(208, "보물 ");
    items[3] = 0xB1; // a code page 949 byte in the middle of the file
    dir.write("item_names.txt", items);
    // The messages name the file as the folder's own separator joins it.
#ifdef _WIN32
    const auto characters = dir.path() + "\\character_names.txt";
    const auto itemsPath = dir.path() + "\\item_names.txt";
#else
    const auto characters = dir.path() + "/character_names.txt";
    const auto itemsPath = dir.path() + "/item_names.txt";
#endif

    const auto t = loadNameTables(dir.path());
    EXPECT_EQ(t.factions.size(), 24u);
    EXPECT_EQ(t.factions[0], "카스티야 1");
    EXPECT_EQ(t.factions[23], "카스티야 24");
    EXPECT_EQ(t.protagonists[6], "Hero 7");
    EXPECT_EQ(t.characters[72], "[73]인물 73");
    EXPECT_EQ(t.items[201], "장비 41");
    ASSERT_EQ(t.problems.size(), 2u);
    EXPECT_EQ(t.problems[0], characters +
                                 "\n72줄이라서 기본 이름을 씁니다. 한 줄에 이름 하나씩 73줄인 "
                                 "UTF-8 텍스트여야 합니다.");
    EXPECT_EQ(t.problems[1], itemsPath +
                                 "\nUTF-8이 아닌 바이트가 있어 기본 이름을 씁니다. 한 줄에 이름 "
                                 "하나씩 208줄인 UTF-8 텍스트여야 합니다.");
}

#ifndef _WIN32
// A table that is a FIFO or a device is refused without blocking or reading it, and one larger
// than 4 MiB without reading it whole: the built-in names stay and the message names the file.
TEST(NameTablesTest, TablesThatAreNoSmallRegularFileAreRefused)
{
    test::TempDir dir;
    const auto factions = dir.path() + "/faction_names.txt";
    ASSERT_EQ(::mkfifo(factions.c_str(), 0600), 0);
    const auto items = dir.path() + "/item_names.txt";
    ASSERT_EQ(::symlink("/dev/zero", items.c_str()), 0);
    const auto characters = dir.write("character_names.txt", lines(73, "선원 "));
    std::filesystem::resize_file(characters, 4 * 1024 * 1024 + 1);

    const auto t = loadNameTables(dir.path());
    EXPECT_EQ(t.characters, loadNameTables("").characters);
    EXPECT_EQ(t.items, loadNameTables("").items);
    EXPECT_EQ(t.factions, loadNameTables("").factions);
    EXPECT_EQ(t.problems,
              (std::vector<std::string>{
                  characters + "\n4 MiB보다 커서 기본 이름을 씁니다. 한 줄에 이름 하나씩 73줄인 "
                               "UTF-8 텍스트여야 합니다.",
                  items + "\n읽을 수 없어 기본 이름을 씁니다. 한 줄에 이름 하나씩 208줄인 UTF-8 "
                          "텍스트여야 합니다.",
                  factions + "\n읽을 수 없어 기본 이름을 씁니다. 한 줄에 이름 하나씩 24줄인 UTF-8 "
                             "텍스트여야 합니다.",
              }));
}
#endif

// Version B of the character names trades the names of texts 2 and 3 and keeps their numbers.
TEST(NameTablesTest, CharacterNamesVersionBTradesTwoNames)
{
    const auto& a = characterNames('A');
    const auto& b = characterNames('B');
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (k != 1 && k != 2) {
            EXPECT_EQ(b[k], a[k]) << k;
        }
    }
    EXPECT_EQ(b[1], "[2]" + a[2].substr(3));
    EXPECT_EQ(b[2], "[3]" + a[1].substr(3));
}

} // namespace
} // namespace navlore
