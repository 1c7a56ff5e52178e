#pragma once

#include "features/EditorSession.h"
#include "formats/tallomar4/Tm4Save.h"
#include "framework/Framework.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace navlore {

// The main form (template 101): the Tallomar 4 editor.
//
// The form owns the Tallomar 4 working copy (m_copy, with m_strBaseCharacter and m_nSaveSlot)
// from the first Open until the next one; its editor session keeps which save is open. Four edit modes share the lower half of the form: one list, six value edits, seven
// combo boxes, three share edits and three radio groups. Each mode gives them captions and a
// meaning, shows the selected list entry in them and stores them back on apply (button 1072);
// Save writes the working copy into the file it was read from.
//
// Edits reach the working copy only through apply and the share, recruit and item buttons, and
// only while a file is open; apply and the item buttons with no list entry selected change no
// record. Nothing reaches the file but through Save.
class CNavloreView final : public CFormView, private SaveEditor {
public:
    // m_nMode
    enum Mode { kModeNone = 0, kModeCharacter = 1, kModeFleet = 2, kModeCity = 3, kModeItem = 4 };

    CNavloreView();

    // Every command and notification also brings the main window's title up to date.
    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
    // The list has no label on the form: a screen reader hears what it lists in the mode shown
    // ("인물 목록"), "목록" before a mode is chosen. A value edit or combo box the mode shown
    // leaves without a label is one it does not use: "쓰지 않는 칸".
    std::string unlabelledName(int id) const override;
    // First display (and the new-document command): writes the members to the controls and
    // names the open save in the title.
    void OnInitialUpdate() override;
    // Typing marks or unmarks unsaved changes in the title at once.
    void textEdited(int id) override;

    // The working copy of the save open (empty with none).
    Tm4WorkingCopy& workingCopy() { return m_copy; }
    const Tm4WorkingCopy& workingCopy() const { return m_copy; }
    // Which save is open, and opening, saving and leaving it.
    EditorSession& session() { return m_session; }
    const EditorSession& session() const { return m_session; }

    // File commands.
    void OnFileOpen();
    // The Open command's work on a chosen file: reset, read, show, and the file error message
    // when the file cannot be read. Also used for a file named on the command line.
    void openFile(const std::string& path);
    void OnFileSave();
    // 파일 → 변경 내용 보기 (Ctrl+D).
    void OnViewChanges() { m_session.showChanges(); }
    // Save: applies the current edit and writes the working copy. A value that a check refuses
    // stops it before anything reaches the working copy or the file. Returns whether the file
    // now holds the working copy.
    bool saveFile();

    // Unsaved changes: the working copy differs from the file, or an edit shows a text the
    // person typed that is not applied yet. Never with no save open.
    bool isModified() const;
    // Before unsaved changes would be lost: the session's question. True when the caller may go
    // on.
    bool canLeaveSave();
    // Opens path as Open does, after canLeaveSave agrees (a save dropped on the window). Returns
    // whether it was opened.
    bool openFileAfterAsking(const std::string& path);
    // The main window's title: the open save's file name ("제목없음" with none), "*" in front
    // while there are unsaved changes.
    void updateFrameTitle();
    // Names (NavloreNames.cpp): renaming what the form shows of the selected list entry, or the
    // protagonist; the name tables window. Both show the new names at once.
    void OnRenameSelected();
    void OnNameTables();
    // Mode buttons.
    void OnCharacterEdit();
    void OnFleetEdit();
    void OnCityEdit();
    void OnItemEdit();
    // The shared controls, sent on to the current mode.
    void OnSelchangeList();
    void OnApply();
    void OnMaximum();
    void OnPairData();
    // Radio buttons of the modes.
    void OnRecruit();
    void OnNotRecruited();
    void OnUnrecruitable();
    void OnShareTake();
    void OnShareMonopoly();
    void OnItemOwned();
    void OnItemNotOwned();
    void OnItemAllOwned();

    // --- The loaded file ---
    // What a save would leave in the file for the working copy as it was read or last saved;
    // unsaved changes are a working copy that would leave anything else.
    Bytes m_savedBytes;

    // --- State of the form ---
    int m_nMode = kModeNone;
    int m_nCurIndex = -1; // list entry the last selection or apply acted on
    int m_nCurItem = -1;  // item of the selected list entry in item mode; -1 for none

    // --- Variables bound to controls (transfer order in DoDataExchange) ---
    // The protagonist's names, money and faction name are bound to m_copy's: code page 949 bytes
    // as in the file.
    std::string m_strBaseCharacter; // 1031, display name of the protagonist variant
    int m_nSaveSlot = 0;            // 1032
    // Labels of the value edits 1065..1070 (1088..1093), of the combo boxes 1111..1117
    // (1095..1099, 1118, 1119) and of the share edits 1080..1082 (1103..1105).
    std::array<std::string, 6> m_strValueLabels;
    std::array<std::string, 7> m_strComboLabels;
    std::array<std::string, 3> m_strShareLabels;
    // Group captions 1106 (values), 1107 (combos), 1108 (shares), 1109 (recruit),
    // 1110 (share buttons) and 1129 (item buttons).
    std::string m_strCaptionValues, m_strCaptionCombos, m_strCaptionShares;
    std::string m_strCaptionRecruit, m_strCaptionShareTake, m_strCaptionItem;
    // Value edits 1065..1070; 1066 and 1068 are exchanged as 32-bit longs within 0..999999.
    std::array<std::int32_t, 6> m_nValues{};
    // Share percent edits 1080..1082.
    std::array<int, 3> m_nShares{};
    // Who holds each share as the city mode shows it, labels 1103..1105 showing the name: a
    // faction id 0..23 (the player's own faction for a share the player holds or takes), or
    // kNoHolder. Apply and the share buttons decide by these, never by the labels' texts, which
    // a player's name table may leave empty or make alike.
    static constexpr int kNoHolder = -1;
    std::array<int, 3> m_nShareHolders{kNoHolder, kNoHolder, kNoHolder};
    int m_nShareChoice = -1; // radio group 1120, 1121
    int m_nRecruit = -1;     // radio group 1126, 1127, 1128
    int m_nItemChoice = -1;  // radio group 1131, 1132, 1133

    // --- Control objects ---
    CButton m_btnPairData, m_btnApply, m_btnMaximum;
    // Combo boxes 1111..1117. Character mode: weapon, armour, equipment 1..3, mood, level;
    // fleet mode: ship type, sails 1..3, cannon.
    std::array<CComboBox, 7> m_combos;
    CListBox m_list; // 1060

private:
    // The editor session's steps: readSave empties the form and the working copy and reads the
    // save; showRead shows it (the mode stays, its list emptied); the values shown are taken by
    // apply.
    FileError readSave(const std::string& path) override;
    void showRead(bool opened) override;
    bool takeShownValues() override { return applyEdit(); }
    FileError writeSave(const std::string& path, const SaveSession& session) override;
    void rememberSaved() override { m_savedBytes = encodedWorkingCopy(); }
    bool differsFromSaved() const override { return encodedWorkingCopy() != m_savedBytes; }
    std::unique_ptr<AnyWorkingCopy> pendingWorkingCopy() const override
    {
        return holding(tm4::kFormat, m_copy);
    }

    Tm4WorkingCopy m_copy;
    EditorSession m_session{tm4::kFormat, *this, *this};

    // Common steps of the four mode buttons: read the controls, take the mode, show and empty the
    // combos and the list, clear captions, labels and values, write the controls. False, with
    // nothing changed, when a check refused a value.
    bool beginMode(int mode);
    // Apply: reads the controls all or nothing, then the mode's apply step on the selected entry.
    // False when a check refused a value (nothing changed).
    bool applyEdit();
    // Empties every caption and label and zeroes the nine value variables.
    void clearLabelsAndValues();
    // What a save of the working copy would leave in the file now.
    Bytes encodedWorkingCopy() const;
    // The list entry selected now, or -1 when there is none or it is not below count.
    int selectedEntry(int count) const;

    // The steps of each mode. enter* runs after beginMode; show* and apply* act on the selected
    // list entry and do nothing without one; maximum* only sets the value variables.
    // Character mode (CharacterMode.cpp).
    void enterCharacterMode();
    void showCharacter();
    void applyCharacter();
    void maximumCharacter();
    // Fleet mode (FleetMode.cpp).
    void enterFleetMode();
    void showShip();
    void applyShip();
    void maximumShip();
    // City mode (CityMode.cpp).
    void enterCityMode();
    void showCity();
    void applyCity();
    void maximumCity();
    // Share s held by holder, its label showing the holder's name.
    void setShareHolder(std::size_t s, int holder);
    // The names the form shows, from the tables in use, in place: the list's and the combos'
    // entries, the share labels and the protagonist variant; selections and typed values stay.
    void refreshNames();
    // Sets the entries of a list or combo box to texts without touching its selection.
    void replaceEntries(int id, const std::vector<std::string>& texts);
    // Character mode: the item names of the equipment combos, and the version of the character
    // names the list shows.
    void refreshCharacterNames();
    // Item mode (ItemMode.cpp). markItem sets the state of m_nCurItem, when there is one.
    void enterItemMode();
    void showItem();
    void markItem(int state);
};

} // namespace navlore
