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

// What jsonString writes reads back as the same text; members keep their order and numbers their
// literal.
TEST(JsonTest, ReadsWhatItWritesAndKeepsLiterals)
{
    for (const std::string text : {"", "한글 \"따옴표\" \\ / \n\t\x01", "\xF0\x9F\x98\x80"}) {
        const auto read = readJson(jsonString(text));
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->type, JsonValue::Type::String);
        EXPECT_EQ(read->text, text);
    }
    const auto object =
        readJson(" {\"b\": [1, -2.5e3, true, null], \"a\": {\"x\": \"\\ud55c\\uD83D\\uDE00\"}} ");
    ASSERT_TRUE(object);
    ASSERT_EQ(object->members.size(), 2u);
    EXPECT_EQ(object->members[0].first, "b");
    const auto& items = object->member("b")->items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "1");
    EXPECT_EQ(items[1].text, "-2.5e3");
    EXPECT_TRUE(items[2].boolean);
    EXPECT_EQ(items[3].type, JsonValue::Type::Null);
    EXPECT_EQ(object->member("a")->member("x")->text, "한\xF0\x9F\x98\x80");
    EXPECT_EQ(object->member("c"), nullptr);
}

TEST(JsonTest, RefusesWhatIsNoJson)
{
    const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
    for (const std::string text :
         {"",    "{",   "[1,]", "{\"a\" 1}", "{\"a\":1,}", "01",           "1.",          "-",
          "1e",  "+1",  "\"a",  "'a'",       "\"\\x\"",    "\"\\ud800\"",  "\"\\udc00\"", "\"\t\"",
          "tru", "nul", "1 2",  "{} x",      "\"\xFF\"",   tooDeep.c_str()}) {
        std::string error;
        EXPECT_FALSE(readJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_TRUE(readJson(std::string(64, '[') + std::string(64, ']')));
}

} // namespace
} // namespace navlore
