#include "core/Cp949Utf8.h"

#include "core/Cp949.h"

namespace navlore::cp949 {

namespace utf8 {

void append(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::int32_t next(std::string_view text, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80)
        return b;
    int more = 0;
    std::uint32_t c = 0;
    std::uint32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3, c = b & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    std::size_t j = i;
    for (int k = 0; k < more; ++k, ++j) {
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80)
            return -1;
        c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    i = j;
    return static_cast<std::int32_t>(c);
}

std::string decode(std::string_view bytes,
                   std::uint32_t (*pair)(unsigned char lead, unsigned char trail))
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 1);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            // 0x1A is the substitute character that the ICU build cannot tell from a stray byte.
            append(out, b == 0x1A ? 0xFFFD : b);
            ++i;
        } else if (isLead(b) && i + 1 < bytes.size() &&
                   isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            append(out, pair(b, static_cast<unsigned char>(bytes[i + 1])));
            i += 2;
        } else {
            // 0x80, 0xFF, a lead byte cut by the end of the field or followed by a byte that
            // cannot follow it: that one byte is not a character.
            append(out, 0xFFFD);
            ++i;
        }
    }
    return out;
}

namespace {

// Bytes of one character: 1 for ASCII (and a malformed byte), 2 otherwise (code page 949 has no
// longer characters).
std::size_t charBytes(std::int32_t c)
{
    return c < 0x80 ? 1 : 2;
}

} // namespace

} // namespace utf8

std::size_t byteLength(std::string_view text)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < text.size();)
        total += utf8::charBytes(utf8::next(text, i));
    return total;
}

std::string_view cutToBytes(std::string_view text, std::size_t maxBytes)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        total += utf8::charBytes(utf8::next(text, i));
        if (total > maxBytes)
            return text.substr(0, start);
    }
    return text;
}

} // namespace navlore::cp949
