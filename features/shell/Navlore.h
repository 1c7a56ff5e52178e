#pragma once

#include "formats/SaveFormat.h"
#include "framework/Framework.h"
#include "framework/HostEntry.h"

namespace navlore {

// The settings file's values put in use (the backups); what the file does not say stays as the
// program starts. After loadSettings(), in every run that may save.
void applySettings();

// The About box (template 100).
class CAboutDlg final : public CDialog {
public:
    CAboutDlg();
};

// The application: start-up, the About command, the new-document command, the command that
// shows the folder of the save backups, the one that restores a save from a backup, the
// settings, the recent saves and saves dropped on the window.
class CNavloreApp final : public CWinApp {
public:
    ~CNavloreApp() override;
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
    void OnFileSettings();
    // "파일(&F)" → the recent save at index (0 the newest): opened in its own editor; one that is
    // no longer there is named in a message and leaves the list.
    void OnFileRecent(int index);
    // A save dropped on the main window opens in the editor its name or content fits; the
    // Tallomar 4 save open now is asked about first.
    void OnDropFile(const std::string& path) override;
    // The recent saves' items show their paths, and only as many as there are saves.
    void adjustMenuItem(MenuItem& item, bool& shown) const override;

    // How the windows run. A save named on the command line (m_strCommandFile) opens in the
    // editor it fits with a person at the windows; the pictures of every window and the start-up
    // timing open it in the main window, whose pictures and painting they are after.
    RunMode m_runMode = RunMode::Interactive;

private:
    // The document template's first display: untitled document, title, the form's first display.
    void newDocument();
    // Opens path in the editor of format. A save just restored from its backup is known to be of
    // that format, and the Tallomar 4 form's unsaved changes were asked about before the restore;
    // any other save is asked about as for Open.
    void openIn(const SaveFormat& format, const std::string& path, bool restored = false);
};

} // namespace navlore
