#include "features/tallomar3/Tm3Fields.h"

#include "features/SaveFieldRows.h"
#include "res/resource.h"

namespace navlore {

namespace {

template <auto Member> int& protagonist(const Tm3Values& values)
{
    return values.save.*Member;
}

template <std::size_t Index> int& ability(const Tm3Values& values)
{
    return values.save.ability[Index];
}

template <auto Member> std::string& name(const Tm3Values& values)
{
    return values.save.*Member;
}

template <auto Member> int& ship(const Tm3Values& values)
{
    return values.ship.*Member;
}

constexpr auto kNumber = EditKind::Number;
constexpr int kP = kTm3Protagonist;
constexpr int kS = kTm3Ship;

using S = Tm3SaveData;
using Ship = Tm3Ship;

const EditField<Tm3Values> kFields[] = {
    {IDC_TM3_CUR_YEAR, "protagonist.currentYear", "현재 년", kP, kNumber, 1470, 1700, 0,
     &protagonist<&S::curYear>},
    {IDC_TM3_CUR_MONTH, "protagonist.currentMonth", "현재 월", kP, kNumber, 1, 12, 0,
     &protagonist<&S::curMonth>},
    {IDC_TM3_CUR_DAY, "protagonist.currentDay", "현재 일", kP, kNumber, 1, 31, 0,
     &protagonist<&S::curDay>},
    {IDC_TM3_SAVINGS, "protagonist.savings", "저금", kP, kNumber, 0, 1000000, 0,
     &protagonist<&S::savings>},
    {IDC_TM3_DEBT, "protagonist.debt", "빚", kP, kNumber, 0, 1000000, 0, &protagonist<&S::debt>},
    {IDC_TM3_VITALITY, "protagonist.vitality", "체력", kP, kNumber, 0, 255, 0, &ability<0>},
    {IDC_TM3_INTELLECT, "protagonist.intellect", "지력", kP, kNumber, 0, 255, 0, &ability<1>},
    {IDC_TM3_MIGHT, "protagonist.might", "무력", kP, kNumber, 0, 255, 0, &ability<2>},
    {IDC_TM3_CHARM, "protagonist.charm", "매력", kP, kNumber, 0, 255, 0, &ability<3>},
    {IDC_TM3_LUCK, "protagonist.luck", "운", kP, kNumber, 0, 255, 0, &ability<4>},
    {IDC_TM3_CREW, "ship.crew", "선원수", kS, kNumber, 0, 1000, 0, &ship<&Ship::crew>},
    {IDC_TM3_PROPULSION, "ship.propulsion", "추진력", kS, kNumber, 0, 255, 0,
     &ship<&Ship::propulsion>},
    {IDC_TM3_MAX_PROPULSION, "ship.maxPropulsion", "최대추진력", kS, kNumber, 0, 255, 0,
     &ship<&Ship::maxPropulsion>},
    {IDC_TM3_MAX_WEIGHT, "ship.maxWeight", "최대중량", kS, kNumber, 0, 64000, 0,
     &ship<&Ship::maxWeight>},
    {IDC_TM3_MAX_CAPACITY, "ship.maxCapacity", "최대용량", kS, kNumber, 0, 64000, 0,
     &ship<&Ship::maxCapacity>},
    {IDC_TM3_DURABILITY, "ship.durability", "내구도", kS, kNumber, 0, 255, 0,
     &ship<&Ship::durability>},
    {IDC_TM3_MAX_DURABILITY, "ship.maxDurability", "최대내구도", kS, kNumber, 0, 255, 0,
     &ship<&Ship::maxDurability>},
    {IDC_TM3_TURRETS, "ship.turrets", "포탑수", kS, kNumber, 0, 255, 0, &ship<&Ship::turrets>},
    {IDC_TM3_MAX_TURRETS, "ship.maxTurrets", "최대포탑", kS, kNumber, 0, 255, 0,
     &ship<&Ship::maxTurrets>},
    {IDC_TM3_BIRTH_YEAR, "protagonist.birthYear", "생년", kP, kNumber, 1400, 1700, 0,
     &protagonist<&S::birthYear>},
    {IDC_TM3_BIRTH_MONTH, "protagonist.birthMonth", "생월", kP, kNumber, 1, 12, 0,
     &protagonist<&S::birthMonth>},
    {IDC_TM3_BIRTH_DAY, "protagonist.birthDay", "생일", kP, kNumber, 1, 31, 0,
     &protagonist<&S::birthDay>},
    {IDC_TM3_NAME1, "protagonist.name1", "이름 1", kP, EditKind::Text, 0, 0, tm3::kNameWidth,
     nullptr, &name<&S::name1>},
    {IDC_TM3_NAME2, "protagonist.name2", "이름 2", kP, EditKind::Text, 0, 0, tm3::kNameWidth,
     nullptr, &name<&S::name2>},
    {IDC_TM3_FAME, "protagonist.fame", "명성", kP, kNumber, 0, 99999, 0, &protagonist<&S::fame>},
    {IDC_TM3_NOTORIETY, "protagonist.notoriety", "악명", kP, kNumber, 0, 99999, 0,
     &protagonist<&S::notoriety>},
    {IDC_TM3_MONEY, "protagonist.money", "소지금", kP, kNumber, 0, 1000000, 0,
     &protagonist<&S::money>},
};

} // namespace

std::span<const EditField<Tm3Values>> tm3EditFields()
{
    return kFields;
}

std::vector<SaveField> tm3SaveFields(Tm3SaveData& save)
{
    std::vector<SaveField> out;
    addEditBoxFields(out, tm3EditFields(), kTm3Protagonist, Tm3Values{save, save.ships[0]});
    for (int i = 0; i < save.shipCount && i < tm3::kFleetEntries; ++i) {
        const Tm3Values values{save, save.ships[static_cast<std::size_t>(i)]};
        addEditBoxFields(out, tm3EditFields(), kTm3Ship, values, {"ships", "배", i + 1});
    }
    return out;
}

} // namespace navlore
