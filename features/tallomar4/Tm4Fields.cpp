#include "features/tallomar4/Tm4Fields.h"

#include "features/SaveFieldRows.h"
#include "features/tallomar4/ModeChoices.h"
#include "features/tallomar4/ModeValues.h"
#include "features/tallomar4/NameTables.h"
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

// A Choice field whose number is not a member of its own: read and written by the functions given.
SaveField choice(std::string_view name, std::string_view label, const FieldEntry& at,
                 FieldChoices choices, std::function<FieldValue()> read,
                 std::function<void(const FieldValue&)> write)
{
    SaveField field;
    nameField(field, name, label, at);
    field.kind = FieldKind::Choice;
    field.choices = std::move(choices);
    field.read = std::move(read);
    field.write = std::move(write);
    return field;
}

FieldChoices textChoices(std::span<const char* const> texts)
{
    return positionChoices(texts);
}

// The character mode's combo boxes and radio group of one character.
void addCharacterChoices(std::vector<SaveField>& out, Tm4WorkingCopy& copy, CharacterEntry& c,
                         const FieldEntry& at,
                         const std::array<FieldChoices, tm4::kEquipmentCount>& slots)
{
    static constexpr std::string_view kSlotNames[tm4::kEquipmentCount] = {
        "characters[].weapon", "characters[].armour", "characters[].equipment1",
        "characters[].equipment2", "characters[].equipment3"};
    static constexpr std::string_view kSlotLabels[tm4::kEquipmentCount] = {
        "무기", "방어구", "장비1", "장비2", "장비3"};
    for (int s = 0; s < tm4::kEquipmentCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        out.push_back(choiceField(kSlotNames[i], kSlotLabels[i], at, slots[i], c.equipment[i]));
    }
    static const auto moods = textChoices(moodNames());
    out.push_back(choiceField("characters[].mood", "정신상태", at, moods, c.mood));
    // 등 용 and 비등용 store a pair of master and recruit state; anything else is 2, 등용불가,
    // which the form leaves as it is.
    static const auto recruit = std::make_shared<const std::vector<FieldChoice>>(
        std::vector<FieldChoice>{{0, "등용"}, {1, "비등용"}, {2, "등용불가", true}});
    out.push_back(choice(
        "characters[].recruit", "등용", at, recruit,
        [&copy, &c] { return FieldValue{recruitChoiceOf(c, copy.m_nVariant), {}}; },
        [&copy, &c](const FieldValue& value) {
            setRecruitChoice(c, copy.m_nVariant, static_cast<int>(value.number));
        }));
    // A level chosen stores the two level points of its row with the next save. The field shows
    // the row whose points the character has; 선택 (entry 0) when none has them, which chooses
    // nothing.
    static const auto levels = [] {
        std::vector<FieldChoice> entries;
        for (const auto& row : levelRows()) {
            const auto number = static_cast<long long>(entries.size());
            entries.push_back({number, row.text, number == 0});
        }
        return std::make_shared<const std::vector<FieldChoice>>(std::move(entries));
    }();
    out.push_back(choice(
        "characters[].level", "원하는 레벨선택", at, levels,
        [&c] { return FieldValue{levelRowOf(c), {}}; },
        [&c](const FieldValue& value) {
            const auto rows = levelRows();
            if (value.number < 1 || static_cast<std::size_t>(value.number) >= rows.size())
                return;
            const auto& row = rows[static_cast<std::size_t>(value.number)];
            c.levelPoints = {row.first, row.second};
            c.levelPending = true;
        }));
}

// The fleet mode's combo boxes of one ship.
void addShipChoices(std::vector<SaveField>& out, ShipEntry& ship, const FieldEntry& at)
{
    static const auto types = textChoices(shipTypeNames());
    static const auto sails = [] {
        std::vector<FieldChoice> entries;
        for (const auto& sail : sailChoices())
            entries.push_back({sail.code, sail.text});
        return std::make_shared<const std::vector<FieldChoice>>(std::move(entries));
    }();
    static const auto cannons = textChoices(cannonNames());
    // A new type brings the rig of its mast class with the next save.
    auto type = choiceField("ships[].type", "함선종류", at, types, ship.type);
    type.write = [&ship](const FieldValue& value) {
        ship.type = static_cast<int>(value.number);
        ship.newMastClass = mastClassOf(ship.type);
    };
    out.push_back(std::move(type));
    static constexpr std::string_view kSailNames[tm4::kSailCount] = {
        "ships[].sail1", "ships[].sail2", "ships[].sail3"};
    static constexpr std::string_view kSailLabels[tm4::kSailCount] = {"돛1", "돛2", "돛3"};
    for (std::size_t m = 0; m < ship.sails.size(); ++m)
        out.push_back(choiceField(kSailNames[m], kSailLabels[m], at, sails, ship.sails[m]));
    out.push_back(choiceField("ships[].cannon", "함포", at, cannons, ship.cannon));
}

// The city mode's three shares of one city: the percent of each and the faction holding it.
void addShareFields(std::vector<SaveField>& out, CityEntry& city, const FieldEntry& at,
                    const FieldChoices& factions)
{
    static constexpr std::string_view kNames[tm4::kShareCount][2] = {
        {"cities[].share1", "cities[].share1Holder"},
        {"cities[].share2", "cities[].share2Holder"},
        {"cities[].share3", "cities[].share3Holder"}};
    static constexpr std::string_view kLabels[tm4::kShareCount][2] = {
        {"점유율1", "점유세력1"}, {"점유율2", "점유세력2"}, {"점유율3", "점유세력3"}};
    for (std::size_t s = 0; s < city.shares.size(); ++s) {
        auto& share = city.shares[s];
        SaveField percent;
        nameField(percent, kNames[s][0], kLabels[s][0], at);
        percent.max = 100;
        percent.read = [&share] { return FieldValue{share.percent, {}}; };
        percent.write = [&share](const FieldValue& value) {
            share.percent = static_cast<int>(value.number);
        };
        out.push_back(std::move(percent));
        out.push_back(choiceField(kNames[s][1], kLabels[s][1], at, factions, share.owner));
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
    // With each entry's choices: a character's five slots, mood, recruiting and level; a ship's
    // type, three sails and cannon; a city's three shares and their holders; the pair flag.
    constexpr std::size_t kCharacterChoices = tm4::kEquipmentCount + 3;
    constexpr std::size_t kShipChoices = 2 + tm4::kSailCount;
    constexpr std::size_t kCityShares = 2 * tm4::kShareCount;
    out.reserve(tm4EditFields().size() + 1 +
                tm4::kCharacterCount * (characterValues().size() + kCharacterChoices) +
                tm4::kShipSlots * (shipValues().size() + kShipChoices) +
                tm4::kCityCount * (cityValues().size() + kCityShares) + tm4::kItemCount);
    addEditBoxFields(out, tm4EditFields(), kTm4Protagonist, Tm4Values{copy});
    // 페어데이터 sets the flag; it reaches the file with the next save.
    out.push_back(choiceField("protagonist.pairData", "페어데이터", {}, flagChoices(0, 1),
                              copy.m_nPairFlag));
    // The equipment combos' entries, naming the items as the name tables do now.
    std::array<FieldChoices, tm4::kEquipmentCount> slots;
    for (int s = 0; s < tm4::kEquipmentCount; ++s) {
        std::vector<FieldChoice> entries;
        for (const int id : slotTable(s))
            entries.push_back({id, slotEntryText(id)});
        slots[static_cast<std::size_t>(s)] =
            std::make_shared<const std::vector<FieldChoice>>(std::move(entries));
    }
    const auto characterLabels = modeLabels(characterValues());
    for (int k = 0; k < tm4::kCharacterCount; ++k) {
        auto& character = copy.m_characters[static_cast<std::size_t>(k)];
        const FieldEntry at{"characters", "인물", k + 1};
        addModeFields(out, characterValues(), characterLabels, character, at);
        addCharacterChoices(out, copy, character, at, slots);
    }
    const auto shipLabels = modeLabels(shipValues());
    for (int s = 0; s < copy.m_nShipCount && s < tm4::kShipSlots; ++s) {
        auto& ship = copy.m_ships[static_cast<std::size_t>(s)];
        const FieldEntry at{"ships", "배", s + 1};
        addModeFields(out, shipValues(), shipLabels, ship, at);
        addShipChoices(out, ship, at);
    }
    // A share's holder is one of the factions, by faction id.
    std::vector<FieldChoice> factionEntries;
    for (std::size_t f = 0; f < factionNames().size(); ++f)
        factionEntries.push_back({static_cast<long long>(f), factionNames()[f]});
    const auto factions = std::make_shared<const std::vector<FieldChoice>>(std::move(factionEntries));
    const auto cityLabels = modeLabels(cityValues());
    for (int c = 0; c < tm4::kCityCount; ++c) {
        auto& city = copy.m_cities[static_cast<std::size_t>(c)];
        const FieldEntry at{"cities", "도시", c + 1};
        addModeFields(out, cityValues(), cityLabels, city, at);
        addShareFields(out, city, at, factions);
    }
    // The item mode's radio buttons: owned or not. An item is written once it is set.
    const auto owned = flagChoices(tm4::kItemNotOwned, tm4::kItemOwned);
    for (int i = 0; i < tm4::kItemCount; ++i) {
        auto& item = copy.m_items[static_cast<std::size_t>(i)];
        auto field = choiceField("items[].owned", "보유", {"items", "아이템", i + 1}, owned,
                                 item.state);
        field.write = [&item](const FieldValue& value) {
            item.state = static_cast<int>(value.number);
            item.dirty = true;
        };
        out.push_back(std::move(field));
    }
    return out;
}

} // namespace navlore
