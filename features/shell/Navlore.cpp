#include "features/shell/Navlore.h"

#include "core/Backup.h"
#include "core/Journal.h"
#include "core/Settings.h"
#include "core/System.h"
#include "features/ChangesDlg.h"
#include "features/Editors.h"
#include "features/OpenSave.h"
#include "features/minigames/Alert.h"
#include "features/shell/MainFrm.h"
#include "features/shell/NavloreDoc.h"
#include "features/shell/RestoreDlg.h"
#include "features/shell/SettingsDlg.h"
#include "features/tallomar4/NameTables.h"
#include "features/tallomar4/NamesDlg.h"
#include "features/tallomar4/NavloreView.h"
#include "formats/FormatOfFile.h"
#include "formats/FormatRegistry.h"
#include "framework/FileMessages.h"
#include "framework/Host.h"
#include "framework/Resources.h"
#include "res/resource.h"

namespace navlore {

void applySettings()
{
    setBackupsEnabled(settings().number(kSettingBackups, 1) != 0);
    const auto kept = settings().number(kSettingBackupsKept, static_cast<long long>(kBackupsKept));
    setBackupsKept(kept < 1 ? kMinBackupsKept : static_cast<std::size_t>(kept));
}

namespace {
// A menu text that shows & as itself.
std::string menuText(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += '&';
        out += c;
    }
    return out;
}
} // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

bool CNavloreApp::InitInstance()
{
    SetRegistryKey("Local AppWizard-Generated Applications");
    // Navlore's own settings file (with the backups setting of the older settings place carried
    // over the first time); backups stay on unless it turns them off.
    loadSettings();
    applySettings();

    // The single document template 128: CNavloreDoc in CMainFrame with CNavloreView.
    auto frame = std::make_unique<CMainFrame>();
    frame->setResourceId(IDR_MAINFRAME);
    frame->setApp(this);
    frame->setDocument(std::make_unique<CNavloreDoc>());
    frame->setView(std::make_unique<CNavloreView>());
    m_pMainWnd = std::move(frame);
    // Opening a save changes the recent saves at the end of "파일(&F)".
    setRecentSavesChanged([this] {
        if (m_pMainWnd)
            m_pMainWnd->menuChanged();
    });

    newDocument();
    m_pMainWnd->ShowWindow();
    // A player's name table that cannot be used is named once, at start; its built-in
    // counterpart stands in.
    for (const auto& problem : nameTableProblems())
        host().messageBox(problem, messageCaption());
    // Saves that a kill or a power cut stopped halfway are put back (or their journals kept aside)
    // before anything is opened, and the person is told. A journal writes only into a save of a
    // game the program knows.
    setSaveGameOf(&gameOfSave);
    resolveAllJournals();
    showJournalNotices();
    // A file named on the command line (a save double-clicked in the file manager) opens as a
    // dropped one does, in the editor its name or content fits: a Tallomar 4 save in the form,
    // just as if it had been chosen in the Open dialog (the same reading, the same messages, and
    // the title names it), a Tallomar 3 or Side Story save in its editor (m_runMode).
    if (m_strCommandFile.empty())
        return true;
    if (m_runMode == RunMode::Interactive) {
        OnDropFile(m_strCommandFile);
    } else {
        auto* view = static_cast<CNavloreView*>(m_pMainWnd->view());
        view->openFile(m_strCommandFile);
        view->updateFrameTitle();
    }
    return true;
}

void CNavloreApp::newDocument()
{
    auto* doc = m_pMainWnd->document();
    doc->OnNewDocument();
    doc->SetPathName({});
    doc->SetTitle(loadString(AFX_IDS_UNTITLED));
    // The form's first display names the save it holds, if any, in the title.
    m_pMainWnd->view()->OnInitialUpdate();
    m_pMainWnd->OnUpdateFrameTitle();
}

bool CNavloreApp::dispatch(int id, Notify code)
{
    static const MessageEntry<CNavloreApp> map[] = {
        {ID_APP_ABOUT, Notify::Command, &CNavloreApp::OnAppAbout},
        {ID_FILE_NEW, Notify::Command, &CNavloreApp::OnFileNew},
        {ID_APP_EXIT, Notify::Command, &CNavloreApp::OnAppExit},
        {ID_FILE_BACKUP_FOLDER, Notify::Command, &CNavloreApp::OnFileBackupFolder},
        {ID_FILE_RESTORE, Notify::Command, &CNavloreApp::OnFileRestore},
        {ID_FILE_SETTINGS, Notify::Command, &CNavloreApp::OnFileSettings},
    };
    if (code == Notify::Command && id >= ID_FILE_RECENT1 && id <= ID_FILE_RECENT4) {
        OnFileRecent(id - ID_FILE_RECENT1);
        return true;
    }
    // The other editors and the solvers.
    if (const auto* entry = code == Notify::Command ? menuDialogOfCommand(id) : nullptr) {
        runMenuDialog(*entry);
        return true;
    }
    return dispatchMessage(this, map, id, code) || CWinApp::dispatch(id, code);
}

CNavloreApp::~CNavloreApp()
{
    setRecentSavesChanged(nullptr);
    setSaveGameOf(nullptr);
}

void CNavloreApp::adjustMenuItem(MenuItem& item, bool& shown) const
{
    if (item.command < ID_FILE_RECENT1 || item.command > ID_FILE_RECENT4)
        return;
    const auto index = static_cast<std::size_t>(item.command - ID_FILE_RECENT1);
    const auto saves = recentSaves(settings());
    shown = index < saves.size();
    if (!shown)
        return;
    const auto* format = findSaveFormat(saves[index].formatId);
    item.text = "&" + std::to_string(index + 1) + " " + menuText(saves[index].path);
    if (format)
        item.text += " (" + menuText(std::string(format->title)) + ")";
}

void CNavloreApp::OnFileRecent(int index)
{
    const auto saves = recentSaves(settings());
    if (index < 0 || static_cast<std::size_t>(index) >= saves.size())
        return;
    const auto save = saves[static_cast<std::size_t>(index)];
    if (!pathExists(save.path)) {
        host().messageBox(loadString(IDS_RECENT_SAVE_MISSING) + "\n" + save.path, messageCaption());
        if (removeRecentSave(settings(), save.path)) {
            storeSettings();
            recentSavesChanged();
        }
        return;
    }
    const auto* format = findSaveFormat(save.formatId);
    openIn(format ? *format : editorFormatOf(save.path), save.path);
}

void CNavloreApp::OnDropFile(const std::string& path)
{
    openIn(editorFormatOf(path), path);
}

void CNavloreApp::openIn(const SaveFormat& format, const std::string& path, bool restored)
{
    if (const auto* editor = editorDialogOf(format)) {
        editor->openWith(path, !restored);
    } else if (auto* view = static_cast<CNavloreView*>(m_pMainWnd->view())) {
        if (restored) {
            view->openFile(path);
            view->updateFrameTitle();
        } else {
            // The save open now is asked about first, as for Open.
            view->openFileAfterAsking(path);
        }
    }
}

void CNavloreApp::OnFileSettings()
{
    CSettingsDlg dialog;
    dialog.DoModal();
}

std::unique_ptr<CDialog> CNavloreApp::createDialog(int templateId)
{
    switch (templateId) {
    case IDD_ABOUTBOX:
        return std::make_unique<CAboutDlg>();
    case IDD_ALERT:
        return std::make_unique<CAlert>();
    case IDD_RENAME:
        // As for the first character of the list.
        return std::make_unique<CRenameDlg>(std::vector<RenameTarget>{{NameKind::Character, 0}});
    case IDD_NAMES:
        return std::make_unique<CNamesDlg>();
    case IDD_RESTORE:
        return std::make_unique<CRestoreDlg>();
    case IDD_SETTINGS:
        return std::make_unique<CSettingsDlg>();
    case IDD_CHANGES:
        // As for a save with nothing changed.
        return std::make_unique<CChangesDlg>(formatString(IDS_CHANGES_PENDING, {"savedat1.tm4"}),
                                             std::vector<std::string>{});
    default:
        if (const auto* entry = menuDialogOfTemplate(templateId))
            return entry->create();
        return CWinApp::createDialog(templateId);
    }
}

std::vector<SnapshotMode> CNavloreApp::snapshotModes() const
{
    // Each edit mode of the main form: its button, the list's first entry, and the maximum where
    // the mode has one (the fleet and the cities).
    const auto mode = [](std::string name, int button, bool maximum) {
        SnapshotMode m{std::move(name), {{button}, {IDC_LIST, 0}}};
        if (maximum)
            m.steps.push_back({IDC_MAXIMUM});
        return m;
    };
    return {mode("character", IDC_BTN_CHARACTER, false), mode("fleet", IDC_BTN_FLEET, true),
            mode("city", IDC_BTN_CITY, true), mode("item", IDC_BTN_ITEM, false)};
}

void CNavloreApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

void CNavloreApp::OnFileNew()
{
    // The empty document is initialised again and the form's first display runs again; the
    // working copy is not touched.
    newDocument();
}

void CNavloreApp::OnFileBackupFolder()
{
    showBackupFolder();
}

void CNavloreApp::OnFileRestore()
{
    // A restore ends by opening the save it wrote, which may be the form's own: the form's
    // unsaved changes are asked about before anything is chosen.
    auto* view = static_cast<CNavloreView*>(m_pMainWnd->view());
    if (!view->canLeaveSave())
        return;
    CRestoreDlg dialog(view->session().isOpen() ? view->session().path() : std::string());
    dialog.DoModal();
    if (const auto* format = dialog.m_pRestoredFormat)
        openIn(*format, dialog.m_strRestoredPath, true);
}

void CNavloreApp::OnAppExit()
{
    // "종료(&X)", Alt+X and the close box: unsaved changes of the Tallomar 4 save are asked about
    // first; 취소, or a save that fails, keeps the window open.
    auto* view = static_cast<CNavloreView*>(m_pMainWnd->view());
    if (view && !view->canLeaveSave())
        return;
    m_pMainWnd->DestroyWindow();
}

} // namespace navlore
