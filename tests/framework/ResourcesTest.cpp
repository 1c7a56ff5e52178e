#include "framework/Resources.h"

#include "core/UserData.h"
#include "tests/support/TempFile.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace navlore {
namespace {

TEST(ResourcesTest, TheProgramsScriptHoldsEveryWindow)
{
    const auto& res = resources();
    for (int id : {100, 101, 139, 140, 141, 142, 143})
        EXPECT_TRUE(res.dialogs.count(id)) << id;
    EXPECT_EQ(res.dialogs.at(101).controls.size(), 83u);
    EXPECT_EQ(res.dialogs.at(143).controls.size(), 79u);
    EXPECT_EQ(res.dialogs.at(140).controls.size(), 33u);
    EXPECT_EQ(loadString(57344), " ");
    EXPECT_EQ(loadString(61714), "%1와(과) %2 사이의 정수를 입력하십시오.");

    const auto& menu = res.menus.at(128).items;
    ASSERT_EQ(menu.size(), 7u);
    EXPECT_EQ(menu[0].text, "파일(&F)");
    ASSERT_EQ(menu[0].items.size(), 1u);
    EXPECT_EQ(menu[0].items[0].text, "백업 폴더 열기");
    EXPECT_EQ(menu[0].items[0].command, 32775);
    EXPECT_EQ(menu[1].text, "열기(&O)...");
    EXPECT_EQ(menu[1].command, 57601);
    EXPECT_EQ(menu[4].items[0].items[0].text, "코인게임(구캐릭터)");
    EXPECT_EQ(menu[4].items[0].items[0].command, 32773);
    EXPECT_EQ(menu[6].command, 57665);
    EXPECT_EQ(res.accelerators.at(128).entries.size(), 13u);
}

TEST(ResourcesTest, GameNameTablesHaveTheirSizes)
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
TEST(ResourcesTest, APlayersNameTablesReplaceTheBuiltInOnes)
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

#ifdef _WIN32
// The folder under the roaming application data, whose path may hold a Korean user name.
TEST(ResourcesTest, TheUserDataFolderFollowsTheEnvironment)
{
    const wchar_t* saved = ::_wgetenv(L"APPDATA");
    const std::wstring keep = saved ? saved : L"";
    ASSERT_EQ(::_wputenv_s(L"APPDATA", L"C:\\Users\\홍길동\\AppData\\Roaming"), 0);
    EXPECT_EQ(userDataFolder(), "C:\\Users\\홍길동\\AppData\\Roaming\\Navlore");
    ::_wputenv_s(L"APPDATA", L"");
    EXPECT_EQ(userDataFolder(), "");
    ::_wputenv_s(L"APPDATA", keep.c_str());
}
#else
TEST(ResourcesTest, TheUserDataFolderFollowsTheEnvironment)
{
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string keepData = savedData ? savedData : "";
    const std::string keepHome = savedHome ? savedHome : "";
    struct Case {
        const char* dataHome; // nullptr: unset
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/navlore"},
        {nullptr, "/home/p", "/home/p/.local/share/navlore"},
        {"relative", "/home/p", "/home/p/.local/share/navlore"}, // not absolute: ignored
        {"", "/home/p", "/home/p/.local/share/navlore"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        c.dataHome ? setenv("XDG_DATA_HOME", c.dataHome, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(userDataFolder(), c.folder) << (c.dataHome ? c.dataHome : "(unset)");
    }
    savedData ? setenv("XDG_DATA_HOME", keepData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}
#endif

// Version B of the character names trades the names of texts 2 and 3 and keeps their numbers.
TEST(ResourcesTest, CharacterNamesVersionBTradesTwoNames)
{
    const auto& a = characterNames('A');
    const auto& b = characterNames('B');
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (k != 1 && k != 2)
            EXPECT_EQ(b[k], a[k]) << k;
    }
    EXPECT_EQ(b[1], "[2]" + a[2].substr(3));
    EXPECT_EQ(b[2], "[3]" + a[1].substr(3));
}

TEST(ResourcesTest, ReportsSyntaxErrorsWithTheLine)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"STRINGTABLE\n  1 \"a\"\n", "line 2: STRINGTABLE without END"},
        {"DIALOG 1 \"x\" 10 10 \"f\" 9\n  SLIDER 1 \"\" 0 0 1 1\nEND\n",
         "line 2: expected <KIND> <id> \"text\" <x> <y> <cx> <cy> [style ...]"},
        {"MENU 1\n  ITEM \"open 57601\nEND\n", "line 2: unterminated string"},
        {"BITMAP 1\n", "line 1: unknown statement BITMAP"},
    };
    for (const auto& c : cases) {
        ResourceSet set;
        std::string error;
        EXPECT_FALSE(parseResourceScript(c.script, set, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
    ResourceSet set;
    std::string error;
    EXPECT_TRUE(parseResourceScript("# c\nSTRINGTABLE\n 5 \"a\\\"b\\nc\"\nEND\n", set, error));
    EXPECT_EQ(set.strings.at(5), "a\"b\nc");
}

} // namespace
} // namespace navlore
