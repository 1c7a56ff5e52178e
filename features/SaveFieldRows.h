#pragma once

// How an editor's table becomes fields of the save's field list (SaveFields.h): a row of an edit
// box (EditFields.h) or of a mode's value edit (tallomar4/ModeValues.h), for the save itself or for
// one entry of a list, and the entries of a combo box, list or radio group as a Choice field.

#include "features/EditFields.h"
#include "features/SaveFields.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace navlore {

// An entry of an editor's list: the list's ASCII name and the word its label starts with, and the
// entry's number from 1 ("characters", "인물", 12). A field of the save itself has no list.
struct FieldEntry {
    std::string_view list;
    std::string_view word;
    int number = 0;
};

// A row's label as the field list shows it: without the colon some labels end with ("체력:").
std::string fieldLabel(std::string_view rowLabel);

// The field's name and label: the row's name and label as they are for the save itself; for an
// entry, the list's name with the entry's number, then the row's name after its first dot, and
// the entry's word and number before the row's label ("ship.crew" → "ships[3].crew",
// "배 3 · 선원수").
void nameField(SaveField& field, std::string_view rowName, std::string_view rowLabel,
               const FieldEntry& entry);

// The field of an edit box row, bound to values (a Radio row is made a Choice field by the
// editor's own field list, which knows what its buttons stand for).
template <class Values>
SaveField editBoxField(const EditField<Values>& row, const Values& values, const FieldEntry& entry)
{
    SaveField field;
    nameField(field, row.name, row.label, entry);
    if (row.kind == EditKind::Text) {
        field.kind = FieldKind::Text;
        field.maxBytes = row.maxBytes;
        field.read = [&row, values] { return FieldValue{0, row.text(values)}; };
        field.write = [&row, values](const FieldValue& value) { row.text(values) = value.text; };
    } else {
        field.min = row.min;
        field.max = row.max;
        field.read = [&row, values] { return FieldValue{row.number(values), {}}; };
        field.write = [&row, values](const FieldValue& value) {
            row.number(values) = static_cast<int>(value.number);
        };
    }
    return field;
}

// The fields of every Number and Text row of the table's part, bound to values.
template <class Values>
void addEditBoxFields(std::vector<SaveField>& out, std::span<const EditField<Values>> table,
                      int part, const Values& values, const FieldEntry& entry = {})
{
    for (const auto& row : table) {
        if (row.part == part && row.kind != EditKind::Radio)
            out.push_back(editBoxField(row, values, entry));
    }
}

// The entries of a combo box or list whose entry's position is the number the save keeps.
template <class Texts> FieldChoices positionChoices(const Texts& texts)
{
    std::vector<FieldChoice> out;
    long long number = 0;
    for (const auto& text : texts)
        out.push_back({number++, std::string(text)});
    return std::make_shared<const std::vector<FieldChoice>>(std::move(out));
}

// A Choice field of a row, holding the number the save keeps in `number` (which must outlive it).
inline SaveField choiceField(std::string_view rowName, std::string_view rowLabel,
                             const FieldEntry& entry, FieldChoices choices, int& number)
{
    SaveField field;
    nameField(field, rowName, rowLabel, entry);
    field.kind = FieldKind::Choice;
    field.choices = std::move(choices);
    field.read = [&number] { return FieldValue{number, {}}; };
    field.write = [&number](const FieldValue& value) { number = static_cast<int>(value.number); };
    return field;
}

} // namespace navlore
