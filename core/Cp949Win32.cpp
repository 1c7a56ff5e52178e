// Code page 949 through the system's own tables (MultiByteToWideChar / WideCharToMultiByte), with
// the same rule as the ICU build: ASCII plus exactly the 17,048 two-byte characters of the
// Unified Hangul Code. The user-defined areas, which Windows maps to private-use characters, are
// not code page 949 characters here.

#include "core/Cp949.h"
#include "core/Cp949Utf8.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace navlore::cp949 {

namespace {

constexpr UINT kCodePage = 949;

// The character of one two-byte sequence, or U+FFFD when it is not a code page 949 character.
std::uint32_t decodePair(unsigned char lead, unsigned char trail)
{
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t out[2] = {};
    const int n = ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, 2, out, 2);
    if (n != 1 || utf8::outsideCodePage(out[0]) || out[0] == 0xFFFD)
        return 0xFFFD;
    return out[0];
}

} // namespace

std::string converterName()
{
    return "windows-949";
}

std::string decode(std::string_view bytes)
{
    return utf8::decode(bytes, decodePair);
}

std::optional<std::string> encode(std::string_view text)
{
    if (text.empty())
        return std::string();
    std::wstring wide;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = utf8::next(text, i);
        // Outside the Basic Multilingual Plane there is no code page 949 character.
        if (c <= 0 || c > 0xFFFF || c == 0xFFFD ||
            utf8::outsideCodePage(static_cast<std::uint32_t>(c)))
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

} // namespace navlore::cp949
