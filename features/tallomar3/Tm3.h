#pragma once

#include "framework/DataExchange.h"
#include "framework/Framework.h"
#include "core/SaveFile.h"
#include "formats/tallomar3/Tm3Save.h"

#include <string>

namespace navlore {

// The Tallomar 3 editor (dialog 139): the protagonist, the skill and language levels and the fleet
// of one savedata.cds. The edit boxes are bound to the members below; the combo boxes and the
// skill list write the working copy directly. The save button patches the file in place; closing
// the dialog (Esc, close box, Enter) stores nothing.
class CTm3Dlg final : public CDialog {
public:
    CTm3Dlg();
    ~CTm3Dlg() override;

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;

    // Loads the save at path into the working copy, which the protagonist's edit boxes show, and
    // forgets any selected ship (the nine ship values stay as they are). On failure the working
    // copy is untouched and the error is returned.
    FileError loadSave(const std::string& path);

private:
    void OnSelchangeSkillList();
    void OnSelchangeSkillLevel();
    void OnSelchangeBloodType();
    void OnSelchangeNation();
    void OnSelchangeJob();
    void OnSelchangeShipList();
    void OnSelchangeShipType();
    void OnSelchangeCannon();
    void OnSelchangeFigurehead();
    void OnSave();

    // The nine bound ship values into ships[m_nCurrentShip], or out of it.
    void copyShipToSave();
    void copyShipFromSave();
    // The record of the ship selected in the ship list, nullptr when none is.
    Tm3Ship* selectedShip();

    Tm3SaveData m_saveData;
    // List position of the ship whose values the ship fields show; -1 until one is selected.
    int m_nCurrentShip = -1;

    CComboBox m_cbFigurehead;
    CComboBox m_cbCannon;
    CComboBox m_cbShipType;
    CComboBox m_cbLevel;
    CComboBox m_cbJob;
    CComboBox m_cbNation;
    CComboBox m_cbBloodType;
    CListBox m_lbShips;
    CListBox m_lbSkills;

    // The ship values that the ship fields show and edit (crew .. maxTurrets); the protagonist's
    // edit boxes are bound to m_saveData itself.
    Tm3Ship m_shipShown;
};

// Menu command 32771: picks a Tallomar 3 save, loads it and runs the editor dialog. A file that
// cannot be read or is too short is refused with a message, and the dialog is not shown.
void openTm3Editor();

} // namespace navlore
