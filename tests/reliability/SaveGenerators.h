#pragma once

// Random save images of each format that the editors accept: every byte random, then the fields
// the editor knows set to values the game keeps there, names in code page 949 of every length
// from empty to the full field, ships in random slots. The same seed gives the same image on
// every machine.

#include "tests/support/SaveFields.h"

#include <cstdint>
#include <string>

namespace navlore::reliability {

// A small deterministic generator (64-bit linear congruential, upper bits) so that images do not
// depend on the standard library's distributions.
class Rng final {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed * 2862933555777941757ull + 3037000493ull) {}

    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    // 0 .. bound - 1; 0 when bound is 0.
    std::uint32_t below(std::uint32_t bound) { return bound == 0 ? 0 : next() % bound; }
    int between(int lo, int hi) // lo .. hi inclusive
    {
        return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo + 1)));
    }
    bool chance(int percent) { return below(100) < static_cast<std::uint32_t>(percent); }

private:
    std::uint64_t m_state;
};

// Code page 949 text of at most maxBytes bytes: Hangul syllables, ASCII letters and digits, or a
// mix, sometimes exactly maxBytes long.
std::string randomName(Rng& rng, std::size_t maxBytes);

// A save image of the format that a load accepts.
Bytes generateSave(const SaveFormat& format, Rng& rng);

} // namespace navlore::reliability
