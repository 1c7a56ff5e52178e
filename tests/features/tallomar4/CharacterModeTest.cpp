// Character mode of the main form: the 73 characters, their abilities, equipment, mood, recruit
// status and level, driven as a person would.

#include "features/tallomar4/NavloreView.h"

#include "features/tallomar4/NameTables.h"
#include "framework/DataExchange.h"
#include "framework/Resources.h"
#include "tests/features/tallomar4/ModeSave.h"

#include <vector>

namespace navlore {
namespace {

using namespace test;

// An empty subclass so each test gets the FormTest fixture: a fresh form with its first display
// done, and a teardown check that no call used an id missing from the form's template.
class CharacterModeTest : public FormTest {};

TEST_F(CharacterModeTest, EquipmentEntriesStandForItemIdsAtTheEdgesOfTheirRanges)
{
    // Each case pairs a slot and the item id the holder carries with the combo entry that shows
    // it; entry 0 is the empty slot (kEmptySlot, 209) and -1 means the combo shows no selection.
    struct Case {
        int slot;
        int itemId;
        int entry;
    };
    // Worked edges: slot 0 shows ids 24 to 48 as entries 1 to 25, then ids 202 to 204 as entries
    // 26 to 28. Slot 2 shows ids 74 to 113 as entries 1 to 40, slot 3 shows ids 124 to 126 as
    // entries 41 to 43, and slot 4 shows ids 125 and 201 as entries 42 and 44. Id 114 in slot 2
    // has no entry.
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
        // The five equipment combos follow IDC_COMBO1 in slot order.
        const int combo = IDC_COMBO1 + c.slot;
        EXPECT_EQ(view.getCurSel(combo), c.entry);
        if (c.entry > 0) {
            EXPECT_EQ(view.text(combo), itemNames().at(static_cast<std::size_t>(c.itemId)));
        }
        // Applying without touching the combo must keep the id, even id 114, which no entry shows.
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_characters[0].equipment[static_cast<std::size_t>(c.slot)], c.itemId);
        // An id without an entry cannot be chosen, so the case ends after the check that it is
        // kept.
        if (c.entry < 0)
            continue;

        // Character 1 starts with all slots empty; choosing the entry must store the same id that
        // character 0 held.
        select(IDC_LIST, 1);
        select(combo, c.entry);
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_characters[1].equipment[static_cast<std::size_t>(c.slot)], c.itemId);
    }
}

TEST_F(CharacterModeTest, ChosenLevelStoresItsPointsAndStaysPendingUntilTheModeButton)
{
    struct Case {
        int entry;
        std::uint32_t first, second;
    };
    // Entry 1 stores 10000 and 15000, while entries 2 and 11 store one value twice, as two 32-bit
    // values in character 0's record.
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
        // Applying character 1 with entry 0 must not clear the level still pending for character
        // 0.
        click(IDC_APPLY);
        save();
        // Character 0's record in variant 1; the two level values start 8 bytes in, 4 bytes apart.
        const auto at = recordOf(1, 0) + 8;
        const SaveImage image(test::readFile(path));
        EXPECT_EQ(image.u32(at), c.first);
        EXPECT_EQ(image.u32(at + 4), c.second);
        const auto changes = savedChanges();
        // Every changed byte of the save must lie inside those eight bytes, so nothing else in the
        // record is written.
        ASSERT_FALSE(changes.empty());
        EXPECT_GE(changes.begin()->first, at);
        EXPECT_LT(changes.rbegin()->first, at + 8);
    }

    // The mode button drops a level not yet saved.
    open(modeSave());
    pick(IDC_BTN_CHARACTER, 0);
    select(IDC_COMBO7, 5);
    click(IDC_APPLY);
    // Clicking the mode button again while already in character mode clears levelPending, so the
    // save then matches an unedited one.
    click(IDC_BTN_CHARACTER);
    EXPECT_FALSE(view.workingCopy().m_characters[0].levelPending);
    save();
    EXPECT_TRUE(savedChanges().empty());
}

TEST_F(CharacterModeTest, RecruitStatusDependsOnTheProtagonistsFaction)
{
    // shown and clicked are radio offsets from IDC_RECRUIT; storedMaster and storedRecruit are the
    // master and recruit values after apply.
    struct Case {
        int variant;
        int master, recruit;
        int shown; // radio index shown
        int clicked;
        int storedMaster, storedRecruit;
    };
    // Variant 1's faction is 0: master 0 with recruit 2 shows radio 0, and master 26 with recruit
    // 0 shows radio 1. Clicking the other radio swaps the pair, and any other pair shows radio 2
    // and is kept. Variant 6 stores master 13 and variant 7 takes master 20 as serving, so each
    // variant has its own faction.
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
        // Character 2 is written at the record of this case's variant.
        putCharacter(b, c.variant, 2, ch);
        open(b);
        pick(IDC_BTN_CHARACTER, 2);
        EXPECT_EQ(view.m_nRecruit, c.shown);
        EXPECT_TRUE(view.isChecked(IDC_RECRUIT + c.shown));
        click(IDC_RECRUIT + c.clicked);
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_characters[2].masterId, c.storedMaster);
        EXPECT_EQ(view.workingCopy().m_characters[2].recruitState, c.storedRecruit);
    }
}

TEST_F(CharacterModeTest, LaterProtagonistsKnowCharactersTwoAndThreeUnderEachOthersNames)
{
    // Variants 1 and 4 list characters 2 and 3 in order; variants 5 and 7 list their names the
    // other way round.
    for (const int variant : {1, 4, 5, 7}) {
        SCOPED_TRACE(variant);
        open(modeSave(variant));
        click(IDC_BTN_CHARACTER);
        const auto& items = view.control(IDC_LIST)->items;
        ASSERT_EQ(items.size(), 73u);
        // Only the names swap: the bracketed numbers stay [2] and [3] at list indexes 1 and 2.
        const bool swapped = variant >= 5;
        EXPECT_EQ(items[0], "[1]인물 1");
        EXPECT_EQ(items[1], swapped ? "[2]인물 3" : "[2]인물 2");
        EXPECT_EQ(items[2], swapped ? "[3]인물 2" : "[3]인물 3");
        EXPECT_EQ(items[72], "[73]인물 73");
    }
}

TEST_F(CharacterModeTest, AbilitiesAreStoredWithinZeroToHundred)
{
    // Typed text and the value each of the six abilities must hold: 250 becomes 100 and -5 becomes
    // 0.
    const std::pair<const char*, int> cases[] = {
        {"250", 100}, {"100", 100}, {"99", 99}, {"0", 0}, {"-5", 0}};
    open(modeSave());
    click(IDC_BTN_CHARACTER);
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        // Reselecting character 0 reloads the edits from the working copy before each case types.
        select(IDC_LIST, 0);
        for (int id = IDC_VALUE1; id <= IDC_VALUE6; ++id)
            type(id, typed);
        click(IDC_APPLY);
        EXPECT_EQ(view.workingCopy().m_characters[0].abilities,
                  (std::array<int, 6>{stored, stored, stored, stored, stored, stored}));
    }
    // Maximum fills all six edits with 100; nothing is applied here.
    click(IDC_MAXIMUM);
    for (int id = IDC_VALUE1; id <= IDC_VALUE6; ++id)
        EXPECT_EQ(view.text(id), "100");
}

TEST_F(CharacterModeTest, MoodOutsideTheTableIsKeptAndOthersAreShown)
{
    auto b = modeSave();
    CharacterBytes odd;
    odd.mood = 9;
    putCharacter(b, 1, 1, odd);
    open(b);
    click(IDC_BTN_CHARACTER);
    // The mood combo has seven entries, so mood 9 has none.
    EXPECT_EQ(view.getCount(IDC_COMBO6), 7);
    select(IDC_LIST, 1);
    // Mood 9 shows no selection, and apply must keep 9 rather than write -1 or a default.
    EXPECT_EQ(view.getCurSel(IDC_COMBO6), -1);
    click(IDC_APPLY);
    EXPECT_EQ(view.workingCopy().m_characters[1].mood, 9);

    select(IDC_LIST, 0);
    EXPECT_EQ(view.text(IDC_COMBO6), "보통");
    // Entry 6 stores mood 6.
    select(IDC_COMBO6, 6);
    click(IDC_APPLY);
    EXPECT_EQ(view.workingCopy().m_characters[0].mood, 6);
}

// A character whose mood or equipment the combos cannot show keeps them on apply, even right
// after a character whose values the combos did show.
TEST_F(CharacterModeTest, UnlistedValuesAreNotTakenFromThePreviousCharacter)
{
    auto b = modeSave();
    CharacterBytes armed;
    // Each of character 0's ids has an entry, so its combos show selections; id 30 is slot 0's
    // entry 7.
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
    // Switching to character 1 must clear those selections instead of leaving entry 7 in the first
    // combo.
    select(IDC_LIST, 1);
    EXPECT_EQ(view.getCurSel(IDC_COMBO1), -1);
    EXPECT_EQ(view.getCurSel(IDC_COMBO3), -1);
    EXPECT_EQ(view.getCurSel(IDC_COMBO6), -1);
    click(IDC_APPLY);
    // All five ids come back unchanged, including slot 1's id 24 and slot 3's empty slot, which do
    // have entries.
    EXPECT_EQ(view.workingCopy().m_characters[1].equipment, (std::array<int, 5>{5, 24, 200, kEmptySlot, 7}));
    EXPECT_EQ(view.workingCopy().m_characters[1].mood, 9);
}

} // namespace
} // namespace navlore
