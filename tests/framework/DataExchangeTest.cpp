#include "framework/DataExchange.h"

#include "tests/framework/TestWindow.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

namespace navlore {
namespace {

using test::RecordingHost;
using test::TestWindow;

// Reading the controls stops at the first failing field: earlier members hold their new values,
// an out-of-range number is kept as typed, a failed text or non-number keeps its old value, and
// later members are untouched.
TEST(DataExchangeTest, ReadingStopsAtTheFirstFailingField)
{
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        std::string message; // empty: every field passes
        int focus;
        int a_after;
        std::string b_after;
        int c_after;
    };
    const Case cases[] = {
        {"all pass", " +42 ", "가a", "", -1, 42,
         "\xB0\xA1"
         "a",
         5},
        {"non-number", "4 2", "x", "정수를 입력하십시오.", 10, 7, "old", 8},
        {"empty", "", "x", "정수를 입력하십시오.", 10, 7, "old", 8},
        {"below range", "-5", "x", "0와(과) 100 사이의 정수를 입력하십시오.", 10, -5, "old", 8},
        {"above range", "101", "x", "0와(과) 100 사이의 정수를 입력하십시오.", 10, 101, "old", 8},
        {"overflow", "99999999999", "x", "정수를 입력하십시오.", 10, 7, "old", 8},
        {"text too long", "1", "가나a", "4 이하의 문자를 입력하십시오.", 11, 1, "old", 8},
        {"outside code page 949", "1", "😀", "코드 페이지 949로 나타낼 수 없는 문자가 있습니다.", 11,
         1, "old", 8},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        TestWindow w;
        w.m_strB = "old";
        w.updateData(false);
        w.userType(10, c.a); // typed: held to its range
        w.setText(11, c.b);
        w.setText(12, "5");
        const bool ok = w.updateData(true);
        EXPECT_EQ(ok, c.message.empty()) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(host.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(host.messages.size(), 1u) << c.what;
            EXPECT_EQ(host.messages[0], c.message) << c.what;
            EXPECT_EQ(w.focusId(), c.focus) << c.what;
        }
        EXPECT_EQ(w.m_nA, c.a_after) << c.what;
        EXPECT_EQ(w.m_strB, c.b_after) << c.what;
        EXPECT_EQ(w.m_nC, c.c_after) << c.what;
    }
}

// All or nothing: a refused field changes no member, earlier ones included; its message shows
// once, the focus goes to it with its text selected, and every typed text stays. A number the
// program showed and the person left alone passes outside the range; typed, it does not.
TEST(DataExchangeTest, AllOrNothingReadsNoMemberWhenOneIsRefused)
{
    RecordingHost host;
    TestWindow w;
    w.m_nA = 500; // outside 0..100, as a save may hold it
    w.updateData(false);
    EXPECT_TRUE(w.updateDataAllOrNothing());
    EXPECT_EQ(w.m_nA, 500);

    w.userType(12, "3");
    w.userType(10, "101");
    w.userType(13, "x");
    EXPECT_FALSE(w.updateDataAllOrNothing());
    EXPECT_EQ(host.messages, std::vector<std::string>{"0와(과) 100 사이의 정수를 입력하십시오."});
    EXPECT_EQ(w.focusId(), 10);
    EXPECT_EQ(w.selectedTextId(), 10);
    EXPECT_EQ(w.m_nA, 500);
    EXPECT_EQ(w.m_nC, 8);
    EXPECT_EQ(w.text(10), "101");
    EXPECT_EQ(w.text(13), "x");
    EXPECT_TRUE(w.controlsEdited());

    w.userType(10, "100");
    EXPECT_EQ(w.selectedTextId(), -1); // typing replaces the selection
    EXPECT_FALSE(w.updateDataAllOrNothing());
    EXPECT_EQ(host.messages.back(), "정수를 입력하십시오.");
    w.userType(13, "4");
    EXPECT_TRUE(w.updateDataAllOrNothing());
    EXPECT_EQ(w.m_nA, 100);
    EXPECT_EQ(w.m_nC, 3);
    EXPECT_EQ(w.m_nD, 4);
    EXPECT_EQ(host.messages.size(), 2u);
    w.updateData(false);
    EXPECT_FALSE(w.controlsEdited());
}

TEST(DataExchangeTest, UnchangedTextGivesBackTheBytesItWasShownFrom)
{
    RecordingHost host;
    TestWindow w;
    // Not code page 949 at all, and a lead byte cut by the end of the field.
    w.m_strB = "\xC9\xA1\xFF";
    w.updateData(false);
    EXPECT_EQ(w.text(11), "\xEF\xBF\xBD\xEF\xBF\xBD"); // one for the pair, one for 0xFF
    w.m_strB.clear();
    EXPECT_TRUE(w.updateData(true));
    EXPECT_EQ(w.m_strB, "\xC9\xA1\xFF");

    // Once the person edits it, the text is encoded anew (and the replacement character refused).
    w.userType(11, "ab");
    EXPECT_TRUE(w.updateData(true));
    EXPECT_EQ(w.m_strB, "ab");

    // Shown from the same bytes as before the edit: their text again, and those bytes back.
    w.m_strB = "\xC9\xA1\xFF";
    w.updateData(false);
    EXPECT_EQ(w.text(11), "\xEF\xBF\xBD\xEF\xBF\xBD");
    w.m_strB.clear();
    EXPECT_TRUE(w.updateData(true));
    EXPECT_EQ(w.m_strB, "\xC9\xA1\xFF");
}

TEST(DataExchangeTest, WritingSetsTheInputLimitInBytes)
{
    RecordingHost host;
    TestWindow w;
    w.updateData(false);
    EXPECT_EQ(w.control(11)->limitBytes, 4u);
    w.userType(11, "가나다");
    EXPECT_EQ(w.text(11), "가나");
    w.userType(11, "ab가c");
    EXPECT_EQ(w.text(11), "ab가");
}

TEST(DataExchangeTest, RadioGroupIsTheIndexOfTheCheckedButton)
{
    RecordingHost host;
    TestWindow w;
    w.m_nRadio = 2;
    w.updateData(false);
    EXPECT_FALSE(w.isChecked(20));
    EXPECT_TRUE(w.isChecked(22));
    EXPECT_FALSE(w.isChecked(30)); // another group
    w.userClick(21);
    w.updateData(true);
    EXPECT_EQ(w.m_nRadio, 1);
    w.setCheck(21, false);
    w.updateData(true);
    EXPECT_EQ(w.m_nRadio, -1);
}

TEST(DataExchangeTest, ParsesWholeNumbersAsThePlatformDoes)
{
    EXPECT_EQ(parseWholeNumber("12"), 12);
    EXPECT_EQ(parseWholeNumber("  -12  "), -12);
    EXPECT_EQ(parseWholeNumber("- 12"), -12);
    EXPECT_EQ(parseWholeNumber("2147483647"), 2147483647);
    EXPECT_EQ(parseWholeNumber("-2147483648"), -2147483647 - 1);
    EXPECT_FALSE(parseWholeNumber("2147483648"));
    EXPECT_FALSE(parseWholeNumber("12a"));
    EXPECT_FALSE(parseWholeNumber("0x10"));
    EXPECT_FALSE(parseWholeNumber("1.5"));
    EXPECT_FALSE(parseWholeNumber("-"));
    EXPECT_FALSE(parseWholeNumber("１２")); // full-width digits are not digits here
}

} // namespace
} // namespace navlore
