#include "core/Cp949.h"

#include <gtest/gtest.h>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <iconv.h>
#endif

#include <cstdint>
#include <optional>
#include <string>

namespace navlore {
namespace {

// What every two-byte sequence (lead 0x81-0xFE, trail 0x41-0xFE: 23,940 of them) is: its
// character when it decodes to one character that encodes back to the same two bytes, 0 when it
// is not a code page 949 character. The ICU build and the Windows build compute the same digest
// (FNV-1a over the 23,940 values) and the same count.
TEST(Cp949Test, EveryTwoByteSequenceMapsAlikeOnEverySystem)
{
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const auto text = cp949::decode(bytes);
            std::uint32_t value = 0;
            // One character of two or three UTF-8 bytes (all of them are in the BMP).
            const auto* u = reinterpret_cast<const unsigned char*>(text.data());
            if (text.size() == 2 && (u[0] & 0xE0u) == 0xC0u)
                value = ((u[0] & 0x1Fu) << 6) | (u[1] & 0x3Fu);
            else if (text.size() == 3 && (u[0] & 0xF0u) == 0xE0u)
                value = ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
            if (value == 0xFFFD || cp949::encode(text) != bytes)
                value = 0;
            characters += value != 0;
            for (int k = 0; k < 4; ++k) {
                digest ^= (value >> (8 * k)) & 0xFFu;
                digest *= 0x100000001b3ULL;
            }
        }
    }
    EXPECT_EQ(characters, 17048);
    EXPECT_EQ(digest, 0xb4fc3f13c6abf5faULL);
}

// The ICU build: glibc is at hand there.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// glibc's own CP949 table: an implementation independent of ICU to check ours against.
class Iconv final {
public:
    Iconv() : m_cd(iconv_open("UTF-8", "CP949")) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(m_cd);
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> decode(std::string in)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* src = in.data();
        std::size_t srcLeft = in.size();
        char* dst = out;
        std::size_t dstLeft = sizeof out;
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
            srcLeft != 0)
            return std::nullopt;
        return std::string(out, static_cast<std::size_t>(dst - out));
    }

private:
    iconv_t m_cd;
};

TEST(Cp949Test, UsesWindowsUnifiedHangulCode)
{
    EXPECT_EQ(cp949::converterName(), "windows-949-2000");
}

// Every two-byte sequence decodes as glibc's CP949 decodes it; exactly 17,048 are characters,
// and each of those encodes back to its own two bytes.
TEST(Cp949Test, TwoByteCharactersMatchAnIndependentTable)
{
    Iconv iconv;
    ASSERT_TRUE(iconv.ok());
    int characters = 0;
    int mismatches = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const auto expected = iconv.decode(bytes);
            const auto shown = cp949::decode(bytes);
            if (!expected) {
                mismatches += shown.find("\xEF\xBF\xBD") == std::string::npos;
                continue;
            }
            ++characters;
            mismatches += shown != *expected;
            mismatches += cp949::encode(shown) != bytes;
        }
    }
    EXPECT_EQ(characters, 17048);
    EXPECT_EQ(mismatches, 0);
}
#endif

TEST(Cp949Test, AsciiPassesThroughAndStrayBytesShowAsReplacement)
{
    EXPECT_EQ(cp949::decode("Abc 123"), "Abc 123");
    EXPECT_EQ(cp949::decode("\xB0\xA1"), "가");
    // 0x80, 0xFF, a user-defined area and a lead byte cut by the end of the field.
    EXPECT_EQ(cp949::decode("\x80"), "\xEF\xBF\xBD");
    EXPECT_EQ(cp949::decode("\xFF"), "\xEF\xBF\xBD");
    EXPECT_EQ(cp949::decode("\xC9\xA1"), "\xEF\xBF\xBD");
    EXPECT_EQ(cp949::decode("A\xB0"), "A\xEF\xBF\xBD");
}

TEST(Cp949Test, TextWithoutACodePage949FormIsRefused)
{
    EXPECT_EQ(cp949::encode("한글 ok"), std::string("\xC7\xD1\xB1\xDB ok"));
    EXPECT_FALSE(cp949::encode("😀"));
    EXPECT_FALSE(cp949::encode("\xEE\x80\x80")); // U+E000, private use
    EXPECT_FALSE(cp949::encode("\xC2\x80"));     // U+0080, C1 control
    EXPECT_FALSE(cp949::encode("\xEF\xBF\xBD"));
}

// Characters that show as nothing (zero-width spaces and joiners, direction marks, variation
// selectors, a pasted name may hold them) have no code page 949 form either: refused, never
// dropped from the name that is written.
TEST(Cp949Test, InvisibleCharactersAreRefusedNotDropped)
{
    const char* const invisible[] = {
        "\xE2\x80\x8B", // U+200B zero width space
        "\xE2\x80\x8D", // U+200D zero width joiner
        "\xE2\x80\x8F", // U+200F right-to-left mark
        "\xE2\x81\xA0", // U+2060 word joiner
        "\xEF\xB8\x8F", // U+FE0F variation selector 16
        "\xCD\x8F",     // U+034F combining grapheme joiner
    };
    for (const auto* c : invisible) {
        EXPECT_FALSE(cp949::encode(std::string("가") + c + "나")) << cp949::decode(c);
        EXPECT_FALSE(cp949::encode(c));
    }
}

TEST(Cp949Test, ByteLengthsAndCuts)
{
    EXPECT_EQ(cp949::byteLength("가나a"), 5u);
    EXPECT_EQ(cp949::cutToBytes("가나다", 5), "가나");
    EXPECT_EQ(cp949::cutToBytes("ab가", 3), "ab");
    EXPECT_EQ(cp949::cutToBytes("ab가", 4), "ab가");
}

} // namespace
} // namespace navlore
