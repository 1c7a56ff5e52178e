#include "framework/Window.h"

#include "tests/framework/TestWindow.h"

#include <gtest/gtest.h>

namespace navlore {
namespace {

using test::TestWindow;

TEST(WindowTest, OnlyThePersonsSelectionSendsANotification)
{
    TestWindow w;
    w.addString(40, "one");
    w.addString(40, "two");
    w.setCurSel(40, 1);
    EXPECT_TRUE(w.notifications.empty());
    EXPECT_TRUE(w.userSelect(40, 0));
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(40, Notify::SelChange));
    EXPECT_EQ(w.getCurSel(40), 0);
    EXPECT_FALSE(w.userSelect(40, 2)); // out of range
}

TEST(WindowTest, ComboTextFollowsTheSelection)
{
    TestWindow w;
    w.addString(41, "갤리온");
    w.setCurSel(41, 0);
    EXPECT_EQ(w.text(41), "갤리온");
    // Typing into the edit field changes the text, not the selection, and notifies nothing.
    EXPECT_TRUE(w.userType(41, "다우"));
    EXPECT_EQ(w.getCurSel(41), 0);
    EXPECT_TRUE(w.notifications.empty());
    EXPECT_FALSE(w.userType(42, "x")); // a drop-list has no edit field
    w.setCurSel(41, -1);
    EXPECT_EQ(w.text(41), "");
}

TEST(WindowTest, AutomaticRadioButtonsClearTheirGroupOnly)
{
    TestWindow w;
    w.setCheck(30, true);
    w.userClick(20);
    w.userClick(22);
    EXPECT_FALSE(w.isChecked(20));
    EXPECT_TRUE(w.isChecked(22));
    EXPECT_TRUE(w.isChecked(30));
    ASSERT_EQ(w.notifications.size(), 2u);
    EXPECT_EQ(w.notifications[1], std::make_pair(22, Notify::Clicked));
}

TEST(WindowTest, DisabledOrHiddenControlsTakeNoAction)
{
    TestWindow w;
    w.enableWindow(50, false);
    EXPECT_FALSE(w.userClick(50));
    w.enableWindow(50, true);
    w.showWindow(50, false);
    EXPECT_FALSE(w.userClick(50));
    EXPECT_FALSE(w.userClick(999));
    EXPECT_FALSE(w.userClick(10)); // an edit is not clickable
    EXPECT_TRUE(w.notifications.empty());
}

// Controls are found by id whether the ids lie close together or far apart; an id written twice
// finds its first control, and an unnamed control (-1) is found by no id.
TEST(WindowTest, FindsEachControlByItsId)
{
    for (const char* far : {"60", "60000"}) {
        SCOPED_TRACE(far);
        ResourceSet set;
        std::string error;
        const std::string script = std::string(R"(DIALOG 901 "ids" 100 100 "굴림" 9 caption
    EDIT 7 "" 0 0 10 10
    STATIC -1 "label" 0 0 10 10
    EDIT 3 "" 0 0 10 10
    EDIT 7 "" 0 0 10 10
    EDIT )") + far + R"( "" 0 0 10 10
END
)";
        ASSERT_TRUE(parseResourceScript(script, set, error)) << error;
        const Window w(set.dialogs.at(901));
        const int id = std::stoi(far);
        const std::pair<int, int> cases[] = {{7, 0},  {3, 2},  {id, 4},      {-1, -1},
                                             {2, -1}, {8, -1}, {id - 1, -1}, {id + 1, -1}};
        for (const auto& [asked, index] : cases)
            EXPECT_EQ(w.indexOf(asked), index) << asked;
    }
}

// A mistyped id does nothing, as on the platform, but every such call of the program is counted.
TEST(WindowTest, CallsWithAnIdTheTemplateLacksAreCounted)
{
    TestWindow w;
    w.setText(10, "5");
    w.setCheck(20, true);
    w.addString(40, "a");
    EXPECT_EQ(w.text(10), "5");
    EXPECT_EQ(w.unknownIdCalls(), 0);

    w.setText(999, "x");
    w.enableWindow(998, false);
    w.setCurSel(997, 0);
    EXPECT_EQ(w.text(999), "");
    EXPECT_EQ(w.getCurSel(997), -1);
    EXPECT_FALSE(w.isChecked(996));
    EXPECT_EQ(w.radioGroupValue(995), -1);
    EXPECT_EQ(w.unknownIdCalls(), 7);

    // The person's side reports an impossible action by its result instead.
    EXPECT_FALSE(w.userClick(999));
    EXPECT_EQ(w.unknownIdCalls(), 7);
}

} // namespace
} // namespace navlore
