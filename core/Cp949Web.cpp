// Code page 949 in the browser, from the page's own decoder: TextDecoder('euc-kr') is the
// Encoding Standard's EUC-KR, which is Windows' Unified Hangul Code. Every two-byte sequence is
// decoded once, on first use, into a table; the encode table is that one inverted. The rule is
// the ICU and Windows builds' own: ASCII plus exactly the 17,048 two-byte characters, the
// user-defined areas and C1 controls left out.

#include "core/Cp949.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <vector>

// clang-format off
// Fills table[(lead - 0x81) * 190 + (trail - 0x41)] with the UTF-16 character of each two-byte
// sequence, 0xFFFD where the decoder finds none.
EM_JS(void, navlore_cp949_fill, (std::uint16_t * table), {
    const decoder = new TextDecoder('euc-kr', {fatal: true});
    const pair = new Uint8Array(2);
    let k = table >> 1;
    for (let lead = 0x81; lead <= 0xFE; ++lead) {
        for (let trail = 0x41; trail <= 0xFE; ++trail, ++k) {
            pair[0] = lead;
            pair[1] = trail;
            let c = 0xFFFD;
            try {
                const s = decoder.decode(pair);
                if (s.length == 1)
                    c = s.charCodeAt(0);
            } catch (e) {
            }
            HEAPU16[k] = c;
        }
    }
});
// clang-format on

namespace navlore::cp949 {

namespace {

constexpr int kTrails = 0xFE - 0x41 + 1;
constexpr int kPairs = (0xFE - 0x81 + 1) * kTrails;

bool outsideCodePage(std::uint32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

bool isLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

// The bytes that may follow a lead byte: A-Z, a-z and 0x81-0xFE.
bool isTrail(unsigned char b)
{
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

struct Tables {
    std::vector<std::uint16_t> decode = std::vector<std::uint16_t>(kPairs);
    // The two bytes (lead << 8 | trail) of each character of the BMP, 0 for none.
    std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(0x10000);
};

const Tables& tables()
{
    static const Tables t = [] {
        Tables made;
        navlore_cp949_fill(made.decode.data());
        for (int i = 0; i < kPairs; ++i) {
            const auto lead = static_cast<unsigned char>(0x81 + i / kTrails);
            const auto trail = static_cast<unsigned char>(0x41 + i % kTrails);
            auto& c = made.decode[static_cast<std::size_t>(i)];
            if (!isTrail(trail) || outsideCodePage(c) || c < 0x80)
                c = 0xFFFD;
            if (c != 0xFFFD && made.encode[c] == 0)
                made.encode[c] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
        return made;
    }();
    return t;
}

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of utf8 from i, advancing i; -1 for a malformed sequence (one byte taken).
std::int32_t nextChar(std::string_view utf8, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(utf8[i++]);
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
        if (j >= utf8.size() || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80)
            return -1;
        c = (c << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    i = j;
    return static_cast<std::int32_t>(c);
}

// Bytes of one character: 1 for ASCII (and a malformed byte), 2 otherwise.
std::size_t charBytes(std::int32_t c)
{
    return c < 0x80 ? 1 : 2;
}

} // namespace

std::string converterName()
{
    return "euc-kr";
}

std::string decode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 1);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            // 0x1A is the substitute character that the ICU build cannot tell from a stray byte.
            appendUtf8(out, b == 0x1A ? 0xFFFD : b);
            ++i;
        } else if (isLead(b) && i + 1 < bytes.size() &&
                   isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            appendUtf8(
                out,
                tables().decode[static_cast<std::size_t>((b - 0x81) * kTrails + (trail - 0x41))]);
            i += 2;
        } else {
            // 0x80, 0xFF, a lead byte cut by the end of the field or followed by a byte that
            // cannot follow it: that one byte is not a character.
            appendUtf8(out, 0xFFFD);
            ++i;
        }
    }
    return out;
}

std::optional<std::string> encode(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = nextChar(utf8, i);
        if (c > 0 && c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // Outside the Basic Multilingual Plane there is no code page 949 character.
        if (c <= 0 || c > 0xFFFF)
            return std::nullopt;
        const auto pair = tables().encode[static_cast<std::size_t>(c)];
        if (pair == 0)
            return std::nullopt;
        out += static_cast<char>(pair >> 8);
        out += static_cast<char>(pair & 0xFF);
    }
    return out;
}

std::size_t byteLength(std::string_view utf8)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < utf8.size();)
        total += charBytes(nextChar(utf8, i));
    return total;
}

std::string_view cutToBytes(std::string_view utf8, std::size_t maxBytes)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        total += charBytes(nextChar(utf8, i));
        if (total > maxBytes)
            return utf8.substr(0, start);
    }
    return utf8;
}

} // namespace navlore::cp949
