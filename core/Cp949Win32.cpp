// Code page 949 through the system's own tables (MultiByteToWideChar / WideCharToMultiByte), with
// the same rule as the ICU build: ASCII plus exactly the 17,048 two-byte characters of the
// Unified Hangul Code. The user-defined areas, which Windows maps to private-use characters, are
// not code page 949 characters here.

#include "core/Cp949.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace navlore::cp949 {

namespace {

constexpr UINT kCodePage = 949;

bool outsideCodePage(wchar_t c)
{
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

bool isLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

// The bytes that may follow a lead byte: A-Z, a-z and 0x81-0xFE.
bool isTrail(unsigned char b)
{
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

// The character of one two-byte sequence, or U+FFFD when it is not a code page 949 character.
wchar_t decodePair(unsigned char lead, unsigned char trail)
{
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t out[2] = {};
    const int n = ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, 2, out, 2);
    if (n != 1 || outsideCodePage(out[0]) || out[0] == 0xFFFD)
        return 0xFFFD;
    return out[0];
}

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of utf8 from i, advancing i; -1 for a malformed sequence (one byte taken).
std::int32_t nextChar(std::string_view utf8, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(utf8[i++]);
    if (b < 0x80)
        return b;
    int more = 0;
    std::uint32_t c = 0;
    std::uint32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3, c = b & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    std::size_t j = i;
    for (int k = 0; k < more; ++k, ++j) {
        if (j >= utf8.size() || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80)
            return -1;
        c = (c << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    i = j;
    return static_cast<std::int32_t>(c);
}

// Bytes of one character: 1 for ASCII, 2 otherwise (code page 949 has no longer characters).
std::size_t charBytes(std::int32_t c)
{
    return c < 0x80 ? 1 : 2;
}

} // namespace

std::string converterName()
{
    return "windows-949";
}

std::string decode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 1);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            // 0x1A is the substitute character that the ICU build cannot tell from a stray byte.
            appendUtf8(out, b == 0x1A ? 0xFFFD : b);
            ++i;
        } else if (isLead(b) && i + 1 < bytes.size() &&
                   isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            appendUtf8(out, decodePair(b, static_cast<unsigned char>(bytes[i + 1])));
            i += 2;
        } else {
            // 0x80, 0xFF, a lead byte cut by the end of the field or followed by a byte that
            // cannot follow it: that one byte is not a character.
            appendUtf8(out, 0xFFFD);
            ++i;
        }
    }
    return out;
}

std::optional<std::string> encode(std::string_view utf8)
{
    if (utf8.empty())
        return std::string();
    std::wstring wide;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = nextChar(utf8, i);
        // Outside the Basic Multilingual Plane there is no code page 949 character.
        if (c <= 0 || c > 0xFFFF || c == 0xFFFD || outsideCodePage(static_cast<wchar_t>(c)))
            return std::nullopt;
        wide += static_cast<wchar_t>(c);
    }
    BOOL usedDefault = FALSE;
    const int n =
        ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                              static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                          static_cast<int>(wide.size()), out.data(), n, nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    // Only characters that read back as themselves: no best fit.
    std::wstring back(wide.size() + 1, L'\0');
    const int m = ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, out.data(), n, back.data(),
                                        static_cast<int>(back.size()));
    if (m != static_cast<int>(wide.size()) || back.compare(0, wide.size(), wide) != 0)
        return std::nullopt;
    return out;
}

std::size_t byteLength(std::string_view utf8)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < utf8.size();)
        total += charBytes(nextChar(utf8, i));
    return total;
}

std::string_view cutToBytes(std::string_view utf8, std::size_t maxBytes)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        total += charBytes(nextChar(utf8, i));
        if (total > maxBytes)
            return utf8.substr(0, start);
    }
    return utf8;
}

} // namespace navlore::cp949
