#pragma once

// What the table-driven builds of code page 949 share (Windows' own tables, the browser's
// decoder): the byte rules of the Unified Hangul Code and the UTF-8 side. Each build supplies only
// the character of a two-byte sequence and its way back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace navlore::cp949::utf8 {

inline bool isLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

// The bytes that may follow a lead byte: A-Z, a-z and 0x81-0xFE.
inline bool isTrail(unsigned char b)
{
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

// C1 controls and the user-defined areas (private use): no code page 949 characters here.
inline bool outsideCodePage(std::uint32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

void append(std::string& out, std::uint32_t c);

// The next character of text from i, advancing i; -1 for a malformed sequence (one byte taken).
std::int32_t next(std::string_view text, std::size_t& i);

// Code page 949 bytes to UTF-8, each two-byte sequence through pair (U+FFFD for none).
std::string decode(std::string_view bytes,
                   std::uint32_t (*pair)(unsigned char lead, unsigned char trail));

} // namespace navlore::cp949::utf8
