#pragma once

#include "framework/DataExchange.h"
#include "framework/Framework.h"
#include "core/SaveFile.h"
#include "formats/tallomar3/Tm3Save.h"

#include <cstdint>
#include <string>

namespace navlore {

// The Tallomar 3 editor (dialog 139): the protagonist, the skill and language levels and the fleet
// of one savedata.cds. The edit boxes are bound to the members below; the combo boxes and the
// skill list write the working copy directly. The save button patches the file in place; a value
// that a check refuses stops it before anything reaches the working copy or the file. Closing the
// dialog (Esc, close box, Enter) with unsaved changes asks whether to save them first.
class CTm3Dlg final : public CSaveDialog {
public:
    CTm3Dlg();
    ~CTm3Dlg() override;

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    bool isModified() const override;

    // Loads the save at path into the working copy, forgets any selected ship and copies the
    // protagonist values into the bound members (the nine ship values stay as they are). On
    // failure the working copy and the members are untouched and the error is returned.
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

    // What a save would leave in the file (without and with the fleet) for the values as read or
    // last saved, and for the values now.
    void rememberSavedState();
    Bytes encoded(bool withFleet) const;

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

    // Values bound to the edit boxes, in the order they are exchanged.
    int m_nCurYear = 0;
    int m_nCurMonth = 0;
    int m_nCurDay = 0;
    std::int32_t m_lSavings = 0;
    std::int32_t m_lDebt = 0;
    int m_nVitality = 0;
    int m_nIntellect = 0;
    int m_nMight = 0;
    int m_nCharm = 0;
    int m_nLuck = 0;
    int m_nCrew = 0;
    int m_nPropulsion = 0;
    int m_nMaxPropulsion = 0;
    std::int32_t m_lMaxWeight = 0;
    std::int32_t m_lMaxCapacity = 0;
    int m_nDurability = 0;
    int m_nMaxDurability = 0;
    int m_nTurrets = 0;
    int m_nMaxTurrets = 0;
    int m_nBirthYear = 0;
    int m_nBirthMonth = 0;
    int m_nBirthDay = 0;
    std::string m_strName1; // code page 949 bytes
    std::string m_strName2;
    std::int32_t m_lFame = 0;
    std::int32_t m_lNotoriety = 0;
    std::int32_t m_lMoney = 0;
};

// Menu command 32771: picks a Tallomar 3 save, loads it and runs the editor dialog. A file that
// cannot be read or is too short is refused with a message, and the dialog is not shown.
void openTm3Editor();
// The same with path in place of the open dialog's choice (a recent save, a save dropped on the
// window, a save restored from its backup). askIfOtherGame is false for a save known to be a
// Tallomar 3 one (a restored save).
void openTm3EditorWith(const std::string& path, bool askIfOtherGame = true);

} // namespace navlore
