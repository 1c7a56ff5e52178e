// Fuzzes code page 949, any bytes both as code page 949 bytes and as UTF-8 text. It aborts unless
//  - the bytes decode to UTF-8 and, when every one of them is part of a code page 949 character
//    (no U+FFFD in the text) and none is NUL (which ends a text in a save and is never written
//    inside one), encode back to the very same bytes;
//  - the byte rules that the table-driven builds (Windows, the browser) share, Cp949Utf8, with a
//    table of this build's own two-byte characters, decode the bytes exactly as this build does
//    wherever the rules find no stray byte, and count and cut valid UTF-8 text as it does: on Linux
//    this build is ICU's "windows-949" converter, so this is ICU's word against the rules the
//    other builds apply to their tables;
//  - UTF-8 text of code page 949 characters encodes and decodes back to the same text, in
//    byteLength bytes; text with any other character (but U+001A) is refused;
//  - cutToBytes gives a prefix of the text, cut between characters, within the bytes asked for.

#include "fuzz/FuzzHarness.h"

#include "core/Cp949.h"
#include "core/Cp949Utf8.h"

#include <array>
#include <string>
#include <vector>

// The table-driven builds' byte rules, compiled in here under names of their own beside this
// build's byteLength and cutToBytes.
#define byteLength tableByteLength
#define cutToBytes tableCutToBytes
#include "core/Cp949Utf8.cpp"
#undef byteLength
#undef cutToBytes

namespace {

using namespace navlore;

constexpr std::string_view kFuzzer = "cp949";

[[noreturn]] void fail(const std::string& what)
{
    fuzz::failCheck(kFuzzer, what);
}

std::string hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const auto c : bytes.substr(0, 64)) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
        out += ' ';
    }
    return out;
}

constexpr int kTrails = 0xFE - 0x41 + 1;

// Every two-byte sequence as this build decodes it alone: the character, U+FFFD for none.
const std::vector<std::uint32_t>& pairTable()
{
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> made((0xFE - 0x81 + 1) * kTrails, 0xFFFD);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x41; trail <= 0xFE; ++trail) {
                const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
                const auto text = cp949::decode(std::string_view(pair, 2));
                std::size_t i = 0;
                const auto c = cp949::utf8::next(text, i);
                if (c > 0 && i == text.size())
                    made[static_cast<std::size_t>((lead - 0x81) * kTrails + trail - 0x41)] =
                        static_cast<std::uint32_t>(c);
            }
        }
        return made;
    }();
    return table;
}

// Whether c is a character of code page 949: ASCII but NUL and 0x1A (which every build decodes as
// U+FFFD, ICU's own substitute byte), or one of the table's.
bool inCodePage(std::int32_t c)
{
    static const std::vector<bool> table = [] {
        std::vector<bool> made(0x110000);
        for (const auto each : pairTable())
            made[each] = each != 0xFFFD;
        return made;
    }();
    return c > 0 && (c < 0x80 ? c != 0x1A : table[static_cast<std::size_t>(c)]);
}

std::uint32_t tablePair(unsigned char lead, unsigned char trail)
{
    return pairTable()[static_cast<std::size_t>((lead - 0x81) * kTrails + trail - 0x41)];
}

bool validUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (cp949::utf8::next(text, i) < 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto text = cp949::decode(bytes);
    if (!validUtf8(text))
        fail("decoded to text that is not UTF-8: " + hex(bytes));
    if (text.find("\xEF\xBF\xBD") == std::string::npos && bytes.find('\0') == bytes.npos) {
        const auto back = cp949::encode(text);
        if (!back || *back != bytes)
            fail("code page 949 bytes decoded and encoded again come back otherwise: " +
                 hex(bytes));
    }
    // Where the table builds' rules find a stray byte, ICU may take the byte after it into the
    // same U+FFFD ("81 5B" is one U+FFFD to ICU, U+FFFD and "[" to the rules): compared only
    // where the rules find none.
    const auto byRules = cp949::utf8::decode(bytes, tablePair);
    if (byRules.find("\xEF\xBF\xBD") == std::string::npos && byRules != text)
        fail("the table builds' rules decode otherwise than this build: " + hex(bytes));

    // The same bytes as UTF-8 text. Controls give only UTF-8; in malformed text ICU and the rules
    // count a stray byte apart.
    const bool utf8 = validUtf8(bytes);
    const auto encoded = cp949::encode(bytes);
    const auto length = cp949::byteLength(bytes);
    if (utf8 && length != cp949::tableByteLength(bytes))
        fail("the table builds' rules count otherwise than this build: " + hex(bytes));
    bool ofCodePage = utf8;
    for (std::size_t i = 0; ofCodePage && i < bytes.size();)
        ofCodePage = inCodePage(cp949::utf8::next(bytes, i));
    if (ofCodePage && (!encoded || cp949::decode(*encoded) != bytes))
        fail("text of code page 949 characters encoded and decoded again comes back otherwise: " +
             hex(bytes));
    // Every build encodes U+001A to the byte 0x1A (which reads back as U+FFFD); any other
    // character without a code page 949 form is refused.
    if (encoded && !ofCodePage && bytes.find('\x1A') == std::string_view::npos)
        fail("text with a character of no code page 949 form encoded: " + hex(bytes));
    if (encoded && encoded->size() != length)
        fail("byteLength differs from the encoded length: " + hex(bytes));
    const std::size_t limit = size ? data[0] % (size + 1) : 0;
    const auto cut = cp949::cutToBytes(bytes, limit);
    if (cut.data() != bytes.data() || cp949::byteLength(cut) > limit || (utf8 && !validUtf8(cut)))
        fail("cut to " + std::to_string(limit) + " bytes otherwise than asked: " + hex(bytes));
    if (utf8 && cut != cp949::tableCutToBytes(bytes, limit))
        fail("the table builds' rules cut otherwise than this build: " + hex(bytes));
    return 0;
}
