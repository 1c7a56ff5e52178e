/*
 * Checks and repairs UTF-8, writes JSON string literals and reads one JSON text into a JsonValue
 * tree. utf8Length is the one validator: isUtf8 walks the text with it, validUtf8 uses the prefix
 * it reports to replace each broken sequence with a single U+FFFD, and jsonString runs validUtf8
 * before escaping. readJson builds a JsonReader that first checks the whole text is UTF-8, then
 * descends from readValue into objects, arrays, strings and numbers. All the readers share one
 * cursor, m_at, and one first-failure message, m_error, so the error names the byte where reading
 * stopped.
 */
#include "core/Json.h"

#include <cstdio>

namespace navlore {

namespace {

// Each invalid stretch becomes these three bytes, so validUtf8's output can be longer than its
// input: one stray byte grows to three.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The length of the valid UTF-8 character at the start of text, or 0 when none starts there;
// `prefix` gets the number of bytes that still fit a character (at least 1).
std::size_t utf8Length(std::string_view text, std::size_t& prefix)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Callers pass text.substr(at) with at < size, so the view is never empty and byte(0) is in
    // range.
    const unsigned char lead = byte(0);
    prefix = 1;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Only the second byte gets the narrowed range; the third and fourth bytes always take
    // 0x80..0xBF.
    unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
    // Leads 0xC0 and 0xC1 could only encode overlong two-byte forms, so they fall to the else, as
    // do lone continuation bytes 0x80..0xBF and 0xF5..0xFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (lead == 0xED)
            hi = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            lo = 0x90;
        else if (lead == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // prefix grows with each byte that fits. For E2 82 41: 0x82 fits and prefix becomes 2, then
    // 0x41 fails, so validUtf8 replaces E2 82 with one U+FFFD and carries on at 0x41.
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut off by the end of the text is invalid, with prefix counting the bytes
        // that were there.
        if (i >= text.size())
            return 0;
        const unsigned char c = byte(i);
        if (i == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF))
            return 0;
        prefix = i + 1;
    }
    return length;
}

} // namespace

// Empty text is UTF-8.
bool isUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t prefix = 0;
        const auto length = utf8Length(text.substr(at), prefix);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string validUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t prefix = 0;
        const auto length = utf8Length(text.substr(at), prefix);
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            out.append(kReplacement);
            // prefix is at least 1, so the loop always advances.
            at += prefix;
        }
    }
    return out;
}

std::string jsonString(std::string_view raw)
{
    const std::string valid = validUtf8(raw);
    const std::string_view text = valid;
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    // Bytes of multi-byte characters are all 0x80 or above, so none of them matches an escape case
    // and each passes through unchanged.
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
    return out;
}

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

const JsonValue* JsonValue::member(std::string_view name) const
{
    // A linear scan that returns the first match: with a duplicate name, the later members are
    // never found. A non-object has no members, so it gets nullptr.
    for (const auto& [key, value] : members) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

namespace {

class JsonReader final {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    std::optional<JsonValue> read(std::string* error)
    {
        JsonValue value;
        // On this failure m_at is still 0, so the error says byte 0.
        if (!isUtf8(m_text))
            m_error = "the text is not UTF-8";
        else if (readValue(value, 0)) {
            skipBlanks();
            if (m_at == m_text.size())
                return value;
            // Anything but blanks after a complete value, such as "1 2", fails here.
            fail("text after the value");
        }
        if (error)
            *error = m_error + " (byte " + std::to_string(m_at) + ")";
        return std::nullopt;
    }

private:
    static constexpr int kMaxDepth = 64;

    bool fail(const char* what)
    {
        // Only the first message is kept, so an outer caller's fail cannot hide the cause found
        // deeper down.
        if (m_error.empty())
            m_error = what;
        return false;
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    // Blanks before c are consumed even when c does not follow.
    bool take(char c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool word(std::string_view w)
    {
        // substr stops at the end of the text, so a truncated "tru" fails instead of reading past
        // it.
        if (m_text.substr(m_at, w.size()) != w)
            return fail("an unknown word");
        m_at += w.size();
        return true;
    }

    bool readValue(JsonValue& out, int depth)
    {
        skipBlanks();
        if (m_at >= m_text.size())
            return fail("a value is missing");
        const char c = m_text[m_at];
        if (c == '{' || c == '[') {
            // The top-level value starts at depth 0, and each container passes depth + 1 to its
            // items, so 64 nested containers are read and a 65th fails here.
            if (depth >= kMaxDepth)
                return fail("nested too deep");
            return c == '{' ? readObject(out, depth + 1) : readArray(out, depth + 1);
        }
        if (c == '"') {
            out.type = JsonValue::Type::String;
            return readString(out.text);
        }
        if (c == 't' || c == 'f') {
            out.type = JsonValue::Type::Boolean;
            out.boolean = c == 't';
            return word(out.boolean ? "true" : "false");
        }
        if (c == 'n') {
            out.type = JsonValue::Type::Null;
            return word("null");
        }
        // Every other first character goes to readNumber, which fails with "not a value" when no
        // digits follow.
        out.type = JsonValue::Type::Number;
        return readNumber(out.text);
    }

    bool readObject(JsonValue& out, int depth)
    {
        out.type = JsonValue::Type::Object;
        ++m_at;
        if (take('}'))
            return true;
        // After a comma another member is required, so a trailing comma as in {"a":1,} fails with
        // "a member name is missing".
        do {
            skipBlanks();
            std::string key;
            if (m_at >= m_text.size() || m_text[m_at] != '"')
                return fail("a member name is missing");
            if (!readString(key))
                return false;
            if (!take(':'))
                return fail("':' is missing");
            JsonValue value;
            if (!readValue(value, depth))
                return false;
            // Duplicate names are all kept, in order.
            out.members.emplace_back(std::move(key), std::move(value));
        } while (take(','));
        return take('}') || fail("',' or '}' is missing");
    }

    bool readArray(JsonValue& out, int depth)
    {
        out.type = JsonValue::Type::Array;
        ++m_at;
        if (take(']'))
            return true;
        // A trailing comma as in [1,] fails in readValue, where ']' reaches readNumber and gives
        // "not a value".
        do {
            JsonValue value;
            if (!readValue(value, depth))
                return false;
            out.items.push_back(std::move(value));
        } while (take(','));
        return take(']') || fail("',' or ']' is missing");
    }

    bool digits()
    {
        const auto start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > start;
    }

    bool readNumber(std::string& out)
    {
        const auto start = m_at;
        // readValue has already checked that m_at is in range.
        if (m_text[m_at] == '-')
            ++m_at;
        const auto intStart = m_at;
        if (!digits())
            return fail("not a value");
        // Only a lone 0 may start with 0: "0" and "-0" pass, while "012" and "-01" fail.
        if (m_text[intStart] == '0' && m_at - intStart > 1)
            return fail("a number with a leading zero");
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (!digits())
                return fail("a number without digits after '.'");
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            if (!digits())
                return fail("a number without digits in its exponent");
        }
        // The literal is kept as written, so nothing is rounded or clamped here.
        out = std::string(m_text.substr(start, m_at - start));
        return true;
    }

    // Four hexadecimal digits at m_at.
    bool hex4(unsigned& out)
    {
        // m_at never passes the end of the text, so this subtraction cannot wrap.
        if (m_text.size() - m_at < 4)
            return fail("a short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            // Each digit shifts in four bits: "00e9" gives 0xE9.
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<unsigned>(c - 'A' + 10);
            else
                return fail("a \\u escape that is not hexadecimal");
        }
        return true;
    }

    static void appendUtf8(std::string& out, unsigned cp)
    {
        // cp is never a surrogate here and at most 0x10FFFF, the largest value a pair can give, so
        // four bytes are always enough.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    bool readString(std::string& out)
    {
        ++m_at; // the opening quote
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character in a string");
            if (c != '\\') {
                // Raw bytes are copied as they are; read has already checked that the whole text
                // is UTF-8.
                out.push_back(c);
                continue;
            }
            if (m_at >= m_text.size())
                break;
            const char e = m_text[m_at++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out.push_back(e);
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    return fail("a lone surrogate escape");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (m_text.substr(m_at, 2) != "\\u")
                        return fail("a lone surrogate escape");
                    m_at += 2;
                    if (!hex4(low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return fail("a lone surrogate escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return fail("an unknown escape");
            }
        }
        return fail("a string without its closing quote");
    }

    // Only a view: the text must outlive the reader, which readJson ensures by using the reader
    // only within its call.
    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_error;
};

} // namespace

std::optional<JsonValue> readJson(std::string_view text, std::string* error)
{
    return JsonReader(text).read(error);
}

} // namespace navlore
