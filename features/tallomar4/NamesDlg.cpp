/*
 * Dialogs that edit names. CRenameDlg shows the chosen entry's built-in and current names and
 * leaves the chosen target and the new name in its members for its caller. CNamesDlg edits its own
 * copy of all four tables and, on 확인, hands that copy to commitNameTables, which puts in use and
 * saves only the tables that differ. Names shown and edited go through namePart, so a character's
 * "[k]" prefix never appears in an edit. Import replaces the copy only when importNames accepts
 * the whole file, and export writes the copy as it stands.
 */
#include "features/tallomar4/NamesDlg.h"

#include "core/AtomicWrite.h"
#include "core/UserData.h"
#include "framework/DataExchange.h"
#include "framework/Host.h"
#include "framework/Resources.h"
#include "res/resource.h"

namespace navlore {

namespace {

// In NameKind's order, indexed by the enumerator's value.
constexpr const char* kKindWords[] = {"인물", "아이템", "세력", "주인공"};

const char* kindWord(NameKind kind)
{
    return kKindWords[static_cast<int>(kind)];
}

void tell(const std::string& text)
{
    host().messageBox(text, messageCaption());
}

// An index past the table gives a static empty text, so the returned reference stays valid.
const std::string& lineOf(const NameTables& tables, NameKind kind, std::size_t index)
{
    static const std::string none;
    const auto& table = tableOf(tables, kind);
    return index < table.size() ? table[index] : none;
}

} // namespace

std::string renameTargetText(const RenameTarget& target)
{
    return std::string(kindWord(target.kind)) + ": " +
           lineOf(nameTablesInUse(), target.kind, target.index);
}

void commitNameTables(const NameTables& tables)
{
    for (const auto kind : kNameKinds) {
        const auto& lines = tableOf(tables, kind);
        // Tables that are unchanged are not rewritten. Each differing table is saved on its own,
        // and a failed save is reported without stopping the others.
        if (lines == tableOf(nameTablesInUse(), kind))
            continue;
        const auto problem = setNamesInUse(kind, lines);
        if (!problem.empty())
            tell(problem);
    }
}

// --- 이름 바꾸기 ------------------------------------------------------------------------------

CRenameDlg::CRenameDlg(std::vector<RenameTarget> targets)
    : CDialog(IDD_RENAME), m_targets(std::move(targets))
{
}

bool CRenameDlg::OnInitDialog()
{
    for (const auto& target : m_targets)
        addString(IDC_RENAME_TARGET, renameTargetText(target));
    // m_nTarget starts at 0, so the first target is selected.
    setCurSel(IDC_RENAME_TARGET, m_nTarget);
    showTarget();
    // The focus goes to the new name, the first tab stop.
    return true;
}

bool CRenameDlg::dispatch(int id, Notify code)
{
    static const MessageEntry<CRenameDlg> map[] = {
        {IDC_RENAME_TARGET, Notify::SelChange, &CRenameDlg::OnSelchangeTarget},
    };
    return dispatchMessage(this, map, id, code) || CDialog::dispatch(id, code);
}

void CRenameDlg::DoDataExchange(DataExchange& dx)
{
    ddxText(dx, IDC_RENAME_NEW, m_strNewName);
    if (dx.saving()) {
        // When the combo has no selection (-1), m_nTarget keeps its last valid value.
        const int chosen = getCurSel(IDC_RENAME_TARGET);
        if (chosen >= 0)
            m_nTarget = chosen;
    }
}

void CRenameDlg::OnSelchangeTarget()
{
    m_nTarget = getCurSel(IDC_RENAME_TARGET);
    showTarget();
}

void CRenameDlg::showTarget()
{
    // m_nTarget can be -1 after a selection change; the texts shown then stay as they were.
    if (m_nTarget < 0 || static_cast<std::size_t>(m_nTarget) >= m_targets.size())
        return;
    const auto& target = m_targets[static_cast<std::size_t>(m_nTarget)];
    const auto placeholder =
        namePart(target.kind, lineOf(builtInNameTables(), target.kind, target.index));
    const auto current =
        namePart(target.kind, lineOf(nameTablesInUse(), target.kind, target.index));
    setText(IDC_RENAME_PLACEHOLDER, placeholder);
    setText(IDC_RENAME_CURRENT, current);
    // The edit and m_strNewName both start at the current name, so 확인 without typing gives back
    // the name unchanged.
    m_strNewName = current;
    setText(IDC_RENAME_NEW, current);
}

// --- 이름표 -----------------------------------------------------------------------------------

CNamesDlg::CNamesDlg() : CDialog(IDD_NAMES), m_tables(nameTablesInUse()) {}

bool CNamesDlg::OnInitDialog()
{
    // Entries are added in kNameKinds order, so the combo index equals m_nTable; the faction entry
    // reads "세력 (24)".
    for (const auto kind : kNameKinds) {
        addString(IDC_NAMES_TABLE, std::string(kindWord(kind)) + " (" +
                                       std::to_string(nameTableSize(kind)) + ")");
    }
    setCurSel(IDC_NAMES_TABLE, m_nTable);
    fillList();
    return true;
}

bool CNamesDlg::dispatch(int id, Notify code)
{
    static const MessageEntry<CNamesDlg> map[] = {
        {IDC_NAMES_TABLE, Notify::SelChange, &CNamesDlg::OnSelchangeTable},
        {IDC_NAMES_LIST, Notify::SelChange, &CNamesDlg::OnSelchangeList},
        {IDC_NAMES_SET, Notify::Clicked, &CNamesDlg::OnSet},
        {IDC_NAMES_IMPORT, Notify::Clicked, &CNamesDlg::OnImport},
        {IDC_NAMES_EXPORT, Notify::Clicked, &CNamesDlg::OnExport},
    };
    return dispatchMessage(this, map, id, code) || CDialog::dispatch(id, code);
}

std::string CNamesDlg::rowText(std::size_t index) const
{
    // Built from the window's copy, not from the tables in use: row 0 reads "1  placeholder
    // name".
    const auto kind = kNameKinds[m_nTable];
    return std::to_string(index + 1) + "  " +
           namePart(kind, lineOf(builtInNameTables(), kind, index)) + "  " +
           namePart(kind, lineOf(m_tables, kind, index));
}

void CNamesDlg::fillList()
{
    resetContent(IDC_NAMES_LIST);
    const auto size = tableOf(m_tables, kNameKinds[m_nTable]).size();
    for (std::size_t i = 0; i < size; ++i)
        addString(IDC_NAMES_LIST, rowText(i));
    // After the reset no row is selected, so the edit is cleared to match.
    setText(IDC_NAMES_EDIT, "");
}

void CNamesDlg::OnSelchangeTable()
{
    const int chosen = getCurSel(IDC_NAMES_TABLE);
    if (chosen < 0 || chosen >= static_cast<int>(std::size(kNameKinds)))
        return;
    m_nTable = chosen;
    fillList();
}

void CNamesDlg::OnSelchangeList()
{
    // With no row selected (-1) the edit is cleared.
    const int row = getCurSel(IDC_NAMES_LIST);
    const auto kind = kNameKinds[m_nTable];
    setText(IDC_NAMES_EDIT,
            row < 0 ? std::string()
                    : namePart(kind, lineOf(m_tables, kind, static_cast<std::size_t>(row))));
}

bool CNamesDlg::setSelectedRow()
{
    const int row = getCurSel(IDC_NAMES_LIST);
    const auto kind = kNameKinds[m_nTable];
    auto& table = tableOf(m_tables, kind);
    if (row < 0 || static_cast<std::size_t>(row) >= table.size())
        return false;
    const auto index = static_cast<std::size_t>(row);
    // lineWithName puts back the character prefix and drops line breaks from the typed text.
    table[index] = lineWithName(kind, index, text(IDC_NAMES_EDIT));
    // The row's text changes in place; the selection stays.
    auto* list = control(IDC_NAMES_LIST);
    // The list item is changed in place instead of calling fillList, which would clear the
    // selection and the edit.
    if (list && index < list->items.size()) {
        list->items[index] = rowText(index);
        changed(indexOf(IDC_NAMES_LIST));
    }
    return true;
}

void CNamesDlg::OnSet()
{
    setSelectedRow();
}

void CNamesDlg::OnOK()
{
    // A name typed for the selected row counts without 바꾸기.
    const int row = getCurSel(IDC_NAMES_LIST);
    const auto kind = kNameKinds[m_nTable];
    // The edit is applied only when it differs from the selected row's name, which avoids
    // rewriting an unchanged row.
    if (row >= 0 &&
        text(IDC_NAMES_EDIT) != namePart(kind, lineOf(m_tables, kind, static_cast<std::size_t>(row))))
        setSelectedRow();
    commitNameTables(m_tables);
    EndDialog(IDOK);
}

void CNamesDlg::OnImport()
{
    const auto path = host().openFileDialog(kNamesFileFilter);
    if (!path)
        return;
    const std::string cannot = "이름표 파일을 가져올 수 없습니다.\n" + *path + "\n";
    auto file = readPlayerFile(*path, kPlayerFileMaxBytes);
    // Every status other than Read is refused; only TooLarge gets its own message.
    if (file.status != PlayerFile::Status::Read) {
        tell(cannot + (file.status == PlayerFile::Status::TooLarge
                           ? "파일이 너무 큽니다."
                           : "파일을 읽을 수 없습니다."));
        return;
    }
    // Imported against the window's copy, so sections the file leaves out keep the edits made in
    // the window.
    auto imported = importNames(file.bytes, m_tables);
    if (!imported.ok) {
        tell(cannot + imported.error);
        return;
    }
    m_tables = std::move(imported.tables);
    fillList();
}

void CNamesDlg::OnExport()
{
    const auto path = host().saveFileDialog(kNamesFileFilter, kNamesFileName);
    if (!path)
        return;
    // Exports the window's copy, including edits that have not been committed with 확인.
    const auto reason = writeFileAtomically(*path, exportNames(m_tables));
    if (!reason.empty())
        tell("이름표 파일을 내보낼 수 없습니다.\n" + *path + "\n" + reason);
}

} // namespace navlore
