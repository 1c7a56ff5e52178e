/*
 * Lists the numbers each mode shows in its value boxes, for characters, ships and cities. Each row
 * pairs a position, a field path, a label, an upper limit and a function returning a reference to
 * the int inside the entry, so one row serves both reading and writing. The getters return spans
 * over these fixed tables.
 */
#include "features/tallomar4/ModeValues.h"

namespace navlore {

namespace {

// Index is a template argument so that each of the six abilities gets its own plain function
// pointer.
template <std::size_t Index> int& ability(CharacterEntry& character)
{
    return character.abilities[Index];
}

// Turns an int member into a function; for example, member<&ShipEntry::durability, ShipEntry>
// yields the ship's durability.
template <auto Member, class Entry> int& member(Entry& entry)
{
    return entry.*Member;
}

constexpr int kAbilityMax = 100;
constexpr int kDurabilityMax = 999;
constexpr int kCityValueMax = 9999;
constexpr int kInvestmentMax = 999999;

const ModeValue<CharacterEntry> kCharacterValues[] = {
    {0, "characters[].vitality", "체력:", kAbilityMax, &ability<0>},
    {1, "characters[].agility", "민첩:", kAbilityMax, &ability<1>},
    {2, "characters[].charm", "매력:", kAbilityMax, &ability<2>},
    {3, "characters[].intellect", "지력:", kAbilityMax, &ability<3>},
    {4, "characters[].spirit", "정신:", kAbilityMax, &ability<4>},
    {5, "characters[].luck", "운:", kAbilityMax, &ability<5>},
};

const ModeValue<ShipEntry> kShipValues[] = {
    {0, "ships[].durability", "내구도", kDurabilityMax, &member<&ShipEntry::durability, ShipEntry>},
};

// Commerce and armament are limited to 9999, and their investment rows to 999999.
const ModeValue<CityEntry> kCityValues[] = {
    {0, "cities[].commerce", "상업치", kCityValueMax, &member<&CityEntry::commerce, CityEntry>},
    {1, "cities[].commerceInvestment", "투자", kInvestmentMax,
     &member<&CityEntry::commerceInvest, CityEntry>},
    {2, "cities[].armament", "무장도", kCityValueMax, &member<&CityEntry::armament, CityEntry>},
    {3, "cities[].armamentInvestment", "투자", kInvestmentMax,
     &member<&CityEntry::armamentInvest, CityEntry>},
};

} // namespace

std::span<const ModeValue<CharacterEntry>> characterValues()
{
    return kCharacterValues;
}

std::span<const ModeValue<ShipEntry>> shipValues()
{
    return kShipValues;
}

std::span<const ModeValue<CityEntry>> cityValues()
{
    return kCityValues;
}

} // namespace navlore
