// Fleet mode of the main form: the ships of the save with their type, sails, cannon and
// durability.

#include "features/tallomar4/NavloreView.h"

#include "core/Cp949.h"
#include "features/tallomar4/ModeChoices.h"
#include "features/tallomar4/ModeValues.h"

#include <algorithm>

namespace navlore {

void CNavloreView::enterFleetMode()
{
    for (int s = 0; s < m_copy.m_nShipCount; ++s)
        m_list.AddString(cp949::decode(m_copy.m_ships[static_cast<std::size_t>(s)].name));

    for (const char* cannon : cannonNames())
        m_combos[4].AddString(cannon);
    for (std::size_t mast : {3u, 2u, 1u}) {
        for (const auto& sail : sailChoices())
            m_combos[mast].AddString(sail.text);
    }
    for (const char* type : shipTypeNames())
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
        ship.sails[m] = entry >= 0 && static_cast<std::size_t>(entry) < sailChoices().size()
                            ? sailChoices()[static_cast<std::size_t>(entry)].code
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
