#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace navlore {

// text as a JSON string literal, quotes included. Valid UTF-8 passes through unchanged; bytes
// that are not UTF-8 come out as U+FFFD (see validUtf8).
std::string jsonString(std::string_view text);

// text with every byte sequence that is not UTF-8 replaced by U+FFFD, one for each maximal part
// of a sequence that could have begun a character (overlong forms, surrogates and code points
// above U+10FFFF are no UTF-8). Valid UTF-8 comes back unchanged.
std::string validUtf8(std::string_view text);

// True when text is UTF-8 through and through (in validUtf8's sense).
bool isUtf8(std::string_view text);

// A JSON value as read: a number keeps its literal as written ("12", "-3.5e2"), a string its text
// in UTF-8; an object's members stay in the order written.
struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string text; // Number: the literal; String: the text
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // Declared here and defaulted in Json.cpp: a member that holds the type itself (in a pair)
    // is complete only after the class, where clang's library checks want it.
    JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    // The value of the object's first member named name; nullptr when there is none (or this is
    // no object).
    const JsonValue* member(std::string_view name) const;
};

// Reads one JSON text (RFC 8259: one value, blanks around it), UTF-8 throughout. nullopt, with
// what is wrong and where in `error`, for anything else: bytes that are not UTF-8, a string with a
// lone surrogate escape, arrays and objects nested more than 64 deep.
std::optional<JsonValue> readJson(std::string_view text, std::string* error = nullptr);

} // namespace navlore
