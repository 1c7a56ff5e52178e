#include "features/tallomar4/ModeChoices.h"

#include "features/tallomar4/NameTables.h"

namespace navlore {

namespace {

// Combo 1111, by ship type 0..38.
constexpr std::array<const char*, tm4::kShipTypeCount> kShipTypes{
    "한자콕", "라티나", "레톤다", "나오",       "카락",     "경갤리온", "갤리온",   "프류트",
    "핀네스", "슬루프", "케치",   "브리간틴",   "브리그",   "코르벳",   "프리깃",   "전열함",
    "스쿠너", "바겐틴", "바크",   "쉽",         "소형갤리", "갤리",     "대형갤리", "갤리스",
    "다우",   "삼부크", "지벡",   "소형정크",   "정크",     "대형정크", "관선",     "안택선",
    "말차선", "철갑선", "괴어",   "거대오징어", "상어",     "고래",     "유령선",
};

// Combos 1112..1114: the sails a mast can carry and the code the file stores for each.
constexpr std::array<SailChoice, 7> kSails{{
    {"라틴세일", 1},
    {"스퀘어세일", 3},
    {"라틴,톱세일", 5},
    {"스퀘어,톱세일", 7},
    {"스테이,스퀘어세일", 9},
    {"스테이,스퀘어,톱세일", 15},
    {"없음", 0},
}};
// The entry shown for a bare mast and for any code the table does not know.
constexpr int kNoSailEntry = 6;

// Combo 1115, by cannon 0..5; a ship without cannons has no entry.
constexpr std::array<const char*, 6> kCannons{
    "세이커", "캘버린", "페드로", "캐논", "중캐논", "캐노네이드",
};


constexpr std::array<const char*, 7> kMoods{
    "의기양양", "원기왕성", "안식", "보통", "짜증", "혼란", "기타",
};

// Combo 1117: entry 0 chooses nothing; entries 1..11 raise the character to the level shown by
// storing the two level points of the row.
constexpr std::array<LevelRow, 12> kLevels{{
    {"선택", 0, 0},
    {"40", 10000, 15000},
    {"50", 20000, 20000},
    {"62", 30000, 30000},
    {"80", 50000, 50000},
    {"96", 70000, 70000},
    {"114", 100000, 100000},
    {"126", 120000, 120000},
    {"140", 150000, 150000},
    {"162", 200000, 200000},
    {"182", 250000, 250000},
    {"200", 300000, 300000},
}};

// The item ids an equipment combo offers after its entry 0, "없음" (the empty slot 209), as
// ascending ranges of the item table.
struct IdRange {
    int first;
    int last;
};
constexpr int kEmptySlot = 209;
constexpr const char* kEmptySlotText = "없음";
constexpr IdRange kWeaponIds[] = {{24, 48}, {202, 204}};
constexpr IdRange kArmourIds[] = {{49, 73}, {205, 207}};
constexpr IdRange kEquipmentIds[] = {{74, 113}, {124, 126}, {201, 201}};

// The item id of every entry of a slot's combo, entry 0 first.
std::vector<int> slotEntries(std::span<const IdRange> ranges)
{
    std::vector<int> ids{kEmptySlot};
    for (const auto& range : ranges) {
        for (int id = range.first; id <= range.last; ++id)
            ids.push_back(id);
    }
    return ids;
}


} // namespace

std::span<const char* const> shipTypeNames()
{
    return kShipTypes;
}

std::span<const SailChoice> sailChoices()
{
    return kSails;
}

int sailEntryOf(int code)
{
    for (std::size_t e = 0; e < kSails.size(); ++e) {
        if (kSails[e].code == code)
            return static_cast<int>(e);
    }
    return kNoSailEntry;
}

std::span<const char* const> cannonNames()
{
    return kCannons;
}

std::span<const char* const> moodNames()
{
    return kMoods;
}

std::span<const LevelRow> levelRows()
{
    return kLevels;
}

int levelRowOf(const CharacterEntry& c)
{
    for (std::size_t r = 1; r < kLevels.size(); ++r) {
        if (c.levelPoints[0] == kLevels[r].first && c.levelPoints[1] == kLevels[r].second)
            return static_cast<int>(r);
    }
    return 0;
}

int recruitChoiceOf(const CharacterEntry& c, int variant)
{
    if (c.masterId == ownFactionId(variant) && c.recruitState == tm4::kRecruitServing)
        return 0;
    if (c.masterId == tm4::kNoFaction && c.recruitState == tm4::kRecruitFree)
        return 1;
    return 2;
}

void setRecruitChoice(CharacterEntry& c, int variant, int choice)
{
    const auto* known = variantByNumber(variant);
    if (!known)
        return;
    if (choice == 0) {
        c.masterId = known->ownFactionId;
        c.recruitState = tm4::kRecruitServing;
    } else if (choice == 1) {
        c.masterId = tm4::kNoFaction;
        c.recruitState = tm4::kRecruitFree;
    }
}

// Slots 0..4: weapon, armour, equipment 1..3; combos 1111..1115.
const std::vector<int>& slotTable(int slot)
{
    static const auto weapons = slotEntries(kWeaponIds);
    static const auto armour = slotEntries(kArmourIds);
    static const auto equipment = slotEntries(kEquipmentIds);
    return slot == 0 ? weapons : slot == 1 ? armour : equipment;
}

std::string slotEntryText(int id)
{
    const auto& items = itemNames();
    if (id == kEmptySlot)
        return kEmptySlotText;
    return id >= 0 && static_cast<std::size_t>(id) < items.size()
               ? items[static_cast<std::size_t>(id)]
               : std::string();
}

} // namespace navlore
