/*
 * Checks the resource script parser and the program's parsed resources. One test looks up dialogs,
 * strings, the main menu and the accelerator table through resources(); the other feeds small
 * scripts to parseResourceScript and compares the error it reports. Each parse writes into its own
 * ResourceSet and error string, so no case sees another's results.
 */
#include "framework/Resources.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

namespace navlore {
namespace {

TEST(ResourcesTest, TheProgramsScriptHoldsEveryWindow)
{
    const auto& res = resources();
    for (int id : {100, 101, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148})
        EXPECT_TRUE(res.dialogs.count(id)) << id;
    // These counts pin the larger templates' sizes, so adding or removing a control in one of them
    // changes the expected number.
    EXPECT_EQ(res.dialogs.at(101).controls.size(), 83u);
    EXPECT_EQ(res.dialogs.at(143).controls.size(), 80u);
    EXPECT_EQ(res.dialogs.at(140).controls.size(), 33u);
    EXPECT_EQ(loadString(57344), " ");
    EXPECT_EQ(loadString(61714), "%1와(과) %2 사이의 정수를 입력하십시오.");

    const auto& menu = res.menus.at(128).items;
    ASSERT_EQ(menu.size(), 7u);
    EXPECT_EQ(menu[0].text, "파일(&F)");
    const std::pair<std::string, int> fileItems[] = {
        {"변경 내용 보기(Ctrl+D)...", 32784},
        {"백업 폴더 열기", 32775},
        {"백업에서 복원...", 32779},
        {"선택한 항목 이름 바꾸기(F2)...", 32776},
        {"이름표...", 32777},
        {"설정...", 32778},
        // The recent saves' places, filled in (or left out) as the menu is built.
        {"최근 파일 1", 32780},
        {"최근 파일 2", 32781},
        {"최근 파일 3", 32782},
        {"최근 파일 4", 32783},
    };
    // The size is asserted first so that the indexed loop below never reads past the menu's items.
    ASSERT_EQ(menu[0].items.size(), std::size(fileItems));
    for (std::size_t i = 0; i < std::size(fileItems); ++i) {
        EXPECT_EQ(menu[0].items[i].text, fileItems[i].first) << i;
        EXPECT_EQ(menu[0].items[i].command, fileItems[i].second) << i;
    }
    EXPECT_EQ(menu[1].text, "열기(&O)...");
    EXPECT_EQ(menu[1].command, 57601);
    EXPECT_EQ(menu[4].items[0].items[0].text, "코인게임(구캐릭터)");
    EXPECT_EQ(menu[4].items[0].items[0].command, 32773);
    EXPECT_EQ(menu[6].command, 57665);
    EXPECT_EQ(res.accelerators.at(128).entries.size(), 15u);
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
    // A line starting with # is skipped, and the \" and \n escapes in a quoted string become a
    // quote and a line feed.
    EXPECT_TRUE(parseResourceScript("# c\nSTRINGTABLE\n 5 \"a\\\"b\\nc\"\nEND\n", set, error));
    EXPECT_EQ(set.strings.at(5), "a\"b\nc");
}

} // namespace
} // namespace navlore
