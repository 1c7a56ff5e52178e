#include "core/Cp949.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <vector>

namespace navlore::cp949 {

namespace {

// One converter for the program's one thread, opened on first use.
UConverter* converter()
{
    static UConverter* const cnv = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* c = ucnv_open("windows-949", &status);
        if (U_FAILURE(status) || !c)
            std::abort(); // ICU's data always carries this converter
        ucnv_setFallback(c, false);
        return c;
    }();
    return cnv;
}

// C1 controls and private-use characters: ICU's table gives them bytes, Windows' code page does
// not count them among its characters.
bool outsideCodePage(char16_t c)
{
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                         &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::string toUtf8(const UChar* text, int32_t length)
{
    std::string out(static_cast<std::size_t>(length) * 3 + 1, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, text, length, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(written) : 0);
    return out;
}

} // namespace

std::string converterName()
{
    UErrorCode status = U_ZERO_ERROR;
    const char* name = ucnv_getName(converter(), &status);
    return U_SUCCESS(status) && name ? name : "";
}

std::string decode(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    UConverter* cnv = converter();
    ucnv_resetToUnicode(cnv);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    std::vector<UChar> wide(bytes.size() * 2 + 2);
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(cnv, wide.data(), static_cast<int32_t>(wide.size()),
                                         bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    // Besides ASCII and the 17,048 two-byte characters, ICU's table maps the bytes 0x80 and 0xFF
    // and the user-defined areas to C1 controls and private-use characters; none of those is a
    // code page 949 character, so they show as U+FFFD like every other stray byte.
    for (int32_t i = 0; i < length; ++i) {
        auto& c = wide[static_cast<std::size_t>(i)];
        if (c == 0x1A || outsideCodePage(c))
            c = 0xFFFD;
    }
    return toUtf8(wide.data(), length);
}

std::optional<std::string> encode(std::string_view utf8)
{
    if (utf8.empty())
        return std::string();
    // A malformed UTF-8 sequence never reaches here from a control, but refuse it all the same.
    const auto wide = toUtf16(utf8);
    for (char16_t c : wide) {
        if (c == 0xFFFD || c == 0 || outsideCodePage(c))
            return std::nullopt;
    }
    UConverter* cnv = converter();
    ucnv_resetFromUnicode(cnv);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string out(wide.size() * 2 + 2, '\0');
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()),
                                           reinterpret_cast<const UChar*>(wide.data()),
                                           static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    // ICU leaves out characters that show as nothing (zero-width spaces, joiners, direction marks,
    // variation selectors) instead of stopping at them: they have no code page 949 form, and a
    // name must not lose them unseen.
    if (out.size() != byteLength(utf8))
        return std::nullopt;
    return out;
}

namespace {

// Bytes of one character: 1 for ASCII, 2 otherwise (code page 949 has no longer characters).
std::size_t charBytes(UChar32 c)
{
    return c < 0x80 ? 1 : 2;
}

} // namespace

std::size_t byteLength(std::string_view utf8)
{
    std::size_t total = 0;
    int32_t i = 0;
    const auto n = static_cast<int32_t>(utf8.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(utf8.data(), i, n, c);
        total += charBytes(c);
    }
    return total;
}

std::string_view cutToBytes(std::string_view utf8, std::size_t maxBytes)
{
    std::size_t total = 0;
    int32_t i = 0;
    const auto n = static_cast<int32_t>(utf8.size());
    while (i < n) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(utf8.data(), i, n, c);
        total += charBytes(c);
        if (total > maxBytes)
            return utf8.substr(0, static_cast<std::size_t>(start));
    }
    return utf8;
}

} // namespace navlore::cp949
