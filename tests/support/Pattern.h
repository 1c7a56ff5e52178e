#pragma once

#include "core/SaveImage.h"

#include <cstddef>
#include <cstdint>

namespace navlore::test {

// n bytes that differ from their neighbours and, for another seed, from another pattern's, so that
// a byte out of place, a stray write or a mixed-up file shows.
inline Bytes pattern(std::size_t n, std::uint8_t seed = 3)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return bytes;
}

} // namespace navlore::test
