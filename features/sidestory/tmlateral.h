#pragma once

#include "core/SaveFile.h"
#include "features/EditorSession.h"
#include "features/sidestory/SideStoryFields.h"
#include "formats/sidestory/SideStorySave.h"
#include "framework/Framework.h"

#include <array>
#include <cstdint>
#include <string>

namespace navlore {

// The Tallomar Side Story editor (dialog 143): the protagonist's abilities, levels, experience,
// money, age and fames, "learn all skills", and the ships of the fleet with the maxima of their
// ship types. Each "저  장" writes the working copy back into the save it was read from; a value
// that a check refuses stops it before anything reaches the working copy or the file. Closing
// ("종  료", Enter, Esc, the close box) with unsaved changes asks whether to save them first.
//
// The four per-type values (최대선회, 최대추진, 필요운항, 최대용량) belong to the ship type:
// editing them for one ship changes them for every ship of that type.
//
// Opening and saving go through the dialog's editor session, which keeps the save's path.
class CTmLateralDlg final : public CSaveDialog, private SaveEditor {
public:
    CTmLateralDlg();
    ~CTmLateralDlg() override;

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    bool isModified() const override;

    EditorSession& session() { return m_session; }

    // The working copy of the loaded save: its protagonist, ships, ship types and the file as
    // last read or saved are kept here; the values the edit boxes show are the members below,
    // copied in only by a save whose checks all pass.
    SideStorySave m_save;
    // What a save of the values as read or last saved would leave in the file, every ship
    // written back; unsaved changes are values that would leave anything else.
    Bytes m_savedBytes;
    int m_nCurShip = -1; // ship whose values the ship fields show; -1 = none yet
    // The money as the file held it (unsigned 32-bit); saved back as read while m_lMoney still
    // shows it.
    std::int64_t m_moneyAsRead = 0;

    CComboBox m_cbCannon;
    CComboBox m_cbShipType;
    CListBox m_lbShips;

    // The values the edit boxes show (SideStoryFields.h): the protagonist's in m_shown, the
    // ship's in m_shownShip, its type's in m_shownType and the money in m_lMoney; they reach the
    // working copy only through a save or a change of ship.
    SideStorySave m_shown;
    LateralShip m_shownShip;
    LateralShipType m_shownType;
    std::int32_t m_lMoney = 0;

private:
    // The editor session's steps. readSave reads the save into the working copy and the
    // protagonist members; on failure the dialog stays as it was constructed.
    FileError readSave(const std::string& path) override;
    bool takeShownValues() override;
    FileError writeSave(const std::string& path, const SaveSession& session) override;
    void rememberSaved() override;
    bool differsFromSaved() const override;
    std::unique_ptr<AnyWorkingCopy> pendingWorkingCopy() const override
    {
        return holding(sidestory::kFormat, pendingCopy());
    }

    void OnSelchangeShipList();
    void OnSaveSideStory();
    void OnViewChanges() { m_session.showChanges(); }
    // The save button's work; whether the file now holds the working copy.
    bool save() override;
    void OnLearnAll();
    void OnSelchangeShipType();
    void OnSelchangeCannon();

    // The ship members into ship `index`, and the per-type members into the ship's type (not while
    // the ship has no type).
    void StoreShipFields(int index);
    void storeShipFieldsInto(SideStorySave& save, int index) const;
    // The ship selected in the list, as the dialog shows it: the type and cannon the combo boxes
    // show and the ship and per-type members, into save (the working copy or a copy of it).
    void storeShownShip(SideStorySave& save) const;
    // Ship `index`'s values into the ship members, and the values of the type selected in the
    // ship-type combo into the per-type members (0 while the combo has no selection).
    void ShowShipFields(int index);

    // Where the values shown live; the const form is only read from.
    SideStoryValues shownValues() const;
    SideStorySave workingCopy() const;
    // The working copy as a save would write it now: with the ship shown stored from the fields.
    SideStorySave pendingCopy() const;
    // What a save of copy would leave in the file with every ship written back.
    Bytes encoded(SideStorySave copy) const;

    EditorSession m_session{sidestory::kFormat, *this, *this};
};

} // namespace navlore
