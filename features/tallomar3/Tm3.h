#pragma once

#include "core/SaveFile.h"
#include "features/EditorSession.h"
#include "features/tallomar3/Tm3Fields.h"
#include "formats/tallomar3/Tm3Save.h"
#include "framework/DataExchange.h"
#include "framework/Framework.h"

#include <string>

namespace navlore {

// The Tallomar 3 editor (dialog 139): the protagonist, the skill and language levels and the fleet
// of one savedata.cds. The edit boxes are bound to the members below; the combo boxes and the
// skill list write the working copy directly. The save button patches the file in place; a value
// that a check refuses stops it before anything reaches the working copy or the file. Closing the
// dialog (Esc, close box, Enter) with unsaved changes asks whether to save them first. Opening
// and saving go through the dialog's editor session.
class CTm3Dlg final : public CSaveDialog, private SaveEditor {
public:
    CTm3Dlg();
    ~CTm3Dlg() override;

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
    // The skills and languages list has no label in the dialog: "기능과 언어".
    std::string unlabelledName(int id) const override;
    bool OnInitDialog() override;
    bool isModified() const override;

    EditorSession& session() { return m_session; }

private:
    // The editor session's steps. readSave loads the save into the working copy, forgets any
    // selected ship and copies the protagonist values into the bound members (the nine ship
    // values stay as they are); on failure the working copy and the members are untouched.
    FileError readSave(const std::string& path) override;
    bool takeShownValues() override;
    FileError writeSave(const std::string& path, const SaveSession& session) override;
    void rememberSaved() override;
    bool differsFromSaved() const override;
    std::unique_ptr<AnyWorkingCopy> pendingWorkingCopy() const override;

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
    void OnViewChanges() { m_session.showChanges(); }
    // The save button's work; whether the file now holds the working copy.
    bool save() override;

    // The bound protagonist values into the working copy (or into data).
    void copyProtagonistToSave();
    void copyProtagonistTo(Tm3SaveData& data) const;
    // The nine bound ship values into ships[m_nCurrentShip] (of the working copy or of data), or
    // out of it.
    void copyShipToSave();
    void copyShipTo(Tm3SaveData& data) const;
    // Whether a ship's values are shown (and so go into the file with the fleet).
    bool shipShown() const;
    void copyShipFromSave();
    // The record of the ship selected in the ship list, nullptr when none is.
    Tm3Ship* selectedShip();

    // What a save would leave in the file (without and with the fleet) for the values now.
    Bytes encoded(bool withFleet) const;

    EditorSession m_session{tm3::kFormat, *this, *this};
    Tm3SaveData m_saveData;
    Bytes m_savedBytes, m_savedBytesWithFleet;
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

    // The values the edit boxes show (Tm3Fields.h): the protagonist's in m_shown, the ship's in
    // m_shownShip; they reach the working copy only through a save or a change of ship.
    Tm3SaveData m_shown;
    Tm3Ship m_shownShip;
    // Where the values shown live; the const form is only read from.
    Tm3Values shownValues() const;
};

} // namespace navlore
