#pragma once

// What the three fuzzers share. One fuzz input is a save file followed by the choices of the
// person who works on it: the last kChoiceBytes bytes (or fewer, for a shorter input) are the
// choices, everything before them is the file. The first choice byte selects what another
// program does to the file between Open and the last Save (reliability::chooseSpoil: its value
// modulo 16; 1 to 6 spoil the file, 0 and the rest leave it alone).

#include "tests/reliability/SaveFields.h"

#include <cstddef>
#include <cstdint>

namespace navlore::fuzz {

inline constexpr std::size_t kChoiceBytes = 96;

// Runs one editor session on the input and aborts, after printing what broke, when any check of
// reliability::runEditorSession fails. Files are written under a folder of this process's own.
int runFuzzInput(const SaveFormat& format, const std::uint8_t* data, std::size_t size);

} // namespace navlore::fuzz
