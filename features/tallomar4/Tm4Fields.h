#pragma once

// The protagonist's values the main form shows in its upper edit boxes, in the order they are
// exchanged. (The values of the edit modes below are ModeValues.h's.)

#include "features/EditFields.h"
#include "features/SaveFields.h"
#include "formats/tallomar4/Tm4Save.h"

namespace navlore {

struct Tm4Values {
    Tm4WorkingCopy& copy;
};

inline constexpr int kTm4Protagonist = 0;

std::span<const EditField<Tm4Values>> tm4EditFields();

// Every field of the save as the main form shows it (SaveFields.h): the protagonist's edit boxes,
// then the value edits of each character, ship and city.
std::vector<SaveField> tm4SaveFields(Tm4WorkingCopy& copy);

} // namespace navlore
