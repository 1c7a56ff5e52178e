#pragma once

// A table of the values an editor shows in its edit boxes, one row each: the control, a stable
// ASCII name, the Korean label the form shows beside it, the check a typed value must pass, and
// where the value lives. The table drives the editor's data exchange in the table's order (which
// decides the message a person sees first when several values are refused) and every copy of the
// values between what the form shows and the working copy, so that a field is written down once.
//
// Values is an editor's view of where its values live: a small struct of references into a save's
// working copy (the protagonist, the ship shown, ...). A row belongs to one part of it, numbered by
// the editor, so that a part is copied alone (the ship's fields when another ship is chosen).

#include "framework/DataExchange.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace navlore {

enum class EditKind {
    Number, // a whole number within min..max
    Text,   // code page 949 bytes, at most maxBytes of them (0: any)
    Radio,  // a radio group starting at the control: the index of the checked button, -1 for none
};

template <class Values> struct EditField {
    int control;
    std::string_view name;  // "protagonist.money", "ship.crew": stable, ASCII
    std::string_view label; // what the form shows beside it: "소지금"
    int part;
    EditKind kind;
    int min = 0, max = 0;     // Number
    std::size_t maxBytes = 0; // Text
    int& (*number)(const Values&) = nullptr;       // Number, Radio
    std::string& (*text)(const Values&) = nullptr; // Text
};

// The data exchange of every row, in the table's order.
template <class Values>
void exchangeFields(DataExchange& dx, std::span<const EditField<Values>> table, const Values& values)
{
    for (const auto& field : table) {
        switch (field.kind) {
        case EditKind::Number:
            ddxInt(dx, field.control, field.number(values), field.min, field.max);
            break;
        case EditKind::Text:
            ddxBytes(dx, field.control, field.text(values), field.maxBytes);
            break;
        case EditKind::Radio:
            ddxRadio(dx, field.control, field.number(values));
            break;
        }
    }
}

// The values of the rows of part, from `from` into `to`.
template <class Values>
void copyFields(std::span<const EditField<Values>> table, int part, const Values& from,
                const Values& to)
{
    for (const auto& field : table) {
        if (field.part != part)
            continue;
        if (field.kind == EditKind::Text)
            field.text(to) = field.text(from);
        else
            field.number(to) = field.number(from);
    }
}

} // namespace navlore
