#pragma once

// Helpers for assertions on save bytes.

#include "platform/SaveImage.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace navlore {

// Lets GoogleTest print a byte range in a failed assertion.
inline void PrintTo(const ByteRange& range, std::ostream* os)
{
    *os << "{" << range.offset << ", " << range.length << "}";
}

namespace test {

// The n bytes at offset, to compare with a list of expected bytes.
inline std::vector<std::uint8_t> slice(const Bytes& bytes, std::size_t offset, std::size_t n)
{
    return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + n)};
}

} // namespace test
} // namespace navlore
