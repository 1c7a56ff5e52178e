#pragma once

// The save formats Navlore edits, one entry each. A format is a folder of its own under formats/
// that defines its SaveFormat (formats/SaveFormat.h) and one line in FormatRegistry.cpp.

#include "formats/SaveFormat.h"

#include <span>
#include <string_view>

namespace navlore {

// Every format, in the order of the editors' menu commands: Tallomar 4, Tallomar 3, Side Story.
std::span<const SaveFormat* const> saveFormats();

// The format whose id is id; nullptr when none is.
const SaveFormat* findSaveFormat(std::string_view id);

} // namespace navlore
