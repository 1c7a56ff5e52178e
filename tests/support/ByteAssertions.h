#pragma once

// Helpers for assertions on save bytes.

#include "core/SaveImage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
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

// Little-endian numbers of 2 and 3 bytes at offset.
inline unsigned u16At(const Bytes& bytes, std::size_t offset)
{
    return bytes[offset] | (bytes[offset + 1] << 8);
}
inline unsigned u24At(const Bytes& bytes, std::size_t offset)
{
    return u16At(bytes, offset) | (bytes[offset + 2] << 16);
}

// Equal files, or their lengths, or the first offsets where they differ with both values and,
// when `where` is given, what lies at that offset.
inline ::testing::AssertionResult
sameBytes(const Bytes& expected, const Bytes& actual,
          const std::function<std::string(std::size_t)>& where = {})
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << "size " << actual.size() << ", expected " << expected.size();
    std::ostringstream diffs;
    int shown = 0;
    for (std::size_t i = 0; i < expected.size() && shown < 12; ++i) {
        if (expected[i] != actual[i]) {
            diffs << "\n  @" << i;
            if (where)
                diffs << " (" << where(i) << ")";
            diffs << ": " << int(actual[i]) << ", expected " << int(expected[i]);
            ++shown;
        }
    }
    if (shown == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bytes differ:" << diffs.str();
}

// Offsets where two images of equal length differ, with the value in `actual`.
inline std::map<std::size_t, int> differences(const Bytes& expected, const Bytes& actual)
{
    std::map<std::size_t, int> diff;
    EXPECT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        if (expected[i] != actual[i])
            diff[i] = actual[i];
    }
    return diff;
}

} // namespace test
} // namespace navlore
