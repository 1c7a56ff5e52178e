#pragma once

// The values the Tallomar 3 editor shows in its edit boxes, in the order they are exchanged, and
// the texts of its lists and combo boxes.

#include "features/EditFields.h"
#include "features/SaveFields.h"
#include "formats/tallomar3/Tm3Save.h"

namespace navlore {

// Where the values live: the protagonist's in a working copy, a ship's in one of its ships.
struct Tm3Values {
    Tm3SaveData& save;
    Tm3Ship& ship;
};

// The parts of Tm3Values a row belongs to.
inline constexpr int kTm3Protagonist = 0;
inline constexpr int kTm3Ship = 1;

std::span<const EditField<Tm3Values>> tm3EditFields();

// The texts the skill list and the combo boxes show, in their order: the number the file keeps
// is the entry's position. The skill list holds the 13 skills, then the 14 languages.
struct Tm3ChoiceTexts {
    std::span<const std::string_view> skills, levels, bloodTypes, nations, jobs, shipTypes,
        cannons, figureheads;
};
const Tm3ChoiceTexts& tm3ChoiceTexts();
inline constexpr int kTm3SkillsBeforeLanguages = 13;

// Every field of the save as the editor shows it (SaveFields.h): the protagonist's, the level of
// each skill and language, then those of each ship of the fleet.
std::vector<SaveField> tm3SaveFields(Tm3SaveData& save);

} // namespace navlore
