// The rules every window host follows: accelerator texts, groups, the tab order, Enter, what each
// key does, dialog units, file types and question buttons, what a host brings back in step after
// a person's action, the caret, what a screen reader calls each control, the icon's pixels.

#include "framework/HostRules.h"

#include "framework/FrameworkIds.h"
#include "framework/Resources.h"
#include "framework/Window.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

namespace navlore {
namespace {

TEST(HostRulesTest, AcceleratorTexts)
{
    constexpr int kF1 = static_cast<int>(NamedKey::F1);
    const struct {
        const char* text;
        std::optional<KeyChord> chord;
    } cases[] = {
        {"Ctrl+N", KeyChord{'N', true, false, false}},
        {"Ctrl+z", KeyChord{'Z', true, false, false}},
        {"Alt+Backspace", KeyChord{static_cast<int>(NamedKey::Backspace), false, false, true}},
        {"Shift+Delete", KeyChord{static_cast<int>(NamedKey::Delete), false, true, false}},
        {"Ctrl+Insert", KeyChord{static_cast<int>(NamedKey::Insert), true, false, false}},
        {"F6", KeyChord{kF1 + 5, false, false, false}},
        {"Shift+F6", KeyChord{kF1 + 5, false, true, false}},
        {"Ctrl+Shift+F12", KeyChord{kF1 + 11, true, true, false}},
        {"Ctrl+1", KeyChord{'1', true, false, false}},
        {"", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Ctrl", std::nullopt},
        {"ctrl+N", std::nullopt},
        {"Hyper+N", std::nullopt},
        {"F0", std::nullopt},
        {"F25", std::nullopt},
        {"Ctrl+NN", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto chord = parseAccelerator(c.text);
        ASSERT_EQ(chord.has_value(), c.chord.has_value()) << c.text;
        if (!chord)
            continue;
        EXPECT_EQ(chord->key, c.chord->key) << c.text;
        EXPECT_EQ(chord->ctrl, c.chord->ctrl) << c.text;
        EXPECT_EQ(chord->shift, c.chord->shift) << c.text;
        EXPECT_EQ(chord->alt, c.chord->alt) << c.text;
    }
    // Every accelerator of the program's resources parses.
    for (const auto& [id, table] : resources().accelerators) {
        for (const auto& a : table.entries)
            EXPECT_TRUE(parseAccelerator(a.keys)) << a.keys;
    }
}

// Radio groups interrupted by a label: a radio group ends where its radio buttons end.
const DialogTemplate& groupsTemplate()
{
    static const DialogTemplate t = [] {
        ResourceSet set;
        std::string error;
        parseResourceScript(R"(DIALOG 903 "groups" 100 100 "굴림" 9 caption
    EDIT 10 "" 0 0 10 10 tabstop
    RADIO 20 "a" 0 0 10 10 group tabstop
    RADIO 21 "b" 0 0 10 10
    RADIO 22 "c" 0 0 10 10
    STATIC 30 "label" 0 0 10 10
    RADIO 31 "d" 0 0 10 10
    EDIT 40 "" 0 0 10 10 tabstop
    BUTTON 50 "go" 0 0 10 10 tabstop
    DEFBUTTON 51 "ok" 0 0 10 10 tabstop
    EDIT 60 "" 0 0 10 10
END
)",
                            set, error);
        return set.dialogs.at(903);
    }();
    return t;
}

TEST(HostRulesTest, RadioGroupsAndArrowKeys)
{
    Window w(groupsTemplate());
    std::vector<bool> starts;
    for (const auto& c : w.controls())
        starts.push_back(c.startsGroup);
    EXPECT_EQ(starts, (std::vector<bool>{false, true, false, false, true, false, true, false, false,
                                         false}));
    EXPECT_EQ(radioGroup(w, w.indexOf(21)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(radioGroup(w, w.indexOf(31)), (std::vector<int>{5}));
    // The window's own group is the same: a click on d leaves a, b, c as they were.
    w.userClick(21);
    w.userClick(31);
    EXPECT_TRUE(w.isChecked(21));
    EXPECT_EQ(w.radioGroupValue(20), 1);

    EXPECT_EQ(nextRadio(w, w.indexOf(22), true), w.indexOf(20));
    EXPECT_EQ(nextRadio(w, w.indexOf(20), false), w.indexOf(22));
    w.enableWindow(21, false);
    EXPECT_EQ(nextRadio(w, w.indexOf(20), true), w.indexOf(22));
    EXPECT_EQ(nextRadio(w, w.indexOf(31), true), -1);
    EXPECT_EQ(nextRadio(w, w.indexOf(10), true), -1);
    EXPECT_EQ(controlsToResync(w, w.indexOf(22)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(controlsToResync(w, w.indexOf(40)), (std::vector<int>{w.indexOf(40)}));
}

TEST(HostRulesTest, TabOrderAndEnter)
{
    Window w(groupsTemplate());
    const auto tabs = [&](int fromId, bool forward, int n) {
        std::vector<int> ids;
        int at = w.indexOf(fromId);
        for (int i = 0; i < n; ++i) {
            at = nextTabStop(w, at, forward);
            ids.push_back(at < 0 ? -1 : w.controls()[static_cast<std::size_t>(at)].id);
        }
        return ids;
    };
    EXPECT_EQ(tabs(10, true, 6), (std::vector<int>{20, 40, 50, 51, 10, 20}));
    // The group is entered at its checked button; hidden and disabled stops are passed over.
    w.setCheck(22, true);
    w.showWindow(50, false);
    w.enableWindow(40, false);
    EXPECT_EQ(tabs(10, true, 3), (std::vector<int>{22, 51, 10}));
    EXPECT_EQ(tabs(10, false, 3), (std::vector<int>{51, 22, 10}));
    EXPECT_EQ(nextTabStop(w, -1, true), w.indexOf(10));

    // Enter: the push button with the focus, else the default button.
    EXPECT_EQ(enterTarget(w, w.indexOf(51)), 51);
    w.showWindow(50, true);
    EXPECT_EQ(enterTarget(w, w.indexOf(50)), 50);
    EXPECT_EQ(enterTarget(w, w.indexOf(60)), 51);
    EXPECT_EQ(enterTarget(w, -1), 51);
    Window plain(dialogTemplate(140)); // the sphinx quiz: no default button
    EXPECT_EQ(enterTarget(plain, 1), IDOK);
}

TEST(HostRulesTest, WhatEachKeyDoesInAWindow)
{
    using Do = KeyRoute::Do;
    Window w(groupsTemplate());
    w.setCheck(21, true);
    const struct {
        int focusId; // 0: none has the focus
        WindowKey key;
        Do what;
        int toId;
        bool selectText;
    } cases[] = {
        {10, WindowKey::Tab, Do::Focus, 21, false},      // a group is entered at its check
        {21, WindowKey::Tab, Do::Focus, 40, true},       // an edit's text is selected
        {10, WindowKey::BackTab, Do::Focus, 51, false},  // round the start
        {21, WindowKey::Down, Do::CheckRadio, 22, false},
        {20, WindowKey::Up, Do::CheckRadio, 22, false},  // round the group's start
        {31, WindowKey::Right, Do::Nothing, 0, false},   // a group of one: nowhere to go
        {40, WindowKey::Down, Do::Toolkit, 0, false},    // not a radio button's
        {50, WindowKey::Enter, Do::Click, 50, false},    // the button with the focus
        {40, WindowKey::Enter, Do::DialogEnter, 0, false},
        {0, WindowKey::Enter, Do::DialogEnter, 0, false},
        {10, WindowKey::Escape, Do::DialogEscape, 0, false},
    };
    for (const auto& c : cases) {
        const int from = c.focusId ? w.indexOf(c.focusId) : -1;
        const auto route = routeKey(w, from, c.key);
        EXPECT_EQ(route.what, c.what) << c.focusId << " key " << static_cast<int>(c.key);
        if (c.toId) {
            EXPECT_EQ(route.index, w.indexOf(c.toId)) << c.focusId;
        }
        EXPECT_EQ(route.selectText, c.selectText) << c.focusId;
    }
}

TEST(HostRulesTest, DialogUnitsFromTheMeasuredFont)
{
    const struct {
        FontMeasure font;
        int baseX;
    } cases[] = {
        {{312, 5, 12}, 6}, // half the letters' average width, rounded: (312 / 26 + 1) / 2
        {{338, 5, 12}, 7}, // 13 on average: rounded up
        {{346, 7, 14}, 9}, // digits as wide as the unit: widened until a digit has 6/7 of it
        {{520, 10, 21}, 12},
    };
    for (const auto& c : cases) {
        const DialogUnits du = dialogUnits(c.font);
        EXPECT_EQ(du.baseX, c.baseX) << c.font.letters;
        EXPECT_EQ(du.baseY, c.font.cellHeight);
        EXPECT_GE(du.baseX * 6, c.font.widestDigit * 7) << c.font.letters;
    }
    // Place and size each mapped on its own, halves rounded away from zero as MulDiv does.
    const DialogUnits du{6, 13};
    ControlTemplate c;
    c.x = 5;
    c.y = 3;
    c.cx = 7;
    c.cy = 12;
    EXPECT_EQ(du.rect(c), (PixelRect{8, 5, 11, 20}));
    DialogTemplate t;
    t.fontPoints = 0;
    EXPECT_EQ(fontPixels(t, 96), 12); // no points given: 9
    t.fontPoints = 10;
    EXPECT_EQ(fontPixels(t, 144), 20);
    EXPECT_EQ(mulDiv(-3, 1, 2), -2);
}

TEST(HostRulesTest, FileTypesAndQuestionButtons)
{
    EXPECT_EQ(patternExtensions("savedat?.tm4"), (std::vector<std::string>{".tm4"}));
    EXPECT_EQ(patternExtensions("*.cds;oejeon.dat"), (std::vector<std::string>{".cds", ".dat"}));
    EXPECT_EQ(patternExtensions("*.*;noextension;*.t?4"), (std::vector<std::string>{}));
    EXPECT_EQ(patternExtensions(""), (std::vector<std::string>{}));

    const auto two = questionBox(QuestionButtons::YesNo);
    ASSERT_EQ(two.buttons.size(), 2u);
    EXPECT_EQ(two.buttons[0].answer, Answer::Yes); // Enter's
    EXPECT_EQ(two.buttons[1].text, kAnswerNo);
    EXPECT_EQ(two.onEscape, Answer::No);
    const auto three = questionBox(QuestionButtons::YesNoCancel);
    ASSERT_EQ(three.buttons.size(), 3u);
    EXPECT_EQ(three.buttons[2].text, kAnswerCancel);
    EXPECT_EQ(three.onEscape, Answer::Cancel);
}

TEST(HostRulesTest, TheCaretAfterANewText)
{
    EXPECT_EQ(caretAfter(TextChange::ByProgram, 5), 0);
    EXPECT_EQ(caretAfter(TextChange::ByPerson, 5), 5);
}

TEST(HostRulesTest, AMultiLineStaticShowsEachPairOfLineFeedsAsOneLineBreak)
{
    ResourceSet set;
    std::string error;
    ASSERT_TRUE(parseResourceScript(R"(DIALOG 903 "t" 100 60 "굴림" 9 caption
    STATIC 10 "" 5 5 90 30 multiline
    STATIC 11 "" 5 40 90 8
END
)",
                                    set, error))
        << error;
    Window w(set.dialogs.at(903));
    const std::string text = "가나\n\n다라마\n\n\n\n바\n사";
    w.setText(10, text);
    w.setText(11, text);
    EXPECT_EQ(shownStaticText(w.controls()[0]), "가나\n다라마\n\n바\n사");
    EXPECT_EQ(shownStaticText(w.controls()[1]), text);
}

TEST(HostRulesTest, EachControlIsNamedByWhatAPersonReadsForIt)
{
    // What a screen reader calls a control of the program's own templates: the label on its line
    // or above it, whichever order the template lists them in; a unit after a field is its
    // description and never the next field's label; a radio button carries its group's title.
    const struct {
        int templateId;
        int id;
        const char* name;
        const char* description;
    } cases[] = {
        {IDD_NAVLORE_FORM, IDC_FIRST_NAME, "First Name", ""},
        {IDD_NAVLORE_FORM, IDC_MIDDLE_NAME, "Middle Name", ""},
        {IDD_NAVLORE_FORM, IDC_FAMILY_NAME, "Family Name", ""},
        {IDD_NAVLORE_FORM, IDC_MONEY, "자금", ""},
        {IDD_NAVLORE_FORM, IDC_FACTION_NAME, "세력명", ""},
        {IDD_NAVLORE_FORM, IDC_BTN_FLEET, "함대 에디트", ""},
        {IDD_NAVLORE_FORM, IDC_APPLY, "확 인", ""},
        {IDD_TM3, IDC_TM3_CUR_YEAR, "현재", "년"},
        {IDD_TM3, IDC_TM3_CUR_MONTH, "현재", "월"},
        {IDD_TM3, IDC_TM3_BIRTH_DAY, "생년월일", "일"},
        {IDD_TM3, IDC_TM3_NAME2, "이름", ""},
        {IDD_TM3, IDC_TM3_BLOOD_TYPE, "혈액형", ""},
        {IDD_TM3, IDC_TM3_SKILL_LEVEL, "레벨", ""},
        {IDD_TM3, IDC_TM3_SHIP_LIST, "함대", ""},
        {IDD_TM3, IDC_TM3_MAX_PROPULSION, "최대추진력", ""},
        {IDD_SPHINX, IDC_SPHINX_Q2_MONSTERS, "괴물의 총합", ""},
        {IDD_SPHINX, IDC_SPHINX_Q2_ANSWER, "답", "마리"},
        {IDD_SPHINX, IDC_SPHINX_Q4_LEGS_AFTER,
         "나중, 다리4개 괴물이 새로 태어난 후 모든 괴물의 다리 총 수", ""},
        {IDD_COIN, IDC_COIN_RIVAL_FIRST, "선 공, 베로디노", ""},
        {IDD_COIN, IDC_COIN_COUNT, "동전의 개수", "개"},
        {IDD_LATERAL, IDC_LAT_LEADERSHIP, "통솔력", ""},
        {IDD_LATERAL, IDC_LAT_CHARM, "매력", ""},
        {IDD_LATERAL, IDC_LAT_INTUITION, "직감", ""},
        {IDD_LATERAL, IDC_LAT_SWORDSMANSHIP, "검술", ""},
        {IDD_LATERAL, IDC_LAT_BATTLE_LEVEL, "전투레벨", ""},
        {IDD_LATERAL, IDC_LAT_ADVENTURE_FAME, "모험명성", ""},
        {IDD_LATERAL, IDC_LAT_SHIP_LIST, "함선", ""},
        {IDD_LATERAL, IDC_LAT_SHIP_TYPE, "함선 종류", ""},
        {IDD_LATERAL, IDC_LAT_MAX_CANNONS, "최대 대포", "문"},
        {IDD_LATERAL, IDC_LAT_CREW, "현 선원", "명"},
        {IDD_LATERAL, IDC_LAT_TURNING, "선회", ""},
        {IDD_LATERAL, IDC_LAT_REQUIRED_CREW, "필요운항", ""},
        {IDD_LATERAL, IDC_LAT_LEARN_ALL, "모든 기능 습득", ""},
        {IDD_SETTINGS, IDC_SETTINGS_BACKUPS_ON, "세이브파일 백업, 저장하기 전에 백업을 만듭니다",
         ""},
        {IDD_SETTINGS, IDC_SETTINGS_BACKUPS_KEPT, "세이브파일마다 남길 백업 수", "(1~999)"},
        {IDD_NAMES, IDC_NAMES_LIST, "이름표", ""},
        {IDD_RESTORE, IDC_RESTORE_LIST, "백업 (새것부터)", ""},
        {IDD_RENAME, IDC_RENAME_NEW, "새 이름", ""},
        {IDD_ABOUTBOX, IDOK, "확인", ""},
    };
    for (const auto& c : cases) {
        Window w(c.templateId);
        const AccessibleNames names(w.dialogTemplate());
        const int index = w.indexOf(c.id);
        ASSERT_GE(index, 0) << c.templateId << " " << c.id;
        EXPECT_EQ(names.name(w, index), c.name) << c.templateId << " " << c.id;
        EXPECT_EQ(names.description(w, index), c.description) << c.templateId << " " << c.id;
    }
}

TEST(HostRulesTest, TheMainFormsNamesFollowItsModesLabels)
{
    Window w(IDD_NAVLORE_FORM);
    const AccessibleNames names(w.dialogTemplate());
    const struct {
        int label; // the static a mode sets
        const char* text;
        int control; // the control named after it
        const char* name;
    } cases[] = {
        {IDC_LABEL_VALUE1, "체력:", IDC_VALUE1, "체력"},
        {IDC_LABEL_VALUE6, "운:", IDC_VALUE6, "운"},
        {IDC_LABEL_COMBO1, "무기", IDC_COMBO1, "무기"},
        // Beside the value edit on its left, but in the combo boxes' group: no unit of that edit.
        {IDC_LABEL_COMBO2, "방어구", IDC_COMBO2, "방어구"},
        {IDC_LABEL_COMBO7, "원하는 레벨선택", IDC_COMBO7, "원하는 레벨선택"},
        {IDC_LABEL_SHARE2, "세력2", IDC_SHARE2, "세력2"},
        {IDC_CAPTION_RECRUIT, "등용", IDC_NOT_RECRUITED, "등용, 비등용"},
        {IDC_CAPTION_SHARE_TAKE, "도시점유율얻기", IDC_SHARE_MONOPOLY, "도시점유율얻기, 독 점"},
        {IDC_CAPTION_ITEM, "아이템 소유여부", IDC_ITEM_ALL_OWNED, "아이템 소유여부, 전체 소유"},
    };
    for (const auto& c : cases) {
        const int label = w.indexOf(c.label);
        const int control = w.indexOf(c.control);
        w.setText(c.label, c.text);
        EXPECT_EQ(names.name(w, control), c.name) << c.text;
        const auto& shownIn = names.shownIn(label);
        EXPECT_NE(std::find(shownIn.begin(), shownIn.end(), control), shownIn.end()) << c.text;
    }
    EXPECT_EQ(names.description(w, w.indexOf(IDC_VALUE2)), "");
    // A share without a holder leaves its label empty: the edit takes its group's title.
    w.setText(IDC_CAPTION_SHARES, "도시점유(%)");
    w.setText(IDC_LABEL_SHARE3, "");
    EXPECT_EQ(names.name(w, w.indexOf(IDC_SHARE3)), "도시점유(%)");
    // A list nothing on screen names asks its window; a plain window gives no name.
    EXPECT_EQ(names.name(w, w.indexOf(IDC_LIST)), "");
}

TEST(HostRulesTest, RolesValuesAndSpokenTexts)
{
    EXPECT_EQ(accessibleRole(ControlKind::DefButton), AccessibleRole::PushButton);
    EXPECT_EQ(accessibleRole(ControlKind::ListBox), AccessibleRole::List);
    EXPECT_EQ(accessibleRole(ControlKind::GroupBox), AccessibleRole::Grouping);

    Window w(IDD_TM3);
    w.setText(IDC_TM3_MONEY, "1200");
    w.addString(IDC_TM3_SHIP_LIST, "가");
    w.addString(IDC_TM3_SHIP_LIST, "나");
    EXPECT_EQ(accessibleValue(*w.control(IDC_TM3_MONEY)), "1200");
    EXPECT_EQ(accessibleValue(*w.control(IDC_TM3_SHIP_LIST)), "");
    w.setCurSel(IDC_TM3_SHIP_LIST, 1);
    EXPECT_EQ(accessibleValue(*w.control(IDC_TM3_SHIP_LIST)), "나");

    const struct {
        const char* text;
        const char* spoken;
    } texts[] = {
        {"열기(&O)...", "열기(O)..."},
        {"R&&D", "R&D"},
        {"자금   :", "자금"},
        {"  저     장 ", "저 장"},
        {"가\n\n나", "가 나"},
        {":", ""},
        {"", ""},
    };
    for (const auto& t : texts)
        EXPECT_EQ(spokenText(t.text), t.spoken) << t.text;
}

TEST(HostRulesTest, TheIconIsAWheelOnATransparentGround)
{
    for (const int size : {16, 32}) {
        const auto pixels = appIconPixels(size);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
        const auto at = [&](int x, int y) {
            return pixels[static_cast<std::size_t>(y * size + x)];
        };
        const int mid = size / 2;
        EXPECT_EQ(at(0, 0), 0u) << size;
        EXPECT_EQ(at(size - 1, size - 1), 0u) << size;
        EXPECT_EQ(at(mid, mid), 0xFF2850A0u) << size;   // the blue hub
        const auto rim = at(mid, mid - size * 10 / 32); // the brown rim, on a spoke
        EXPECT_EQ(rim & 0xFFFFFF, 0x784614u) << size;
        EXPECT_GE(rim >> 24, 0xC0u) << size;
        EXPECT_EQ(at(mid + size * 12 / 32, mid + size * 5 / 32), 0u) << size; // outside the rim
    }
}

} // namespace
} // namespace navlore
