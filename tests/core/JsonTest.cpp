#include "core/Json.h"

#include <gtest/gtest.h>

namespace navlore {
namespace {

// Each maximal part of a sequence that could have begun a character becomes one U+FFFD.
TEST(JsonTest, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"한글 \xF0\x9F\x98\x80", "한글 \xF0\x9F\x98\x80"}, // valid 2-, 3- and 4-byte characters
        {"\xEF\xBF\xBD", r},                                // U+FFFD itself
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\x80\xBF", r + r},                 // continuation bytes alone
        {"\xC0\xAF", r + r},                 // overlong '/'
        {"\xE0\x80\xAF", r + r + r},         // overlong, three bytes
        {"\xED\xA0\x80", r + r + r},         // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xE2\x82", r},                     // cut short at the end
        {"\xE2\x82"
         "A",
         r + "A"}, // cut short before a character
        {"\xF0\x9F\x98", r},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(validUtf8(in), out) << in;
        EXPECT_EQ(jsonString(in), "\"" + out + "\"") << in;
    }
    EXPECT_EQ(jsonString(std::string("\"\\\n\x01\xFF", 5)), "\"\\\"\\\\\\n\\u0001" + r + "\"");
}

} // namespace
} // namespace navlore
