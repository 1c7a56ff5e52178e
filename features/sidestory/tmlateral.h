#pragma once

#include "framework/Framework.h"
#include "core/SaveFile.h"
#include "formats/sidestory/LateralSave.h"

#include <cstdint>
#include <string>

namespace navlore {

// The Tallomar Side Story editor (dialog 143): the protagonist's abilities, levels, experience,
// money, age and fames, "learn all skills", and the ships of the fleet with the maxima of their
// ship types. Each "저  장" writes the working copy back into the save it was read from; closing
// writes nothing.
//
// The four per-type values (최대선회, 최대추진, 필요운항, 최대용량) belong to the ship type:
// editing them for one ship changes them for every ship of that type.
class CTmLateralDlg final : public CDialog {
public:
    CTmLateralDlg();
    ~CTmLateralDlg() override;

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;

    // Reads the save at path into the working copy and the protagonist members, and remembers
    // the path for every later save. On failure returns the error and leaves the dialog as it
    // was constructed.
    FileError load(const std::string& path);

    // The file the save was read from; every save writes to it.
    std::string m_strPathName;
    // The working copy of the loaded save. Its protagonist is the one the save was read as: every
    // save writes that protagonist's records, even when the fames in the file no longer tell it.
    // The protagonist's edit boxes are bound to it, all but the money.
    SideStorySave m_save;
    int m_nCurShip = -1; // ship whose values the ship fields show; -1 = none yet
    // The money as the file held it (unsigned 32-bit); saved back as read while m_lMoney still
    // shows it.
    std::int64_t m_moneyAsRead = 0;
    std::int32_t m_lMoney = 0;
    // What the ship fields show and edit: the values of the selected ship (maxCannons .. maxCargo)
    // and of the ship type chosen for it (all four).
    LateralShip m_shipShown;
    LateralShipType m_typeShown;

    CComboBox m_cbCannon;
    CComboBox m_cbShipType;
    CListBox m_lbShips;

private:
    void OnSelchangeShipList();
    void OnSaveSideStory();
    void OnLearnAll();
    void OnSelchangeShipType();
    void OnSelchangeCannon();

    // The ship members into ship `index`, and the per-type members into the ship's type (not while
    // the ship has no type).
    void StoreShipFields(int index);
    // Ship `index`'s values into the ship members, and the values of the type selected in the
    // ship-type combo into the per-type members (0 while the combo has no selection).
    void ShowShipFields(int index);
};

// Menu command 32774: picks a Side Story save (oejeon.dat), reads it and runs the editor dialog.
// A save that cannot be read is refused with a message and the dialog is not shown.
void openSideStoryEditor();

} // namespace navlore
