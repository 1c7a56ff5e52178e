/*
 * Runs open, save, the modified check, the change view and the leave question around an editor's
 * SaveEditor callbacks, always in the same order. m_path and m_open are the shared state. save and
 * showChanges stop with a message while m_open is false, and isModified returns false. After each
 * successful read or write, rememberSaved sets the baseline that differsFromSaved compares
 * against.
 */
#include "features/EditorSession.h"

#include "features/ChangesDlg.h"
#include "features/OpenSave.h"
#include "features/OtherGame.h"
#include "framework/FileMessages.h"
#include "framework/Host.h"
#include "framework/Resources.h"
#include "res/resource.h"

namespace navlore {

EditorSession::EditorSession(const SaveFormat& format, SaveEditor& editor, Window& form)
    : m_format(format), m_editor(editor), m_form(form)
{}

bool EditorSession::open(const std::string& path, bool askIfOtherGame)
{
    // A declined open returns before anything changes, so the previous path and open state stay.
    if (askIfOtherGame && !agreeToOpenOtherGame(path, m_format))
        return false;
    // The path is kept even when the read fails, so path() names the save that could not be
    // opened.
    m_path = path;
    const FileError error = m_editor.readSave(path);
    m_open = error == FileError::None;
    if (m_open) {
        noteSaveOpened(m_format, path);
        // The file just read becomes the baseline, so a save opened and left untouched is not
        // modified.
        m_editor.rememberSaved();
    }
    // Called on failure too, so the controls show what the working copy holds either way.
    m_editor.showRead(m_open);
    // What an unfinished save's journal did to this file is told before anything about the
    // file itself.
    showJournalNotices();
    if (!m_open)
        showFileError(m_format.cannotOpen, error);
    return m_open;
}

bool EditorSession::save()
{
    // Shown values are taken before the open check, so a refused value is reported even with no
    // save open.
    if (!m_editor.takeShownValues())
        return false;
    if (!m_open) {
        showNoSaveOpen();
        return false;
    }
    if (const FileError error = m_editor.writeSave(m_path, saveSession());
        error != FileError::None) {
        showFileError(cannotSaveText(), error);
        return false;
    }
    // The baseline becomes what was just written, so isModified is false until the next edit.
    m_editor.rememberSaved();
    // The controls now show what the file holds.
    m_form.updateData(false);
    return true;
}

bool EditorSession::isModified() const
{
    return m_open && (m_form.controlsEdited() || m_editor.differsFromSaved());
}

void EditorSession::showChanges()
{
    if (!m_open) {
        host().messageBox(loadString(IDS_NO_SAVE_OPEN), messageCaption());
        return;
    }
    const auto pending = m_editor.pendingWorkingCopy();
    CChangesDlg dialog(formatString(IDS_CHANGES_PENDING, {m_path}),
                       pendingChangeRows(*pending, m_form));
    dialog.DoModal();
}

bool EditorSession::canLeave()
{
    return mayLeaveUnsaved(isModified(), [this] { return save(); });
}

} // namespace navlore
