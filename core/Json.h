#pragma once

#include <string>
#include <string_view>

namespace navlore {

// text as a JSON string literal, quotes included. Valid UTF-8 passes through unchanged; bytes
// that are not UTF-8 come out as U+FFFD (see validUtf8).
std::string jsonString(std::string_view text);

// text with every byte sequence that is not UTF-8 replaced by U+FFFD, one for each maximal part
// of a sequence that could have begun a character (overlong forms, surrogates and code points
// above U+10FFFF are no UTF-8). Valid UTF-8 comes back unchanged.
std::string validUtf8(std::string_view text);

// True when text is UTF-8 through and through (in validUtf8's sense).
bool isUtf8(std::string_view text);

} // namespace navlore
