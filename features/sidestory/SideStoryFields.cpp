#include "features/sidestory/SideStoryFields.h"

#include "features/SaveFieldRows.h"
#include "res/resource.h"

#include <iterator>

namespace navlore {

namespace {

template <auto Member> int& protagonist(const SideStoryValues& values)
{
    return values.save.*Member;
}

template <auto Member> std::string& name(const SideStoryValues& values)
{
    return values.save.*Member;
}

template <auto Member> int& ship(const SideStoryValues& values)
{
    return values.ship.*Member;
}

template <auto Member> int& type(const SideStoryValues& values)
{
    return values.type.*Member;
}

int& money(const SideStoryValues& values)
{
    return values.money;
}

constexpr auto kNumber = EditKind::Number;
constexpr int kP = kSideStoryProtagonist;
constexpr int kS = kSideStoryShip;
constexpr int kT = kSideStoryShipType;

using S = SideStorySave;
using Ship = LateralShip;
using Type = LateralShipType;

const EditField<SideStoryValues> kFields[] = {
    {IDC_LAT_LEADERSHIP, "protagonist.leadership", "통솔력", kP, kNumber, 0, 255, 0,
     &protagonist<&S::leadership>},
    {IDC_LAT_SEAMANSHIP, "protagonist.seamanship", "항해술", kP, kNumber, 0, 255, 0,
     &protagonist<&S::seamanship>},
    {IDC_LAT_KNOWLEDGE, "protagonist.knowledge", "지식", kP, kNumber, 0, 255, 0,
     &protagonist<&S::knowledge>},
    {IDC_LAT_CHARM, "protagonist.charm", "매력", kP, kNumber, 0, 255, 0, &protagonist<&S::charm>},
    {IDC_LAT_COURAGE, "protagonist.courage", "용기", kP, kNumber, 0, 255, 0,
     &protagonist<&S::courage>},
    {IDC_LAT_INTUITION, "protagonist.intuition", "직감", kP, kNumber, 0, 255, 0,
     &protagonist<&S::intuition>},
    {IDC_LAT_SWORDSMANSHIP, "protagonist.swordsmanship", "검술", kP, kNumber, 0, 255, 0,
     &protagonist<&S::swordsmanship>},
    {IDC_LAT_SAIL_LEVEL, "protagonist.sailLevel", "항해레벨", kP, kNumber, 0, 255, 0,
     &protagonist<&S::sailLevel>},
    {IDC_LAT_BATTLE_LEVEL, "protagonist.battleLevel", "전투레벨", kP, kNumber, 0, 255, 0,
     &protagonist<&S::battleLevel>},
    {IDC_LAT_SAIL_EXP, "protagonist.sailExperience", "항해경험", kP, kNumber, 0, 9999, 0,
     &protagonist<&S::sailExp>},
    {IDC_LAT_BATTLE_EXP, "protagonist.battleExperience", "전투경험", kP, kNumber, 0, 9999, 0,
     &protagonist<&S::battleExp>},
    {IDC_LAT_MONEY, "protagonist.money", "자금", kSideStoryMoney, kNumber, 0, 100000000, 0,
     &money},
    {IDC_LAT_AGE, "protagonist.age", "나이", kP, kNumber, 0, 255, 0, &protagonist<&S::age>},
    {IDC_LAT_TRADE_FAME, "protagonist.tradeFame", "교역명성", kP, kNumber, 0, 50000, 0,
     &protagonist<&S::tradeFame>},
    {IDC_LAT_PIRATE_FAME, "protagonist.pirateFame", "해적명성", kP, kNumber, 0, 50000, 0,
     &protagonist<&S::pirateFame>},
    {IDC_LAT_ADVENTURE_FAME, "protagonist.adventureFame", "모험명성", kP, kNumber, 0, 50000, 0,
     &protagonist<&S::adventureFame>},
    {IDC_LAT_LEARN_ALL, "protagonist.learnAllSkills", "모든 기능 습득", kSideStoryLearnAll,
     EditKind::Radio, 0, 0, 0, &protagonist<&S::learnAll>},
    {IDC_LAT_NAME1, "protagonist.name1", "이름 1", kP, EditKind::Text, 0, 0, 0, nullptr,
     &name<&S::name1>},
    {IDC_LAT_NAME2, "protagonist.name2", "이름 2", kP, EditKind::Text, 0, 0, 0, nullptr,
     &name<&S::name2>},
    {IDC_LAT_MAX_CANNONS, "ship.maxCannons", "최대 대포", kS, kNumber, 0, 255, 0,
     &ship<&Ship::maxCannons>},
    {IDC_LAT_CANNONS, "ship.cannons", "현 대포수", kS, kNumber, 0, 255, 0, &ship<&Ship::cannons>},
    {IDC_LAT_MAX_CREW, "ship.maxCrew", "최대선원", kS, kNumber, 0, 1000, 0, &ship<&Ship::maxCrew>},
    {IDC_LAT_CREW, "ship.crew", "현 선원", kS, kNumber, 0, 1000, 0, &ship<&Ship::crew>},
    {IDC_LAT_TURNING, "ship.turning", "선회", kS, kNumber, 0, 255, 0, &ship<&Ship::turning>},
    {IDC_LAT_MAX_TURNING, "shipType.maxTurning", "최대선회", kT, kNumber, 0, 255, 0,
     &type<&Type::maxTurning>},
    {IDC_LAT_PROPULSION, "ship.propulsion", "추진", kS, kNumber, 0, 255, 0,
     &ship<&Ship::propulsion>},
    {IDC_LAT_MAX_PROPULSION, "shipType.maxPropulsion", "최대추진", kT, kNumber, 0, 255, 0,
     &type<&Type::maxPropulsion>},
    {IDC_LAT_DURABILITY, "ship.durability", "내구", kS, kNumber, 0, 255, 0,
     &ship<&Ship::durability>},
    {IDC_LAT_MAX_DURABILITY, "ship.maxDurability", "최대내구", kS, kNumber, 0, 255, 0,
     &ship<&Ship::maxDurability>},
    {IDC_LAT_REQUIRED_CREW, "shipType.requiredCrew", "필요운항", kT, kNumber, 0, 255, 0,
     &type<&Type::requiredCrew>},
    {IDC_LAT_MAX_CARGO, "ship.maxCargo", "최대적하", kS, kNumber, 0, 32767, 0,
     &ship<&Ship::maxCargo>},
    {IDC_LAT_MAX_CAPACITY, "shipType.maxCapacity", "최대용량", kT, kNumber, 0, 32767, 0,
     &type<&Type::maxCapacity>},
};

// Whether the row's value is kept in the ship's ship-table entry rather than in its fleet slot.
bool isEntryValue(const EditField<SideStoryValues>& row)
{
    return row.number == &ship<&Ship::maxCannons> || row.number == &ship<&Ship::maxCrew> ||
           row.number == &ship<&Ship::maxCargo>;
}

// Combo 1112, by cannon type index; the last entry is "none".
constexpr std::string_view kCannonNames[] = {
    "세이커", "데미 캘버린", "캘버린",   "캐논 페드로", "데미 캐논",
    "캐논",   "중 캐논",     "캬로네드", "없음",
};

// Combo 1111, by ship type index.
constexpr std::string_view kShipTypeNames[] = {
    "발사",   "한자콕",   "다우",   "버스",   "타렛테", "라티나", "레돈다", "벨간틴", "나오",
    "카락",   "갤리온",   "지벡",   "피네스", "슬루프", "프리깃", "바그",   "쉽",     "정크",
    "경갤리", "플랜더스", "갤리스", "라레알", "철갑선", "안택선", "관선",
};

static_assert(std::size(kCannonNames) == sidestory::kCannonTypeCount + 1);
static_assert(std::size(kShipTypeNames) == sidestory::kShipTypeCount);

} // namespace

std::span<const std::string_view> sideStoryCannonNames()
{
    return kCannonNames;
}

std::span<const std::string_view> sideStoryShipTypeNames()
{
    return kShipTypeNames;
}

std::span<const EditField<SideStoryValues>> sideStoryEditFields()
{
    return kFields;
}

std::vector<SaveField> sideStorySaveFields(SideStorySave& save)
{
    std::vector<SaveField> out;
    // The money edit's row with the file's own number (SideStoryValues::money is what the edit
    // shows): a money of 2^31 and more reads and compares as it is, and goes back as read. No
    // other row reaches SideStoryValues::money; the fields keep their values past this call.
    static int shownMoney = 0;
    const SideStoryValues protagonist{save, save.ships[0], save.shipTypes[0], shownMoney};
    for (const auto& row : sideStoryEditFields()) {
        if (row.part == kSideStoryMoney) {
            auto field = editBoxField(row, protagonist, {});
            field.read = [&save] { return FieldValue{save.money, {}}; };
            field.write = [&save](const FieldValue& value) { save.money = value.number; };
            out.push_back(std::move(field));
        } else if (row.part == kSideStoryProtagonist && row.kind != EditKind::Radio) {
            auto field = editBoxField(row, protagonist, {});
            // The names are static texts of the editor: the save's names are never written.
            field.readOnly = row.kind == EditKind::Text;
            out.push_back(std::move(field));
        } else if (row.part == kSideStoryLearnAll) {
            // The radio button checked (learnAll 0: the file's skills byte is 0x1F, or is to be)
            // is 예.
            SaveField field;
            nameField(field, row.name, row.label, {});
            field.kind = FieldKind::Choice;
            field.choices = flagChoices(0, 1);
            field.read = [&save] { return FieldValue{save.learnAll == 0 ? 1 : 0, {}}; };
            field.write = [&save](const FieldValue& value) {
                save.learnAll = value.number == 1 ? 0 : -1;
            };
            out.push_back(std::move(field));
        }
    }
    const auto shipTypes = positionChoices(kShipTypeNames);
    const auto cannons = positionChoices(kCannonNames);
    // The ship list: slot 0, then every slot up to the first empty one. A ship whose values are
    // set is saved, as a ship selected in the editor is.
    for (std::size_t s = 0; s < save.ships.size(); ++s) {
        auto& ship = save.ships[s];
        if (s > 0 && ship.tableIndex == sidestory::kEmptySlot)
            break;
        const SideStoryValues values{save, ship, save.shipTypes[0], shownMoney};
        // A slot whose ship-table entry was not read (no entry, or none of a ship type) has
        // nowhere to keep the entry's values: they show, and are never written.
        const bool hasEntry =
            ship.tableIndex >= 0 && ship.tableIndex < sidestory::kShipTableEntries &&
            ship.shipType >= 0 && ship.shipType < static_cast<int>(sidestory::kShipTypeCount);
        for (const auto& row : sideStoryEditFields()) {
            if (row.part != kSideStoryShip)
                continue;
            auto field = editBoxField(row, values, {"ships", "배", static_cast<int>(s) + 1});
            field.readOnly = !hasEntry && isEntryValue(row);
            field.write = [&ship, write = std::move(field.write)](const FieldValue& value) {
                write(value);
                ship.touched = 1;
            };
            out.push_back(std::move(field));
        }
        // The two combo boxes of the ship. The type is kept in the ship's table entry: without
        // an entry it shows, and is never written.
        const FieldEntry entry{"ships", "배", static_cast<int>(s) + 1};
        auto type = choiceField("ship.type", "함선 종류", entry, shipTypes, ship.shipType);
        auto cannon = choiceField("ship.cannon", "대포", entry, cannons, ship.cannonType);
        type.readOnly = !hasEntry;
        for (auto* field : {&type, &cannon}) {
            field->write = [&ship, write = std::move(field->write)](const FieldValue& value) {
                write(value);
                ship.touched = 1;
            };
            out.push_back(std::move(*field));
        }
    }
    for (std::size_t t = 0; t < save.shipTypes.size(); ++t) {
        const SideStoryValues values{save, save.ships[0], save.shipTypes[t], shownMoney};
        addEditBoxFields(out, sideStoryEditFields(), kSideStoryShipType, values,
                         {"shipTypes", "배 종류", static_cast<int>(t) + 1});
    }
    return out;
}

} // namespace navlore
