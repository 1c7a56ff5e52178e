#pragma once

// Conversion between the code page 949 bytes of the save files and the UTF-8 text that controls
// show. Code page 949 here is exactly Windows' Unified Hangul Code (ASCII plus 17,048 two-byte
// characters): on Linux through ICU's "windows-949" converter without fallback mappings
// (Cp949.cpp), on Windows through the system's own code page 949 (Cp949Win32.cpp).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace navlore::cp949 {

// The name of the converter in use: ICU's canonical name ("windows-949-2000"), or "windows-949"
// for the system's own.
std::string converterName();

// Code page 949 bytes to UTF-8. A byte sequence that is not code page 949 shows as U+FFFD.
std::string decode(std::string_view bytes);

// UTF-8 to code page 949 bytes, or nullopt when a character has no code page 949 form.
std::optional<std::string> encode(std::string_view utf8);

// The number of code page 949 bytes that utf8 takes; a character without a code page 949 form
// counts as two bytes.
std::size_t byteLength(std::string_view utf8);

// The longest prefix of utf8, cut at a character boundary, that takes at most maxBytes bytes.
std::string_view cutToBytes(std::string_view utf8, std::size_t maxBytes);

} // namespace navlore::cp949
