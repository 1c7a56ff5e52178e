// The four edit modes of the main form, driven as a person would: mode button, list selection,
// combos, edits, radio buttons, apply and save.

#include "features/tallomar4/NavloreView.h"

#include "framework/DataExchange.h"
#include "framework/Resources.h"
#include "tests/features/tallomar4/FormFixture.h"

#include <vector>

namespace navlore {
namespace {

using test::cp949Bytes;
using test::FormTest;
using test::Tm4Image;
namespace tm4file = test::tm4file;

constexpr int kEmptySlot = 209;

struct CharacterBytes {
    int master = 26;
    int recruit = 0;
    std::array<int, 6> abilities{10, 20, 30, 40, 50, 60};
    int mood = 3;
    std::array<int, 5> equipment{kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot};
};

std::size_t recordOf(int variant, int k)
{
    return tm4file::characterRecord(variant, k);
}

void putCharacter(Tm4Image& b, int variant, int k, const CharacterBytes& c)
{
    const auto at = recordOf(variant, k);
    b.u8(at, static_cast<std::uint32_t>(c.master))
        .u8(at + 1, static_cast<std::uint32_t>(c.recruit));
    for (std::size_t i = 0; i < 6; ++i)
        b.u8(at + 2 + i, static_cast<std::uint32_t>(c.abilities[i]));
    b.u8(at + 19, static_cast<std::uint32_t>(c.mood));
    for (std::size_t i = 0; i < 5; ++i)
        b.u8(at + 20 + i, static_cast<std::uint32_t>(c.equipment[i]));
}

void putShares(Tm4Image& b, int city, std::array<std::pair<int, int>, 3> shares)
{
    for (std::size_t s = 0; s < 3; ++s) {
        b.u8(tm4file::city(city) + 12 + 2 * s, static_cast<std::uint32_t>(shares[s].first));
        b.u8(tm4file::city(city) + 13 + 2 * s, static_cast<std::uint32_t>(shares[s].second));
    }
}

// A save of the variant with money the form accepts, the faction "해적단", plain records for
// the first characters, and cities with values the form takes as they are and no holders.
Tm4Image modeSave(int variant = 1)
{
    Tm4Image b(variant);
    b.u32(tm4file::variant(variant).money, 5000);
    for (int k = 0; k < 3; ++k)
        putCharacter(b, variant, k, {});
    b.bytes(tm4file::kFactionName, cp949Bytes("해적단") + '\0');
    for (int i = 0; i < tm4file::kCities; ++i) {
        const auto at = tm4file::city(i);
        b.u16(at, 100).u32(at + 2, 1000).u16(at + 6, 50).u32(at + 8, 2000);
        putShares(b, i, {{{-1, 0}, {-1, 0}, {-1, 0}}});
    }
    return b;
}

// --- Character mode ------------------------------------------------------------------------------

TEST_F(FormTest, EquipmentEntriesStandForItemIdsAtTheEdgesOfTheirRanges)
{
    struct Case {
        int slot;
        int itemId;
        int entry;
    };
    const Case cases[] = {
        {0, kEmptySlot, 0}, {0, 24, 1},   {0, 48, 25},  {0, 202, 26}, {0, 204, 28},
        {1, kEmptySlot, 0}, {1, 49, 1},   {1, 73, 25},  {1, 205, 26}, {1, 207, 28},
        {2, kEmptySlot, 0}, {2, 74, 1},   {2, 113, 40}, {3, 124, 41}, {3, 126, 43},
        {4, 201, 44},       {4, 125, 42}, {2, 114, -1}, // a figurehead is no equipment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + ": " + std::to_string(c.itemId));
        // Character 0 holds the id; character 1 gets it by choosing the entry.
        CharacterBytes holder;
        holder.equipment[static_cast<std::size_t>(c.slot)] = c.itemId;
        auto b = modeSave();
        putCharacter(b, 1, 0, holder);
        open(b);
        pick(IDC_BTN_CHARACTER, 0);
        const int combo = IDC_COMBO1 + c.slot;
        EXPECT_EQ(view.getCurSel(combo), c.entry);
        if (c.entry > 0) {
            EXPECT_EQ(view.text(combo), itemNames().at(static_cast<std::size_t>(c.itemId)));
        }
        click(IDC_APPLY);
        EXPECT_EQ(view.m_characters[0].equipment[static_cast<std::size_t>(c.slot)], c.itemId);
        if (c.entry < 0)
            continue;

        select(IDC_LIST, 1);
        select(combo, c.entry);
        click(IDC_APPLY);
        EXPECT_EQ(view.m_characters[1].equipment[static_cast<std::size_t>(c.slot)], c.itemId);
    }
}

TEST_F(FormTest, ChosenLevelStoresItsPointsAndStaysPendingUntilTheModeButton)
{
    struct Case {
        int entry;
        std::uint32_t first, second;
    };
    for (const auto& c : {Case{1, 10000, 15000}, Case{2, 20000, 20000}, Case{11, 300000, 300000}}) {
        SCOPED_TRACE(c.entry);
        open(modeSave());
        pick(IDC_BTN_CHARACTER, 0);
        EXPECT_EQ(view.text(IDC_COMBO7), "선택");
        select(IDC_COMBO7, c.entry);
        click(IDC_APPLY);
        // Another character shows "선택" again; the level chosen stays pending.
        select(IDC_LIST, 1);
        EXPECT_EQ(view.getCurSel(IDC_COMBO7), 0);
        click(IDC_APPLY);
        save();
        const auto at = recordOf(1, 0) + 8;
        const SaveImage image(test::readFile(path));
        EXPECT_EQ(image.u32(at), c.first);
        EXPECT_EQ(image.u32(at + 4), c.second);
        const auto changes = savedChanges();
        ASSERT_FALSE(changes.empty());
        EXPECT_GE(changes.begin()->first, at);
        EXPECT_LT(changes.rbegin()->first, at + 8);
    }

    // The mode button drops a level not yet saved.
    open(modeSave());
    pick(IDC_BTN_CHARACTER, 0);
    select(IDC_COMBO7, 5);
    click(IDC_APPLY);
    click(IDC_BTN_CHARACTER);
    EXPECT_FALSE(view.m_characters[0].levelPending);
    save();
    EXPECT_TRUE(savedChanges().empty());
}

TEST_F(FormTest, RecruitStatusDependsOnTheProtagonistsFaction)
{
    struct Case {
        int variant;
        int master, recruit;
        int shown; // radio index shown
        int clicked;
        int storedMaster, storedRecruit;
    };
    const Case cases[] = {
        {1, 0, 2, 0, 1, 26, 0},                          // serving, set free
        {1, 26, 0, 1, 0, 0, 2},                          // free, recruited
        {1, 26, 2, 2, 2, 26, 2},                         // neither pair: "등용불가" keeps it
        {1, 5, 2, 2, 2, 5, 2},                           // another faction's man
        {5, 21, 2, 0, 0, 21, 2}, {5, 0, 2, 2, 0, 21, 2}, // variant 5 serves faction 21, not 0
        {6, 26, 0, 1, 0, 13, 2}, {7, 20, 2, 0, 1, 26, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.variant) + ": " + std::to_string(c.master) + "," +
                     std::to_string(c.recruit));
        auto b = modeSave(c.variant);
        CharacterBytes ch;
        ch.master = c.master;
        ch.recruit = c.recruit;
        putCharacter(b, c.variant, 2, ch);
        open(b);
        pick(IDC_BTN_CHARACTER, 2);
        EXPECT_EQ(view.m_nRecruit, c.shown);
        EXPECT_TRUE(view.isChecked(IDC_RECRUIT + c.shown));
        click(IDC_RECRUIT + c.clicked);
        click(IDC_APPLY);
        EXPECT_EQ(view.m_characters[2].masterId, c.storedMaster);
        EXPECT_EQ(view.m_characters[2].recruitState, c.storedRecruit);
    }
}

TEST_F(FormTest, LaterProtagonistsKnowCharactersTwoAndThreeUnderEachOthersNames)
{
    for (const int variant : {1, 4, 5, 7}) {
        SCOPED_TRACE(variant);
        open(modeSave(variant));
        click(IDC_BTN_CHARACTER);
        const auto& items = view.control(IDC_LIST)->items;
        ASSERT_EQ(items.size(), 73u);
        const bool swapped = variant >= 5;
        EXPECT_EQ(items[0], "[1]인물 1");
        EXPECT_EQ(items[1], swapped ? "[2]인물 3" : "[2]인물 2");
        EXPECT_EQ(items[2], swapped ? "[3]인물 2" : "[3]인물 3");
        EXPECT_EQ(items[72], "[73]인물 73");
    }
}

TEST_F(FormTest, AbilitiesAreStoredWithinZeroToHundred)
{
    const std::pair<const char*, int> cases[] = {
        {"250", 100}, {"100", 100}, {"99", 99}, {"0", 0}, {"-5", 0}};
    open(modeSave());
    click(IDC_BTN_CHARACTER);
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        select(IDC_LIST, 0);
        for (int id = IDC_VALUE1; id <= IDC_VALUE6; ++id)
            type(id, typed);
        click(IDC_APPLY);
        EXPECT_EQ(view.m_characters[0].abilities,
                  (std::array<int, 6>{stored, stored, stored, stored, stored, stored}));
    }
    click(IDC_MAXIMUM);
    for (int id = IDC_VALUE1; id <= IDC_VALUE6; ++id)
        EXPECT_EQ(view.text(id), "100");
}

TEST_F(FormTest, MoodOutsideTheTableIsKeptAndOthersAreShown)
{
    auto b = modeSave();
    CharacterBytes odd;
    odd.mood = 9;
    putCharacter(b, 1, 1, odd);
    open(b);
    click(IDC_BTN_CHARACTER);
    EXPECT_EQ(view.getCount(IDC_COMBO6), 7);
    select(IDC_LIST, 1);
    EXPECT_EQ(view.getCurSel(IDC_COMBO6), -1);
    click(IDC_APPLY);
    EXPECT_EQ(view.m_characters[1].mood, 9);

    select(IDC_LIST, 0);
    EXPECT_EQ(view.text(IDC_COMBO6), "보통");
    select(IDC_COMBO6, 6);
    click(IDC_APPLY);
    EXPECT_EQ(view.m_characters[0].mood, 6);
}

// A character whose mood or equipment the combos cannot show keeps them on apply, even right
// after a character whose values the combos did show.
TEST_F(FormTest, UnlistedValuesAreNotTakenFromThePreviousCharacter)
{
    auto b = modeSave();
    CharacterBytes armed;
    armed.equipment = {30, 50, 80, 124, 201};
    putCharacter(b, 1, 0, armed);
    CharacterBytes odd;
    odd.mood = 9;
    odd.equipment = {5, 24, 200, kEmptySlot, 7}; // 5, 200 and 7 are no weapon or equipment
    putCharacter(b, 1, 1, odd);
    open(b);
    click(IDC_BTN_CHARACTER);
    select(IDC_LIST, 0);
    EXPECT_EQ(view.getCurSel(IDC_COMBO1), 7);
    select(IDC_LIST, 1);
    EXPECT_EQ(view.getCurSel(IDC_COMBO1), -1);
    EXPECT_EQ(view.getCurSel(IDC_COMBO3), -1);
    EXPECT_EQ(view.getCurSel(IDC_COMBO6), -1);
    click(IDC_APPLY);
    EXPECT_EQ(view.m_characters[1].equipment, (std::array<int, 5>{5, 24, 200, kEmptySlot, 7}));
    EXPECT_EQ(view.m_characters[1].mood, 9);
}

TEST_F(FormTest, EachModeButtonFillsItsControlsOnce)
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
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::to_string(c.button) + " round " + std::to_string(round));
            click(c.button);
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

// --- Fleet mode --------------------------------------------------------------------------------

TEST_F(FormTest, SailCodesShowTheirEntryAndUnknownCodesShowNone)
{
    struct Case {
        std::array<int, 3> codes;
        std::array<const char*, 3> shown;
        std::array<int, 3> stored;
    };
    const Case cases[] = {
        {{1, 15, 0}, {"라틴세일", "스테이,스퀘어,톱세일", "없음"}, {1, 15, 0}},
        {{3, 5, 7}, {"스퀘어세일", "라틴,톱세일", "스퀘어,톱세일"}, {3, 5, 7}},
        // Codes the table does not know show as "없음" and stay while they show.
        {{9, 2, -1}, {"스테이,스퀘어세일", "없음", "없음"}, {9, 2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes[0]);
        auto b = modeSave();
        b.ship(0, 9, c.codes, 2, 300, std::string("Hind\0", 5));
        open(b);
        pick(IDC_BTN_FLEET, 0);
        EXPECT_EQ(view.control(IDC_LIST)->items.at(0), "Hind");
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(view.text(IDC_COMBO2 + m), c.shown[static_cast<std::size_t>(m)]) << m;
        EXPECT_EQ(view.text(IDC_COMBO1), "슬루프");
        EXPECT_EQ(view.text(IDC_COMBO5), "페드로");
        EXPECT_EQ(view.text(IDC_VALUE1), "300");
        click(IDC_APPLY);
        EXPECT_EQ(view.m_ships[0].sails, c.stored);
    }
}

TEST_F(FormTest, DurabilityIsStoredWithinZeroTo999AndAnUnknownCannonIsKept)
{
    auto b = modeSave();
    b.ship(0, 9, {1, 1, 1}, 9).ship(1, 9, {1, 1, 1}, 3);
    open(b);
    click(IDC_BTN_FLEET);
    for (const auto& [typed, stored] : std::vector<std::pair<const char*, int>>{
             {"5000", 999}, {"999", 999}, {"-3", 0}, {"7", 7}}) {
        SCOPED_TRACE(typed);
        select(IDC_LIST, 0);
        type(IDC_VALUE1, typed);
        click(IDC_APPLY);
        EXPECT_EQ(view.m_ships[0].durability, stored);
    }
    // Cannon 9 has no entry: shown as none, kept on apply.
    EXPECT_EQ(view.getCurSel(IDC_COMBO5), -1);
    EXPECT_EQ(view.m_ships[0].cannon, 9);
    select(IDC_LIST, 1);
    EXPECT_EQ(view.getCurSel(IDC_COMBO5), 3);
    select(IDC_COMBO5, 5);
    click(IDC_APPLY);
    EXPECT_EQ(view.m_ships[1].cannon, 5);

    click(IDC_MAXIMUM);
    EXPECT_EQ(view.text(IDC_VALUE1), "999");
    EXPECT_EQ(view.m_ships[1].durability, 500);
}

TEST_F(FormTest, ALargerMastClassGetsItsRigOnSave)
{
    struct Case {
        int from, to; // ship types
        bool rig12, rig23;
    };
    const Case cases[] = {
        {9, 6, true, true},   // 슬루프 (1) to 갤리온 (3)
        {9, 3, true, false},  // to 나오 (2)
        {3, 4, false, true},  // 나오 (2) to 카락 (3)
        {6, 9, false, false}, // smaller: nothing
        {0, 1, false, false}, // same class
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        auto b = modeSave();
        b.ship(2, c.from, {1, 3, 0}, 1, 100);
        open(b);
        pick(IDC_BTN_FLEET, 0);
        select(IDC_COMBO1, c.to);
        click(IDC_APPLY);
        EXPECT_EQ(view.m_ships[0].mastClass, mastClassOf(c.from));
        EXPECT_EQ(view.m_ships[0].newMastClass, mastClassOf(c.to));
        save();

        const auto slot = tm4file::shipSlot(2);
        std::map<std::size_t, int> expected{{slot + 20, c.to}};
        if (c.rig12) {
            for (const auto& [offset, value] : tm4file::kRigOneToTwo)
                expected[slot + offset] = value;
        }
        if (c.rig23) {
            for (const auto& [offset, value] : tm4file::kRigTwoToThree)
                expected[slot + offset] = value;
        }
        EXPECT_EQ(savedChanges(), expected);
    }
}

TEST_F(FormTest, FleetButtonDoesNothingWithoutAFile)
{
    click(IDC_BTN_CITY);
    click(IDC_BTN_FLEET);
    EXPECT_EQ(view.m_nMode, CNavloreView::kModeCity);
    EXPECT_EQ(view.getCount(IDC_LIST), 97);
}

// --- City mode -------------------------------------------------------------------------------

TEST_F(FormTest, ShareLabelsNameTheHoldersAndApplyStoresOnlyThePlayersAndFreeShares)
{
    auto b = modeSave();
    putShares(b, 4, {{{5, 20}, {0, 30}, {-1, 40}}});
    open(b);
    pick(IDC_BTN_CITY, 4);
    EXPECT_EQ(view.text(IDC_LABEL_SHARE1), factionNames().at(5));
    EXPECT_EQ(view.text(IDC_LABEL_SHARE2), "해적단");
    EXPECT_EQ(view.text(IDC_LABEL_SHARE3), "");
    EXPECT_EQ(view.text(IDC_SHARE1), "20");
    EXPECT_EQ(view.text(IDC_SHARE2), "30");
    EXPECT_EQ(view.text(IDC_SHARE3), "40");

    type(IDC_SHARE1, "31");
    type(IDC_SHARE2, "32");
    type(IDC_SHARE3, "33");
    click(IDC_APPLY);
    const auto& shares = view.m_cities[4].shares;
    EXPECT_EQ(shares[0].owner, 5);
    EXPECT_EQ(shares[0].percent, 20);
    EXPECT_EQ(shares[1].owner, 0);
    EXPECT_EQ(shares[1].percent, 32);
    EXPECT_EQ(shares[2].owner, -1);
    EXPECT_EQ(shares[2].percent, 33);
}

TEST_F(FormTest, PlayersShareGoesToTheOwnFactionOfTheVariant)
{
    for (const auto& [variant, own] : {std::pair{6, 13}, std::pair{2, 1}, std::pair{5, 21}}) {
        SCOPED_TRACE(variant);
        auto b = modeSave(variant);
        putShares(b, 0, {{{own, 50}, {-1, 0}, {-1, 0}}});
        open(b);
        pick(IDC_BTN_CITY, 0);
        // The own faction shows under the player's faction name, not the table's.
        EXPECT_EQ(view.text(IDC_LABEL_SHARE1), "해적단");
        click(IDC_SHARE_TAKE);
        EXPECT_EQ(view.text(IDC_LABEL_SHARE2), "");
        click(IDC_SHARE_MONOPOLY);
        click(IDC_APPLY);
        EXPECT_FALSE(view.isChecked(IDC_SHARE_MONOPOLY));
        EXPECT_EQ(view.m_cities[0].shares[0].owner, own);
        EXPECT_EQ(view.m_cities[0].shares[0].percent, 100);
    }
}

TEST_F(FormTest, ShareButtonsWorkOnTheLabelsAndEditsOnly)
{
    struct Case {
        const char* what;
        std::array<std::pair<int, int>, 3> shares;
        std::vector<int> buttons;
        std::array<const char*, 3> labels;
        std::array<int, 3> percents;
    };
    const std::string f5 = factionNames().at(5);
    const std::string f7 = factionNames().at(7);
    const Case cases[] = {
        {"empty city",
         {{{-1, 0}, {-1, 0}, {-1, 0}}},
         {IDC_SHARE_TAKE},
         {"해적단", "", ""},
         {10, 0, 0}},
        {"second press",
         {{{-1, 0}, {-1, 0}, {-1, 0}}},
         {IDC_SHARE_TAKE, IDC_SHARE_TAKE},
         {"해적단", "", ""},
         {10, 0, 0}},
        {"95 held",
         {{{5, 95}, {-1, 0}, {-1, 0}}},
         {IDC_SHARE_TAKE},
         {f5.c_str(), "해적단", ""},
         {95, 5, 0}},
        {"player then other",
         {{{0, 30}, {5, 20}, {-1, 0}}},
         {IDC_SHARE_TAKE},
         {"해적단", f5.c_str(), "해적단"},
         {30, 20, 10}},
        {"all held",
         {{{5, 60}, {7, 35}, {9, 5}}},
         {IDC_SHARE_TAKE},
         {f5.c_str(), f7.c_str(), "해적단"},
         {60, 35, 5}},
        {"monopoly",
         {{{5, 60}, {7, 35}, {9, 5}}},
         {IDC_SHARE_MONOPOLY},
         {"해적단", "", ""},
         {100, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = modeSave();
        putShares(b, 1, c.shares);
        open(b);
        pick(IDC_BTN_CITY, 1);
        const auto before = view.m_cities[1];
        for (int button : c.buttons)
            click(button);
        for (std::size_t s = 0; s < 3; ++s) {
            EXPECT_EQ(view.text(IDC_LABEL_SHARE1 + static_cast<int>(s)), c.labels[s]) << s;
            EXPECT_EQ(view.m_nShares[s], c.percents[s]) << s;
        }
        EXPECT_EQ(view.m_nShareChoice, c.buttons.back() == IDC_SHARE_TAKE ? 0 : 1);
        EXPECT_EQ(view.m_cities[1].shares[0].percent, before.shares[0].percent);
    }
}

TEST_F(FormTest, MonopolyThenApplyLeavesTheOtherOwnersWithNothing)
{
    auto b = modeSave();
    putShares(b, 2, {{{5, 60}, {7, 35}, {9, 5}}});
    open(b);
    pick(IDC_BTN_CITY, 2);
    click(IDC_SHARE_MONOPOLY);
    click(IDC_APPLY);
    save();
    const auto at = tm4file::city(2) + 12;
    EXPECT_EQ(savedChanges(),
              (std::map<std::size_t, int>{{at, 0}, {at + 1, 100}, {at + 3, 0}, {at + 5, 0}}));
}

TEST_F(FormTest, CityValuesAreStoredWithinTheirBounds)
{
    struct Case {
        int edit;
        const char* typed;
        int CityEntry::*field;
        int stored;
        bool message; // outside the edit's own range
    };
    const Case cases[] = {
        {1065, "12000", &CityEntry::commerce, 9999, false},
        {1065, "-4", &CityEntry::commerce, 0, false},
        {1067, "10000", &CityEntry::armament, 9999, false},
        {1067, "9998", &CityEntry::armament, 9998, false},
        {1066, "5000000", &CityEntry::commerceInvest, 999999, true},
        {1068, "-7", &CityEntry::armamentInvest, 0, true},
        {1068, "999999", &CityEntry::armamentInvest, 999999, false},
    };
    open(modeSave());
    click(IDC_BTN_CITY);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " " + c.typed);
        host.messages.clear();
        select(IDC_LIST, 0);
        type(c.edit, c.typed);
        click(IDC_APPLY);
        EXPECT_EQ(view.m_cities[0].*c.field, c.stored);
        EXPECT_EQ(host.messages.size(), c.message ? 1u : 0u);
    }

    const std::pair<const char*, int> percents[] = {{"150", 100}, {"-5", 0}, {"100", 100}};
    for (const auto& [typed, stored] : percents) {
        SCOPED_TRACE(typed);
        select(IDC_LIST, 0); // no holders: every label is empty
        type(IDC_SHARE2, typed);
        click(IDC_APPLY);
        EXPECT_EQ(view.m_cities[0].shares[1].percent, stored);
    }

    click(IDC_MAXIMUM);
    EXPECT_EQ(view.text(IDC_VALUE1), "9999");
    EXPECT_EQ(view.text(IDC_VALUE2), "999999");
    EXPECT_EQ(view.text(IDC_VALUE3), "9999");
    EXPECT_EQ(view.text(IDC_VALUE4), "999999");
}

// With no faction name every share without a holder shows an empty label, like the player's
// own; a faction whose name is the player's faction name shows that name. Apply takes neither
// for a share the player just took.
TEST_F(FormTest, ShareOwnersChangeOnlyForSharesThePlayerTakes)
{
    struct Case {
        const char* what;
        std::string faction;
        std::array<std::pair<int, int>, 3> shares; // owner, percent
        std::array<std::pair<int, int>, 3> stored; // after typing each percent + 1
    };
    const Case cases[] = {
        {"no faction name", "", {{{26, 10}, {-1, 20}, {0, 30}}}, {{{26, 11}, {-1, 21}, {0, 31}}}},
        {"a faction of the same name",
         "세력 6",
         {{{5, 40}, {0, 30}, {26, 0}}},
         {{{5, 40}, {0, 31}, {26, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = modeSave();
        b.bytes(13924, cp949Bytes(c.faction) + '\0');
        putShares(b, 3, c.shares);
        open(b);
        pick(IDC_BTN_CITY, 3);
        for (int s = 0; s < 3; ++s)
            type(IDC_SHARE1 + s, std::to_string(c.shares[static_cast<std::size_t>(s)].second + 1));
        click(IDC_APPLY);
        save();
        const SaveImage image(test::readFile(path));
        for (std::size_t s = 0; s < 3; ++s) {
            EXPECT_EQ(image.i8(14246 + 2 * s), c.stored[s].first) << s;
            EXPECT_EQ(image.i8(14247 + 2 * s), c.stored[s].second) << s;
        }
    }
}

// A value outside what a mode lets a person enter goes back with the bytes it was read with while
// nobody changes it; a value typed over it is held to the mode's range.
TEST_F(FormTest, OnlyChangedValuesAreHeldToTheModesRanges)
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
        std::pair<std::size_t, int> owner{0, 0}; // share owner byte, when at is a percent
    };
    const Case cases[] = {
        {"ability", IDC_BTN_CHARACTER, 1, 11386, 1, 200, IDC_VALUE1, "201", 100},
        {"ability 6", IDC_BTN_CHARACTER, 1, 11391, 1, 255, IDC_VALUE6, "-3", 0},
        {"durability", IDC_BTN_FLEET, 0, 24323, 2, 65535, IDC_VALUE1, "5000", 999},
        {"commerce", IDC_BTN_CITY, 1, 14048, 2, 12000, IDC_VALUE1, "10000", 9999},
        {"investment", IDC_BTN_CITY, 1, 14050, 4, 5000000, IDC_VALUE2, "1000000", 999999},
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
        if (c.owner.first != 0)
            b.u8(c.owner.first, static_cast<std::uint32_t>(c.owner.second));
        for (std::size_t i = 0; i < c.width; ++i)
            b.u8(c.at + i, (c.inFile >> (8 * i)) & 0xFF);
        open(b);
        pick(c.mode, c.entry);
        click(IDC_APPLY);
        save();
        EXPECT_TRUE(savedChanges().empty()) << "shown and applied, not changed";

        type(c.edit, c.typed);
        click(IDC_APPLY);
        save();
        std::map<std::size_t, int> expected;
        for (std::size_t i = 0; i < c.width; ++i) {
            const int byte = static_cast<int>((c.stored >> (8 * i)) & 0xFF);
            if (byte != original[c.at + i])
                expected[c.at + i] = byte;
        }
        EXPECT_EQ(savedChanges(), expected) << "typed " << c.typed;
    }
}

TEST_F(FormTest, CityListHasBlankLinesForUnusedCities)
{
    click(IDC_BTN_CITY);
    const auto& items = view.control(IDC_LIST)->items;
    ASSERT_EQ(items.size(), 97u);
    EXPECT_EQ(items[0], "런던");
    EXPECT_EQ(items[85], "기주");
    EXPECT_EQ(items[94], "부산");
    EXPECT_EQ(items[96], "카라카스");
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].empty(), i == 86 || i == 88 || i == 90 || i == 92 || i == 95) << i;
}

// --- Item mode -----------------------------------------------------------------------------

TEST_F(FormTest, ItemStateShowsAsItsRadioButton)
{
    Tm4Image b(1);
    b.u8(tm4file::item(0), 4).u8(tm4file::item(1), 0).u8(tm4file::item(2), 3);
    open(b);
    click(IDC_BTN_ITEM);
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, -1}, {0, 0}};
    for (const auto& [item, choice] : cases) {
        select(IDC_LIST, item);
        EXPECT_EQ(view.m_nItemChoice, choice) << item;
        EXPECT_EQ(view.radioGroupValue(IDC_ITEM_OWNED), choice) << item;
    }
}

TEST_F(FormTest, OneMarkedItemWritesExactlyOneItemByte)
{
    Tm4Image b(1);
    b.u8(tm4file::item(7), 0).u8(tm4file::item(8), 0);
    open(b);
    pick(IDC_BTN_ITEM, 7);
    click(IDC_ITEM_OWNED);
    click(IDC_APPLY); // no apply step in item mode
    save();
    EXPECT_EQ(savedChanges(), (std::map<std::size_t, int>{{tm4file::item(7), 4}}));

    // Marked and marked back: written with its last state.
    select(IDC_LIST, 8);
    click(IDC_ITEM_OWNED);
    click(IDC_ITEM_NOT_OWNED);
    EXPECT_TRUE(view.m_items[8].dirty);
    EXPECT_EQ(view.m_items[8].state, 0);
    save();
    EXPECT_EQ(savedChanges(), (std::map<std::size_t, int>{{tm4file::item(7), 4}}));
}

TEST_F(FormTest, ItemButtonsNeedAnItemSelectedSinceTheListWasFilled)
{
    open(Tm4Image(1));
    pick(IDC_BTN_ITEM, 7);
    click(IDC_BTN_CHARACTER);
    click(IDC_ITEM_OWNED);
    click(IDC_BTN_ITEM);
    click(IDC_ITEM_NOT_OWNED);
    for (const auto& item : view.m_items)
        EXPECT_FALSE(item.dirty);
}

TEST_F(FormTest, AllOwnedMarksEveryItem)
{
    Tm4Image b(1);
    b.u8(tm4file::item(30), 0).u8(tm4file::item(150), 3);
    open(b);
    click(IDC_BTN_CITY); // works in every mode
    click(IDC_ITEM_ALL_OWNED);
    save();
    const auto bytes = test::readFile(path);
    for (int i = 0; i < tm4file::kItems; ++i) {
        EXPECT_EQ(bytes[tm4file::item(i)], 4) << i;
        EXPECT_EQ(bytes[tm4file::item(i) + 1], Tm4Image::kFiller) << i;
    }
}

} // namespace
} // namespace navlore
