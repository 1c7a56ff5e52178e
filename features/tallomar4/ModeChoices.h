#pragma once

// The entries of the main form's combo boxes in the fleet and character modes: the text each entry
// shows and what the file keeps for it. The modes fill their combo boxes from these tables and
// store what is chosen by them; the field list (Tm4Fields.h) names the same choices.

#include "formats/tallomar4/Tm4Save.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace navlore {

// Fleet mode, combo 1111: the ship types by type 0..38.
std::span<const char* const> shipTypeNames();

// Fleet mode, combos 1112..1114: the sails a mast can carry and the code the file keeps for each.
struct SailChoice {
    const char* text;
    int code;
};
std::span<const SailChoice> sailChoices();
// The entry of sailChoices() of a code; the bare mast's entry ("없음") for a code none has.
int sailEntryOf(int code);

// Fleet mode, combo 1115: the cannons by cannon 0..5.
std::span<const char* const> cannonNames();

// Character mode, combo 1116: the moods by mood 0..6.
std::span<const char* const> moodNames();

// Character mode, combo 1117: entry 0 chooses nothing; entries 1..11 raise the character to the
// level shown by storing the two level points of the row.
struct LevelRow {
    const char* text;
    std::uint32_t first;
    std::uint32_t second;
};
std::span<const LevelRow> levelRows();
// The row 1..11 whose level points the character has; 0 for none.
int levelRowOf(const CharacterEntry& character);

// Character mode, the radio group 등 용 / 비등용 / 등용불가: 0 while the character serves the
// protagonist's own faction, 1 while free, 2 for anything else.
int recruitChoiceOf(const CharacterEntry& character, int variant);
// Stores choice 0 or 1 (with a protagonist known); any other choice leaves the character.
void setRecruitChoice(CharacterEntry& character, int variant, int choice);

// Character mode, combos 1111..1115: the item id of every entry of an equipment slot's combo
// (0 weapon, 1 armour, 2..4 equipment), entry 0 being the empty slot 209.
const std::vector<int>& slotTable(int slot);
// The text of an entry of a slot's combo: "없음" for the empty slot, else the item's name.
std::string slotEntryText(int id);

} // namespace navlore
