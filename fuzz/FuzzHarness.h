#pragma once

// What the three fuzzers share. One fuzz input is a save file followed by the choices of the
// person who works on it: the last kChoiceBytes bytes (or fewer, for a shorter input) are the
// choices, everything before them is the file. The first choice byte selects what another
// program does to the file between Open and the last Save (reliability::chooseSpoil: its value
// modulo 16; 1 to 6 spoil the file, 0 and the rest leave it alone).

#include "tests/support/SaveFields.h"

#include <cstddef>
#include <cstdint>

namespace navlore::fuzz {

inline constexpr std::size_t kChoiceBytes = 96;

// Runs one editor session on the input, with the save file and its backups in memory, and aborts,
// after printing what broke, when any check of reliability::runEditorSession fails. The first
// session of each kind (the file taken or refused, spoiled in one way or not at all) and then one
// in a thousand of that kind runs again on the disk, under a folder of this process's own, and must
// pass the same checks and end exactly as it did in memory.
int runFuzzInput(const SaveFormat& format, const std::uint8_t* data, std::size_t size);

} // namespace navlore::fuzz
