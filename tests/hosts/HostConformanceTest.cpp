// One suite for every window host: what a person does to the real controls reaches the window's
// state and handlers, the program's own changes reach the controls without notifications, and
// the keys do what the framework's rules say (radio groups, Tab, Enter, Esc). Each host's driver
// (HostDriver.h) instantiates it.

#include "tests/hosts/HostDriver.h"

#include "core/System.h"
#include "features/shell/Navlore.h"
#include "features/shell/RestoreDlg.h"
#include "features/tallomar4/NamesDlg.h"
#include "framework/Resources.h"
#include "res/resource.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace navlore::test {
namespace {

// A window laid out as a person sees it (real windows need room: an edit without automatic
// scrolling takes no more text than it can show). Tab stops: the edits, the first radio group and
// the button; the second radio group is radio 30 alone.
const DialogTemplate& suiteTemplate()
{
    static const DialogTemplate t = [] {
        ResourceSet set;
        std::string error;
        parseResourceScript(R"rc(DIALOG 902 "test" 200 120 "굴림" 9 caption
    EDIT 10 "" 5 5 80 12 border autohscroll tabstop
    EDIT 11 "" 5 20 80 12 border autohscroll tabstop
    EDIT 12 "" 5 35 80 12 border autohscroll tabstop
    EDIT 13 "" 5 50 80 12 border autohscroll tabstop
    RADIO 20 "가" 100 5 40 10 group tabstop
    RADIO 21 "나" 100 17 40 10
    RADIO 22 "다(&D)" 100 29 40 10
    RADIO 30 "라" 100 41 40 10 group
    LISTBOX 40 "" 5 65 80 40 border vscroll notify
    COMBOBOX 41 "" 100 55 60 60 dropdown autohscroll vscroll
    COMBOBOX 42 "" 100 72 60 60 droplist vscroll
    BUTTON 50 "실행(&R)" 100 95 50 14 tabstop
END
)rc",
                            set, error);
        return set.dialogs.at(902);
    }();
    return t;
}

// A window that records the notifications it receives.
class SuiteWindow final : public Window {
public:
    SuiteWindow() : Window(suiteTemplate()) {}
    std::vector<std::pair<int, Notify>> notifications;
    bool dispatch(int id, Notify code) override
    {
        notifications.emplace_back(id, code);
        return true;
    }
};

// A dialog that records the clicks it receives.
class RecordingDialog final : public CDialog {
public:
    using CDialog::CDialog;
    std::vector<int> clicked;
    bool dispatch(int id, Notify code) override
    {
        if (code == Notify::Clicked)
            clicked.push_back(id);
        return CDialog::dispatch(id, code);
    }
};

TEST_P(HostConformance, TypingReachesTheControlsState)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    w.setFocus(10);
    driver().type("12가");
    driver().settle();
    EXPECT_EQ(w.text(10), "12가");
    EXPECT_EQ(driver().shownText(10), "12가");
    // The input limit is counted in code page 949 bytes: the second syllable does not fit, and
    // the caret stays at the end of what was kept.
    w.limitText(11, 3);
    w.setFocus(11);
    driver().type("가나");
    driver().settle();
    EXPECT_EQ(w.text(11), "가");
    EXPECT_EQ(driver().shownText(11), "가");
    EXPECT_EQ(driver().shownCaret(11), 1);
    // A combo box's edit field too.
    w.setFocus(41);
    driver().type("항구");
    driver().settle();
    EXPECT_EQ(w.text(41), "항구");
    EXPECT_TRUE(w.notifications.empty());
    // Typing in the middle of a text goes on there, key after key.
    w.setFocus(12);
    driver().type("ad");
    driver().settle();
    driver().press(Key::Left);
    driver().settle();
    driver().type("bc");
    driver().settle();
    EXPECT_EQ(w.text(12), "abcd");
    EXPECT_EQ(driver().shownText(12), "abcd");
    EXPECT_EQ(driver().shownCaret(12), 3);
}

// Text typed into a combo box's edit field is text only: it completes nothing and chooses no
// entry, not even the one it spells, when the person presses Enter or leaves the field (the
// editors change a value only on a choice from the list).
TEST_P(HostConformance, TextTypedIntoAComboBoxChoosesNoEntry)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    w.addString(41, "A형");
    w.addString(41, "B형");
    w.setFocus(41);
    driver().settle();
    driver().type("A");
    driver().settle();
    EXPECT_EQ(driver().shownText(41), "A");
    driver().type("형");
    driver().press(Key::Enter);
    driver().settle();
    driver().press(Key::Tab);
    driver().settle();
    EXPECT_NE(driver().focusedId(), 41);
    EXPECT_EQ(w.text(41), "A형");
    EXPECT_EQ(driver().shownText(41), "A형");
    EXPECT_EQ(w.getCurSel(41), -1);
    EXPECT_EQ(driver().shownSelection(41), -1);
    EXPECT_EQ(std::count(w.notifications.begin(), w.notifications.end(),
                         std::make_pair(41, Notify::SelChange)),
              0);

    // With an entry chosen, the person's typing lands in order where the caret is, key after key
    // (the host shows the field again after each key, as the typing empties the selection).
    w.setCurSel(41, 1);
    w.setFocus(41);
    driver().settle();
    driver().type("ab");
    driver().type("c가");
    driver().settle();
    EXPECT_NE(driver().shownText(41).find("abc가"), std::string::npos) << driver().shownText(41);
    EXPECT_EQ(w.text(41), driver().shownText(41));
}

TEST_P(HostConformance, FocusMovesBothWays)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    w.setFocus(12);
    driver().settle();
    EXPECT_EQ(driver().focusedId(), 12);
    driver().click(11);
    driver().settle();
    EXPECT_EQ(w.focusId(), 11);
    EXPECT_EQ(driver().focusedId(), 11);
}

TEST_P(HostConformance, AClickReachesItsHandler)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    driver().click(50);
    driver().settle();
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(50, Notify::Clicked));
    // A radio button clicked twice stays checked, as an automatic radio button does.
    driver().click(21);
    driver().settle();
    driver().click(21);
    driver().settle();
    EXPECT_TRUE(w.isChecked(21));
    for (int id : {20, 21, 22})
        EXPECT_EQ(driver().shownChecked(id), id == 21) << id;
    EXPECT_EQ(w.focusId(), 21);
}

TEST_P(HostConformance, TheProgramsChangesReachTheControlsWithoutNotifications)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    // The person typed into 13 and left the caret at the end; the program's text starts it over.
    w.setFocus(13);
    driver().type("abc");
    driver().settle();
    w.addString(40, "하나");
    w.addString(40, "둘");
    w.setCurSel(40, 1);
    w.addString(42, "갑");
    w.addString(42, "을");
    w.setCurSel(42, 0);
    w.setText(10, "선박");
    w.setText(13, "선박 이름");
    w.setRadioGroupValue(20, 2);
    w.enableWindow(12, false);
    w.showWindow(50, false);
    driver().settle();
    EXPECT_EQ(driver().shownCount(40), 2);
    EXPECT_EQ(driver().shownSelection(40), 1);
    EXPECT_EQ(driver().shownCount(42), 2);
    EXPECT_EQ(driver().shownSelection(42), 0);
    EXPECT_EQ(driver().shownText(42), "갑");
    EXPECT_EQ(driver().shownText(10), "선박");
    // A Windows edit shows a text the program sets from its start, the caret before it.
    EXPECT_EQ(driver().shownCaret(10), 0);
    EXPECT_EQ(driver().shownText(13), "선박 이름");
    EXPECT_EQ(driver().shownCaret(13), 0);
    EXPECT_TRUE(driver().shownChecked(22));
    EXPECT_FALSE(driver().shownChecked(20));
    EXPECT_FALSE(driver().shownEnabled(12));
    EXPECT_FALSE(driver().shownVisible(50));
    EXPECT_TRUE(w.notifications.empty());
    EXPECT_EQ(w.text(10), "선박");

    // A list box without a selection that takes the focus only takes it: no entry is chosen.
    w.addString(40, "셋");
    w.setCurSel(40, -1);
    w.setFocus(41);
    driver().settle();
    w.setFocus(40);
    driver().settle();
    EXPECT_EQ(driver().focusedId(), 40);
    EXPECT_EQ(w.getCurSel(40), -1);
    EXPECT_EQ(driver().shownSelection(40), -1);
    EXPECT_TRUE(w.notifications.empty());
    w.setCurSel(40, 1);
    driver().settle();

    // The person's selection does notify: the arrow key in the list box.
    w.setFocus(40);
    driver().press(Key::Up);
    driver().settle();
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(40, Notify::SelChange));
    EXPECT_EQ(w.getCurSel(40), 0);
}

// The first radio group is 20, 21, 22; radio 30 is a group of its own.
TEST_P(HostConformance, ArrowKeysMoveTheCheckWithinItsRadioGroup)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    w.setFocus(20);
    const struct {
        Key key;
        int checked; // and focused
    } steps[] = {{Key::Down, 21}, {Key::Right, 22}, {Key::Down, 20},
                 {Key::Up, 22},   {Key::Left, 21},  {Key::Left, 20}};
    for (const auto& step : steps) {
        driver().press(step.key);
        driver().settle();
        EXPECT_EQ(w.focusId(), step.checked);
        for (int id : {20, 21, 22}) {
            EXPECT_EQ(w.isChecked(id), id == step.checked) << id;
            EXPECT_EQ(driver().shownChecked(id), id == step.checked) << id;
        }
        ASSERT_FALSE(w.notifications.empty());
        EXPECT_EQ(w.notifications.back(), std::make_pair(step.checked, Notify::Clicked));
    }
    // A disabled button is passed over.
    w.enableWindow(21, false);
    driver().press(Key::Down);
    driver().settle();
    EXPECT_EQ(w.focusId(), 22);
    // A group's only radio button keeps the focus: the keys never leave the group.
    w.setFocus(30);
    for (Key key : {Key::Down, Key::Right, Key::Up, Key::Left}) {
        driver().press(key);
        driver().settle();
    }
    EXPECT_EQ(w.focusId(), 30);
    EXPECT_EQ(driver().focusedId(), 30);
}

TEST_P(HostConformance, ArrowKeysInTheCoinGameStayInItsRadioGroupAndTabLeavesIt)
{
    // Two radio buttons, then a label and an edit that are not of the group.
    auto& dialog = make<CDialog>(IDD_COIN);
    driver().show(dialog);
    driver().click(IDC_COIN_RIVAL_FIRST);
    driver().settle();
    ASSERT_EQ(dialog.focusId(), IDC_COIN_RIVAL_FIRST);
    const struct {
        Key key;
        int value; // the checked (and focused) button: 0 rival first, 1 protagonist first
    } steps[] = {{Key::Down, 1}, {Key::Down, 0}, {Key::Right, 1},
                 {Key::Up, 0},   {Key::Left, 1}, {Key::Up, 0}};
    for (const auto& step : steps) {
        driver().press(step.key);
        driver().settle();
        EXPECT_EQ(dialog.focusId(), IDC_COIN_RIVAL_FIRST + step.value);
        EXPECT_EQ(dialog.radioGroupValue(IDC_COIN_RIVAL_FIRST), step.value);
    }
    driver().press(Key::Tab);
    driver().settle();
    EXPECT_EQ(dialog.focusId(), IDC_COIN_COUNT);
}

TEST_P(HostConformance, SpaceChecksTheRadioButtonAndPressesTheButtonWithTheFocus)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    w.setFocus(21);
    driver().press(Key::Space);
    driver().settle();
    EXPECT_TRUE(w.isChecked(21));
    EXPECT_TRUE(driver().shownChecked(21));
    w.setFocus(50);
    driver().press(Key::Space);
    driver().settle();
    ASSERT_FALSE(w.notifications.empty());
    EXPECT_EQ(w.notifications.back(), std::make_pair(50, Notify::Clicked));
    // Enter presses the push button that has the focus.
    w.notifications.clear();
    driver().press(Key::Enter);
    driver().settle();
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(50, Notify::Clicked));
}

// Alt with the letter a control's text marks, from an edit: a push button is pressed, a radio
// button checked and focused; a letter that nothing marks does nothing.
TEST_P(HostConformance, AltWithAMarkedLetterActsOnItsControl)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    w.setFocus(10);
    driver().settle();
    driver().pressAlt('R');
    driver().settle();
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(50, Notify::Clicked));
    w.notifications.clear();
    w.setFocus(10);
    driver().settle();
    driver().pressAlt('D');
    driver().settle();
    EXPECT_TRUE(w.isChecked(22));
    EXPECT_TRUE(driver().shownChecked(22));
    EXPECT_FALSE(driver().shownChecked(20));
    EXPECT_EQ(driver().focusedId(), 22);
    w.notifications.clear();
    driver().pressAlt('Q');
    driver().settle();
    EXPECT_TRUE(w.notifications.empty());
}

// Tab visits the template's tab stops in template order (10, 11, 12, 13, the radio group 20, the
// button 50), passing over a disabled one, and comes round; it enters a radio group at its
// checked button.
// Tab into an edit selects its whole text, as in a Windows dialog: what the person types then
// replaces the value instead of running into it.
TEST_P(HostConformance, TabIntoAnEditSelectsItsText)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    w.setText(11, "14");
    w.setFocus(10);
    driver().settle();
    driver().press(Key::Tab);
    driver().settle();
    ASSERT_EQ(driver().focusedId(), 11);
    driver().type("77");
    driver().settle();
    EXPECT_EQ(w.text(11), "77");
    EXPECT_EQ(driver().shownText(11), "77");
}

TEST_P(HostConformance, TabVisitsTheTabStopsInTemplateOrder)
{
    auto& w = make<SuiteWindow>();
    driver().show(w);
    w.setCheck(22, true);
    w.enableWindow(12, false);
    w.setFocus(10);
    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        driver().press(Key::Tab);
        driver().settle();
        visited.push_back(w.focusId());
    }
    EXPECT_EQ(visited, (std::vector<int>{11, 13, 22, 50, 10, 11}));
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        driver().press(Key::BackTab);
        driver().settle();
        visited.push_back(w.focusId());
    }
    EXPECT_EQ(visited, (std::vector<int>{10, 50, 22}));
}

TEST_P(HostConformance, EnterAndEscDoWhatTheTemplateSays)
{
    const struct {
        int templateId;
        int focusId; // 0: where the dialog puts it
        std::vector<Key> keys;
        std::vector<int> clicked;
        int result; // 99: the keys left it open
    } cases[] = {
        {IDD_ABOUTBOX, 0, {Key::Enter}, {IDOK}, IDOK},          // the default button "확인"
        {IDD_ABOUTBOX, 0, {Key::Escape}, {IDCANCEL}, IDCANCEL}, // no cancel button, still Esc
        {IDD_COIN, IDC_COIN_COUNT, {Key::Enter}, {IDOK}, IDOK}, // from an edit: "종 료", id 1
        {IDD_COIN, IDC_COIN_COUNT, {Key::Escape}, {IDCANCEL}, IDCANCEL},
        // A push button with the focus is the one Enter presses, not the default one.
        {IDD_COIN, IDC_COIN_PREDICT, {Key::Enter}, {IDC_COIN_PREDICT}, 99},
        {IDD_COIN,
         IDC_COIN_PREDICT,
         {Key::Enter, Key::Escape},
         {IDC_COIN_PREDICT, IDCANCEL},
         IDCANCEL},
        {IDD_SPHINX, 0, {Key::Escape}, {IDCANCEL}, IDCANCEL}, // its "종료" is the cancel button
        {IDD_SPHINX, IDC_SPHINX_Q2_MONSTERS, {Key::Enter}, {IDOK}, IDOK}, // no default button: IDOK
        {IDD_RESTORE, 0, {Key::Escape}, {IDCANCEL}, IDCANCEL}, // "닫기"
    };
    setHost(&driver().host());
    for (const auto& c : cases) {
        RecordingDialog dialog(c.templateId);
        const int result = driver().runModal(dialog, [&] {
            if (c.focusId)
                dialog.setFocus(c.focusId);
            for (const Key key : c.keys)
                driver().press(key);
            driver().settle();
            if (!dialog.ended())
                dialog.EndDialog(99);
        });
        EXPECT_EQ(result, c.result) << "template " << c.templateId;
        EXPECT_EQ(dialog.clicked, c.clicked) << "template " << c.templateId;
    }
    setHost(nullptr);
}

// The rename dialog and the names window as a person uses them: the new name typed where the
// focus starts, Enter; a row of a table chosen, its name typed and "바꾸기" pressed. Neither is
// kept here (the rename dialog only answers; the names window is cancelled).
TEST_P(HostConformance, TheNameDialogsTakeTypedNames)
{
    setHost(&driver().host());
    CRenameDlg rename({{NameKind::Item, 3}, {NameKind::Protagonist, 0}});
    const int renamed = driver().runModal(rename, [&] {
        EXPECT_EQ(rename.focusId(), IDC_RENAME_NEW);
        EXPECT_EQ(rename.text(IDC_RENAME_CURRENT), itemNames()[3]);
        // The new name starts as the current one, selected: typing replaces it.
        EXPECT_EQ(rename.text(IDC_RENAME_NEW), itemNames()[3]);
        driver().type("명검 Excalibur");
        driver().press(Key::Enter);
        driver().settle();
        if (!rename.ended())
            rename.EndDialog(99);
    });
    EXPECT_EQ(renamed, IDOK);
    EXPECT_EQ(rename.m_nTarget, 0);
    EXPECT_EQ(rename.m_strNewName, "명검 Excalibur");

    CNamesDlg names;
    const int result = driver().runModal(names, [&] {
        EXPECT_TRUE(names.userSelect(IDC_NAMES_TABLE, 2));
        EXPECT_TRUE(names.userSelect(IDC_NAMES_LIST, 4));
        driver().settle();
        EXPECT_EQ(names.getCount(IDC_NAMES_LIST), 24);
        EXPECT_EQ(names.text(IDC_NAMES_EDIT), factionNames()[4]);
        names.setFocus(IDC_NAMES_EDIT);
        names.setText(IDC_NAMES_EDIT, "");
        driver().type("북방 동맹");
        // The click below is the framework's own: the typed keys must have reached the edit first.
        driver().settle();
        EXPECT_TRUE(names.userClick(IDC_NAMES_SET));
        driver().settle();
        EXPECT_EQ(names.control(IDC_NAMES_LIST)->items[4],
                  "5  " + builtInNameTables().factions[4] + "  북방 동맹");
        EXPECT_EQ(names.getCurSel(IDC_NAMES_LIST), 4);
        driver().press(Key::Escape);
        driver().settle();
        if (!names.ended())
            names.EndDialog(99);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(names.m_tables.factions[4], "북방 동맹");
    EXPECT_NE(factionNames()[4], "북방 동맹");
    setHost(nullptr);
}

// The restore dialog as a person uses it: another game chosen lists that game's save and its
// backup; choosing the backup makes "복원" pressable. Closed without restoring.
TEST_P(HostConformance, TheRestoreDialogListsTheChosenGamesBackups)
{
    test::TempUserFolders folders;
    test::TempDir dir;
    const Bytes bytes(40, 7);
    const auto save = dir.write("savedata.cds", bytes);
    ASSERT_EQ(backUpSave("tallomar3", "savedata.cds", bytes.size(),
                         [&bytes](std::uint64_t, std::span<std::uint8_t> out) {
                             std::copy_n(bytes.begin(), out.size(), out.begin());
                             return true;
                         },
                         save)
                  .error,
              BackupError::None);
    setHost(&driver().host());
    CRestoreDlg restore;
    const int result = driver().runModal(restore, [&] {
        EXPECT_EQ(restore.getCount(IDC_RESTORE_LIST), 0);
        EXPECT_TRUE(restore.userSelect(IDC_RESTORE_GAME, 1));
        driver().settle();
        EXPECT_EQ(restore.text(IDC_RESTORE_SAVE), save);
        ASSERT_EQ(restore.getCount(IDC_RESTORE_LIST), 1);
        EXPECT_FALSE(restore.isWindowEnabled(IDC_RESTORE_RESTORE));
        EXPECT_TRUE(restore.userSelect(IDC_RESTORE_LIST, 0));
        driver().settle();
        EXPECT_TRUE(restore.isWindowEnabled(IDC_RESTORE_RESTORE));
        EXPECT_NE(restore.control(IDC_RESTORE_LIST)->items[0].find("40바이트  지금 파일과 같음"),
                  std::string::npos);
        driver().press(Key::Escape);
        driver().settle();
        if (!restore.ended())
            restore.EndDialog(99);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(restore.m_pRestoredFormat, nullptr);
    setHost(nullptr);
}

// A save dropped on the main window opens in the main window's editor as Open would.
TEST_P(HostConformance, ASaveDroppedOnTheMainWindowOpens)
{
    TempDir dir;
    const auto path = dir.write("savedat2.tm4", Tm4Image(2).u32(23069, 4321).bytes());
    CWinApp* app = driver().startApp(std::make_unique<CNavloreApp>());
    ASSERT_NE(app, nullptr);
    driver().settle();
    if (!driver().dropFiles({path}))
        GTEST_SKIP() << "this host takes no drops";
    driver().settle();
    EXPECT_EQ(driver().mainTitle(), "savedat2.tm4 - Tallomar 에디터");
    EXPECT_EQ(app->m_pMainWnd->view()->text(1003), "4321");
    app->m_pMainWnd->OnCommand(ID_APP_EXIT);
    EXPECT_EQ(driver().runMainLoop(), 0);
}

TEST_P(HostConformance, TheMainWindowAndTheOpenFileDialogsAnswerReachTheEditor)
{
    // A save in a folder with a Korean name.
    TempDir dir;
    std::filesystem::create_directories(pathFromUtf8(dir.path() + "/항해 기록"));
    const auto path = dir.write("항해 기록/savedat3.tm4", Tm4Image(2).u32(23069, 4321).bytes());

    CWinApp* app = driver().startApp(std::make_unique<CNavloreApp>());
    ASSERT_NE(app, nullptr);
    driver().settle();
    EXPECT_EQ(driver().mainTitle(), "제목없음 - Tallomar 에디터");
    EXPECT_EQ(driver().menuBarTitles(),
              (std::vector<std::string>{"파일(&F)", "열기(&O)...", "저장(&S)...", "타 버전 에디트",
                                        "미니게임...", "도움말(&H)", "종료(&X)"}));
    EXPECT_TRUE(driver().formFillsClientArea());

    // Ctrl+O through the accelerators, answered in the open-file dialog.
    driver().answerOpenFileDialogs(path);
    driver().pressCtrl('O');
    driver().settle();
    const auto types = driver().openFileDialogTypes();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].rfind("Tallomar4 XPK 세이브파일", 0), 0u) << types[0];
    EXPECT_EQ(app->m_pMainWnd->view()->text(1003), "4321");
    EXPECT_EQ(driver().shownText(1003), "4321");

    // "종료(&X)" ends the main loop.
    app->m_pMainWnd->OnCommand(ID_APP_EXIT);
    EXPECT_EQ(driver().runMainLoop(), 0);
}

// Every template as the host lays it out: the client area and each control where the dialog
// units of the font the host measured put them, within a pixel. What a toolkit sizes itself: a
// combo box's face (the rest of its height is the dropped list's) and an icon (its image's size).
TEST_P(HostConformance, EveryTemplateIsLaidOutInTheDialogUnitsOfItsFont)
{
    for (const auto& [id, t] : resources().dialogs) {
        SCOPED_TRACE("template " + std::to_string(id));
        auto& w = make<Window>(t);
        driver().show(w);
        driver().settle();
        const DialogUnits du = dialogUnits(driver().measure(t, 96));
        EXPECT_EQ(driver().shownClient(), du.client(t));
        const auto shown = driver().shownRects();
        ASSERT_EQ(shown.size(), t.controls.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& c = t.controls[i];
            const PixelRect want = du.rect(c);
            const PixelRect& got = shown[i];
            const bool sized = c.kind == ControlKind::ComboBox || c.kind == ControlKind::Icon;
            EXPECT_LE(std::abs(got.x - want.x), 1) << "control " << i << " (" << c.id << ")";
            EXPECT_LE(std::abs(got.y - want.y), 1) << "control " << i << " (" << c.id << ")";
            if (c.kind == ControlKind::ComboBox) {
                EXPECT_LE(std::abs(got.width - want.width), 1) << "control " << i;
                EXPECT_LE(got.height, want.height) << "control " << i;
            } else if (!sized) {
                EXPECT_LE(std::abs(got.width - want.width), 1) << "control " << i << " (" << c.id << ")";
                EXPECT_LE(std::abs(got.height - want.height), 1) << "control " << i << " (" << c.id << ")";
            }
        }
    }
}

// The dialog units each host gets for the templates' fonts at 96, 144 and 192 dots per inch,
// side by side: where they differ, every rectangle of the window differs by the same factor.
// None of the hosts has the Windows fonts the templates name ("굴림", "굴림체", "System"):
//   Qt draws them with DejaVu Sans Condensed for Latin letters and digits and Nanum Gothic for
//      Hangul ("굴림체": Nanum Gothic Coding), chosen so that every text fits (QtHost.cpp);
//   the Wine prefixes replace them with Nanum Gothic ("굴림체": Nanum Gothic Coding), Latin
//      letters and digits included (tools/wine-prefix-setup.sh);
//   the page draws "굴림" with the Nanum Barun Gothic it ships, and the other two, which it does
//      not name, with its Hangul fallback, the same font at 10 points.
// So the widths differ by the fonts' Latin letters and digits, and the heights by their cells.
struct UnitsAt {
    const char* font;
    int points;
    int dpi;
    DialogUnits qt, win32, page;
};
const UnitsAt kUnits[] = {
    // font, points, dpi: Qt, Win32 (Wine), page
    {"굴림", 9, 96, {9, 14}, {9, 14}, {9, 14}},
    {"굴림", 9, 144, {12, 21}, {13, 21}, {12, 20}},
    {"굴림", 9, 192, {17, 28}, {18, 28}, {17, 27}},
    {"굴림체", 10, 96, {9, 13}, {9, 13}, {10, 15}},
    {"굴림체", 10, 144, {12, 20}, {12, 20}, {14, 23}},
    {"굴림체", 10, 192, {16, 27}, {17, 27}, {19, 31}},
    {"System", 10, 96, {9, 15}, {10, 15}, {10, 15}},
    {"System", 10, 144, {13, 24}, {14, 23}, {14, 23}},
    {"System", 10, 192, {18, 31}, {19, 31}, {19, 31}},
};

TEST_P(HostConformance, TheDialogUnitsOfEachFontAndDensityAreTheOnesTheHostsAreKnownBy)
{
    const std::string host = GetParam().name;
    for (const auto& row : kUnits) {
        DialogTemplate t;
        t.fontName = row.font;
        t.fontPoints = row.points;
        const DialogUnits got = dialogUnits(driver().measure(t, row.dpi));
        const DialogUnits& want = host == "Qt" ? row.qt : host == "Win32" ? row.win32 : row.page;
        EXPECT_EQ(std::make_pair(got.baseX, got.baseY), std::make_pair(want.baseX, want.baseY))
            << row.font << " " << row.points << " at " << row.dpi;
    }
}

} // namespace
} // namespace navlore::test
