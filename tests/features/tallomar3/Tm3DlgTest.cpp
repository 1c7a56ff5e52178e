/*
 * Drives the Tallomar3 save editor end to end through a recording host, and checks what the person
 * sees, what messages appear and which bytes land in the file. Each test builds a save image,
 * writes it to a temporary directory, queues the open-file answer and a modal action, and runs the
 * dialog of the edit menu command. `write` must run before `runEditor`, because the open-file
 * answer is the path it stored. Ship edits reach a record only after a ship is picked in the ship
 * list. Most save checks also compare the bytes outside the edited fields against the original
 * image, so stray writes are caught.
 */
#include "features/tallomar3/Tm3.h"

#include "features/Editors.h"
#include "res/resource.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/Script.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace navlore {
namespace {

using namespace test::tm3file;
using test::readFile;
using test::RecordingHost;
using test::slice;
using test::TempDir;
using test::Tm3Image;
using test::u16At;
using test::u24At;

// Byte offset of fleet entry `entry` in a save image, taken from Tm3Image so that the tests and
// the image builder share one layout.
std::size_t shipAt(int entry)
{
    return Tm3Image::entry(entry);
}

// Plays the open command against one save: the open-file dialog answers with the save, and the
// editor dialog runs `action` as the person's work in it.
class Tm3DlgTest : public ::testing::Test {
protected:
    // Stores the path in m_path and returns it; loops over cases call this again on each pass, so
    // every case opens a fresh copy of its own image.
    std::string write(const Tm3Image& image)
    {
        m_path = m_dir.write(test::kTm3.fileName, image.bytes());
        return m_path;
    }

    // Queues exactly one open-file answer and one modal action, then runs the dialog of the edit
    // command, so each call opens the editor once on the file last written.
    void runEditor(RecordingHost::ModalAction action)
    {
        m_host.fileAnswers.emplace_back(m_path);
        m_host.modalActions.push_back(std::move(action));
        runMenuDialog(*menuDialogOfCommand(ID_EDIT_TM3));
    }

    // Reads the file back from disk, so tests see what a save really wrote rather than the
    // editor's working copy.
    Bytes saved() const { return readFile(m_path); }

    // Holds the queued open-file answers, modal actions and question answers, and records the
    // messages, questions, file filters and dialogs shown.
    RecordingHost m_host;
    TempDir m_dir;
    std::string m_path;
};

TEST_F(Tm3DlgTest, OpenShowsTheSaveInTheControls)
{
    Tm3Image image;
    // protagonist() writes the default character whose values are read back below. The ships sit
    // in entries 1 and 6, yet the list holds only two items, so empty entries add no row.
    image.protagonist().ship(1, 4, "Alpha").ship(6, 0, "\xB9\xE8");
    write(image);

    bool ran = false;
    runEditor([&](CDialog& d) {
        ran = true;
        EXPECT_EQ(d.text(IDC_TM3_CUR_YEAR), "1480");
        EXPECT_EQ(d.text(IDC_TM3_CUR_DAY), "31");
        EXPECT_EQ(d.text(IDC_TM3_NAME1), "김");
        EXPECT_EQ(d.text(IDC_TM3_NAME2), "Joao");
        EXPECT_EQ(d.text(IDC_TM3_BIRTH_YEAR), "1460");
        EXPECT_EQ(d.text(IDC_TM3_MONEY), "1000000");
        EXPECT_EQ(d.text(IDC_TM3_SAVINGS), "5000");
        EXPECT_EQ(d.text(IDC_TM3_DEBT), "70");
        EXPECT_EQ(d.text(IDC_TM3_LUCK), "54");
        EXPECT_EQ(d.text(IDC_TM3_FAME), "99999");
        EXPECT_EQ(d.text(IDC_TM3_NOTORIETY), "1234");
        // No ship is shown until one is selected.
        EXPECT_EQ(d.text(IDC_TM3_CREW), "0");
        EXPECT_EQ(d.text(IDC_TM3_MAX_WEIGHT), "0");

        const auto& ships = d.control(IDC_TM3_SHIP_LIST)->items;
        EXPECT_EQ(ships, (std::vector<std::string>{"Alpha", "배"}));
        // Every list and combo, whole, against the texts the tests know.
        const std::pair<int, const std::vector<std::string>&> lists[] = {
            {IDC_TM3_SKILL_LIST, kSkillTexts}, {IDC_TM3_FIGUREHEAD, kFigureheadTexts},
            {IDC_TM3_SHIP_TYPE, kShipTypeTexts}, {IDC_TM3_CANNON, kCannonTexts},
            {IDC_TM3_SKILL_LEVEL, kSkillLevelTexts}, {IDC_TM3_JOB, kJobTexts},
            {IDC_TM3_NATION, kNationTexts},      {IDC_TM3_BLOOD_TYPE, kBloodTypeTexts},
        };
        // Compares each control's whole item list, so a missing, extra or reordered entry fails,
        // not just a wrong selection.
        for (const auto& [id, texts] : lists)
            EXPECT_EQ(d.control(id)->items, texts) << id;

        // Blood type 3, nation 1 and job 2 from the file; nothing else is selected yet.
        EXPECT_EQ(d.getCurSel(IDC_TM3_BLOOD_TYPE), 3);
        EXPECT_EQ(d.text(IDC_TM3_BLOOD_TYPE), "AB형");
        EXPECT_EQ(d.text(IDC_TM3_NATION), "에스파니아");
        EXPECT_EQ(d.text(IDC_TM3_JOB), "사냥꾼");
        for (const int id : {IDC_TM3_SKILL_LEVEL, IDC_TM3_SHIP_TYPE, IDC_TM3_CANNON,
                             IDC_TM3_FIGUREHEAD, IDC_TM3_SHIP_LIST, IDC_TM3_SKILL_LIST})
            EXPECT_EQ(d.getCurSel(id), -1) << id;
        // Focus starts on the current-year edit when the dialog opens.
        EXPECT_EQ(d.focusId(), IDC_TM3_CUR_YEAR);
    });
    // Guards the EXPECTs inside the lambda, which would pass without a word if the modal action
    // never ran.
    EXPECT_TRUE(ran);
    // Exactly one filter was offered and exactly one dialog was shown, so the open path prompts
    // once and opens nothing else.
    EXPECT_EQ(m_host.fileFilters, (std::vector<std::string>{"Tallomar3 세이브파일|savedata.cds|"}));
    EXPECT_EQ(m_host.dialogsShown, (std::vector<int>{IDD_TM3}));
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(Tm3DlgTest, ValuesOutsideTheTablesLeaveTheCombosEmpty)
{
    Tm3Image image;
    // Per the test's name, blood type 4 and nation 0xFF fall outside their tables, while job 0 is
    // the first valid entry. Zero therefore selects index 0 and does not mean "none".
    image.protagonist().u8(kBloodType, 4).u8(kNation, 0xFF).u8(kJob, 0);
    write(image);
    runEditor([](CDialog& d) {
        EXPECT_EQ(d.getCurSel(IDC_TM3_BLOOD_TYPE), -1);
        EXPECT_EQ(d.text(IDC_TM3_BLOOD_TYPE), "");
        EXPECT_EQ(d.getCurSel(IDC_TM3_NATION), -1);
        EXPECT_EQ(d.getCurSel(IDC_TM3_JOB), 0);
    });
}

TEST_F(Tm3DlgTest, CancelInTheFileDialogShowsNothing)
{
    // A nullopt answer plays a cancelled open-file dialog; the editor must then neither show its
    // dialog nor report anything.
    m_host.fileAnswers.emplace_back(std::nullopt);
    runMenuDialog(*menuDialogOfCommand(ID_EDIT_TM3));
    EXPECT_TRUE(m_host.dialogsShown.empty());
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(Tm3DlgTest, ClosingTheDialogStoresNothing)
{
    struct Case {
        const char* what;
        void (*close)(CDialog&);
    };
    // Each case closes the dialog a different way after edits to a ship, a combo and two fields.
    // With no question answer queued, Enter also ends the dialog without writing, unlike the Yes
    // answers in the next test.
    const Case cases[] = {
        {"escape", [](CDialog& d) { d.keyEscape(); }},
        {"close box", [](CDialog& d) { d.closeBox(); }},
        {"enter", [](CDialog& d) { d.keyEnter(); }},
    };
    // m_host is shared across passes; messages can stay uncleared here because every pass expects
    // them to stay empty.
    for (const auto& c : cases) {
        Tm3Image image;
        image.protagonist().ship(0, 1, "A");
        write(image);
        runEditor([&](CDialog& d) {
            EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 0));
            EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_TYPE, 6));
            EXPECT_TRUE(d.userSelect(IDC_TM3_NATION, 0));
            EXPECT_TRUE(d.userType(IDC_TM3_CUR_YEAR, "1490"));
            EXPECT_TRUE(d.userType(IDC_TM3_CREW, "5"));
            c.close(d);
            EXPECT_TRUE(d.ended()) << c.what;
        });
        // The whole file still equals the image, so no edit made before closing reached the disk.
        EXPECT_EQ(saved(), image.bytes()) << c.what;
        EXPECT_TRUE(m_host.messages.empty()) << c.what;
    }
}

// Enter with unsaved changes asks; 예 with a refused value shows its message and keeps the
// dialog open on that value; corrected, 예 saves and closes.
TEST_F(Tm3DlgTest, EnterWithABadValueKeepsTheDialogOpen)
{
    Tm3Image image;
    image.protagonist();
    write(image);
    // The first Yes answers the unsaved-changes question on the refused fame, the second answers
    // it again after the fix; the two questions are counted below.
    m_host.answers = {Answer::Yes, Answer::Yes};
    runEditor([](CDialog& d) {
        // 100000 is one above the 0..99999 range named in the expected message.
        EXPECT_TRUE(d.userType(IDC_TM3_FAME, "100000"));
        d.keyEnter();
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.focusId(), IDC_TM3_FAME);
        EXPECT_TRUE(d.userType(IDC_TM3_FAME, "5"));
        d.keyEnter();
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.result(), IDOK);
    });
    EXPECT_EQ(m_host.messages,
              (std::vector<std::string>{"0와(과) 99999 사이의 정수를 입력하십시오."}));
    EXPECT_EQ(m_host.questions.size(), 2u);
    // Fame is read as a three-byte field at kFame, so the corrected 5 is stored there.
    EXPECT_EQ(u24At(saved(), kFame), 5u);
}

// A refused value stops the save before anything reaches the working copy: its message once, the
// focus on it with its text selected, every typed text kept, and the file as it was. Year 99 and
// money 777, for one, write neither.
TEST_F(Tm3DlgTest, ARefusedValueStopsTheSave)
{
    struct Edit {
        int id;
        const char* text;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        int failingId;
        std::string message;
    };
    const std::string notANumber = "정수를 입력하십시오.";
    // Each case mixes acceptable edits with a refused one. There is one message and the focus
    // lands on the reported field, so the check stops at the first refusal. The file stays
    // byte-equal, so the good edits around it, and the crew typed for ship 0, are not written
    // either. In the birth-day case, luck 200 is typed too, yet the reported field is the birth
    // day.
    const std::vector<Case> cases = {
        {"year 99, money 777",
         {{IDC_TM3_CUR_YEAR, "99"}, {IDC_TM3_MONEY, "777"}},
         IDC_TM3_CUR_YEAR,
         "1470와(과) 1700 사이의 정수를 입력하십시오."},
        {"savings not a number",
         {{IDC_TM3_CUR_DAY, "5"}, {IDC_TM3_SAVINGS, "12a"}, {IDC_TM3_DEBT, "9"}},
         IDC_TM3_SAVINGS,
         notANumber},
        {"birth day out of range",
         {{IDC_TM3_LUCK, "200"},
          {IDC_TM3_BIRTH_MONTH, "2"},
          {IDC_TM3_BIRTH_DAY, "32"},
          {IDC_TM3_NAME1, "Ana"},
          {IDC_TM3_FAME, "1"}},
         IDC_TM3_BIRTH_DAY,
         "1와(과) 31 사이의 정수를 입력하십시오."},
        {"money above its range, the last checked",
         {{IDC_TM3_NAME2, "Bo"}, {IDC_TM3_MONEY, "1000001"}},
         IDC_TM3_MONEY,
         "0와(과) 1000000 사이의 정수를 입력하십시오."},
    };
    for (const auto& c : cases) {
        // Messages are cleared per pass because m_host lives for the whole test and each case
        // expects exactly its own message.
        m_host.messages.clear();
        Tm3Image image;
        image.protagonist().ship(0, 1, "A");
        write(image);
        runEditor([&](CDialog& d) {
            EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 0));
            // The crew is typed for ship 0 and must still read 12 after the refusal, showing that
            // the shown ship's unsaved edit survives.
            EXPECT_TRUE(d.userType(IDC_TM3_CREW, "12"));
            for (const auto& e : c.edits)
                EXPECT_TRUE(d.userType(e.id, e.text));
            EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
            EXPECT_EQ(d.focusId(), c.failingId) << c.what;
            // The refused field both holds the focus and has its text selected, ready to be typed
            // over.
            EXPECT_EQ(d.selectedTextId(), c.failingId) << c.what;
            EXPECT_FALSE(d.ended()) << c.what;
            for (const auto& e : c.edits)
                EXPECT_EQ(d.text(e.id), e.text) << c.what;
            EXPECT_EQ(d.text(IDC_TM3_CREW), "12") << c.what;
        });
        EXPECT_EQ(m_host.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(saved(), image.bytes()) << c.what;
    }
}

// A refused value keeps the ship that is shown: the list goes back to it and nothing typed is
// lost, so a later save cannot write the refused value into the first ship's record.
TEST_F(Tm3DlgTest, ARefusedValueKeepsTheShownShip)
{
    Tm3Image image;
    image.protagonist().ship(0, 1, "A").ship(1, 2, "B");
    write(image);
    m_host.answers = {Answer::No};
    runEditor([](CDialog& d) {
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 0));
        // 5000 exceeds the crew range 0..1000 named in the expected message, so moving to ship 1
        // runs the check and is refused.
        EXPECT_TRUE(d.userType(IDC_TM3_CREW, "5000"));
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 1));
        // The list returns to ship 0, and crew still shows 5000, so the refused text is neither
        // lost nor applied to ship 1.
        EXPECT_EQ(d.getCurSel(IDC_TM3_SHIP_LIST), 0);
        EXPECT_EQ(d.text(IDC_TM3_CREW), "5000");
        EXPECT_EQ(d.focusId(), IDC_TM3_CREW);
    });
    EXPECT_EQ(m_host.messages,
              (std::vector<std::string>{"0와(과) 1000 사이의 정수를 입력하십시오."}));
    // No save was clicked, so the file is unchanged even though a question answer was queued.
    EXPECT_EQ(saved(), image.bytes());
}

TEST_F(Tm3DlgTest, SelectingAnotherShipKeepsTheFirstShipsEdits)
{
    Tm3Image image;
    // The second ship() argument becomes the ship type shown below (1 and 2), and the fourth
    // becomes the crew (100 and 200). Max weight 3000, cannon 2 and figurehead 35 come from the
    // image builder's defaults.
    image.protagonist().ship(0, 1, "First", 100).ship(3, 2, "Second", 200);
    write(image);
    runEditor([](CDialog& d) {
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 0));
        EXPECT_EQ(d.text(IDC_TM3_CREW), "100");
        EXPECT_EQ(d.text(IDC_TM3_MAX_WEIGHT), "3000");
        EXPECT_EQ(d.getCurSel(IDC_TM3_SHIP_TYPE), 1);
        EXPECT_EQ(d.getCurSel(IDC_TM3_CANNON), 2);
        EXPECT_EQ(d.getCurSel(IDC_TM3_FIGUREHEAD), 35);
        EXPECT_TRUE(d.userType(IDC_TM3_CREW, "321"));
        EXPECT_TRUE(d.userType(IDC_TM3_MAX_TURRETS, "13"));
        EXPECT_TRUE(d.userSelect(IDC_TM3_CANNON, 3));

        // Switching ships keeps the first ship's edits in the working copy; the return to ship 0
        // at the next step shows 321, 13 and cannon 3 again.
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 1));
        EXPECT_EQ(d.text(IDC_TM3_CREW), "200");
        EXPECT_EQ(d.text(IDC_TM3_MAX_TURRETS), "12");
        EXPECT_EQ(d.getCurSel(IDC_TM3_SHIP_TYPE), 2);
        EXPECT_EQ(d.getCurSel(IDC_TM3_CANNON), 2);

        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 0));
        EXPECT_EQ(d.text(IDC_TM3_CREW), "321");
        EXPECT_EQ(d.text(IDC_TM3_MAX_TURRETS), "13");
        EXPECT_EQ(d.getCurSel(IDC_TM3_CANNON), 3);

        // Back on the second ship before saving: the first one's edits are in its record.
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 1));
        // The save happens while ship 1 is shown, yet the asserts below find ship 0's edits on
        // disk, so a save writes every edited ship record and not only the shown one.
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
    });
    EXPECT_TRUE(m_host.messages.empty());
    const auto bytes = saved();
    EXPECT_EQ(u16At(bytes, shipAt(0) + kShipCrew), 321u);
    EXPECT_EQ(bytes[shipAt(0) + kShipMaxTurrets], 13);
    EXPECT_EQ(bytes[shipAt(0) + kShipCannon], 3);
    EXPECT_EQ(u16At(bytes, shipAt(3) + kShipCrew), 200u);
    // Ship 1 was viewed but not edited, so its whole record is byte-identical to the image.
    EXPECT_EQ(slice(bytes, shipAt(3), kShipStride), slice(image.bytes(), shipAt(3), kShipStride));
}

TEST_F(Tm3DlgTest, SaveStoresTheEditsOfTheShownShip)
{
    Tm3Image image;
    image.protagonist().ship(0, 1, "A").ship(2, 1, "B");
    write(image);
    runEditor([](CDialog& d) {
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 1));
        // Several values exceed one byte, such as crew 1000 (the top of its 0..1000 range), max
        // weight 64000 and capacity 513. The asserts read those as two-byte fields and the rest as
        // single bytes.
        const std::pair<int, const char*> edits[] = {
            {IDC_TM3_CREW, "1000"},          {IDC_TM3_PROPULSION, "201"},
            {IDC_TM3_MAX_PROPULSION, "202"}, {IDC_TM3_MAX_WEIGHT, "64000"},
            {IDC_TM3_MAX_CAPACITY, "513"},   {IDC_TM3_DURABILITY, "203"},
            {IDC_TM3_MAX_DURABILITY, "204"}, {IDC_TM3_TURRETS, "205"},
            {IDC_TM3_MAX_TURRETS, "206"},
        };
        for (const auto& [id, text] : edits)
            EXPECT_TRUE(d.userType(id, text));
        // Choosing ship type 6 also sets the class byte: the assert below expects 30. Type 3 gives
        // class 10 in the ninth-and-tenth test.
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_TYPE, 6));
        EXPECT_TRUE(d.userSelect(IDC_TM3_FIGUREHEAD, 20));
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
        // A second save rewrites the same values.
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
    });
    EXPECT_TRUE(m_host.messages.empty());
    const auto bytes = saved();
    const auto base = shipAt(2);
    EXPECT_EQ(u16At(bytes, base + kShipCrew), 1000u);
    EXPECT_EQ(bytes[base + kShipPropulsion], 201);
    EXPECT_EQ(bytes[base + kShipMaxPropulsion], 202);
    EXPECT_EQ(u16At(bytes, base + kShipMaxWeight), 64000u);
    EXPECT_EQ(u16At(bytes, base + kShipMaxCapacity), 513u);
    EXPECT_EQ(bytes[base + kShipDurability], 203);
    EXPECT_EQ(bytes[base + kShipMaxDurability], 204);
    EXPECT_EQ(bytes[base + kShipTurrets], 205);
    EXPECT_EQ(bytes[base + kShipMaxTurrets], 206);
    EXPECT_EQ(bytes[base + kShipType], 6);
    EXPECT_EQ(bytes[base + kShipClass], 30);
    EXPECT_EQ(bytes[base + kShipFigurehead], 20);
    // Only the shown ship's record changes; entry 0 keeps every byte.
    EXPECT_EQ(slice(bytes, shipAt(0), kShipStride), slice(image.bytes(), shipAt(0), kShipStride));
}

TEST_F(Tm3DlgTest, EachProtagonistComboWritesOnlyItsOwnByte)
{
    struct Case {
        int combo;
        int index;
        std::size_t offset;
    };
    const Case cases[] = {
        {IDC_TM3_NATION, 0, kNation},
        {IDC_TM3_BLOOD_TYPE, 1, kBloodType},
        {IDC_TM3_JOB, 3, kJob},
    };
    for (const auto& c : cases) {
        Tm3Image image;
        // Each pass starts from the defaults again, so only one combo differs from the image per
        // pass.
        image.protagonist(); // nation 1, blood type 3, job 2
        write(image);
        runEditor([&](CDialog& d) {
            EXPECT_TRUE(d.userSelect(c.combo, c.index));
            // What is typed into a combo's edit field is not a choice.
            EXPECT_TRUE(d.userType(c.combo == IDC_TM3_JOB ? IDC_TM3_NATION : IDC_TM3_JOB, "0"));
            EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
        });
        const auto bytes = saved();
        for (const auto offset : {kNation, kBloodType, kJob}) {
            // The chosen combo's byte must hold the chosen index; for example, in the nation pass
            // nation becomes 0 while blood type stays 3 and job stays 2.
            const int expected = offset == c.offset ? c.index : image.bytes()[offset];
            EXPECT_EQ(bytes[offset], expected) << "combo " << c.combo << ", offset " << offset;
        }
    }
}

TEST_F(Tm3DlgTest, SkillLevelsOutsideTheTableShowNothingAndAreKept)
{
    Tm3Image image;
    // Skill 5 gets level 7, which the test name places outside the level table, and skill 20 gets
    // level 2, which the combo shows.
    image.protagonist().u8(kSkillLevel + 5, 7).u8(kSkillLevel + 20, 2);
    write(image);
    runEditor([](CDialog& d) {
        EXPECT_TRUE(d.userSelect(IDC_TM3_SKILL_LIST, 20));
        EXPECT_EQ(d.getCurSel(IDC_TM3_SKILL_LEVEL), 2);
        EXPECT_EQ(d.text(IDC_TM3_SKILL_LEVEL), "2");
        EXPECT_TRUE(d.userSelect(IDC_TM3_SKILL_LIST, 5));
        // An out-of-table level leaves the combo empty rather than showing a wrong entry.
        EXPECT_EQ(d.getCurSel(IDC_TM3_SKILL_LEVEL), -1);
        EXPECT_EQ(d.text(IDC_TM3_SKILL_LEVEL), "");

        // Sets skill 20 to level 0 and skill 26 to level 3, then returns to skill 20 to show that
        // each skill keeps its own pick in the working copy.
        EXPECT_TRUE(d.userSelect(IDC_TM3_SKILL_LIST, 20));
        EXPECT_TRUE(d.userSelect(IDC_TM3_SKILL_LEVEL, 0));
        EXPECT_TRUE(d.userSelect(IDC_TM3_SKILL_LIST, 26));
        EXPECT_TRUE(d.userSelect(IDC_TM3_SKILL_LEVEL, 3));
        EXPECT_TRUE(d.userSelect(IDC_TM3_SKILL_LIST, 20));
        EXPECT_EQ(d.getCurSel(IDC_TM3_SKILL_LEVEL), 0);
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
    });
    const auto bytes = saved();
    // Skill 5 was only viewed, so its out-of-table 7 is written back as it was, not cleared by the
    // empty combo.
    EXPECT_EQ(bytes[kSkillLevel + 5], 7);
    EXPECT_EQ(bytes[kSkillLevel + 20], 0);
    EXPECT_EQ(bytes[kSkillLevel + 26], 3);
    // Skill 25, next to the edited skill 26, is untouched.
    EXPECT_EQ(bytes[kSkillLevel + 25], image.bytes()[kSkillLevel + 25]);
}

// Up to ten ships load; the ninth and the tenth are saved like the others.
TEST_F(Tm3DlgTest, NinthAndTenthShipsAreSaved)
{
    for (const int position : {8, 9}) {
        Tm3Image image;
        image.protagonist();
        for (int i = 0; i < kFleetEntries; ++i)
            image.ship(i, i % 8, "S", 50);
        write(image);
        runEditor([&](CDialog& d) {
            // Ten rows appear, one for each loaded ship, including positions 8 and 9 tested here.
            EXPECT_EQ(d.getCount(IDC_TM3_SHIP_LIST), 10);
            EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, position));
            EXPECT_TRUE(d.userType(IDC_TM3_CREW, "777"));
            EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_TYPE, 3));
            EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
        });
        const auto bytes = saved();
        const auto base = shipAt(position);
        EXPECT_EQ(u16At(bytes, base + kShipCrew), 777u) << position;
        EXPECT_EQ(bytes[base + kShipType], 3) << position;
        EXPECT_EQ(bytes[base + kShipClass], 10) << position;
        // Only the selected ship's crew changes; every other entry keeps 50.
        for (int i = 0; i < kFleetEntries; ++i) {
            if (i != position) {
                EXPECT_EQ(u16At(bytes, shipAt(i) + kShipCrew), 50u) << position << ", " << i;
            }
        }
    }
}

TEST_F(Tm3DlgTest, CombosWithNothingSelectedDoNothing)
{
    Tm3Image image;
    image.protagonist().ship(0, 2, "A").ship(1, 5, "B");
    write(image);
    // The fleet region covers ten strides from kFleet, and the skill levels cover kSkillCount
    // bytes from kSkillLevel.
    const auto fleetOf = [](const Bytes& bytes) { return slice(bytes, kFleet, 10 * kShipStride); };
    const auto skillsOf = [](const Bytes& bytes) { return slice(bytes, kSkillLevel, kSkillCount); };
    runEditor([&](CDialog& d) {
        // No skill and no ship is selected yet.
        EXPECT_TRUE(d.userSelect(IDC_TM3_SKILL_LEVEL, 3));
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_TYPE, 6));
        EXPECT_TRUE(d.userSelect(IDC_TM3_CANNON, 0));
        EXPECT_TRUE(d.userSelect(IDC_TM3_FIGUREHEAD, 0));
        // Saving inside the action lets the file be checked on disk before any ship is picked; the
        // combo choices made with nothing selected left both regions unchanged.
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
        EXPECT_EQ(fleetOf(saved()), fleetOf(image.bytes()));
        EXPECT_EQ(skillsOf(saved()), skillsOf(image.bytes()));

        // The first ship still shows what the file holds.
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 0));
        // Ship 0 still shows its stored type 2 and the default cannon and figurehead, so the
        // earlier choices did not reach its working record.
        EXPECT_EQ(d.getCurSel(IDC_TM3_SHIP_TYPE), 2);
        EXPECT_EQ(d.getCurSel(IDC_TM3_CANNON), 2);
        EXPECT_EQ(d.getCurSel(IDC_TM3_FIGUREHEAD), 35);
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
    });
    EXPECT_TRUE(m_host.messages.empty());
    const auto bytes = saved();
    EXPECT_EQ(skillsOf(bytes), skillsOf(image.bytes()));
    // Selecting ship 0 and saving without edits leaves its record byte-identical.
    EXPECT_EQ(slice(bytes, shipAt(0), kShipStride), slice(image.bytes(), shipAt(0), kShipStride));
}

TEST_F(Tm3DlgTest, AFileWithoutShipsSavesNoFleet)
{
    Tm3Image image;
    image.protagonist();
    write(image);
    runEditor([](CDialog& d) {
        EXPECT_EQ(d.getCount(IDC_TM3_SHIP_LIST), 0);
        // With no ship rows, the ship type choice and the typed crew have no record to go to, and
        // the fleet region is written back unchanged.
        EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_TYPE, 1));
        EXPECT_TRUE(d.userType(IDC_TM3_CREW, "99"));
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
    });
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(slice(saved(), kFleet, 10 * kShipStride),
              slice(image.bytes(), kFleet, 10 * kShipStride));
}

TEST_F(Tm3DlgTest, UnreadableFilesAreRefusedWithoutTheDialog)
{
    const std::string cannotRead =
        "Tallomar3 세이브파일을 열 수 없습니다.\n파일을 읽을 수 없습니다.";
    const std::string tooShort = "Tallomar3 세이브파일을 열 수 없습니다.\n파일이 너무 짧습니다.";
    // One byte under kMinFileSize, so the read is refused as too short rather than as unreadable.
    const Bytes shortBytes(kMinFileSize - 1, 0x33);
    const std::string shortPath = m_dir.write("short.cds", shortBytes);
    struct Case {
        std::string path;
        std::string message;
    };
    // A missing file and a directory both give the cannot-read message; the short file gives the
    // too-short one.
    const Case cases[] = {
        {m_dir.path() + "/missing.cds", cannotRead},
        {m_dir.path(), cannotRead},
        {shortPath, tooShort},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        host.fileAnswers.emplace_back(c.path);
        runMenuDialog(*menuDialogOfCommand(ID_EDIT_TM3));
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.path;
        EXPECT_TRUE(host.dialogsShown.empty()) << c.path;
    }
    // A refused open writes nothing: the short file keeps its bytes and the missing file is not
    // created.
    EXPECT_EQ(readFile(shortPath), shortBytes);
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() + "/missing.cds"));
}

TEST_F(Tm3DlgTest, SaveRefusesAFileThatCannotBeWritten)
{
    struct Case {
        bool removed; // otherwise cut one byte short
        std::string message;
    };
    // The file is removed or truncated after the editor has read it, so only the save itself meets
    // the change.
    const Case cases[] = {
        {true,
         "파일에 저장할 수 없습니다.\n파일을 찾을 수 없습니다. 옮겼거나 지웠는지 확인하십시오."},
        {false, "파일에 저장할 수 없습니다.\n파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오."},
    };
    for (const auto& c : cases) {
        m_host.messages.clear();
        Tm3Image image;
        image.protagonist().ship(0, 1, "A");
        write(image);
        runEditor([&](CDialog& d) {
            if (c.removed)
                std::filesystem::remove(m_path);
            else
                std::filesystem::resize_file(m_path, kMinFileSize - 1);
            EXPECT_TRUE(d.userSelect(IDC_TM3_SHIP_LIST, 0));
            EXPECT_TRUE(d.userType(IDC_TM3_CREW, "5"));
            EXPECT_TRUE(d.userType(IDC_TM3_CUR_YEAR, "1600"));
            EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
            // A failed save keeps the dialog open, so the typed values are not lost.
            EXPECT_FALSE(d.ended());
        });
        EXPECT_EQ(m_host.messages, std::vector<std::string>{c.message}) << c.message;
        if (c.removed) {
            // The save must not create the file again when it has been removed.
            EXPECT_FALSE(std::filesystem::exists(m_path)) << "the save created the file";
        } else {
            // The truncated file keeps its shortened bytes, so the save stopped before writing.
            EXPECT_EQ(saved(), slice(image.bytes(), 0, kMinFileSize - 1));
        }
    }
}

// The dialog is shown only with a save it has read; one without (as the snapshots show it) has
// nothing to save and says so.
TEST_F(Tm3DlgTest, SaveWithNoSaveReadSaysSo)
{
    // Built directly rather than through the menu command, so no save has been read when the save
    // button is clicked.
    CTm3Dlg dialog;
    m_host.modalActions.push_back([](CDialog& d) { d.userClick(IDC_TM3_SAVE); });
    dialog.DoModal();
    // The year 0 shown, and left as it is, passes its check as shown; there is no file.
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{"파일에 저장할 수 없습니다.\n"
                                                         "열려 있는 세이브파일이 없습니다."}));
}

TEST_F(Tm3DlgTest, NamesLongerThanEighteenBytesAreRefused)
{
    Tm3Image image;
    image.protagonist();
    write(image);
    const std::string tenSyllables = "가나다라마바사아자차"; // 20 bytes in code page 949
    runEditor([&](CDialog& d) {
        // Typing stops at the limit of the field.
        EXPECT_TRUE(d.userType(IDC_TM3_NAME2, tenSyllables));
        // Nine syllables, 18 bytes, fit; the tenth would pass the limit, so the field stops there
        // and the first save stores it.
        EXPECT_EQ(d.text(IDC_TM3_NAME2), "가나다라마바사아자");
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));

        // A longer text that reached the box anyway is refused by the save.
        d.setText(IDC_TM3_NAME1, "ABCDEFGHIJKLMNOPQRS");
        EXPECT_TRUE(d.userType(IDC_TM3_NAME2, "Eve"));
        EXPECT_TRUE(d.userClick(IDC_TM3_SAVE));
        EXPECT_EQ(d.focusId(), IDC_TM3_NAME1);
    });
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"18 이하의 문자를 입력하십시오."});
    const auto bytes = saved();
    // The refused second save leaves the first name as the image held it, with its terminating
    // zero.
    EXPECT_EQ(slice(bytes, kName1, 3), (std::vector<std::uint8_t>{0xB1, 0xE8, 0}));
    // The second name was read after the first and keeps what the first save stored.
    EXPECT_EQ(slice(bytes, kName2, 18),
              (std::vector<std::uint8_t>{0xB0, 0xA1, 0xB3, 0xAA, 0xB4, 0xD9, 0xB6, 0xF3, 0xB8, 0xB6,
                                         0xB9, 0xD9, 0xBB, 0xE7, 0xBE, 0xC6, 0xC0, 0xDA}));
}

TEST(Tm3Script, MenuCommandOpensTheEditorAndTheSaveButtonStores)
{
    TempDir dir;
    Tm3Image image;
    image.protagonist().ship(0, 1, "Nina").ship(1, 7, "Pinta", 80);
    const auto path = dir.write(test::kTm3.fileName, image.bytes());

    // Runs the same flow as a script: answer the open prompt with the file, issue the menu
    // command, make selections and typed edits, show one control, click, and close with Escape.
    // The output is checked as event lines.
    const auto run = test::runScript("file " + path +
                                     "\n"
                                     "command 32771\n"
                                     "select 1140 1\n"
                                     "type 1141 555\n"
                                     "select 1115 6\n"
                                     "select 1112 0\n"
                                     "type 1000 1502\n"
                                     "show 1141\n"
                                     "click 1139\n"
                                     "key escape\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"filter\":\"Tallomar3 세이브파일|savedata.cds|\""), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"event\":\"dialog\",\"id\":139,\"state\":\"open\"}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"event\":\"dialog\",\"id\":139,\"state\":\"closed\"}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"id\":1141,\"kind\":\"edit\",\"text\":\"555\""), std::string::npos)
        << run.out;
    // No message event appears anywhere in the run output.
    EXPECT_EQ(run.out.find("\"event\":\"message\""), std::string::npos) << run.out;

    const auto bytes = readFile(path);
    const auto base = shipAt(1);
    EXPECT_EQ(u16At(bytes, base + kShipCrew), 555u);
    EXPECT_EQ(bytes[base + kShipType], 6);
    EXPECT_EQ(bytes[base + kShipClass], 30);
    EXPECT_EQ(bytes[kNation], 0);
    EXPECT_EQ(u16At(bytes, kCurYear), 1502u);
    // Ship 1 got the crew, type and class changes, nation and year were stored, and ship 0 kept
    // every byte.
    EXPECT_EQ(slice(bytes, shipAt(0), kShipStride), slice(image.bytes(), shipAt(0), kShipStride));
}

} // namespace
} // namespace navlore
