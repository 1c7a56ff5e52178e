// Fleet mode of the main form: the ships of the save with their type, sails, cannon and
// durability.

#include "features/tallomar4/NavloreView.h"

#include "core/Cp949.h"
#include "features/tallomar4/ModeValues.h"

#include <algorithm>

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
struct Sail {
    const char* text;
    int code;
};
constexpr std::array<Sail, 7> kSails{{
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

int sailEntryOf(int code)
{
    for (std::size_t e = 0; e < kSails.size(); ++e) {
        if (kSails[e].code == code)
            return static_cast<int>(e);
    }
    return kNoSailEntry;
}

} // namespace

void CNavloreView::enterFleetMode()
{
    for (int s = 0; s < m_copy.m_nShipCount; ++s)
        m_list.AddString(cp949::decode(m_copy.m_ships[static_cast<std::size_t>(s)].name));

    for (const char* cannon : kCannons)
        m_combos[4].AddString(cannon);
    for (std::size_t mast : {3u, 2u, 1u}) {
        for (const auto& sail : kSails)
            m_combos[mast].AddString(sail.text);
    }
    for (const char* type : kShipTypes)
        m_combos[0].AddString(type);

    m_strCaptionValues = "함선내구도";
    m_strCaptionCombos = "함선정보";
    labelValues(shipValues(), m_strValueLabels);
    m_strComboLabels[0] = "함선종류";
    m_strComboLabels[1] = "돛1";
    m_strComboLabels[2] = "돛2";
    m_strComboLabels[3] = "돛3";
    m_strComboLabels[4] = "함포";

    m_combos[6].ShowWindow(false);
    m_combos[5].ShowWindow(false);
    updateData(false);
}

void CNavloreView::showShip()
{
    const int k = selectedEntry(m_copy.m_nShipCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& ship = m_copy.m_ships[static_cast<std::size_t>(k)];
    m_combos[0].SetCurSel(ship.type);
    for (std::size_t m = 0; m < ship.sails.size(); ++m)
        m_combos[1 + m].SetCurSel(sailEntryOf(ship.sails[m]));
    // A cannon outside the table leaves the combo without a selection.
    m_combos[4].SetCurSel(ship.cannon);
    showValues(shipValues(), ship, m_nValues);
}

void CNavloreView::applyShip()
{
    const int k = selectedEntry(m_copy.m_nShipCount);
    if (k < 0)
        return;
    m_nCurIndex = k;
    auto& ship = m_copy.m_ships[static_cast<std::size_t>(k)];

    applyValues(shipValues(), m_nValues, ship);

    // The save fills in the rig of a larger mast class by comparing the classes.
    const int type = m_combos[0].GetCurSel();
    if (type >= 0 && type < tm4::kShipTypeCount) {
        ship.type = type;
        ship.newMastClass = mastClassOf(type);
    }

    // A mast whose combo still shows what the ship was shown with keeps its code, one the table
    // does not know included (shown as "없음"); otherwise a mast without a chosen sail is bare.
    for (std::size_t m = 0; m < ship.sails.size(); ++m) {
        const int entry = m_combos[1 + m].GetCurSel();
        if (entry == sailEntryOf(ship.sails[m]))
            continue;
        ship.sails[m] = entry >= 0 && static_cast<std::size_t>(entry) < kSails.size()
                            ? kSails[static_cast<std::size_t>(entry)].code
                            : 0;
    }

    // A cannon the combo could not show stays as the file has it.
    const int cannon = m_combos[4].GetCurSel();
    if (cannon >= 0)
        ship.cannon = cannon;
}

void CNavloreView::maximumShip()
{
    maximumValues(shipValues(), m_nValues);
}

} // namespace navlore
