#include "features/tallomar4/Tm4Fields.h"

#include "features/SaveFieldRows.h"
#include "features/tallomar4/ModeValues.h"
#include "res/resource.h"

namespace navlore {

namespace {

template <auto Member> std::string& text(const Tm4Values& values)
{
    return values.copy.*Member;
}

int& money(const Tm4Values& values)
{
    return values.copy.m_lMoney;
}

constexpr int kP = kTm4Protagonist;
constexpr auto kText = EditKind::Text;
// A typed money must lie within 0..99999999; the file's own money, while the edit still shows it,
// passes as read even when it shows below 0 (2^31 and more in the file).
constexpr int kMoneyMax = 99999999;

using W = Tm4WorkingCopy;

const EditField<Tm4Values> kFields[] = {
    {IDC_FIRST_NAME, "protagonist.firstName", "First Name", kP, kText, 0, 0, tm4::kNameWidth,
     nullptr, &text<&W::m_strFirstName>},
    {IDC_MIDDLE_NAME, "protagonist.middleName", "Middle Name", kP, kText, 0, 0, tm4::kNameWidth,
     nullptr, &text<&W::m_strMiddleName>},
    {IDC_FAMILY_NAME, "protagonist.familyName", "Family Name", kP, kText, 0, 0, tm4::kNameWidth,
     nullptr, &text<&W::m_strFamilyName>},
    {IDC_MONEY, "protagonist.money", "자금", kP, EditKind::Number, 0, kMoneyMax, 0, &money},
    {IDC_FACTION_NAME, "protagonist.factionName", "세력명", kP, kText, 0, 0,
     tm4::kFactionNameWidth, nullptr, &text<&W::m_strFactionName>},
};

// The labels of a mode's value edits as the field list shows them. Two edits of one label ("투자"
// under 상업치 and under 무장도) are told apart by the label of the edit before them.
template <class Entry> std::vector<std::string> modeLabels(std::span<const ModeValue<Entry>> rows)
{
    std::vector<std::string> labels;
    for (const auto& row : rows)
        labels.push_back(fieldLabel(row.label));
    auto out = labels;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (std::count(labels.begin(), labels.end(), labels[i]) > 1)
            out[i] = labels[i - 1] + ' ' + labels[i];
    }
    return out;
}

// The fields of a mode's value edits for one entry.
template <class Entry>
void addModeFields(std::vector<SaveField>& out, std::span<const ModeValue<Entry>> rows,
                   const std::vector<std::string>& labels, Entry& entry, const FieldEntry& at)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        SaveField field;
        nameField(field, row.name, labels[i], at);
        field.max = row.max;
        field.read = [&row, &entry] { return FieldValue{row.at(entry), {}}; };
        field.write = [&row, &entry](const FieldValue& value) {
            row.at(entry) = static_cast<int>(value.number);
        };
        out.push_back(std::move(field));
    }
}

} // namespace

std::span<const EditField<Tm4Values>> tm4EditFields()
{
    return kFields;
}

std::vector<SaveField> tm4SaveFields(Tm4WorkingCopy& copy)
{
    std::vector<SaveField> out;
    out.reserve(tm4EditFields().size() + tm4::kCharacterCount * characterValues().size() +
                tm4::kShipSlots * shipValues().size() + tm4::kCityCount * cityValues().size());
    addEditBoxFields(out, tm4EditFields(), kTm4Protagonist, Tm4Values{copy});
    const auto characterLabels = modeLabels(characterValues());
    for (int k = 0; k < tm4::kCharacterCount; ++k)
        addModeFields(out, characterValues(), characterLabels,
                      copy.m_characters[static_cast<std::size_t>(k)],
                      {"characters", "인물", k + 1});
    const auto shipLabels = modeLabels(shipValues());
    for (int s = 0; s < copy.m_nShipCount && s < tm4::kShipSlots; ++s)
        addModeFields(out, shipValues(), shipLabels, copy.m_ships[static_cast<std::size_t>(s)],
                      {"ships", "배", s + 1});
    const auto cityLabels = modeLabels(cityValues());
    for (int c = 0; c < tm4::kCityCount; ++c)
        addModeFields(out, cityValues(), cityLabels, copy.m_cities[static_cast<std::size_t>(c)],
                      {"cities", "도시", c + 1});
    return out;
}

} // namespace navlore
