#pragma once

// Restoring a save from one of its backups inside the program.

#include "core/Backup.h"
#include "core/SaveFile.h"
#include "formats/SaveFormat.h"
#include "framework/Framework.h"

#include <string>
#include <vector>

namespace navlore {

// "백업에서 복원" (template 147): a game, one of its saves that have backups (by the full path
// each backup records; backups without one are grouped by file name), and that save's backups,
// newest first, each with its local date and time, its size and whether it holds exactly what the
// file holds now. 복원 asks, then writes the chosen backup over the save through the save session
// (restoreBackup) and ends the dialog; the caller opens the save in its editor. A backup whose
// save is not recorded asks for the save in the open-file dialog first. A backup of another length
// than the save, a save that changed since it was listed, or any failure of the save session is
// told, and the dialog stays with its lists read again. 백업과 비교 shows what restoring the chosen
// backup would change in the save as it is now.
class CRestoreDlg final : public CDialog {
public:
    // openSave: the path of the save open in the main form, shown first; empty with none.
    explicit CRestoreDlg(std::string openSave = {});

    bool OnInitDialog() override;
    bool dispatch(int id, Notify code) override;
    void OnSelchangeGame();
    void OnSelchangeSave();
    void OnSelchangeList();
    void OnRestore();
    // 백업과 비교: what restoring the chosen backup would change in the save, field by field, in
    // the "변경 내용 보기" dialog.
    void OnCompare();

    // After a restore: its save and the save's format; nullptr while nothing was restored.
    const SaveFormat* m_pRestoredFormat = nullptr;
    std::string m_strRestoredPath;

private:
    // A save of the chosen game and its backups; path is empty for backups that record none.
    struct SaveChoice {
        std::string path;
        std::string fileName;
        std::vector<BackupEntry> backups;
    };

    const SaveFormat& format() const;
    void fillSaves();
    void fillBackups();
    // The backup chosen in the list; nullptr when the list shows none.
    const BackupEntry* chosenBackup() const;

    std::string m_openSave;
    int m_nGame = 0;
    std::vector<SaveChoice> m_saves;
    int m_nSave = -1;
    ReadResult m_current; // the chosen save read whole when its backups were listed
};

// The list's text for one backup: "2026-12-13 04:21:50  33,037바이트", with "  지금 파일과 같음"
// when identical.
std::string backupRowText(const BackupEntry& backup, bool identical);

} // namespace navlore
