// Character mode of the main form: the 73 characters with their abilities, equipment, mood,
// recruit status and a level to raise them to.

#include "features/tallomar4/NavloreView.h"

#include "features/tallomar4/ModeValues.h"
#include "features/tallomar4/NameTables.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <algorithm>
#include <span>
#include <vector>

namespace navlore {

namespace {

// The combos of slots 0..4.
constexpr std::array<int, 5> kComboIdsOfSlots{IDC_COMBO1, IDC_COMBO2, IDC_COMBO3, IDC_COMBO4,
                                              IDC_COMBO5};

constexpr std::array<const char*, 7> kMoods{
    "의기양양", "원기왕성", "안식", "보통", "짜증", "혼란", "기타",
};

// Combo 1117: entry 0 chooses nothing; entries 1..11 raise the character to the level shown by
// storing the two level points of the row.
struct LevelRow {
    const char* text;
    std::uint32_t first;
    std::uint32_t second;
};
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

// Slots 0..4: weapon, armour, equipment 1..3; combos 1111..1115.
const std::vector<int>& slotTable(int slot)
{
    static const auto weapons = slotEntries(kWeaponIds);
    static const auto armour = slotEntries(kArmourIds);
    static const auto equipment = slotEntries(kEquipmentIds);
    return slot == 0 ? weapons : slot == 1 ? armour : equipment;
}

} // namespace

void CNavloreView::enterCharacterMode()
{
    auto& level = m_combos[6];
    for (const auto& row : kLevels)
        level.AddString(row.text);
    const auto& items = itemNames();
    auto fillSlot = [&](int slot) {
        for (const int id : slotTable(slot)) {
            const bool known = id >= 0 && static_cast<std::size_t>(id) < items.size();
            m_combos[static_cast<std::size_t>(slot)].AddString(
                id == kEmptySlot ? kEmptySlotText
                : known          ? items[static_cast<std::size_t>(id)]
                                 : "");
        }
    };
    fillSlot(2);
    fillSlot(3);
    fillSlot(4);
    fillSlot(1);
    fillSlot(0);

    if (variantByNumber(m_copy.m_nVariant)) {
        for (const auto& text : characterNames(m_copy.m_nVariant >= 5 ? 'B' : 'A'))
            m_list.AddString(text);
        // A level chosen but not yet saved is dropped.
        for (auto& c : m_copy.m_characters)
            c.levelPending = false;
    }

    for (const char* mood : kMoods)
        m_combos[5].AddString(mood);

    m_strCaptionValues = "기본능력";
    m_strCaptionCombos = "장비아이템";
    m_strCaptionRecruit = "등용";
    m_strComboLabels[5] = "정신상태";
    labelValues(characterValues(), m_strValueLabels);
    m_strComboLabels[0] = "무기";
    m_strComboLabels[1] = "방어구";
    m_strComboLabels[2] = "장비1";
    m_strComboLabels[3] = "장비2";
    m_strComboLabels[4] = "장비3";
    m_strComboLabels[6] = "원하는 레벨선택";

    level.SetCurSel(0);
    updateData(false);
}

void CNavloreView::showCharacter()
{
    const int k = selectedEntry(tm4::kCharacterCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& c = m_copy.m_characters[static_cast<std::size_t>(k)];
    showValues(characterValues(), c, m_nValues);
    m_combos[6].SetCurSel(0);

    // An id the slot's combo does not list, or a mood outside the table, leaves the combo with
    // no selection, so that apply keeps the character's own value instead of storing what the
    // previous character showed.
    for (int s = 0; s < tm4::kEquipmentCount; ++s) {
        const auto& ids = slotTable(s);
        const auto it = std::find(ids.begin(), ids.end(), c.equipment[static_cast<std::size_t>(s)]);
        m_combos[static_cast<std::size_t>(s)].SetCurSel(
            it != ids.end() ? static_cast<int>(it - ids.begin()) : -1);
    }
    m_combos[5].SetCurSel(c.mood >= 0 && c.mood < static_cast<int>(kMoods.size()) ? c.mood : -1);

    // Serving the protagonist, free, or anything else (another faction, another state).
    if (c.masterId == ownFactionId(m_copy.m_nVariant) && c.recruitState == tm4::kRecruitServing)
        m_nRecruit = 0;
    else if (c.masterId == tm4::kNoFaction && c.recruitState == tm4::kRecruitFree)
        m_nRecruit = 1;
    else
        m_nRecruit = 2;
}

void CNavloreView::applyCharacter()
{
    const int k = selectedEntry(tm4::kCharacterCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& c = m_copy.m_characters[static_cast<std::size_t>(k)];

    // Only a changed ability is held to 0..100; one above 100 in the file stays while it shows.
    applyValues(characterValues(), m_nValues, c);

    for (int s = 0; s < tm4::kEquipmentCount; ++s) {
        const auto& ids = slotTable(s);
        const int entry = m_combos[static_cast<std::size_t>(s)].GetCurSel();
        if (entry >= 0 && static_cast<std::size_t>(entry) < ids.size())
            c.equipment[static_cast<std::size_t>(s)] = ids[static_cast<std::size_t>(entry)];
    }

    // A mood the combo cannot show stays as the file has it.
    const int mood = m_combos[5].GetCurSel();
    if (mood >= 0)
        c.mood = mood;

    // A level stays pending until the next Save, even when another one is chosen later.
    const int level = m_combos[6].GetCurSel();
    if (level >= 1 && static_cast<std::size_t>(level) < kLevels.size()) {
        const auto& row = kLevels[static_cast<std::size_t>(level)];
        c.levelPoints = {row.first, row.second};
        c.levelPending = true;
    }

    if (const auto* variant = variantByNumber(m_copy.m_nVariant)) {
        if (m_nRecruit == 0) {
            c.masterId = variant->ownFactionId;
            c.recruitState = tm4::kRecruitServing;
        } else if (m_nRecruit == 1) {
            c.masterId = tm4::kNoFaction;
            c.recruitState = tm4::kRecruitFree;
        }
    }
}

void CNavloreView::refreshCharacterNames()
{
    const auto& items = itemNames();
    for (int slot = 0; slot < tm4::kEquipmentCount; ++slot) {
        std::vector<std::string> texts;
        for (const int id : slotTable(slot)) {
            const bool known = id >= 0 && static_cast<std::size_t>(id) < items.size();
            texts.push_back(id == kEmptySlot ? kEmptySlotText
                            : known          ? items[static_cast<std::size_t>(id)]
                                             : "");
        }
        replaceEntries(kComboIdsOfSlots[static_cast<std::size_t>(slot)], texts);
    }
    if (variantByNumber(m_copy.m_nVariant))
        replaceEntries(IDC_LIST, characterNames(m_copy.m_nVariant >= 5 ? 'B' : 'A'));
}

void CNavloreView::maximumCharacter()
{
    maximumValues(characterValues(), m_nValues);
}

void CNavloreView::OnRecruit()
{
    m_nRecruit = 0;
}

void CNavloreView::OnNotRecruited()
{
    m_nRecruit = 1;
}

void CNavloreView::OnUnrecruitable()
{
    m_nRecruit = 2;
}

} // namespace navlore
