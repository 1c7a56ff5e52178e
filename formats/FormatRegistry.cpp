/*
 * Holds the fixed list of save formats. saveFormats returns it in this order, and findSaveFormat
 * scans it for the first format whose id matches exactly.
 */
#include "formats/FormatRegistry.h"

#include "formats/sidestory/SideStorySave.h"
#include "formats/tallomar3/Tm3Save.h"
#include "formats/tallomar4/Tm4Save.h"

namespace navlore {

namespace {

constexpr const SaveFormat* kFormats[] = {
    &tm4::kFormat,
    &tm3::kFormat,
    &sidestory::kFormat,
};

} // namespace

std::span<const SaveFormat* const> saveFormats()
{
    return kFormats;
}

const SaveFormat* findSaveFormat(std::string_view id)
{
    for (const auto* format : kFormats) {
        if (format->id == id)
            return format;
    }
    return nullptr;
}

} // namespace navlore
