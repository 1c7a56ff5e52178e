#pragma once

#include "tests/reliability/SaveFields.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace navlore::reliability {

// Equal files, or their lengths, or the first offsets where they differ with both values and the
// written field there (when `fields` are given).
inline ::testing::AssertionResult sameBytes(const Bytes& expected, const Bytes& actual,
                                            const std::vector<WrittenField>& fields = {})
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << "size " << actual.size() << ", expected " << expected.size();
    std::ostringstream diffs;
    int shown = 0;
    for (std::size_t i = 0; i < expected.size() && shown < 8; ++i) {
        if (expected[i] != actual[i]) {
            diffs << "\n  @" << i;
            if (!fields.empty())
                diffs << " (" << fieldAt(fields, i) << ")";
            diffs << ": " << int(actual[i]) << ", expected " << int(expected[i]);
            ++shown;
        }
    }
    if (shown == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bytes differ:" << diffs.str();
}

} // namespace navlore::reliability
