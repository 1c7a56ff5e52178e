#pragma once

// Every value a save holds as the editors show it, for any format: one list of fields bound to a
// working copy, each with its stable ASCII name ("characters[12].vitality"), the Korean label with
// its entry ("인물 12 · 체력"), what it holds, and the editor's own check for a new value. Besides
// the edit boxes' values, the choices the editors make with combo boxes, lists, radio buttons and
// buttons are fields too (an item owned, a ship's type). The lists are built from the editors'
// tables (EditFields.h, tallomar4/ModeValues.h, tallomar4/ModeChoices.h, the combo texts of
// Tm3Fields.h and SideStoryFields.h), so that a field's range or entries, label and place in the
// working copy are written once. What lists and compares
// saves field by field (the command line, a list of what a save would change) goes through here.
//
// Entries of an editor's list are numbered from 1, as the lists show them: "characters[1]" is the
// first character of the character mode, "인물 1" its label.

#include "formats/SaveFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

enum class FieldKind {
    Number, // a whole number
    Text,   // code page 949 bytes
    Choice, // one of the entries of a combo box, list or radio group: the number the save keeps
};

// One entry a Choice field can take: the number the save keeps for it and the text the editor
// shows for it (the combo box's entry, "예" or "아니요" for a flag).
struct FieldChoice {
    long long number = 0;
    std::string text;
    // An entry the editor shows for a value it leaves as it is ("등용불가", "선택"): shown, never
    // chosen.
    bool shownOnly = false;
};

// The entries of a Choice field, in the editor's order; shared by the fields of one table.
using FieldChoices = std::shared_ptr<const std::vector<FieldChoice>>;

// The entries of a flag: "아니요" for `no`, "예" for `yes`.
FieldChoices flagChoices(long long no, long long yes);

// A field's value: `number` for a Number or a Choice, `text` (code page 949 bytes) for a Text.
struct FieldValue {
    long long number = 0;
    std::string text;
    bool operator==(const FieldValue&) const = default;
};

// One value of one working copy. It refers to the working copy it was listed from, which must
// outlive it.
struct SaveField {
    std::string name;  // "protagonist.money", "characters[12].vitality": stable, ASCII
    std::string label; // "자금", "인물 12 · 체력"
    FieldKind kind = FieldKind::Number;
    // The editor's check of a changed value: a Number within min..max, a Text of at most
    // maxBytes bytes (0: any) with a code page 949 form, a Choice one of choices.
    long long min = 0, max = 0;
    std::size_t maxBytes = 0;
    FieldChoices choices;
    // Shown by the editor, never written into the save (a static text, not an edit box).
    bool readOnly = false;
    std::function<FieldValue()> read;
    // Puts a value in without any check (a value taken from another working copy, as it is).
    std::function<void(const FieldValue&)> write;

    FieldValue value() const { return read(); }
};

// The fields of copy, in the order the editors show them: the upper values first, then the
// entries of each list. Empty for a format that has no editor table.
std::vector<SaveField> saveFields(AnyWorkingCopy& copy);

// The field of fields named name; nullptr when none is.
const SaveField* findField(const std::vector<SaveField>& fields, std::string_view name);

// The value as a person reads it: a Number in decimal, a Text decoded from code page 949 (bytes
// that are not code page 949 as U+FFFD), a Choice as the text of its entry in choices (a number
// that no entry has, read from a save, in decimal).
std::string shownValue(FieldKind kind, const FieldValue& value,
                       const FieldChoices& choices = nullptr);

// Sets field from `typed`, as the editor takes what a person typed into its edit box: a text equal
// to what the field shows now changes nothing and always passes (a value read from the save goes
// back as it was read, even one outside the range); any other text must be a whole number within
// min..max, or a text that has a code page 949 form of at most maxBytes bytes, or for a Choice the
// number or the text of one of its entries. Returns the
// editor's message when the check refuses it, the field left as it was; empty when it is set.
std::string setField(const SaveField& field, std::string_view typed);

// One field whose value differs between two working copies of one format. A field that only one
// of them has (a ship the other save does not hold) has no value on the other side.
struct FieldDifference {
    std::string name;
    std::string label;
    FieldKind kind = FieldKind::Number;
    FieldChoices choices;
    std::optional<FieldValue> before, after;
};

// The fields whose values differ between before and after, two working copies of the same
// format: those of before in its order, then those that only after has.
std::vector<FieldDifference> fieldDifferences(AnyWorkingCopy& before, AnyWorkingCopy& after);
// The same over two field lists of one format (tm4SaveFields(...) of the file as read and of
// an editor's working copy, say).
std::vector<FieldDifference> fieldDifferences(const std::vector<SaveField>& before,
                                              const std::vector<SaveField>& after);

// Puts the value of every field of `from` into the field of the same name of `to`, two working
// copies of one format, without any check: `to` then holds `from`'s values in every field both
// have (what is beyond the fields stays `to`'s own).
void copyFieldValues(AnyWorkingCopy& from, AnyWorkingCopy& to);

// The bytes in which bBytes differs from aBytes once a's fields hold b's values: what the fields
// do not tell of the difference (a file's length that differs counts as that many bytes). a and b
// are working copies of one format decoded from aBytes and bBytes.
std::uint64_t bytesOutsideFields(const AnyWorkingCopy& a, const Bytes& aBytes, AnyWorkingCopy& b,
                                 const Bytes& bBytes);

// One row of the list of every field a format can have, for documentation: entries collapsed
// into one row ("characters[1..73].vitality", "인물 N · 체력").
struct FieldPattern {
    std::string name;
    std::string label;
    FieldKind kind = FieldKind::Number;
    long long min = 0, max = 0;
    std::size_t maxBytes = 0;
    FieldChoices choices;
    bool readOnly = false;
};

// Every field the format's saves can have, with entries numbered 1 to the most a save holds.
std::vector<FieldPattern> fieldPatterns(const SaveFormat& format);

} // namespace navlore
