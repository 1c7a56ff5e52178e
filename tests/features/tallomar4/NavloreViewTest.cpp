// The main form itself: first display, the exchange with its checks and their order, Open and
// Save with their refusals, the pair-data button.

#include "features/tallomar4/NavloreView.h"

#include "framework/DataExchange.h"
#include "tests/features/tallomar4/ModeSave.h"

#include <filesystem>
#include <vector>

namespace navlore {
namespace {

using namespace test;

// Gives the view tests their own suite name and adds nothing to FormTest: the form, the recording
// host, the temporary folder and the open and save helpers all come from it.
class NavloreViewTest : public FormTest {};

// Caption controls that a form with no file shows empty. The mode-button test below also checks
// several of these captions, per mode.
constexpr int kLabelIds[] = {1088, 1089, 1090, 1091, 1092, 1093, 1095, 1096, 1097, 1098, 1099,
                             1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1118, 1119, 1129};
// Number edits that a reset form shows as "0". The no-selection test types "7" into each of them
// in every mode.
constexpr int kNumberIds[] = {1065, 1066, 1067, 1068, 1069, 1070, 1080, 1081, 1082};
// Buttons that expectResetForm requires to be unchecked.
constexpr int kRadioIds[] = {1120, 1121, 1126, 1127, 1128, 1131, 1132, 1133};

// A variant 2 save with known protagonist fields.
Tm4Image protagonistSave()
{
    Tm4Image b(2);
    // Each name is written as code page 949 bytes followed by its NUL. The middle name is built
    // with an explicit length of 2 because the pointer-only string constructor would stop at the
    // NUL. The money at 23069 is 4321, which the money edit 1003 then shows. Pair flag 0 leaves
    // the pair-data button enabled after opening.
    b.bytes(tm4file::kFirstName, cp949Bytes("길동") + '\0')
        .bytes(tm4file::kMiddleName, std::string("M\0", 2))
        .bytes(tm4file::kFamilyName, cp949Bytes("홍") + '\0')
        .bytes(tm4file::kFactionName, cp949Bytes("해적단") + '\0')
        .u32(23069, 4321)
        .u8(tm4file::kPairFlag, 0);
    return b;
}

// What the form shows with no file loaded. It is checked at first display and again after each
// refused Open, so both paths must leave the same state.
void expectResetForm(const CNavloreView& view)
{
    for (int id : {1000, 1001, 1002, 1004, 1031})
        EXPECT_EQ(view.text(id), "") << id;
    // 1003 is the money edit and 1032 the save-slot static. Both show "0" rather than empty text.
    EXPECT_EQ(view.text(1003), "0");
    EXPECT_EQ(view.text(1032), "0");
    for (int id : kLabelIds)
        EXPECT_EQ(view.text(id), "") << id;
    for (int id : kNumberIds)
        EXPECT_EQ(view.text(id), "0") << id;
    for (int id : kRadioIds)
        EXPECT_FALSE(view.isChecked(id)) << id;
    EXPECT_EQ(view.getCount(IDC_LIST), 0);
}

TEST_F(NavloreViewTest, FirstDisplayShowsEmptyValuesAndLimitsTheTextEdits)
{
    // Only the fresh form is checked here. The combos are checked separately because the level
    // combo keeps its table across Open.
    expectResetForm(view);
    EXPECT_TRUE(view.isWindowEnabled(IDC_PAIR_DATA));
    for (int id = IDC_COMBO1; id <= IDC_COMBO7; ++id)
        EXPECT_EQ(view.getCount(id), 0);
    // The byte limits match the field widths the save tests read: 16 bytes for the first name, and
    // 18 for the faction name in 1004, read back at 13924.
    const std::pair<int, std::size_t> limits[] = {{1000, 16}, {1001, 16}, {1002, 16}, {1004, 18}};
    for (const auto& [id, bytes] : limits)
        EXPECT_EQ(view.control(id)->limitBytes, bytes) << id;
    // With no file there is no session and no mode, so the list and combos stay empty.
    EXPECT_FALSE(view.session().isOpen());
    EXPECT_EQ(view.m_nMode, CNavloreView::kModeNone);
}

// Open empties the list and the combo boxes 1111 to 1116; the level combo 1117 keeps its table.
TEST_F(NavloreViewTest, OpenEmptiesTheListAndTheCombosButTheLevelCombo)
{
    open(Tm4Image(1).ship(0, 3));
    // Character mode fills all seven combos, which gives Open something to empty.
    click(IDC_BTN_CHARACTER);
    const int levels = view.getCount(IDC_COMBO7);
    ASSERT_GT(levels, 0);
    ASSERT_GT(view.getCount(IDC_COMBO1), 0);
    // The same file is reopened. Combos 1 to 6 must be emptied, while the level combo keeps the
    // count it had before.
    openPath(path);
    EXPECT_EQ(view.getCount(IDC_LIST), 0);
    for (int id = IDC_COMBO1; id <= IDC_COMBO6; ++id)
        EXPECT_EQ(view.getCount(id), 0) << id;
    EXPECT_EQ(view.getCount(IDC_COMBO7), levels);
}

TEST_F(NavloreViewTest, OpenShowsTheProtagonistAndKeepsNamesByteExact)
{
    // A name with bytes that are no code page 949 text must go back as it came.
    auto b = protagonistSave();
    // The literal is split so that 'A' is not taken into the \xff hex escape, because a hex escape
    // runs on over every following hex digit. The explicit length 4 keeps the NUL.
    b.bytes(tm4file::kMiddleName, std::string("\x80\xff"
                                              "A\0",
                                              4));
    // Slot 9 in the file name is shown as "10" in the save-slot static checked below.
    open(b, "savedat9.tm4");
    ASSERT_TRUE(view.session().isOpen());
    EXPECT_EQ(view.text(1000), "길동");
    EXPECT_EQ(view.text(1002), "홍");
    EXPECT_EQ(view.text(1003), "4321");
    EXPECT_EQ(view.text(1004), "해적단");
    EXPECT_EQ(view.text(1031), "주인공 2");
    EXPECT_EQ(view.text(1032), "10");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.fileFilters.at(0), "Tallomar4 XPK 세이브파일|savedat?.tm4|");

    // Saving with no edits must change no byte, so the undecodable middle name goes back exactly
    // as it was read.
    save();
    EXPECT_TRUE(savedChanges().empty());
    // The working copy holds the name's three bytes up to its NUL, with nothing converted.
    EXPECT_EQ(view.workingCopy().m_strMiddleName, std::string("\x80\xff"
                                                "A",
                                                3));
}

TEST_F(NavloreViewTest, CancelledOpenChangesNothing)
{
    open(protagonistSave());
    type(IDC_MONEY, "777");
    // A nullopt answer stands for the file dialog being cancelled. The form, the session and the
    // typed money must all survive it.
    host.fileAnswers.push_back(std::nullopt);
    view.dispatch(ID_FILE_OPEN, Notify::Command);
    EXPECT_EQ(view.text(IDC_MONEY), "777");
    EXPECT_TRUE(view.session().isOpen());
    save();
    // The save runs apply first, so the money typed before the cancelled Open is what gets stored.
    EXPECT_EQ(view.workingCopy().m_lMoney, 777);
}

// The exchange reads the controls in a fixed order and stops at the first that fails its check:
// the failing control gets the focus, and the member of a control after it keeps its old value,
// which apply then shows again.
// A refused value stops apply before anything is read: its message shows once, the focus goes to
// it with its text selected, no member changes, and every typed text stays to be corrected.
TEST_F(NavloreViewTest, ARefusedValueStopsApplyAndChangesNoMember)
{
    struct Case {
        int first; // fails its check
        const char* text;
        // Letters are typed into `later` as well. If the exchange went past `first`, a second
        // message would appear, so expecting exactly one message proves it stopped there.
        int later; // read after `first`: gets letters that would fail too
        std::string message;
    };
    // Each value lies just past its check. For example, 100000000 is one above 99999999, 1000000
    // is one above 999999, and -1 is one below 0.
    const Case cases[] = {
        {1003, "100000000", 1065, messageRange(0, 99999999)},
        {1002, "\xF0\x9F\x98\x80", 1003, messageNotCp949()},
        {1070, "x", 1082, messageNotWholeNumber()},
        {1082, "x", 1080, messageNotWholeNumber()},
        {1081, "x", 1065, messageNotWholeNumber()},
        {1065, "x", 1066, messageNotWholeNumber()},
        {1066, "1000000", 1067, messageRange(0, 999999)},
        {1067, "x", 1068, messageNotWholeNumber()},
        {1068, "-1", 1032 /* static, never typed */, messageRange(0, 999999)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Members and controls are reset to zero before each case, so the "no member changes"
        // checks compare against a known start.
        host.messages.clear();
        view.workingCopy().m_lMoney = 0;
        view.m_nValues.fill(0);
        view.m_nShares.fill(0);
        view.updateData(false);
        // The first name is typed before the failing control. Expecting it still empty afterwards
        // shows that nothing at all is stored.
        type(IDC_FIRST_NAME, "Kim"); // before the failing control: not read either
        type(c.first, c.text);
        // The save-slot static cannot be typed into, so that case only checks that the failure
        // stops the exchange.
        if (c.later != IDC_SAVE_SLOT)
            type(c.later, "x");
        click(IDC_APPLY);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(view.focusId(), c.first);
        EXPECT_EQ(view.selectedTextId(), c.first);
        EXPECT_EQ(view.text(c.first), c.text);
        EXPECT_EQ(view.text(IDC_FIRST_NAME), "Kim");
        if (c.later != IDC_SAVE_SLOT) {
            EXPECT_EQ(view.text(c.later), "x");
        }
        EXPECT_EQ(view.workingCopy().m_strFirstName, "");
        EXPECT_EQ(view.workingCopy().m_lMoney, 0);
        EXPECT_EQ(view.m_nValues, (std::array<std::int32_t, 6>{}));
        EXPECT_EQ(view.m_nShares, (std::array<int, 3>{}));
    }
}

TEST_F(NavloreViewTest, ValuesAreReadOnceEveryCheckPasses)
{
    // Value 1 is valid but is typed alongside a refused money value. Neither may be stored until
    // every check passes.
    type(IDC_VALUE1, "42");
    type(IDC_MONEY, "100000000");
    click(IDC_APPLY);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"0와(과) 99999999 사이의 정수를 입력하십시오."});
    EXPECT_EQ(view.workingCopy().m_lMoney, 0);
    EXPECT_EQ(view.m_nValues[0], 0);

    type(IDC_MONEY, "5");
    // Once the money is corrected, one apply stores both values, and no new message is added.
    click(IDC_APPLY);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(view.workingCopy().m_lMoney, 5);
    EXPECT_EQ(view.m_nValues[0], 42);
}

// --- Open refusals ---------------------------------------------------------------------------

TEST_F(NavloreViewTest, OpenRefusesUnreadableShortAndUnknownFiles)
{
    struct Case {
        const char* what;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", "파일을 읽을 수 없습니다."},
        {"folder", "파일을 읽을 수 없습니다."},
        {"short", "파일이 너무 짧습니다."},
        {"unknown", "주인공을 알 수 없는 세이브파일입니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good file first, so that the refusal has something to reset.
        auto good = protagonistSave();
        // Pair flag 1 disables the button after the good open, so the re-enabling done by the
        // refusal can be seen.
        good.u8(tm4file::kPairFlag, 1);
        open(good);
        ASSERT_TRUE(view.session().isOpen());
        ASSERT_FALSE(view.isWindowEnabled(IDC_PAIR_DATA));
        // City mode is chosen so the test can show that the refusal keeps the mode while resetting
        // the form.
        click(IDC_BTN_CITY);
        host.messages.clear();

        std::string bad = dir.path() + "/savedat1.tm4";
        // This removes the file or folder left by the previous case. For "missing" nothing is
        // created afterwards.
        std::filesystem::remove_all(bad);
        Bytes badBytes;
        const std::string what = c.what;
        if (what == "folder") {
            std::filesystem::create_directory(bad);
        } else if (what == "short") {
            // The file is one byte shorter than kMinFileSize.
            badBytes = Tm4Image(1, tm4file::kMinFileSize - 1).bytes();
            bad = dir.write("savedat1.tm4", badBytes);
        } else if (what == "unknown") {
            // A full-size file whose signature bytes do not match a known protagonist.
            badBytes = Tm4Image(1).signature(0xCE, 0x9A).bytes();
            bad = dir.write("savedat1.tm4", badBytes);
        }
        openPath(bad);

        EXPECT_EQ(host.messages,
                  std::vector<std::string>{"Tallomar4 세이브파일을 열 수 없습니다.\n" + c.reason});
        EXPECT_FALSE(view.session().isOpen());
        // The session keeps the refused path even though nothing is open.
        EXPECT_EQ(view.session().path(), bad);
        EXPECT_EQ(view.workingCopy().m_nVariant, 0);
        EXPECT_TRUE(view.workingCopy().m_strFirstName.empty());
        EXPECT_EQ(view.m_nMode, CNavloreView::kModeCity);
        expectResetForm(view);
        EXPECT_TRUE(view.isWindowEnabled(IDC_PAIR_DATA));

        // Nothing without a file: no selection, no apply, and a save that says so.
        click(IDC_BTN_CITY);
        // With the list empty, selecting, typing and applying store nothing. Only the save adds a
        // message, which makes two in total.
        select(IDC_LIST, 0);
        type(IDC_VALUE1, "5");
        click(IDC_APPLY);
        save();
        EXPECT_EQ(view.workingCopy().m_cities[0].commerce, 0);
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[1], "파일에 저장할 수 없습니다.\n열려 있는 세이브파일이 없습니다.");
        // The missing and folder cases have no bytes to compare. For the others, the refused file
        // must be left untouched.
        if (!badBytes.empty()) {
            EXPECT_EQ(test::readFile(bad), badBytes);
        }
        std::filesystem::remove_all(bad);
    }
}

// --- Save --------------------------------------------------------------------------------------

TEST_F(NavloreViewTest, SaveRefusesAFileThatChangedUnderneathAndWritesNothing)
{
    struct Case {
        const char* what;
        std::string reason;
    };
    const Case cases[] = {
        {"gone", "파일을 찾을 수 없습니다. 옮겼거나 지웠는지 확인하십시오."},
        {"shorter", "파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오."},
        {"other protagonist", "파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(protagonistSave());
        type(IDC_MONEY, "99");
        host.messages.clear();
        const std::string what = c.what;
        Bytes now;
        if (what == "gone") {
            // The opened file is deleted under the form before saving.
            std::filesystem::remove(path);
        } else {
            // The file is replaced by an image that differs from what was opened: either one byte
            // short of kMinFileSize, or a full-size variant 1 image. Both cases give the same
            // reason.
            now = what == "shorter" ? Tm4Image(2, tm4file::kMinFileSize - 1).bytes()
                                    : Tm4Image(1).bytes();
            dir.write("savedat0.tm4", now);
        }
        save();
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{"파일에 저장할 수 없습니다.\n" + c.reason});
        if (what == "gone") {
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            // The save wrote nothing, so the file holds what was put there underneath the form.
            EXPECT_EQ(test::readFile(path), now);
        }
    }
}

TEST_F(NavloreViewTest, SaveWritesTheProtagonistFieldsAndTwiceTheSameBytes)
{
    open(protagonistSave());
    type(IDC_FIRST_NAME, "철수");
    type(IDC_MONEY, "99999999");
    save();
    // Saving twice with no change in between must produce identical files.
    const auto once = test::readFile(path);
    save();
    EXPECT_EQ(test::readFile(path), once);

    const SaveImage image(once);
    EXPECT_EQ(image.u32(23069), 99999999u);
    // The first name is stored in two places, each 16 bytes wide, and both must carry the typed
    // name.
    for (std::size_t at : {tm4file::kHeaderFirstName, tm4file::kFirstName})
        EXPECT_EQ(image.text(at, 16), cp949Bytes("철수"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(NavloreViewTest, SaveWithoutAFileRunsApplyAndSaysThereIsNoSave)
{
    // Even with no file, save runs apply first. So in the second part, a refused money value stops
    // the save before the no-file message can appear.
    save();
    EXPECT_EQ(host.messages, (std::vector<std::string>{
                                 "파일에 저장할 수 없습니다.\n열려 있는 세이브파일이 없습니다."}));
    // A value apply refuses stops the save first.
    host.messages.clear();
    type(IDC_MONEY, "100000000");
    save();
    EXPECT_EQ(host.messages, std::vector<std::string>{messageRange(0, 99999999)});
}

// The file's money goes back as read while the edit shows it, even when it shows below 0 (2^31
// and more); money typed outside 0..99999999 is refused and stops the save.
TEST_F(NavloreViewTest, TheFilesMoneyGoesBackAsReadAndTypedMoneyIsHeldToItsRange)
{
    struct Case {
        std::uint32_t inFile;
        const char* typed; // nullptr: nothing typed
        bool refused;
    };
    // 0xFFFFFFFF and 0x80000000 are above the int32 maximum and are left untouched, so they must
    // go back unchanged. Every typed value outside 0..99999999 is refused.
    const Case cases[] = {
        {0xFFFFFFFF, nullptr, false}, {0x80000000, nullptr, false}, {4321, "-1", true},
        {4321, "-2147483648", true},  {0xFFFFFFFF, "-7", true},     {4321, "100000000", true},
        {4321, "99999999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inFile) + " " + (c.typed ? c.typed : "untouched"));
        auto b = protagonistSave();
        b.u32(23069, c.inFile);
        open(b);
        host.messages.clear();
        if (c.typed)
            type(IDC_MONEY, c.typed);
        save();
        // Only an accepted typed value changes the stored money. Both refused and untouched cases
        // keep the value from the file.
        const std::uint32_t stored = c.typed && !c.refused ? 99999999u : c.inFile;
        EXPECT_EQ(SaveImage(test::readFile(path)).u32(23069), stored);
        EXPECT_EQ(host.messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            // On refusal the whole file equals the opened bytes, and the typed text stays in the
            // edit for correction.
            EXPECT_EQ(test::readFile(path), original);
            EXPECT_EQ(view.text(IDC_MONEY), c.typed);
        }
    }
}

// Money 123456789 and the faction name 새이름, then Save: the money's range message once, the
// file as it was (the name too), the focus on the money with its text selected, both typed texts
// still there; corrected, the next Save writes both.
TEST_F(NavloreViewTest, ARefusedValueStopsTheSaveAndKeepsWhatWasTyped)
{
    open(protagonistSave());
    type(IDC_MONEY, "123456789");
    type(IDC_FACTION_NAME, "새이름");
    save();
    EXPECT_EQ(host.messages, std::vector<std::string>{messageRange(0, 99999999)});
    EXPECT_EQ(test::readFile(path), original);
    EXPECT_EQ(view.focusId(), IDC_MONEY);
    EXPECT_EQ(view.selectedTextId(), IDC_MONEY);
    EXPECT_EQ(view.text(IDC_MONEY), "123456789");
    EXPECT_EQ(view.text(IDC_FACTION_NAME), "새이름");
    // Neither typed value reached the working copy, because apply stopped at the money.
    EXPECT_NE(view.workingCopy().m_lMoney, 123456789);
    EXPECT_NE(view.workingCopy().m_strFactionName, cp949Bytes("새이름"));

    type(IDC_MONEY, "12345678");
    save();
    EXPECT_EQ(host.messages.size(), 1u);
    const SaveImage file(test::readFile(path));
    EXPECT_EQ(file.u32(23069), 12345678u);
    // After correction, one save writes both the money and the 18-byte faction name at 13924.
    EXPECT_EQ(file.text(13924, 18), cp949Bytes("새이름"));
}

// --- Pair data, first display again -------------------------------------------------------------

TEST_F(NavloreViewTest, PairDataButtonSetsTheFlagAndOpenTakesItFromTheFile)
{
    // With no file, the button sets the flag in the working copy and disables itself.
    click(IDC_PAIR_DATA);
    EXPECT_FALSE(view.isWindowEnabled(IDC_PAIR_DATA));
    EXPECT_EQ(view.workingCopy().m_nPairFlag, 1);

    // Open takes the flag from the file, which is 0 here, so the button is enabled again.
    open(protagonistSave()); // flag 0 in the file
    EXPECT_TRUE(view.isWindowEnabled(IDC_PAIR_DATA));
    click(IDC_PAIR_DATA);
    save();
    // The only byte the save changes is the pair flag, now 1.
    EXPECT_EQ(savedChanges(), (std::map<std::size_t, int>{{tm4file::kPairFlag, 1}}));

    auto flagged = protagonistSave();
    flagged.u8(tm4file::kPairFlag, 1);
    open(flagged);
    EXPECT_FALSE(view.isWindowEnabled(IDC_PAIR_DATA));
}

TEST_F(NavloreViewTest, InitialUpdateAgainLeavesTheWorkingCopyAlone)
{
    open(protagonistSave());
    click(IDC_BTN_ITEM);
    select(IDC_LIST, 3);
    click(IDC_ITEM_OWNED);
    type(IDC_MONEY, "12");
    const Tm4WorkingCopy before = view.workingCopy();

    // The controls are reloaded from the working copy. The typed "12" is replaced by the stored
    // 4321, while the working copy and item 3's dirty mark are kept.
    view.OnInitialUpdate(); // what the new-document command does
    EXPECT_EQ(view.text(IDC_MONEY), "4321");
    EXPECT_EQ(view.workingCopy().m_lMoney, before.m_lMoney);
    EXPECT_TRUE(view.workingCopy().m_items[3].dirty);
    EXPECT_TRUE(view.session().isOpen());
    save();
    // Only the item 3 byte changed by the owned click is written.
    EXPECT_EQ(savedChanges(), (std::map<std::size_t, int>{{tm4file::item(3), 4}}));
}

TEST_F(NavloreViewTest, WithNoEntrySelectedApplyMaximumAndSaveChangeNoRecord)
{
    Tm4Image b(1);
    b.ship(0, 9);
    open(b);
    // In each mode with no entry selected, typing, Maximum, apply and the ownership buttons must
    // leave the save unchanged.
    for (int button : {IDC_BTN_CHARACTER, IDC_BTN_FLEET, IDC_BTN_CITY, IDC_BTN_ITEM}) {
        SCOPED_TRACE(button);
        click(button);
        for (int id : kNumberIds)
            type(id, "7");
        click(IDC_MAXIMUM);
        click(IDC_APPLY);
        click(IDC_ITEM_OWNED);
        click(IDC_ITEM_NOT_OWNED);
        save();
        EXPECT_TRUE(savedChanges().empty());
    }
}

TEST_F(NavloreViewTest, EachModeButtonFillsItsControlsOnce)
{
    struct Case {
        int button;
        int listCount;
        std::array<int, 7> comboCounts;
        std::array<bool, 7> comboVisible;
        std::vector<std::pair<int, const char*>> captions;
    };
    Tm4Image b = modeSave();
    b.ship(3, 9).ship(7, 6);
    // A named true, used only to make the visibility rows easier to read.
    const bool all = true;
    const Case cases[] = {
        {IDC_BTN_CHARACTER,
         73,
         {29, 29, 45, 45, 45, 7, 12},
         {all, all, all, all, all, all, all},
         {{1106, "기본능력"},
          {1107, "장비아이템"},
          {1109, "등용"},
          {1118, "정신상태"},
          {1088, "체력:"},
          {1093, "운:"},
          {1095, "무기"},
          {1099, "장비3"},
          {1119, "원하는 레벨선택"},
          {1108, ""},
          {1110, ""},
          {1129, ""},
          {1103, ""}}},
        {IDC_BTN_FLEET,
         2,
         {39, 7, 7, 7, 6, 0, 0},
         {all, all, all, all, all, false, false},
         {{1106, "함선내구도"},
          {1107, "함선정보"},
          {1088, "내구도"},
          {1095, "함선종류"},
          {1096, "돛1"},
          {1098, "돛3"},
          {1099, "함포"},
          {1089, ""},
          {1109, ""}}},
        {IDC_BTN_CITY,
         97,
         {0, 0, 0, 0, 0, 0, 0},
         {false, false, false, false, false, false, false},
         {{1106, "도시발전"},
          {1088, "상업치"},
          {1089, "투자"},
          {1090, "무장도"},
          {1091, "투자"},
          {1108, "도시점유(%)"},
          {1110, "도시점유율얻기"},
          {1095, ""},
          {1092, ""}}},
        {IDC_BTN_ITEM,
         208,
         {0, 0, 0, 0, 0, 0, 0},
         {false, false, false, false, false, false, false},
         {{1129, "아이템 소유여부"}, {1106, ""}, {1088, ""}}},
    };
    open(b);
    for (const auto& c : cases) {
        // Each button is pressed twice. The second round must show the same counts, so filling the
        // controls never appends a second time, and the selection is cleared to -1.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::to_string(c.button) + " round " + std::to_string(round));
            click(c.button);
            // Character, fleet, city and item modes are numbered 1 to 4.
            EXPECT_EQ(view.m_nMode, c.button == IDC_BTN_CHARACTER ? 1
                                    : c.button == IDC_BTN_FLEET   ? 2
                                    : c.button == IDC_BTN_CITY    ? 3
                                                                  : 4);
            EXPECT_EQ(view.getCount(IDC_LIST), c.listCount);
            EXPECT_EQ(view.getCurSel(IDC_LIST), -1);
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(view.getCount(IDC_COMBO1 + i), c.comboCounts[i]) << i;
                EXPECT_EQ(view.isWindowVisible(IDC_COMBO1 + i), c.comboVisible[i]) << i;
            }
            for (const auto& [id, text] : c.captions)
                EXPECT_EQ(view.text(id), text) << id;
        }
    }
}

// A value outside what a mode lets a person enter goes back with the bytes it was read with while
// nobody changes it; a value typed over it is held to the mode's range.
TEST_F(NavloreViewTest, OnlyChangedValuesAreHeldToTheModesRanges)
{
    struct Case {
        const char* what;
        int mode;
        int entry;
        std::size_t at; // the field in the file
        std::size_t width;
        std::uint32_t inFile;
        int edit;
        const char* typed;
        std::uint32_t stored;
        // The default {0, 0} means no owner byte is written, because the check below skips offset
        // 0.
        std::pair<std::size_t, int> owner{0, 0}; // share owner byte, when at is a percent
    };
    // Each row gives the value in the file, what is typed over it, and what is stored. For
    // example, ability 200 is kept while untouched, but typing 201 stores 100. Typing -3 stores 0,
    // and durability 5000 stores 999.
    const Case cases[] = {
        {"ability", IDC_BTN_CHARACTER, 1, 11386, 1, 200, IDC_VALUE1, "201", 100},
        {"ability 6", IDC_BTN_CHARACTER, 1, 11391, 1, 255, IDC_VALUE6, "-3", 0},
        {"durability", IDC_BTN_FLEET, 0, 24323, 2, 65535, IDC_VALUE1, "5000", 999},
        {"commerce", IDC_BTN_CITY, 1, 14048, 2, 12000, IDC_VALUE1, "10000", 9999},
        // Outside the edit's own range (0..999999): refused, the file keeps what it held.
        {"investment", IDC_BTN_CITY, 1, 14050, 4, 5000000, IDC_VALUE2, "1000000", 5000000},
        {"armament", IDC_BTN_CITY, 1, 14054, 2, 65535, IDC_VALUE3, "-1", 0},
        {"investment of 2^31", IDC_BTN_CITY, 1, 14056, 4, 0x80000000, IDC_VALUE4, "7", 7},
        {"free share of 0xFF",
         IDC_BTN_CITY,
         1,
         14061,
         1,
         0xFF,
         IDC_SHARE1,
         "250",
         100,
         {14060, 26}},
        {"player's share of 150", IDC_BTN_CITY, 1, 14063, 1, 150, IDC_SHARE2, "-20", 0, {14062, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = modeSave();
        b.ship(0, 9);
        // The owner byte is written only for share percentages, so the share's holder is set
        // before the percent is read.
        if (c.owner.first != 0)
            b.u8(c.owner.first, static_cast<std::uint32_t>(c.owner.second));
        // The value is written little-endian, with byte i holding bits 8i to 8i+7. For example,
        // commerce 12000 (0x2EE0) puts 0xE0 at 14048 and 0x2E at 14049.
        for (std::size_t i = 0; i < c.width; ++i)
            b.u8(c.at + i, (c.inFile >> (8 * i)) & 0xFF);
        open(b);
        pick(c.mode, c.entry);
        click(IDC_APPLY);
        save();
        // Showing and applying an out-of-range value nobody touched must not rewrite it.
        EXPECT_TRUE(savedChanges().empty()) << "shown and applied, not changed";

        type(c.edit, c.typed);
        click(IDC_APPLY);
        save();
        std::map<std::size_t, int> expected;
        // Only bytes that differ from the opened file are expected. For commerce, 9999 (0x270F)
        // changes both bytes, from E0 2E to 0F 27.
        for (std::size_t i = 0; i < c.width; ++i) {
            const int byte = static_cast<int>((c.stored >> (8 * i)) & 0xFF);
            if (byte != original[c.at + i])
                expected[c.at + i] = byte;
        }
        EXPECT_EQ(savedChanges(), expected) << "typed " << c.typed;
    }
}

} // namespace
} // namespace navlore
