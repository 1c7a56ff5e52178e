#pragma once

// The value edits of the main form's modes, one row each: which of the six value edits
// (IDC_VALUE1..6) shows it, a stable ASCII name, the label the form shows beside it, the largest
// value a changed one is kept to (and what 최대치 sets), and where it lives in the mode's record.
// Entering a mode, showing the selected entry, apply and 최대치 all go by these rows, so a new
// value of a mode is one row here and its control in the template.

#include "formats/tallomar4/Tm4Save.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace navlore {

template <class Entry> struct ModeValue {
    std::size_t edit;       // 0..5: IDC_VALUE1..IDC_VALUE6
    std::string_view name;  // "characters[].vitality"
    std::string_view label; // "체력:"
    int max;                // a changed value is kept within 0..max
    int& (*at)(Entry&);
};

std::span<const ModeValue<CharacterEntry>> characterValues();
std::span<const ModeValue<ShipEntry>> shipValues();
std::span<const ModeValue<CityEntry>> cityValues();

// The rows' labels over the value edits' labels.
template <class Entry>
void labelValues(std::span<const ModeValue<Entry>> rows, std::array<std::string, 6>& labels)
{
    for (const auto& row : rows)
        labels[row.edit] = row.label;
}

// The entry's values into the value edits' variables.
template <class Entry>
void showValues(std::span<const ModeValue<Entry>> rows, Entry& entry,
                std::array<std::int32_t, 6>& values)
{
    for (const auto& row : rows)
        values[row.edit] = row.at(entry);
}

// What apply stores from an edit that showed `stored`: `stored` itself while the edit still shows
// it, so that a value the person did not change goes back as it was read, even one outside
// lo..hi; a changed value is kept within lo..hi.
inline int editedValue(int shown, int stored, int lo, int hi)
{
    return shown == stored ? stored : std::clamp(shown, lo, hi);
}

// What apply stores from each value edit (editedValue within 0..max).
template <class Entry>
void applyValues(std::span<const ModeValue<Entry>> rows, const std::array<std::int32_t, 6>& values,
                 Entry& entry)
{
    for (const auto& row : rows)
        row.at(entry) = editedValue(values[row.edit], row.at(entry), 0, row.max);
}

// 최대치: every value edit of the mode shows its largest value.
template <class Entry>
void maximumValues(std::span<const ModeValue<Entry>> rows, std::array<std::int32_t, 6>& values)
{
    for (const auto& row : rows)
        values[row.edit] = row.max;
}

} // namespace navlore
