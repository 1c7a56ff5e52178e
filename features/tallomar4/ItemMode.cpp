// Item mode of the main form: every item of the game, owned or not. The radio buttons change the
// working copy at once; there is no apply step.

#include "features/tallomar4/NavloreView.h"

#include "features/tallomar4/NameTables.h"
#include "framework/Resources.h"

namespace navlore {

void CNavloreView::enterItemMode()
{
    for (const auto& name : itemNames())
        m_list.AddString(name);
    m_strCaptionItem = "아이템 소유여부";
    for (auto& combo : m_combos)
        combo.ShowWindow(false);
    updateData(false);
}

void CNavloreView::showItem()
{
    const int i = selectedEntry(tm4::kItemCount);
    if (i < 0)
        return;
    m_nCurItem = i;
    m_nCurIndex = i;
    const int state = m_copy.m_items[static_cast<std::size_t>(i)].state;
    m_nItemChoice = state == tm4::kItemOwned ? 0 : state == tm4::kItemNotOwned ? 1 : -1;
}

void CNavloreView::markItem(int state)
{
    if (m_nCurItem < 0 || m_nCurItem >= tm4::kItemCount)
        return;
    auto& item = m_copy.m_items[static_cast<std::size_t>(m_nCurItem)];
    item.state = state;
    item.dirty = true;
}

void CNavloreView::OnItemOwned()
{
    m_nItemChoice = 0;
    markItem(tm4::kItemOwned);
}

void CNavloreView::OnItemNotOwned()
{
    m_nItemChoice = 1;
    markItem(tm4::kItemNotOwned);
}

void CNavloreView::OnItemAllOwned()
{
    m_nItemChoice = 2;
    for (auto& item : m_copy.m_items) {
        item.state = tm4::kItemOwned;
        item.dirty = true;
    }
}

} // namespace navlore
