#pragma once

#include "framework/Framework.h"

namespace navlore {

// The About box (template 100).
class CAboutDlg final : public CDialog {
public:
    CAboutDlg();
};

// The application: start-up, the About command, the new-document command and the command that
// shows the folder of the save backups.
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

private:
    // The document template's first display: untitled document, title, the form's first display.
    void newDocument();
};

} // namespace navlore
