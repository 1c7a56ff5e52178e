// Code page 949 in the browser, from the page's own decoder: TextDecoder('euc-kr') is the
// Encoding Standard's EUC-KR, which is Windows' Unified Hangul Code. Every two-byte sequence is
// decoded once, on first use, into a table; the encode table is that one inverted. The rule is
// the ICU and Windows builds' own: ASCII plus exactly the 17,048 two-byte characters, the
// user-defined areas and C1 controls left out.

#include "core/Cp949.h"
#include "core/Cp949Utf8.h"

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
            if (!utf8::isTrail(trail) || utf8::outsideCodePage(c) || c < 0x80)
                c = 0xFFFD;
            if (c != 0xFFFD && made.encode[c] == 0)
                made.encode[c] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
        return made;
    }();
    return t;
}

std::uint32_t decodePair(unsigned char lead, unsigned char trail)
{
    return tables().decode[static_cast<std::size_t>((lead - 0x81) * kTrails + (trail - 0x41))];
}

} // namespace

std::string converterName()
{
    return "euc-kr";
}

std::string decode(std::string_view bytes)
{
    return utf8::decode(bytes, decodePair);
}

std::optional<std::string> encode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = utf8::next(text, i);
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

} // namespace navlore::cp949
