#pragma once

// Names the player gives inside the program: renaming one entry where it is shown, and the four
// name tables in one window with import and export of a shareable names file.

#include "features/tallomar4/NameTables.h"
#include "framework/Framework.h"

#include <string>
#include <vector>

namespace navlore {

// One entry that the rename dialog can rename: an entry of a table, with the text its choice
// shows in the target combo.
struct RenameTarget {
    NameKind kind = NameKind::Character;
    std::size_t index = 0;
};

// "이름 바꾸기" (template 144): a combo of the entries to rename (what the form shows of the
// selected list entry, and the protagonist), the chosen entry's built-in and current names, and
// an edit for the new name. On 확인 the chosen entry is targets[m_nTarget] and its new name
// m_strNewName (the name part: a character's "[k]" stays the program's).
class CRenameDlg final : public CDialog {
public:
    explicit CRenameDlg(std::vector<RenameTarget> targets);

    bool OnInitDialog() override;
    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnSelchangeTarget();

    std::vector<RenameTarget> m_targets;
    int m_nTarget = 0;
    std::string m_strNewName;

private:
    void showTarget(); // the placeholder, current name and edit of the chosen target
};

// "이름표" (template 145): one table at a time, chosen in a combo; a row per entry,
// "number  placeholder  name"; the edit and 바꾸기 rename the selected row. 가져오기 reads a
// names file (exportNames' format) through the open-file dialog and puts its tables in the
// window, or says which line does not fit and changes nothing; 내보내기 writes the window's
// tables to a file chosen in the save-file dialog. 확인 puts every changed table in use and
// writes it to the per-user data folder; 취소 drops the window's changes.
class CNamesDlg final : public CDialog {
public:
    CNamesDlg();

    bool OnInitDialog() override;
    bool dispatch(int id, Notify code) override;
    void OnOK() override;
    void OnSelchangeTable();
    void OnSelchangeList();
    void OnSet();
    void OnImport();
    void OnExport();

    NameTables m_tables; // the window's copy, in use after 확인
    int m_nTable = 0;    // index into kNameKinds

private:
    void fillList();
    std::string rowText(std::size_t index) const;
    // Puts the edit's name into the selected row; false when no row is selected.
    bool setSelectedRow();
};

// The texts of the targets' combo entries, "인물: [2]name", ..., from the names in use.
std::string renameTargetText(const RenameTarget& target);

// The names file the names window imports and exports: its filter and suggested file name.
inline constexpr const char* kNamesFileFilter = "Navlore 이름표|*.txt|";
inline constexpr const char* kNamesFileName = "navlore_names.txt";

// Puts every table of tables that differs from the one in use in use, writing each to the per-user
// data folder; a table that cannot be written is named in a message box.
void commitNameTables(const NameTables& tables);

} // namespace navlore
