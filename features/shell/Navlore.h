#pragma once

#include "framework/Framework.h"

namespace navlore {

// The About box (template 100).
class CAboutDlg final : public CDialog {
public:
    CAboutDlg();
};

// The application: start-up, the About command, the new-document command, the command that
// shows the folder of the save backups and the one that restores a save from a backup.
class CNavloreApp final : public CWinApp {
public:
    bool InitInstance() override;
    bool dispatch(int id, Notify code) override;
    std::unique_ptr<CDialog> createDialog(int templateId) override;
    std::vector<SnapshotMode> snapshotModes() const override;

    void OnAppAbout();
    void OnFileNew();
    void OnAppExit();
    void OnFileBackupFolder();
    // "백업에서 복원...": the restore dialog, then the restored save in its editor (the form for
    // a Tallomar 4 save, the Tallomar 3 or Side Story dialog for theirs).
    void OnFileRestore();

private:
    // The document template's first display: untitled document, title, the form's first display.
    void newDocument();
};

} // namespace navlore
