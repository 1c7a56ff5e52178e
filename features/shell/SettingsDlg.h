#pragma once

#include "framework/Framework.h"

#include <cstdint>

namespace navlore {

// "설정" (template 146): backups on or off and how many of each save to keep, with buttons that
// show the backups folder and the folder of the player's name tables. 확인 puts the values in use
// and writes the settings file; 취소 changes nothing (the folders shown stay shown).
class CSettingsDlg final : public CDialog {
public:
    CSettingsDlg();

    bool dispatch(int id, Notify code) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    void OnBackupFolder();
    void OnNamesFolder();

    int m_nBackups = 0;            // 0: backups on, 1: off
    std::int32_t m_lBackupsKept = 0;
};

// Shows the backups folder in the file manager, made first when missing; says so when it cannot
// be made or shown.
void showBackupFolder();
// The same for the per-user data folder, where the player's name tables go.
void showNamesFolder();

} // namespace navlore
