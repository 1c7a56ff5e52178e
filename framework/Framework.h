#pragma once

// The application framework around the windows: modal dialogs, the form view, the main frame
// with its menu and title, the document, and the application object.

#include "framework/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace navlore {

// A modal dialog built from a dialog template.
class CDialog : public Window {
public:
    explicit CDialog(int templateId) : Window(templateId) {}

    // Runs the dialog modally through the host and returns the result given to EndDialog.
    int DoModal();

    // Called by the host when the dialog starts: OnInitDialog, then the focus goes to the first
    // control that takes it when OnInitDialog returns true.
    void startModal();
    virtual bool OnInitDialog();
    // Enter and the OK button: reads the controls with validation, ends with IDOK when all pass.
    virtual void OnOK();
    // Esc, the cancel button and the close box: ends with IDCANCEL, nothing read.
    virtual void OnCancel();

    void EndDialog(int result);
    bool ended() const { return m_ended; }
    int result() const { return m_result; }

    // What a person does to the dialog window itself.
    void keyEnter();  // the default button's command, IDOK without one
    void keyEscape(); // IDCANCEL
    void closeBox();  // IDCANCEL

    bool dispatch(int id, Notify code) override;

private:
    bool m_ended = false;
    int m_result = 0;
};

// A modal dialog that edits one save: Enter, Esc, the close box and the dialog's own closing
// button ask before unsaved changes are lost (예 saves and closes only when the save succeeded,
// 아니요 closes, 취소 stays).
class CSaveDialog : public CDialog {
public:
    using CDialog::CDialog;

    void OnOK() override;
    void OnCancel() override;

    // Unsaved changes: the values shown or bound differ from what the file holds, or an edit
    // shows a text the person typed.
    virtual bool isModified() const = 0;

protected:
    // The dialog's save; whether the file now holds the working copy.
    virtual bool save() = 0;

private:
    void closeAsking(int result);
};

class CFrameWnd;

// One mode of the main form as snapshot mode pictures it: what a person does to reach it, in order
// (clicks on buttons, choices of list entries), and the name its picture takes.
struct SnapshotStep {
    int id = -1;
    int select = -1; // the list entry to choose; -1: a click on the control
};
struct SnapshotMode {
    std::string name;
    std::vector<SnapshotStep> steps;
};

// The form inside the main frame.
class CFormView : public Window {
public:
    explicit CFormView(int templateId) : Window(templateId) {}
    // First display: writes the members to the controls.
    virtual void OnInitialUpdate();
    CFrameWnd* GetParentFrame() const { return m_frame; }
    void setFrame(CFrameWnd* frame) { m_frame = frame; }

private:
    CFrameWnd* m_frame = nullptr;
};

// A document that holds nothing but its title and path.
class CDocument {
public:
    virtual ~CDocument() = default;
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    const std::string& GetPathName() const { return m_pathName; }
    void SetPathName(std::string path) { m_pathName = std::move(path); }
    // Whether the document holds changes that are not saved; the main window's title marks them.
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    virtual bool OnNewDocument() { return true; }
    virtual bool OnOpenDocument(const std::string& path);

private:
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
};

class CWinApp;

// The main window: menu, accelerators, title, and the form view inside it. Commands reach the
// view first, then the application object.
class CFrameWnd {
public:
    CFrameWnd() = default;
    virtual ~CFrameWnd() = default;
    CFrameWnd(const CFrameWnd&) = delete;
    CFrameWnd& operator=(const CFrameWnd&) = delete;

    int resourceId() const { return m_resourceId; } // menu, accelerators, icon
    // Also names the program in the caption of every message box (messageCaption()).
    void setResourceId(int id);
    // The program's name in the title: the first part of the string resourceId().
    std::string appName() const;
    CFormView* view() const { return m_view.get(); }
    void setView(std::unique_ptr<CFormView> view);
    CDocument* document() const { return m_document.get(); }
    void setDocument(std::unique_ptr<CDocument> doc) { m_document = std::move(doc); }
    void setApp(CWinApp* app) { m_app = app; }
    CWinApp* app() const { return m_app; }

    const std::string& title() const { return m_title; }
    // "<document title> - <application name>", with "*" in front while the document is modified
    // ("*savedat1.tm4 - Tallomar 에디터").
    void OnUpdateFrameTitle();
    void SetWindowText(std::string title);

    // A menu or accelerator command. Returns true when some handler took it.
    bool OnCommand(int id);
    // The close box (and the system menu's Close): closes the window through the application's
    // exit command, so that the same question about unsaved changes is asked.
    void OnClose();
    // Files dropped on the window: the first goes to the application (CWinApp::OnDropFile).
    void OnDropFiles(const std::vector<std::string>& paths);
    // The menu's items changed (CWinApp::adjustMenuItem gives other texts now): the host builds
    // the menu again.
    void menuChanged();

    void ShowWindow();
    void DestroyWindow();
    bool closed() const { return m_closed; }

private:
    int m_resourceId = 0;
    std::unique_ptr<CFormView> m_view;
    std::unique_ptr<CDocument> m_document;
    CWinApp* m_app = nullptr;
    std::string m_title;
    bool m_closed = false;
};

// The application object.
class CWinApp {
public:
    virtual ~CWinApp() = default;
    virtual bool InitInstance() = 0;
    // The application's message table; commands the view did not take come here.
    virtual bool dispatch(int id, Notify code);

    void SetRegistryKey(std::string key) { m_registryKey = std::move(key); }
    const std::string& registryKey() const { return m_registryKey; }
    // Reads the standard per-user settings (maxRecentFiles entries of recent files).
    void LoadStdProfileSettings(int maxRecentFiles);
    // An entry of the application's per-user settings (under the registry key and the
    // application title): a whole number, or true and false as 1 and 0; nDefault when the entry
    // is missing or holds anything else. Settings are only ever read.
    int GetProfileInt(const std::string& section, const std::string& entry, int nDefault) const;

    // The dialog of a template as it first appears without a file, for snapshots: a plain dialog
    // unless the application knows the template's own class.
    virtual std::unique_ptr<CDialog> createDialog(int templateId);
    // The main form's edit modes that snapshot mode pictures one by one, after the main window as
    // it starts; none unless the application names them.
    virtual std::vector<SnapshotMode> snapshotModes() const { return {}; }

    // A file dropped on the main window; nothing unless the application opens it.
    virtual void OnDropFile(const std::string& path) { (void)path; }
    // The main menu as it is built: the application may give item another text, or leave it out
    // (shown = false). Items that are filled in at run time (recent files) are held in the menu
    // resource with a placeholder text.
    virtual void adjustMenuItem(MenuItem& item, bool& shown) const
    {
        (void)item;
        (void)shown;
    }

    // The file named on the command line, empty for none.
    std::string m_strCommandFile;
    std::unique_ptr<CFrameWnd> m_pMainWnd;

private:
    std::string m_registryKey;
};

} // namespace navlore
