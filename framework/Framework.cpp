/*
 * Implements the document, dialog, form view, frame and application classes on top of host(),
 * which runs modal loops, shows, closes and retitles frames, and reads profile settings. A modal
 * dialog runs startModal, then OnInitDialog fills the controls. Keys and clicks go through
 * dispatch to OnOK or OnCancel, and EndDialog records the result and notifies the observer. The
 * frame sends commands to its view first and then to the application, and closes through the
 * application's exit command when there is an application.
 */
#include "framework/Framework.h"

#include "framework/Host.h"
#include "framework/HostRules.h"
#include "core/SaveFile.h"
#include "core/System.h"
#include "core/UserData.h"

#include <charconv>
#include <utility>

namespace navlore {

int CDialog::DoModal()
{
    return host().runModal(*this);
}

void CDialog::startModal()
{
    // Reset so that a dialog run again does not start with the previous run's result.
    m_ended = false;
    m_result = 0;
    if (OnInitDialog()) {
        for (const auto& c : controls()) {
            // The first control in order that has a real id, a tabstop style in its template and
            // is enabled and visible takes the focus; a false OnInitDialog leaves the focus as it
            // is.
            if (c.id != -1 && c.tmpl && c.tmpl->hasStyle("tabstop") && c.enabled && c.visible) {
                // As a Windows dialog starts: an edit that takes the first focus has its text
                // selected, so that what the person types replaces it.
                setFocus(c.id);
                if (c.hasEditField())
                    selectText(c.id);
                break;
            }
        }
    }
}

bool CDialog::OnInitDialog()
{
    updateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A failed read leaves the dialog open, with the focus on the refused control.
    if (updateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CSaveDialog::OnOK()
{
    closeAsking(IDOK);
}

void CSaveDialog::OnCancel()
{
    closeAsking(IDCANCEL);
}

void CSaveDialog::closeAsking(int result)
{
    if (!isModified()) {
        // Nothing to lose: the plain dialog's own way out (OK reads the controls first).
        if (result == IDOK)
            CDialog::OnOK();
        else
            CDialog::OnCancel();
        return;
    }
    // With unsaved changes, the dialog closes only if mayLeaveUnsaved allows it; it is given
    // save() for when the person chooses to save first.
    if (mayLeaveUnsaved(true, [this] { return save(); }))
        EndDialog(result);
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (observer())
        observer()->windowEnded();
}

void CDialog::keyEnter()
{
    const int id = enterTarget(*this, -1);
    const auto* c = control(id);
    // A disabled or hidden target swallows Enter; an id with no control is still dispatched.
    if (c && (!c->enabled || !c->visible))
        return;
    dispatch(id, Notify::Clicked);
}

void CDialog::keyEscape()
{
    dispatch(IDCANCEL, Notify::Clicked);
}

void CDialog::closeBox()
{
    dispatch(IDCANCEL, Notify::Clicked);
}

bool CDialog::dispatch(int id, Notify code)
{
    if (code == Notify::Clicked || code == Notify::Command) {
        if (id == IDOK) {
            OnOK();
            return true;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return true;
        }
    }
    // False tells the caller that the command was not handled here.
    return false;
}

void CFormView::OnInitialUpdate()
{
    updateData(false);
}

bool CDocument::OnOpenDocument(const std::string& path)
{
    // The document keeps nothing: it only makes sure the file can be opened, and reads nothing.
    return canOpenForReading(path);
}

void CFrameWnd::setView(std::unique_ptr<CFormView> view)
{
    m_view = std::move(view);
    if (m_view)
        m_view->setFrame(this);
}

void CFrameWnd::setResourceId(int id)
{
    m_resourceId = id;
    setMessageCaption(appName());
}

std::string CFrameWnd::appName() const
{
    // String 128 holds the document template's parts separated by line feeds; the first is the
    // application's name in the title.
    auto name = loadString(m_resourceId);
    if (const auto nl = name.find('\n'); nl != std::string::npos)
        name.resize(nl);
    return name;
}

void CFrameWnd::OnUpdateFrameTitle()
{
    const bool modified = m_document && m_document->IsModified();
    SetWindowText(std::string(modified ? "*" : "") +
                  (m_document ? m_document->GetTitle() : std::string()) + " - " + appName());
}

void CFrameWnd::SetWindowText(std::string title)
{
    // An unchanged title does not notify the host.
    if (title == m_title)
        return;
    m_title = std::move(title);
    host().titleChanged(*this);
}

bool CFrameWnd::OnCommand(int id)
{
    if (m_view && m_view->dispatch(id, Notify::Command))
        return true;
    return m_app && m_app->dispatch(id, Notify::Command);
}

void CFrameWnd::OnClose()
{
    if (m_closed)
        return;
    // The application's exit command asks about unsaved changes and closes the window; without an
    // application the window just closes.
    if (!(m_app && m_app->dispatch(ID_APP_EXIT, Notify::Command)))
        DestroyWindow();
}

void CFrameWnd::OnDropFiles(const std::vector<std::string>& paths)
{
    // Only the first dropped path is opened.
    if (!m_closed && m_app && !paths.empty())
        m_app->OnDropFile(paths.front());
}

void CFrameWnd::menuChanged()
{
    if (!m_closed)
        host().menuChanged(*this);
}

void CFrameWnd::ShowWindow()
{
    host().showFrame(*this);
}

void CFrameWnd::DestroyWindow()
{
    if (m_closed)
        return;
    // This makes the close happen once; after it, OnClose, DestroyWindow, menuChanged and
    // OnDropFiles do nothing.
    m_closed = true;
    host().closeFrame(*this);
}

bool CWinApp::dispatch(int, Notify)
{
    return false;
}

std::unique_ptr<CDialog> CWinApp::createDialog(int templateId)
{
    return std::make_unique<CDialog>(templateId);
}

void CWinApp::LoadStdProfileSettings(int)
{
    host().readProfileSettings(m_registryKey, loadString(AFX_IDS_APP_TITLE));
}

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int nDefault) const
{
    auto value = readProfileString(m_registryKey, loadString(AFX_IDS_APP_TITLE), section, entry);
    if (!value)
        return nDefault;
    value = asciiLower(std::move(*value));
    if (*value == "true")
        return 1;
    if (*value == "false")
        return 0;
    int number = 0;
    const auto* end = value->data() + value->size();
    const auto [ptr, ec] = std::from_chars(value->data(), end, number);
    // The whole value must be one decimal int: "-5" gives -5, while "12abc", " 12", "+5", an empty
    // value or a number beyond int gives nDefault; "TRUE" and "False" count as 1 and 0.
    return value->empty() || ec != std::errc() || ptr != end ? nDefault : number;
}

} // namespace navlore
