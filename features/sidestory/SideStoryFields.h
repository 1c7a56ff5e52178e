#pragma once

// The values the Side Story editor shows in its edit boxes, in the order they are exchanged.

#include "features/EditFields.h"
#include "features/SaveFields.h"
#include "formats/sidestory/SideStorySave.h"

namespace navlore {

// Where the values live: the protagonist's in a working copy, a ship's in one of its ships, the
// values of its type in that type's record, and the money as the money edit shows it (a signed
// 32-bit number: the file's unsigned one is shown cut to 2147483647, see the editor).
struct SideStoryValues {
    SideStorySave& save;
    LateralShip& ship;
    LateralShipType& type;
    int& money;
};

// The parts of SideStoryValues a row belongs to. "모든 기능 습득" is a choice of its own: the
// radio button shows whether every skill is learned, and a choice goes into the working copy.
inline constexpr int kSideStoryProtagonist = 0;
inline constexpr int kSideStoryMoney = 1;
inline constexpr int kSideStoryLearnAll = 2;
inline constexpr int kSideStoryShip = 3;
inline constexpr int kSideStoryShipType = 4;

std::span<const EditField<SideStoryValues>> sideStoryEditFields();

// The texts of the cannon combo (by cannon type 0..8, the last "없음") and of the ship-type combo
// (by ship type 0..24): the number the working copy keeps is the entry's position.
std::span<const std::string_view> sideStoryCannonNames();
std::span<const std::string_view> sideStoryShipTypeNames();

// Every field of the save as the editor shows it (SaveFields.h): the protagonist's, those of each
// ship of the ship list (its type and cannon with them), then those of each of the 25 ship types.
// The money is the file's own number, 2^31 and more included; the names are shown only (read
// only). "모든 기능 습득" is a flag: 예 while every skill is learned or once it is chosen.
std::vector<SaveField> sideStorySaveFields(SideStorySave& save);

} // namespace navlore
