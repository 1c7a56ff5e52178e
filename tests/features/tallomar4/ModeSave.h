#pragma once

// A Tallomar 4 save the mode tests start from, and the records they put into it, written from the
// file layout.

#include "tests/features/tallomar4/FormFixture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace navlore::test {

inline constexpr int kEmptySlot = 209;

struct CharacterBytes {
    int master = 26;
    int recruit = 0;
    std::array<int, 6> abilities{10, 20, 30, 40, 50, 60};
    int mood = 3;
    std::array<int, 5> equipment{kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot};
};

inline std::size_t recordOf(int variant, int k)
{
    return tm4file::characterRecord(variant, k);
}

inline void putCharacter(Tm4Image& b, int variant, int k, const CharacterBytes& c)
{
    const auto at = recordOf(variant, k);
    b.u8(at, static_cast<std::uint32_t>(c.master))
        .u8(at + 1, static_cast<std::uint32_t>(c.recruit));
    for (std::size_t i = 0; i < 6; ++i)
        b.u8(at + 2 + i, static_cast<std::uint32_t>(c.abilities[i]));
    b.u8(at + 19, static_cast<std::uint32_t>(c.mood));
    for (std::size_t i = 0; i < 5; ++i)
        b.u8(at + 20 + i, static_cast<std::uint32_t>(c.equipment[i]));
}

inline void putShares(Tm4Image& b, int city, std::array<std::pair<int, int>, 3> shares)
{
    for (std::size_t s = 0; s < 3; ++s) {
        b.u8(tm4file::city(city) + 12 + 2 * s, static_cast<std::uint32_t>(shares[s].first));
        b.u8(tm4file::city(city) + 13 + 2 * s, static_cast<std::uint32_t>(shares[s].second));
    }
}

// A save of the variant with money the form accepts, the faction "해적단", plain records for
// the first characters, and cities with values the form takes as they are and no holders.
inline Tm4Image modeSave(int variant = 1)
{
    Tm4Image b(variant);
    b.u32(tm4file::variant(variant).money, 5000);
    for (int k = 0; k < 3; ++k)
        putCharacter(b, variant, k, {});
    b.bytes(tm4file::kFactionName, cp949Bytes("해적단") + '\0');
    for (int i = 0; i < tm4file::kCities; ++i) {
        const auto at = tm4file::city(i);
        b.u16(at, 100).u32(at + 2, 1000).u16(at + 6, 50).u32(at + 8, 2000);
        putShares(b, i, {{{-1, 0}, {-1, 0}, {-1, 0}}});
    }
    return b;
}

} // namespace navlore::test
