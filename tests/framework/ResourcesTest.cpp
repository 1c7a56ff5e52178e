#include "framework/Resources.h"

#include <gtest/gtest.h>

namespace navlore {
namespace {

TEST(ResourcesTest, TheProgramsScriptHoldsEveryWindow)
{
    const auto& res = resources();
    for (int id : {100, 101, 139, 140, 141, 142, 143, 144, 145, 147})
        EXPECT_TRUE(res.dialogs.count(id)) << id;
    EXPECT_EQ(res.dialogs.at(101).controls.size(), 83u);
    EXPECT_EQ(res.dialogs.at(143).controls.size(), 79u);
    EXPECT_EQ(res.dialogs.at(140).controls.size(), 33u);
    EXPECT_EQ(loadString(57344), " ");
    EXPECT_EQ(loadString(61714), "%1와(과) %2 사이의 정수를 입력하십시오.");

    const auto& menu = res.menus.at(128).items;
    ASSERT_EQ(menu.size(), 7u);
    EXPECT_EQ(menu[0].text, "파일(&F)");
    ASSERT_EQ(menu[0].items.size(), 4u);
    EXPECT_EQ(menu[0].items[0].text, "백업 폴더 열기");
    EXPECT_EQ(menu[0].items[0].command, 32775);
    EXPECT_EQ(menu[0].items[1].text, "백업에서 복원...");
    EXPECT_EQ(menu[0].items[1].command, 32779);
    EXPECT_EQ(menu[0].items[2].text, "선택한 항목 이름 바꾸기(F2)...");
    EXPECT_EQ(menu[0].items[2].command, 32776);
    EXPECT_EQ(menu[0].items[3].text, "이름표...");
    EXPECT_EQ(menu[0].items[3].command, 32777);
    EXPECT_EQ(menu[1].text, "열기(&O)...");
    EXPECT_EQ(menu[1].command, 57601);
    EXPECT_EQ(menu[4].items[0].items[0].text, "코인게임(구캐릭터)");
    EXPECT_EQ(menu[4].items[0].items[0].command, 32773);
    EXPECT_EQ(menu[6].command, 57665);
    EXPECT_EQ(res.accelerators.at(128).entries.size(), 14u);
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
