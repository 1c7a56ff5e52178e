// Names on the main form: renaming what the form shows, and the name tables window. Names change
// only what is shown; the working copy and what Save writes never depend on them.

#include "features/tallomar4/NavloreView.h"

#include "features/tallomar4/NameTables.h"
#include "features/tallomar4/NamesDlg.h"
#include "framework/Host.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <algorithm>

namespace navlore {

namespace {
constexpr const char* kNothingToRename = "이름을 바꿀 항목이 없습니다. 목록에서 인물이나 아이템, 도시를 고르거나 세이브파일을 여십시오.";
} // namespace

// Collects rename targets from the mode shown (the selected character or item, or each distinct
// faction holding a share of the city shown, other than the player's own), plus the protagonist
// variant while a save is open. The dialog then picks one target, whose new line goes into a copy
// of the tables in use before it is committed and redisplayed.
void CNavloreView::OnRenameSelected()
{
    std::vector<RenameTarget> targets;
    switch (m_nMode) {
    case kModeCharacter:
        if (const int k = selectedEntry(tm4::kCharacterCount); k >= 0) {
            // Version B shows the names of characters 2 and 3 traded: the entry names the other.
            std::size_t index = static_cast<std::size_t>(k);
            // With such a variant, list entry 1 renames table index 2 and entry 2 renames index 1;
            // entries 0 and 3 keep their own index.
            if (m_copy.m_nVariant >= 5 && variantByNumber(m_copy.m_nVariant) && (index == 1 || index == 2))
                index = 3 - index;
            targets.push_back({NameKind::Character, index});
        }
        break;
    case kModeItem:
        if (const int i = selectedEntry(tm4::kItemCount); i >= 0)
            targets.push_back({NameKind::Item, static_cast<std::size_t>(i)});
        break;
    case kModeCity:
        // The holders are those recorded when the city was shown: kNoHolder (-1) and ids past the
        // faction table are skipped.
        for (const int holder : m_nShareHolders) {
            // The player's own faction shows the name the save gives it, edited on the form.
            if (holder < 0 || static_cast<std::size_t>(holder) >= factionNames().size() ||
                holder == ownFactionId(m_copy.m_nVariant))
                continue;
            const RenameTarget target{NameKind::Faction, static_cast<std::size_t>(holder)};
            // Two shares held by one faction would otherwise offer the same name twice; only
            // Faction targets exist at this point, so comparing the index alone is enough.
            const bool listed = std::any_of(targets.begin(), targets.end(), [&](const auto& t) {
                return t.index == target.index;
            });
            if (!listed)
                targets.push_back(target);
        }
        break;
    default:
        break;
    }
    // The protagonist table is indexed by variant minus one: variant 1 is entry 0, while variant 0
    // or a variant above the table size adds no target.
    if (m_session.isOpen() && m_copy.m_nVariant >= 1 &&
        static_cast<std::size_t>(m_copy.m_nVariant) <= protagonistNames().size())
        targets.push_back({NameKind::Protagonist, static_cast<std::size_t>(m_copy.m_nVariant - 1)});
    if (targets.empty()) {
        host().messageBox(kNothingToRename, messageCaption());
        return;
    }

    CRenameDlg dlg(targets);
    if (dlg.DoModal() != IDOK)
        return;
    // A negative or out-of-range choice from the dialog changes nothing.
    if (dlg.m_nTarget < 0 || static_cast<std::size_t>(dlg.m_nTarget) >= targets.size())
        return;
    const auto& target = targets[static_cast<std::size_t>(dlg.m_nTarget)];
    // Works on a copy: only commitNameTables makes the edited tables the ones in use, and
    // refreshNames then reads them back.
    auto tables = nameTablesInUse();
    auto& table = tableOf(tables, target.kind);
    if (target.index >= table.size())
        return;
    table[target.index] = lineWithName(target.kind, target.index, dlg.m_strNewName);
    commitNameTables(tables);
    refreshNames();
}

void CNavloreView::OnNameTables()
{
    CNamesDlg dlg;
    if (dlg.DoModal() == IDOK)
        refreshNames();
}

// Replaces texts in place up to the shorter of the two lengths; extra entries on either side stay,
// and the selection index is never changed.
void CNavloreView::replaceEntries(int id, const std::vector<std::string>& texts)
{
    auto* list = control(id);
    if (!list)
        return;
    for (std::size_t i = 0; i < list->items.size() && i < texts.size(); ++i)
        list->items[i] = texts[i];
    // A combo box's face shows its selected entry.
    if (list->kind == ControlKind::ComboBox && list->selection >= 0 &&
        static_cast<std::size_t>(list->selection) < list->items.size())
        list->text = list->items[static_cast<std::size_t>(list->selection)];
    changed(indexOf(id));
}

void CNavloreView::refreshNames()
{
    // Only modes that show names are redrawn; fleet mode has nothing here.
    switch (m_nMode) {
    case kModeCharacter:
        refreshCharacterNames();
        break;
    case kModeItem:
        replaceEntries(IDC_LIST, itemNames());
        break;
    case kModeCity: {
        constexpr std::array<int, 3> labels{IDC_LABEL_SHARE1, IDC_LABEL_SHARE2, IDC_LABEL_SHARE3};
        for (std::size_t s = 0; s < labels.size(); ++s) {
            // Setting each holder again rebuilds its label from the current faction names before
            // the label text is written to the control.
            setShareHolder(s, m_nShareHolders[s]);
            setText(labels[s], m_strShareLabels[s]);
        }
        break;
    }
    default:
        break;
    }
    // Same variant-minus-one lookup as showRead; a variant out of range leaves the previous text
    // shown.
    if (m_session.isOpen()) {
        const auto& names = protagonistNames();
        if (m_copy.m_nVariant >= 1 && static_cast<std::size_t>(m_copy.m_nVariant) <= names.size()) {
            m_strBaseCharacter = names[static_cast<std::size_t>(m_copy.m_nVariant - 1)];
            setText(IDC_BASE_CHARACTER, m_strBaseCharacter);
        }
    }
}

} // namespace navlore
