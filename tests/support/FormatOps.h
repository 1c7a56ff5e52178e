#pragma once

// The three save formats offer the same four operations under the same names (decode, encode,
// load, save in tm4, tm3 and lateral), so one call serves all three: anyFormat::load(path, wc)
// picks the format by the type of the working copy. FormatOf gives the rest a suite needs.

#include "formats/sidestory/LateralSave.h"
#include "formats/tallomar3/Tm3Save.h"
#include "formats/tallomar4/Tm4Save.h"
#include "tests/support/Formats.h"

#include <cstddef>

namespace navlore::test {

namespace anyFormat {
using namespace navlore::tm4;
using namespace navlore::tm3;
using namespace navlore::lateral;
} // namespace anyFormat

// The format of a working copy, and the smallest file its editor takes as the code says it.
template <class WorkingCopy> struct FormatOf;
template <> struct FormatOf<Tm4WorkingCopy> {
    static constexpr SaveFormat format = SaveFormat::Tallomar4;
    static constexpr std::size_t minFileSize = tm4::kMinFileSize;
};
template <> struct FormatOf<Tm3SaveData> {
    static constexpr SaveFormat format = SaveFormat::Tallomar3;
    static constexpr std::size_t minFileSize = tm3::kMinFileSize;
};
template <> struct FormatOf<SideStorySave> {
    static constexpr SaveFormat format = SaveFormat::SideStory;
    static constexpr std::size_t minFileSize = lateral::kMinFileSize;
};

} // namespace navlore::test
