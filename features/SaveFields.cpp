/*
 * Builds, compares and copies the field lists of working copies, and applies typed values to
 * fields. kFormatFields gives each format its field builder and a step that makes a copy list
 * every entry it can hold; saveFields, copyFieldValues and fieldPatterns find them through it. Two
 * lists are matched by field name, so a field on only one side is a difference with the other side
 * missing. setField turns typed text into a value after its checks, and shownValue turns a value
 * back into text.
 */
#include "features/SaveFields.h"

#include "core/Cp949.h"
#include "features/SaveFieldRows.h"
#include "features/sidestory/SideStoryFields.h"
#include "features/tallomar3/Tm3Fields.h"
#include "features/tallomar4/Tm4Fields.h"
#include "framework/DataExchange.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace navlore {

namespace {

// Each format's fields, and how to make a working copy list every entry it can hold.
struct FormatFields {
    const SaveFormat& format;
    std::vector<SaveField> (*fields)(AnyWorkingCopy& copy);
    void (*listEveryEntry)(AnyWorkingCopy& copy);
};

// fieldPatterns uses a copy prepared by listEveryEntry only for its fields' names, labels and
// limits, never for their values.
const FormatFields kFormatFields[] = {
    {tm4::kFormat, [](AnyWorkingCopy& copy) { return tm4SaveFields(*copy.get<Tm4WorkingCopy>()); },
     [](AnyWorkingCopy& copy) { copy.get<Tm4WorkingCopy>()->m_nShipCount = tm4::kShipSlots; }},
    {tm3::kFormat, [](AnyWorkingCopy& copy) { return tm3SaveFields(*copy.get<Tm3SaveData>()); },
     [](AnyWorkingCopy& copy) { copy.get<Tm3SaveData>()->shipCount = tm3::kFleetEntries; }},
    {sidestory::kFormat,
     [](AnyWorkingCopy& copy) { return sideStorySaveFields(*copy.get<SideStorySave>()); },
     [](AnyWorkingCopy& copy) {
         for (auto& ship : copy.get<SideStorySave>()->ships) {
             ship.tableIndex = 0;
             ship.shipType = 0;
         }
     }},
};

const FormatFields* formatFields(const SaveFormat& format)
{
    for (const auto& entry : kFormatFields) {
        if (entry.format == format)
            return &entry;
    }
    return nullptr;
}

// The number of an entry's field ("characters[12].vitality": 12) and its name without it
// ("characters[].vitality"); 0 and the name itself for a field of the save itself.
std::pair<int, std::string> entryOf(const std::string& name)
{
    const auto open = name.find('[');
    // Searching from npos finds nothing, so a name without '[' takes the early return.
    const auto close = name.find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        return {0, name};
    // "ships[3].crew" gives 3 and "ships[].crew"; std::stoi throws when the brackets hold no
    // number.
    return {std::stoi(name.substr(open + 1, close - open - 1)),
            name.substr(0, open + 1) + name.substr(close)};
}

} // namespace

std::string fieldLabel(std::string_view rowLabel)
{
    // Any mix of trailing colons and spaces goes: "체력: " becomes "체력".
    while (!rowLabel.empty() && (rowLabel.back() == ':' || rowLabel.back() == ' '))
        rowLabel.remove_suffix(1);
    return std::string(rowLabel);
}

void nameField(SaveField& field, std::string_view rowName, std::string_view rowLabel,
               const FieldEntry& entry)
{
    if (entry.list.empty()) {
        field.name = rowName;
        field.label = fieldLabel(rowLabel);
        return;
    }
    const auto dot = rowName.find('.');
    // The member keeps its dot: "ship.crew" gives ".crew"; a name without a dot is appended whole.
    const auto member = dot == std::string_view::npos ? rowName : rowName.substr(dot);
    const auto number = std::to_string(entry.number);
    const auto label = fieldLabel(rowLabel);
    // The 2 is for the brackets; the 5 below is one space plus " · ", whose middle dot takes two
    // bytes in UTF-8.
    field.name.reserve(entry.list.size() + number.size() + member.size() + 2);
    field.name.append(entry.list).append(1, '[').append(number).append(1, ']').append(member);
    field.label.reserve(entry.word.size() + number.size() + label.size() + 5);
    field.label.append(entry.word).append(1, ' ').append(number).append(" · ").append(label);
}

std::vector<SaveField> saveFields(AnyWorkingCopy& copy)
{
    const auto* entry = formatFields(copy.format());
    // A format without an entry in the table has no fields.
    return entry ? entry->fields(copy) : std::vector<SaveField>{};
}

const SaveField* findField(const std::vector<SaveField>& fields, std::string_view name)
{
    for (const auto& field : fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

FieldChoices flagChoices(long long no, long long yes)
{
    return std::make_shared<const std::vector<FieldChoice>>(
        std::vector<FieldChoice>{{no, "아니요"}, {yes, "예"}});
}

namespace {

const FieldChoice* choiceOf(const FieldChoices& choices, long long number)
{
    if (!choices)
        return nullptr;
    for (const auto& choice : *choices) {
        if (choice.number == number)
            return &choice;
    }
    return nullptr;
}

// A Choice's entries as the message of a refused one lists them: "0 아니요, 4 예".
std::string listedChoices(const FieldChoices& choices)
{
    std::string out;
    if (!choices)
        return out;
    for (const auto& choice : *choices) {
        // Entries shown only are left out, since setField refuses them.
        if (choice.shownOnly)
            continue;
        if (!out.empty())
            out += ", ";
        out += std::to_string(choice.number);
        if (!choice.text.empty())
            out.append(1, ' ').append(choice.text);
    }
    return out;
}

} // namespace

std::string shownValue(FieldKind kind, const FieldValue& value, const FieldChoices& choices)
{
    // Text values are kept as CP949 bytes and shown decoded.
    if (kind == FieldKind::Text)
        return cp949::decode(value.text);
    if (kind == FieldKind::Choice) {
        // An entry without a text (a blank line of a list) shows as its number.
        if (const auto* choice = choiceOf(choices, value.number); choice && !choice->text.empty())
            return choice->text;
    }
    return std::to_string(value.number);
}

std::string setField(const SaveField& field, std::string_view typed)
{
    const auto current = field.value();
    // Typing back exactly what is shown is no change, even for a read-only field or a value
    // outside the range, so a displayed value is never refused.
    if (typed == shownValue(field.kind, current, field.choices))
        return {};
    if (field.readOnly)
        return loadString(IDS_FIELD_READ_ONLY);
    if (field.kind == FieldKind::Text) {
        auto bytes = cp949::encode(typed);
        // No bytes means the text has a character outside CP949.
        if (!bytes)
            return messageNotCp949();
        // A maxBytes of 0 allows any length.
        if (field.maxBytes > 0 && bytes->size() > field.maxBytes)
            return messageTooLong(field.maxBytes);
        field.write(FieldValue{0, std::move(*bytes)});
        return {};
    }
    if (field.kind == FieldKind::Choice) {
        // The entry's number, or its text as the combo box shows it.
        auto number = parseWholeNumber(typed);
        if (number && *number == current.number)
            return {};
        // A typed number is looked up among the entries' numbers first, so "3" picks entry 3
        // before an entry whose text is "3".
        const FieldChoice* choice = number ? choiceOf(field.choices, *number) : nullptr;
        if (!choice && field.choices) {
            for (const auto& entry : *field.choices) {
                if (!entry.text.empty() && entry.text == typed) {
                    choice = &entry;
                    break;
                }
            }
        }
        // A number or a text that matches no entry, and a shown-only entry, are refused with the
        // entries that may be chosen.
        if (!choice || choice->shownOnly)
            return formatString(IDS_FIELD_NOT_A_CHOICE, {listedChoices(field.choices)});
        field.write(FieldValue{choice->number, {}});
        return {};
    }
    const auto number = parseWholeNumber(typed);
    if (!number)
        return messageNotWholeNumber();
    // The number as it is now, typed again with blanks or a plus sign, is no change either.
    if (*number == current.number)
        return {};
    // The range is checked only after the comparison with the current value, so with 0..100, a
    // current 150 retyped as "+150" is accepted as no change.
    if (*number < field.min || *number > field.max)
        return messageRange(field.min, field.max);
    field.write(FieldValue{*number, {}});
    return {};
}

namespace {

// The fields by name.
std::unordered_map<std::string_view, const SaveField*> byName(const std::vector<SaveField>& fields)
{
    std::unordered_map<std::string_view, const SaveField*> out;
    out.reserve(fields.size());
    // emplace keeps the first of two fields with the same name. The keys are views of the vector's
    // names, so the vector must outlive the map.
    for (const auto& field : fields)
        out.emplace(field.name, &field);
    return out;
}

const SaveField* lookUp(const std::unordered_map<std::string_view, const SaveField*>& fields,
                        std::string_view name)
{
    const auto found = fields.find(name);
    return found == fields.end() ? nullptr : found->second;
}

} // namespace

std::vector<FieldDifference> fieldDifferences(AnyWorkingCopy& before, AnyWorkingCopy& after)
{
    return fieldDifferences(saveFields(before), saveFields(after));
}

std::vector<FieldDifference> fieldDifferences(const std::vector<SaveField>& from,
                                              const std::vector<SaveField>& to)
{
    const auto fromByName = byName(from);
    const auto toByName = byName(to);
    std::vector<FieldDifference> out;
    for (const auto& field : from) {
        const auto* other = lookUp(toByName, field.name);
        auto value = field.value();
        // Equal values are skipped; a changed field, or one missing from `to`, is recorded with
        // its own value before and the other value, or nullopt, after.
        if (other && other->value() == value)
            continue;
        out.push_back({field.name, field.label, field.kind, field.choices, std::move(value),
                       other ? std::optional(other->value()) : std::nullopt});
    }
    // Fields that only `to` has come last, with no value before.
    for (const auto& field : to) {
        if (!lookUp(fromByName, field.name))
            out.push_back(
                {field.name, field.label, field.kind, field.choices, std::nullopt, field.value()});
    }
    return out;
}

void copyFieldValues(AnyWorkingCopy& from, AnyWorkingCopy& to)
{
    const auto theirs = saveFields(from);
    const auto theirsByName = byName(theirs);
    // A field that only `to` has keeps its value; fields that only `from` has are ignored.
    for (const auto& field : saveFields(to)) {
        if (const auto* other = lookUp(theirsByName, field.name))
            field.write(other->value());
    }
}

std::vector<FieldPattern> fieldPatterns(const SaveFormat& format)
{
    const auto* entry = formatFields(format);
    if (!entry)
        return {};
    auto copy = format.newWorkingCopy();
    entry->listEveryEntry(*copy);
    std::vector<FieldPattern> out;
    // For each pattern's row in out: the lowest and highest entry number.
    std::map<std::string, std::pair<std::size_t, std::pair<int, int>>> entries;
    for (const auto& field : entry->fields(*copy)) {
        auto [number, name] = entryOf(field.name);
        // One pattern per name with the number taken out; place->second.first is the index in out
        // of its first field. "ships[1].crew" to "ships[10].crew" make one pattern.
        auto [place, added] = entries.try_emplace(name, out.size(), std::pair{number, number});
        if (!added) {
            auto& [low, high] = place->second.second;
            low = std::min(low, number);
            high = std::max(high, number);
            continue;
        }
        std::string label = field.label;
        if (number > 0) {
            const auto digits = std::to_string(number);
            // The first occurrence of the entry's digits becomes N: "배 3 · 선원수" becomes "배 N ·
            // 선원수".
            label.replace(label.find(digits), digits.size(), "N");
        }
        out.push_back({name, label, field.kind, field.min, field.max, field.maxBytes, field.choices,
                       field.readOnly});
    }
    for (const auto& [name, place] : entries) {
        const auto [low, high] = place.second;
        // A low of 0 marks a field of the save itself, whose name stays as it is.
        if (low == 0)
            continue;
        auto& pattern = out[place.first].name;
        // "ships[].crew" with entries 1 to 10 becomes "ships[1..10].crew".
        pattern.insert(pattern.find('[') + 1, std::to_string(low) + ".." + std::to_string(high));
    }
    return out;
}

std::uint64_t bytesOutsideFields(const AnyWorkingCopy& a, const Bytes& aBytes, AnyWorkingCopy& b,
                                 const Bytes& bBytes)
{
    // A clone of a takes b's field values and is encoded over a's bytes. The result is a's file
    // with only the fields changed, so comparing it with bBytes counts what b changes beyond the
    // fields.
    auto edited = a.clone();
    copyFieldValues(b, *edited);
    SaveImage image(aBytes);
    // An encode that cannot write leaves the image: every byte then counts as it differs.
    (void)edited->encode(image);
    const auto& mine = image.bytes();
    const auto common = std::min(mine.size(), bBytes.size());
    // Each byte past the shorter length counts: 100 and 104 bytes start at 4, and each differing
    // byte in common adds 1.
    std::uint64_t count = std::max(mine.size(), bBytes.size()) - common;
    for (std::size_t i = 0; i < common; ++i)
        count += mine[i] != bBytes[i];
    return count;
}

} // namespace navlore
