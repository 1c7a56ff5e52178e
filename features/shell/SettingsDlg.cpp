#include "features/shell/SettingsDlg.h"

#include "core/AtomicWrite.h"
#include "core/Backup.h"
#include "core/Settings.h"
#include "core/UserData.h"
#include "framework/DataExchange.h"
#include "framework/FileMessages.h"
#include "framework/Host.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <string>

namespace navlore {

CSettingsDlg::CSettingsDlg()
    : CDialog(IDD_SETTINGS), m_nBackups(backupsEnabled() ? 0 : 1),
      m_lBackupsKept(static_cast<std::int32_t>(backupsKept()))
{}

bool CSettingsDlg::dispatch(int id, Notify code)
{
    static const MessageEntry<CSettingsDlg> map[] = {
        {IDC_SETTINGS_BACKUP_FOLDER, Notify::Clicked, &CSettingsDlg::OnBackupFolder},
        {IDC_SETTINGS_NAMES_FOLDER, Notify::Clicked, &CSettingsDlg::OnNamesFolder},
    };
    return dispatchMessage(this, map, id, code) || CDialog::dispatch(id, code);
}

void CSettingsDlg::DoDataExchange(DataExchange& dx)
{
    ddxRadio(dx, IDC_SETTINGS_BACKUPS_ON, m_nBackups);
    ddxLong(dx, IDC_SETTINGS_BACKUPS_KEPT, m_lBackupsKept, static_cast<std::int32_t>(kMinBackupsKept),
            static_cast<std::int32_t>(kMaxBackupsKept));
}

void CSettingsDlg::OnOK()
{
    // A number out of range keeps the window open with the edit selected; nothing changes.
    if (!updateDataAllOrNothing())
        return;
    const bool on = m_nBackups != 1;
    setBackupsEnabled(on);
    setBackupsKept(static_cast<std::size_t>(m_lBackupsKept));
    bool changed = settings().set(kSettingBackups, on ? "1" : "0");
    changed |= settings().set(kSettingBackupsKept, std::to_string(backupsKept()));
    if (changed) {
        if (const auto reason = storeSettings(); !reason.empty())
            host().messageBox(loadString(IDS_CANNOT_STORE_SETTINGS) + "\n" + settingsFile() + "\n" +
                                  reason,
                              messageCaption());
    }
    EndDialog(IDOK);
}

void CSettingsDlg::OnBackupFolder()
{
    showBackupFolder();
}

void CSettingsDlg::OnNamesFolder()
{
    showNamesFolder();
}

void showBackupFolder()
{
    // The folder is made first, so that there is something to show before the first backup.
    const auto folder = backupFolder();
    const auto title = messageCaption();
    if (!makeBackupFolder()) {
        host().messageBox(
            loadString(IDS_CANNOT_MAKE_BACKUP_FOLDER) + "\n" +
                (folder.empty() ? backupReasonText(BackupError::CannotWrite) : folder),
            title);
        return;
    }
    if (!host().openFolder(folder))
        host().messageBox(loadString(IDS_CANNOT_OPEN_BACKUP_FOLDER) + "\n" + folder, title);
}

void showNamesFolder()
{
    const auto folder = userDataFolder();
    const auto title = messageCaption();
    if (folder.empty() || !makeFolders(folder)) {
        host().messageBox(loadString(IDS_CANNOT_MAKE_NAMES_FOLDER) + "\n" + folder, title);
        return;
    }
    if (!host().openFolder(folder))
        host().messageBox(loadString(IDS_CANNOT_OPEN_NAMES_FOLDER) + "\n" + folder, title);
}

} // namespace navlore
