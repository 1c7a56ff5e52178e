#include "features/sidestory/tmlateral.h"

#include "features/Editors.h"
#include "res/resource.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/Script.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace navlore {

namespace {

using namespace test::latfile;
using test::SideStoryImage;
using test::readFile;
using test::RecordingHost;
using test::slice;
using test::TempDir;

using Action = std::function<void(CDialog&)>;
using ByteList = std::vector<std::uint8_t>;

constexpr std::size_t kRecord = 3201; // the first protagonist's record, played by fleetImage()
constexpr char kHong[] = "\xC8\xAB\xB1\xE6\xB5\xBF"; // 홍길동
constexpr char kGwanseon[] = "\xB0\xFC\xBC\xB1";     // 관선

// A save playing the first protagonist, with three ships: slot 0 and slot 1 of type 3 ("버스"),
// slot 2 of type 5 ("라티나"). Slot 0 carries no cannon (code 0), which shows as "없음".
SideStoryImage fleetImage()
{
    auto image = SideStoryImage::playing(Protagonist::First);
    for (std::size_t i = 0; i < 7; ++i)
        image.u8(kRecord + i, static_cast<std::uint8_t>(10 + i));
    image.u8(kRecord + 8, 21).u8(kRecord + 9, 22).u16(kRecord + 10, 1234).u16(kRecord + 12, 567);
    image.u8(kRecord + 14, 33).u16(kMoney, 0x86A0).u16(kMoney + 2, 0x0001); // 100000
    image.u16(kFameFirst, 300).u16(kFameFirst + 4, 500);
    image.text(kName1, kHong).text(kName2, "Kim");
    image.ship(0, 3, 3, 0, "Victoria").ship(1, 5, 3, 18, kGwanseon).ship(2, 7, 5, 20, "Trinidad");
    image.u8(type(3) + kTypeMaxTurning, 11).u8(type(3) + kTypeMaxPropulsion, 12);
    image.u8(type(3) + kTypeRequiredCrew, 13).u16(type(3) + kTypeMaxCapacity, 1400);
    image.u8(type(5) + kTypeMaxTurning, 21).u8(type(5) + kTypeMaxPropulsion, 22);
    image.u8(type(5) + kTypeRequiredCrew, 23).u16(type(5) + kTypeMaxCapacity, 2500);
    return image;
}

class TmLateralDlgTest : public ::testing::Test {
protected:
    std::string write(const SideStoryImage& image)
    {
        return m_dir.write(test::kSideStory.fileName, image.bytes());
    }

    // Menu command 32774 with path picked in the open-file dialog; the dialog, if it is shown,
    // is played by action and then closed as the close box would.
    void open(const std::string& path, Action action = {})
    {
        m_host.fileAnswers.emplace_back(path);
        if (action)
            m_host.modalActions.push_back(std::move(action));
        runMenuDialog(*menuDialogOfCommand(ID_EDIT_SIDESTORY));
    }

    TempDir m_dir;
    RecordingHost m_host;
};

// What a path holds, for comparing before and after: a file's bytes, nothing for anything else.
Bytes contents(const std::string& path)
{
    return std::filesystem::is_regular_file(path) ? readFile(path) : Bytes{};
}

std::vector<std::string> items(const CDialog& d, int id)
{
    return d.control(id)->items;
}

TEST_F(TmLateralDlgTest, ShowsTheSaveWithNoShipSelected)
{
    const auto path = write(fleetImage());
    bool played = false;
    open(path, [&](CDialog& d) {
        played = true;
        const std::pair<int, const char*> shown[] = {
            {IDC_LAT_LEADERSHIP, "10"},    {IDC_LAT_SEAMANSHIP, "11"},
            {IDC_LAT_KNOWLEDGE, "12"},     {IDC_LAT_CHARM, "13"},
            {IDC_LAT_INTUITION, "14"},     {IDC_LAT_COURAGE, "15"},
            {IDC_LAT_SWORDSMANSHIP, "16"}, {IDC_LAT_SAIL_LEVEL, "21"},
            {IDC_LAT_BATTLE_LEVEL, "22"},  {IDC_LAT_SAIL_EXP, "1234"},
            {IDC_LAT_BATTLE_EXP, "567"},   {IDC_LAT_MONEY, "100000"},
            {IDC_LAT_AGE, "33"},           {IDC_LAT_TRADE_FAME, "300"},
            {IDC_LAT_PIRATE_FAME, "1200"}, {IDC_LAT_ADVENTURE_FAME, "500"},
            {IDC_LAT_NAME1, "홍길동"},     {IDC_LAT_NAME2, "Kim"},
            {IDC_LAT_MAX_CANNONS, "0"},    {IDC_LAT_CREW, "0"},
            {IDC_LAT_MAX_TURNING, "0"},    {IDC_LAT_MAX_CAPACITY, "0"},
        };
        for (const auto& [id, text] : shown)
            EXPECT_EQ(d.text(id), text) << id;
        EXPECT_FALSE(d.isChecked(IDC_LAT_LEARN_ALL));

        EXPECT_EQ(items(d, IDC_LAT_SHIP_LIST),
                  (std::vector<std::string>{"Victoria", "관선", "Trinidad"}));
        EXPECT_EQ(items(d, IDC_LAT_CANNON),
                  (std::vector<std::string>{"세이커", "데미 캘버린", "캘버린", "캐논 페드로",
                                            "데미 캐논", "캐논", "중 캐논", "캬로네드", "없음"}));
        const auto types = items(d, IDC_LAT_SHIP_TYPE);
        ASSERT_EQ(types.size(), 25u);
        EXPECT_EQ(types[0], "발사");
        EXPECT_EQ(types[3], "버스");
        EXPECT_EQ(types[5], "라티나");
        EXPECT_EQ(types[24], "관선");
        for (const int id : {IDC_LAT_SHIP_LIST, IDC_LAT_SHIP_TYPE, IDC_LAT_CANNON})
            EXPECT_EQ(d.getCurSel(id), -1) << id;
    });
    EXPECT_TRUE(played);
    EXPECT_EQ(m_host.fileFilters, std::vector<std::string>{"Tallomar외전 세이브파일|oejeon.dat|"});
    EXPECT_EQ(m_host.dialogsShown, std::vector<int>{IDD_LATERAL});
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(TmLateralDlgTest, ClosingWritesNothing)
{
    struct Case {
        const char* what;
        void (*close)(CDialog&);
    };
    const Case cases[] = {
        {"close box", [](CDialog& d) { d.closeBox(); }},
        {"escape", [](CDialog& d) { d.keyEscape(); }},
        {"종  료", [](CDialog& d) { d.userClick(IDOK); }},
    };
    for (const auto& c : cases) {
        const auto image = fleetImage();
        const auto path = write(image);
        bool ended = false;
        open(path, [&](CDialog& d) {
            d.userSelect(IDC_LAT_SHIP_LIST, 0);
            d.userType(IDC_LAT_CREW, "99");
            d.userType(IDC_LAT_LEADERSHIP, "99");
            d.userClick(IDC_LAT_LEARN_ALL);
            c.close(d);
            ended = d.ended();
        });
        EXPECT_TRUE(ended) << c.what;
        EXPECT_EQ(readFile(path), image.bytes()) << c.what;
        EXPECT_TRUE(m_host.messages.empty()) << c.what;
    }
}

// "종  료" with unsaved changes asks; 예 with a refused value shows its message and keeps the
// dialog open on that value; corrected, 예 saves and closes.
TEST_F(TmLateralDlgTest, OkChecksTheFieldsBeforeClosing)
{
    const auto path = write(fleetImage());
    m_host.answers = {Answer::Yes, Answer::Yes};
    open(path, [](CDialog& d) {
        d.userType(IDC_LAT_AGE, "old");
        d.userClick(IDOK);
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.focusId(), IDC_LAT_AGE);
        d.userType(IDC_LAT_AGE, "40");
        d.userClick(IDOK);
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.result(), IDOK);
    });
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"정수를 입력하십시오."});
    EXPECT_EQ(readFile(path)[kRecord + kAge], 40);
}

TEST_F(TmLateralDlgTest, ShipListEndsAtTheFirstEmptySlotAfterSlotZero)
{
    struct Case {
        const char* what;
        void (*fleet)(SideStoryImage&);
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases = {
        {"slot 1 empty",
         [](SideStoryImage& i) { i.ship(0, 3, 3, 17, "A").ship(2, 4, 3, 17, "C"); },
         {"A"}},
        {"slot 0 empty is still listed",
         [](SideStoryImage& i) { i.ship(1, 3, 3, 17, "B").ship(2, 4, 3, 17, "C"); },
         {"", "B", "C"}},
        {"untyped entry listed without name",
         [](SideStoryImage& i) { i.ship(0, 3, 3, 17, "A").ship(1, 4, 99, 17, "X"); },
         {"A", ""}},
        {"all ten",
         [](SideStoryImage& i) {
             for (std::uint8_t s = 0; s < 10; ++s)
                 i.ship(s, s, 0, 17, std::string(1, static_cast<char>('a' + s)));
         },
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
    };
    for (const auto& c : cases) {
        auto image = SideStoryImage::playing(Protagonist::First);
        c.fleet(image);
        std::vector<std::string> listed;
        open(write(image), [&](CDialog& d) { listed = items(d, IDC_LAT_SHIP_LIST); });
        EXPECT_EQ(listed, c.listed) << c.what;
    }
}

TEST_F(TmLateralDlgTest, ShipSelectedOnceIsWrittenBackAsRead)
{
    auto image = fleetImage();
    image.u8(slot(1) + kSlotCannonCode, 0); // no cannon, like slot 0, but never selected
    const auto path = write(image);
    open(path, [](CDialog& d) {
        d.userSelect(IDC_LAT_SHIP_LIST, 0);
        EXPECT_EQ(d.getCurSel(IDC_LAT_SHIP_TYPE), 3);
        EXPECT_EQ(d.text(IDC_LAT_SHIP_TYPE), "버스");
        EXPECT_EQ(d.text(IDC_LAT_CANNON), "없음");
        const std::pair<int, const char*> shown[] = {
            {IDC_LAT_MAX_CANNONS, "24"},    {IDC_LAT_CANNONS, "9"},
            {IDC_LAT_MAX_CREW, "300"},      {IDC_LAT_CREW, "40"},
            {IDC_LAT_TURNING, "7"},         {IDC_LAT_PROPULSION, "8"},
            {IDC_LAT_DURABILITY, "50"},     {IDC_LAT_MAX_DURABILITY, "60"},
            {IDC_LAT_MAX_CARGO, "900"},     {IDC_LAT_MAX_TURNING, "11"},
            {IDC_LAT_MAX_PROPULSION, "12"}, {IDC_LAT_REQUIRED_CREW, "13"},
            {IDC_LAT_MAX_CAPACITY, "1400"},
        };
        for (const auto& [id, text] : shown)
            EXPECT_EQ(d.text(id), text) << id;
        d.userClick(IDC_LAT_SAVE);
    });
    // The selected ship went back whole and as read, its cannon code 0 ("없음") included.
    EXPECT_EQ(readFile(path), image.bytes());
    EXPECT_TRUE(m_host.messages.empty());
}

// The file's money is unsigned 32-bit: 2^31 and more shows as 2147483647 and goes back as read
// while nobody changes it; a changed amount is written as typed (below 0 as 0).
TEST_F(TmLateralDlgTest, MoneyGoesBackAsReadUnlessChanged)
{
    struct Case {
        std::uint32_t inFile;
        const char* typed; // nullptr: nothing typed
        std::uint32_t stored;
    };
    const Case cases[] = {
        {0x80000000, nullptr, 0x80000000}, {0xFFFFFFFF, nullptr, 0xFFFFFFFF},
        {2147483647, nullptr, 2147483647}, {0xFFFFFFFF, "-1", 0xFFFFFFFF} /* refused */,
        {0x80000000, "100", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inFile) + " " + (c.typed ? c.typed : "untouched"));
        auto image = fleetImage();
        image.u16(6463, c.inFile & 0xFFFF).u16(6465, c.inFile >> 16);
        const auto path = write(image);
        open(path, [&c](CDialog& d) {
            EXPECT_EQ(d.text(IDC_LAT_MONEY), "2147483647");
            if (c.typed)
                d.userType(IDC_LAT_MONEY, c.typed);
            d.userClick(IDC_LAT_SAVE);
        });
        const ByteList stored{
            static_cast<std::uint8_t>(c.stored), static_cast<std::uint8_t>(c.stored >> 8),
            static_cast<std::uint8_t>(c.stored >> 16), static_cast<std::uint8_t>(c.stored >> 24)};
        EXPECT_EQ(slice(readFile(path), 6463, 4), stored);
    }
}

// The dialog is shown only with a save it has read; one without (as the snapshots show it) has
// nothing to save and says so.
TEST_F(TmLateralDlgTest, SaveWithNoSaveReadSaysSo)
{
    CTmLateralDlg dialog;
    m_host.modalActions.push_back([](CDialog& d) { d.userClick(IDC_LAT_SAVE); });
    dialog.DoModal();
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"파일에 저장할 수 없습니다.\n"
                                                        "열려 있는 세이브파일이 없습니다."});
}

TEST_F(TmLateralDlgTest, ShipsOfOneTypeShareThePerTypeValues)
{
    const auto image = fleetImage();
    const auto path = write(image);
    open(path, [](CDialog& d) {
        d.userSelect(IDC_LAT_SHIP_LIST, 0);
        d.userType(IDC_LAT_MAX_TURNING, "77");
        d.userType(IDC_LAT_REQUIRED_CREW, "66");
        d.userType(IDC_LAT_CREW, "99");
        d.userSelect(IDC_LAT_SHIP_LIST, 2); // type 5
        EXPECT_EQ(d.text(IDC_LAT_MAX_TURNING), "21");
        EXPECT_EQ(d.text(IDC_LAT_REQUIRED_CREW), "23");
        d.userSelect(IDC_LAT_SHIP_LIST, 1); // type 3 again, another ship
        EXPECT_EQ(d.text(IDC_LAT_MAX_TURNING), "77");
        EXPECT_EQ(d.text(IDC_LAT_REQUIRED_CREW), "66");
        EXPECT_EQ(d.text(IDC_LAT_CREW), "41") << "crew is the ship's own";
        d.userSelect(IDC_LAT_SHIP_LIST, 0);
        EXPECT_EQ(d.text(IDC_LAT_CREW), "99");
        d.userClick(IDC_LAT_SAVE);
    });
    const auto bytes = readFile(path);
    EXPECT_EQ(slice(bytes, type(3), 4), (ByteList{77, 12, image.bytes()[type(3) + 2], 66}));
    EXPECT_EQ(slice(bytes, type(5), 6), slice(image.bytes(), type(5), 6));
    EXPECT_EQ(slice(bytes, slot(0), 2), (ByteList{99, 0}));
}

TEST_F(TmLateralDlgTest, NewTypeTakesTheShownPerTypeValues)
{
    const auto image = fleetImage();
    const auto path = write(image);
    open(path, [](CDialog& d) {
        d.userSelect(IDC_LAT_SHIP_LIST, 0);           // type 3, "버스"
        d.userSelect(IDC_LAT_SHIP_TYPE, 5);           // "라티나"
        EXPECT_EQ(d.text(IDC_LAT_MAX_TURNING), "11"); // still type 3's
        d.userClick(IDC_LAT_SAVE);
    });
    const auto bytes = readFile(path);
    EXPECT_EQ(bytes[entry(3) + kEntryType], 5);
    EXPECT_EQ(slice(bytes, type(5), 6),
              (ByteList{11, 12, image.bytes()[type(5) + 2], 13, 0x78, 0x05}));
    EXPECT_EQ(slice(bytes, type(3), 6), slice(image.bytes(), type(3), 6));
    EXPECT_EQ(bytes[entry(5) + kEntryType], 3) << "the other ship of type 3 keeps its type";
}

TEST_F(TmLateralDlgTest, ShipWithoutTypeKeepsItsEntryAndNoTypeTakesItsValues)
{
    auto image = fleetImage();
    image.u8(entry(5) + kEntryType, 99); // slot 1's entry holds no ship
    const auto path = write(image);
    open(path, [](CDialog& d) {
        d.userSelect(IDC_LAT_SHIP_LIST, 0);
        d.userSelect(IDC_LAT_SHIP_LIST, 1);
        EXPECT_EQ(d.getCurSel(IDC_LAT_SHIP_TYPE), -1);
        EXPECT_EQ(d.text(IDC_LAT_MAX_TURNING), "0");
        EXPECT_EQ(d.text(IDC_LAT_MAX_CAPACITY), "0");
        d.userType(IDC_LAT_MAX_TURNING, "99");
        d.userType(IDC_LAT_CREW, "200");
        d.userSelect(IDC_LAT_SHIP_LIST, 0);
        EXPECT_EQ(d.text(IDC_LAT_MAX_TURNING), "11");
        d.userSelect(IDC_LAT_SHIP_LIST, 1);
        EXPECT_EQ(d.text(IDC_LAT_CREW), "200");
        d.userClick(IDC_LAT_SAVE);
    });
    const auto bytes = readFile(path);
    EXPECT_EQ(slice(bytes, slot(1), 2), (ByteList{200, 0}));
    EXPECT_EQ(slice(bytes, entry(5), 22), slice(image.bytes(), entry(5), 22));
    EXPECT_EQ(slice(bytes, kShipTypes, 300), slice(image.bytes(), kShipTypes, 300));
}

TEST_F(TmLateralDlgTest, CannonChoiceIsWrittenAsItsCode)
{
    const auto path = write(fleetImage());
    open(path, [](CDialog& d) {
        d.userSelect(IDC_LAT_SHIP_LIST, 1);
        EXPECT_EQ(d.text(IDC_LAT_CANNON), "데미 캘버린");
        d.userSelect(IDC_LAT_CANNON, 7);
        d.userSelect(IDC_LAT_SHIP_LIST, 2);
        d.userSelect(IDC_LAT_CANNON, 8);
        d.userSelect(IDC_LAT_SHIP_LIST, 1);
        EXPECT_EQ(d.text(IDC_LAT_CANNON), "캬로네드");
        d.userClick(IDC_LAT_SAVE);
    });
    const auto bytes = readFile(path);
    EXPECT_EQ(bytes[slot(1) + kSlotCannonCode], 24);
    EXPECT_EQ(bytes[slot(2) + kSlotCannonCode], 25);
}

TEST_F(TmLateralDlgTest, SavingBeforeAnyShipIsSelectedWritesNoShip)
{
    const auto image = fleetImage();
    const auto path = write(image);
    open(path, [](CDialog& d) {
        d.userType(IDC_LAT_LEADERSHIP, "99");
        d.userClick(IDC_LAT_LEARN_ALL);
        d.userSelect(IDC_LAT_SHIP_TYPE, 7); // no ship to give it to
        d.userClick(IDC_LAT_SAVE);
    });
    EXPECT_EQ(changedRanges(image.bytes(), readFile(path)),
              (std::vector<ByteRange>{{kRecord, 1}, {kRecord + kLearnedSkills, 1}}));
}

// Entering 12000 in 항해경험 and saving: the range message once, the focus on 항해경험 with its
// text selected, every typed text kept, and nothing written, neither before nor after it.
TEST_F(TmLateralDlgTest, ARefusedValueStopsTheSave)
{
    const auto image = fleetImage();
    const auto path = write(image);
    open(path, [](CDialog& d) {
        d.userSelect(IDC_LAT_SHIP_LIST, 1);
        d.userType(IDC_LAT_CREW, "12");
        d.userType(IDC_LAT_LEADERSHIP, "9"); // before 항해경험
        d.userType(IDC_LAT_SAIL_EXP, "12000");
        d.userType(IDC_LAT_BATTLE_EXP, "55"); // after it
        d.userClick(IDC_LAT_SAVE);
        EXPECT_EQ(d.focusId(), IDC_LAT_SAIL_EXP);
        EXPECT_EQ(d.selectedTextId(), IDC_LAT_SAIL_EXP);
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.text(IDC_LAT_LEADERSHIP), "9");
        EXPECT_EQ(d.text(IDC_LAT_SAIL_EXP), "12000");
        EXPECT_EQ(d.text(IDC_LAT_BATTLE_EXP), "55");
        EXPECT_EQ(d.text(IDC_LAT_CREW), "12");
        // Another ship is not shown while a value is refused.
        d.userSelect(IDC_LAT_SHIP_LIST, 2);
        EXPECT_EQ(d.getCurSel(IDC_LAT_SHIP_LIST), 1);
        EXPECT_EQ(d.text(IDC_LAT_CREW), "12");
    });
    EXPECT_EQ(m_host.messages,
              std::vector<std::string>(2, "0와(과) 9999 사이의 정수를 입력하십시오."));
    EXPECT_EQ(readFile(path), image.bytes());
}

class LearnAllTest : public TmLateralDlgTest, public ::testing::WithParamInterface<Protagonist> {};

TEST_P(LearnAllTest, EverySaveWritesTheSkillsByte)
{
    SideStoryImage image;
    image.u8(kStartMarker, GetParam() == Protagonist::First ? 8 : 4);
    const auto skills = (GetParam() == Protagonist::First ? 3221u : 3248u);
    const auto other = (GetParam() == Protagonist::First ? 3248u : 3221u);
    const auto path = write(image);
    open(path, [&](CDialog& d) {
        d.userClick(IDC_LAT_LEARN_ALL);
        d.userClick(IDC_LAT_SAVE);
        EXPECT_EQ(readFile(path)[skills], 0x1F);
        d.userClick(IDC_LAT_SAVE);
        EXPECT_TRUE(d.isChecked(IDC_LAT_LEARN_ALL));

        // The game learned and forgot in between: that file is not the one the dialog shows.
        auto bytes = image.bytes();
        bytes[skills] = 0x02;
        m_dir.write("oejeon.dat", bytes);
        m_host.messages.clear();
        d.userClick(IDC_LAT_SAVE);
        ASSERT_FALSE(m_host.messages.empty());
        EXPECT_EQ(m_host.messages.back(),
                  "파일에 저장할 수 없습니다.\n파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오.");
    });
    const auto bytes = readFile(path);
    EXPECT_EQ(bytes[skills], 0x02);
    EXPECT_EQ(bytes[other], image.bytes()[other]);
}

INSTANTIATE_TEST_SUITE_P(BothProtagonists, LearnAllTest,
                         ::testing::Values(Protagonist::First, Protagonist::Second),
                         [](const auto& param) {
                             return param.param == Protagonist::First ? "First" : "Second";
                         });

TEST_F(TmLateralDlgTest, SavesKeepTheProtagonistTheFileWasReadAs)
{
    auto image = fleetImage();
    image.u8(kStartMarker, 4); // would name the second protagonist once the fames are gone
    const auto path = write(image);
    open(path, [](CDialog& d) {
        for (const int id : {IDC_LAT_TRADE_FAME, IDC_LAT_PIRATE_FAME, IDC_LAT_ADVENTURE_FAME})
            d.userType(id, "0");
        d.userClick(IDC_LAT_SAVE);
        d.userType(IDC_LAT_LEADERSHIP, "88");
        d.userClick(IDC_LAT_SAVE);
    });
    const auto bytes = readFile(path);
    EXPECT_EQ(bytes[3201], 88);
    EXPECT_EQ(slice(bytes, kFameFirst, 6), ByteList(6, 0));
    EXPECT_EQ(slice(bytes, 3228, 27), slice(image.bytes(), 3228, 27));
    EXPECT_EQ(slice(bytes, kFameSecond, 6), slice(image.bytes(), kFameSecond, 6));
}

TEST(TmLateralRefusalTest, UnreadableSavesAreRefused)
{
    struct Case {
        const char* what;
        std::string (*make)(const TempDir&);
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const TempDir& dir) { return dir.path() + "/oejeon.dat"; },
         "파일을 읽을 수 없습니다."},
        {"a folder", [](const TempDir& dir) { return dir.path(); }, "파일을 읽을 수 없습니다."},
        {"one byte short",
         [](const TempDir& dir) {
             auto bytes = fleetImage().bytes();
             bytes.pop_back();
             return dir.write(test::kSideStory.fileName, bytes);
         },
         "파일이 너무 짧습니다."},
        {"no protagonist",
         [](const TempDir& dir) {
             return dir.write(test::kSideStory.fileName, SideStoryImage().bytes());
         },
         "주인공을 알 수 없는 세이브파일입니다."},
        {"both fames in use",
         [](const TempDir& dir) {
             auto image = fleetImage();
             image.u8(kFameSecond + 5, 1);
             return dir.write(test::kSideStory.fileName, image.bytes());
         },
         "주인공을 알 수 없는 세이브파일입니다."},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = c.make(dir);
        const auto before = contents(path);
        RecordingHost host;
        host.fileAnswers.emplace_back(path);
        runMenuDialog(*menuDialogOfCommand(ID_EDIT_SIDESTORY));
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{
                      std::string("Tallomar외전 세이브파일을 열 수 없습니다.\n") + c.reason})
            << c.what;
        EXPECT_TRUE(host.dialogsShown.empty()) << c.what;
        EXPECT_EQ(contents(path), before) << c.what;
    }
}

TEST_F(TmLateralDlgTest, CancelledPickDoesNothing)
{
    m_host.fileAnswers.emplace_back(std::nullopt);
    runMenuDialog(*menuDialogOfCommand(ID_EDIT_SIDESTORY));
    EXPECT_EQ(m_host.fileFilters.size(), 1u);
    EXPECT_TRUE(m_host.dialogsShown.empty());
    EXPECT_TRUE(m_host.messages.empty());
}

TEST(TmLateralRefusalTest, SaveThatCannotWriteTellsWhyAndWritesNothing)
{
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"cut short",
         [](const std::string& path) { std::filesystem::resize_file(path, kMinFileSize - 1); },
         "파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오."},
        // The save would otherwise go to the first protagonist's records of a file that plays
        // the second, and leave both fame blocks in use.
        {"replaced by a save of the other protagonist",
         [](const std::string& path) {
             test::writeFile(path, SideStoryImage::playing(Protagonist::Second).bytes());
         },
         "파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오."},
        {"replaced by a folder",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         "파일을 쓸 수 없습니다."},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.write(test::kSideStory.fileName, fleetImage().bytes());
        RecordingHost host;
        host.fileAnswers.emplace_back(path);
        Bytes spoiled;
        host.modalActions.push_back([&](CDialog& d) {
            d.userSelect(IDC_LAT_SHIP_LIST, 0);
            d.userType(IDC_LAT_LEADERSHIP, "99");
            c.spoil(path);
            spoiled = contents(path);
            d.userClick(IDC_LAT_SAVE);
            EXPECT_FALSE(d.ended()) << c.what;
        });
        runMenuDialog(*menuDialogOfCommand(ID_EDIT_SIDESTORY));
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{std::string("파일에 저장할 수 없습니다.\n") + c.reason})
            << c.what;
        EXPECT_EQ(contents(path), spoiled) << c.what;
        EXPECT_EQ(std::filesystem::is_regular_file(path), !spoiled.empty()) << c.what;
    }
}

TEST(TmLateralScriptTest, MenuCommandOpensTheEditorAndSaveWritesTheSession)
{
    TempDir dir;
    const auto image = fleetImage();
    const auto path = dir.write(test::kSideStory.fileName, image.bytes());
    const auto run = test::runScript("file " + path +
                                     "\n"
                                     "command 32774\n"
                                     "select 1060 1\n"
                                     "type 1142 123\n"
                                     "select 1112 2\n"
                                     "type 1144 70\n"
                                     "select 1060 2\n"
                                     "select 1111 0\n"
                                     "type 1000 50\n"
                                     "click 1165\n"
                                     "click 1139\n"
                                     "show 1142\n"
                                     "close\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"event\":\"dialog\",\"id\":143,\"state\":\"open\"}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"event\":\"dialog\",\"id\":143,\"state\":\"closed\"}"),
              std::string::npos);
    EXPECT_EQ(run.out.find("\"event\":\"message\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("{\"event\":\"control\",\"id\":1142,\"kind\":\"edit\",\"text\":\"42\""),
              std::string::npos)
        << "slot 2's crew is shown after the save";

    const auto bytes = readFile(path);
    EXPECT_EQ(bytes[kRecord], 50);
    EXPECT_EQ(bytes[kRecord + kLearnedSkills], 0x1F);
    // Slot 1: crew 123 and cannon "캘버린" (code 19), stored when slot 2 was selected.
    EXPECT_EQ(slice(bytes, slot(1), 9), (ByteList{123, 0, 50, 60, 7, 8, 9, 5, 19}));
    // Slot 2 became type 0 and took type 5's shown values with it; type 3 got 70.
    EXPECT_EQ(bytes[entry(7) + kEntryType], 0);
    EXPECT_EQ(slice(bytes, type(0), 2), (ByteList{21, 22}));
    EXPECT_EQ(bytes[type(3) + kTypeMaxTurning], 70);
    EXPECT_EQ(bytes[entry(5) + kEntryType], 3);
    // Slot 0 was never selected.
    EXPECT_EQ(slice(bytes, slot(0), 9), slice(image.bytes(), slot(0), 9));
}

} // namespace
} // namespace navlore
