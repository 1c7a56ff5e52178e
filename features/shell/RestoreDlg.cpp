#include "features/shell/RestoreDlg.h"

#include "core/Restore.h"
#include "features/ChangesDlg.h"
#include "formats/FormatRegistry.h"
#include "framework/FileMessages.h"
#include "framework/Host.h"
#include "framework/Resources.h"
#include "res/resource.h"

#include <algorithm>

namespace navlore {

namespace {

void tell(const std::string& text)
{
    host().messageBox(text, messageCaption());
}

// "20261213-042150" as "2026-12-13 04:21:50".
std::string stampText(const std::string& stamp)
{
    if (stamp.size() != 15)
        return stamp;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

std::string whenText(const BackupEntry& backup)
{
    auto text = stampText(backup.stamp);
    if (backup.sequence > 1)
        text += " (" + std::to_string(backup.sequence) + ")";
    return text;
}

} // namespace

std::string backupRowText(const BackupEntry& backup, bool identical)
{
    auto text = whenText(backup) + "  " + byteCountText(backup.size);
    if (identical)
        text += "  " + loadString(IDS_RESTORE_SAME_AS_FILE);
    return text;
}

CRestoreDlg::CRestoreDlg(std::string openSave)
    : CDialog(IDD_RESTORE),
      m_openSave(openSave.empty() ? std::string() : absoluteSavePath(openSave))
{}

bool CRestoreDlg::OnInitDialog()
{
    // The main form's save is a Tallomar 4 save: its game comes first.
    for (const auto* format : saveFormats())
        addString(IDC_RESTORE_GAME, format->title);
    setCurSel(IDC_RESTORE_GAME, m_nGame);
    fillSaves();
    return true;
}

bool CRestoreDlg::dispatch(int id, Notify code)
{
    static const MessageEntry<CRestoreDlg> map[] = {
        {IDC_RESTORE_GAME, Notify::SelChange, &CRestoreDlg::OnSelchangeGame},
        {IDC_RESTORE_SAVE, Notify::SelChange, &CRestoreDlg::OnSelchangeSave},
        {IDC_RESTORE_LIST, Notify::SelChange, &CRestoreDlg::OnSelchangeList},
        {IDC_RESTORE_RESTORE, Notify::Clicked, &CRestoreDlg::OnRestore},
        {IDC_RESTORE_COMPARE, Notify::Clicked, &CRestoreDlg::OnCompare},
    };
    return dispatchMessage(this, map, id, code) || CDialog::dispatch(id, code);
}

const SaveFormat& CRestoreDlg::format() const
{
    return *saveFormats()[static_cast<std::size_t>(m_nGame)];
}

void CRestoreDlg::fillSaves()
{
    m_saves.clear();
    const auto& game = format();
    const bool openHere = !m_openSave.empty() && game == *saveFormats()[0];
    if (openHere)
        m_saves.push_back({m_openSave, fileNameOf(m_openSave), {}});
    // Newest first: a save's place is that of its newest backup.
    for (auto& backup : listBackups(game.backupFolder)) {
        const auto same = [&backup](const SaveChoice& save) {
            return backup.origin.empty() ? save.path.empty() && save.fileName == backup.fileName
                                         : save.path == backup.origin;
        };
        auto found = std::find_if(m_saves.begin(), m_saves.end(), same);
        if (found == m_saves.end()) {
            m_saves.push_back({backup.origin, backup.fileName, {}});
            found = std::prev(m_saves.end());
        }
        found->backups.push_back(std::move(backup));
    }
    resetContent(IDC_RESTORE_SAVE);
    for (const auto& save : m_saves) {
        addString(IDC_RESTORE_SAVE, save.path.empty()
                                        ? formatString(IDS_RESTORE_UNRECORDED, {save.fileName})
                                        : save.path);
    }
    m_nSave = m_saves.empty() ? -1 : 0;
    // The open save without backups of its own: its name's backups whose folder was not recorded
    // (made in the browser, where a picked file has no lasting place) are most likely its own.
    if (openHere && m_saves.front().backups.empty()) {
        const auto unrecorded =
            std::find_if(m_saves.begin(), m_saves.end(), [this](const SaveChoice& save) {
                return save.path.empty() && save.fileName == m_saves.front().fileName;
            });
        if (unrecorded != m_saves.end())
            m_nSave = static_cast<int>(unrecorded - m_saves.begin());
    }
    setCurSel(IDC_RESTORE_SAVE, m_nSave);
    fillBackups();
}

void CRestoreDlg::fillBackups()
{
    resetContent(IDC_RESTORE_LIST);
    enableWindow(IDC_RESTORE_RESTORE, false);
    enableWindow(IDC_RESTORE_COMPARE, false);
    m_current = {};
    if (m_nSave < 0) {
        setText(IDC_RESTORE_TARGET, loadString(IDS_RESTORE_NO_BACKUPS));
        return;
    }
    const auto& save = m_saves[static_cast<std::size_t>(m_nSave)];
    if (save.path.empty()) {
        m_current.error = FileError::CannotRead;
        setText(IDC_RESTORE_TARGET, loadString(IDS_RESTORE_PICKS_SAVE));
    } else {
        m_current = readWholeSave(save.path);
        if (m_current.error == FileError::None) {
            setText(IDC_RESTORE_TARGET,
                    formatString(IDS_RESTORE_TARGET,
                                 {save.path, byteCountText(m_current.snapshot.size)}));
        } else {
            setText(IDC_RESTORE_TARGET, formatString(IDS_RESTORE_TARGET_UNREADABLE,
                                                     {save.path, reasonText(m_current.error)}));
        }
    }
    for (const auto& backup : save.backups) {
        bool identical = false;
        if (m_current.error == FileError::None && backup.size == m_current.snapshot.size) {
            const auto read = readWholeSave(backup.path);
            identical =
                read.error == FileError::None && read.snapshot.bytes == m_current.snapshot.bytes;
        }
        addString(IDC_RESTORE_LIST, backupRowText(backup, identical));
    }
    if (save.backups.empty())
        addString(IDC_RESTORE_LIST, loadString(IDS_RESTORE_EMPTY_LIST));
}

void CRestoreDlg::OnSelchangeGame()
{
    const int chosen = getCurSel(IDC_RESTORE_GAME);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= saveFormats().size())
        return;
    m_nGame = chosen;
    fillSaves();
}

void CRestoreDlg::OnSelchangeSave()
{
    m_nSave = getCurSel(IDC_RESTORE_SAVE);
    fillBackups();
}

const BackupEntry* CRestoreDlg::chosenBackup() const
{
    const int row = getCurSel(IDC_RESTORE_LIST);
    if (m_nSave < 0 || row < 0)
        return nullptr;
    const auto& backups = m_saves[static_cast<std::size_t>(m_nSave)].backups;
    return static_cast<std::size_t>(row) < backups.size() ? &backups[std::size_t(row)] : nullptr;
}

void CRestoreDlg::OnSelchangeList()
{
    const bool backup = chosenBackup() != nullptr;
    enableWindow(IDC_RESTORE_RESTORE, backup);
    // A comparison needs the save as it is now.
    enableWindow(IDC_RESTORE_COMPARE, backup && m_current.error == FileError::None);
}

void CRestoreDlg::OnCompare()
{
    const auto* backup = chosenBackup();
    if (!backup || m_current.error != FileError::None)
        return;
    const auto& game = format();
    const auto read = readWholeSave(backup->path);
    const auto now = game.newWorkingCopy();
    const auto then = game.newWorkingCopy();
    FileError error = read.error;
    if (error == FileError::None)
        error = now->decode(SaveImage(m_current.snapshot.bytes));
    if (error == FileError::None)
        error = then->decode(SaveImage(read.snapshot.bytes));
    if (error != FileError::None) {
        tell(std::string(game.cannotOpen) + "\n" + backup->path + "\n" + reasonText(error));
        return;
    }
    auto rows = differenceRows(fieldDifferences(*now, *then));
    if (const auto other =
            bytesOutsideFields(*now, m_current.snapshot.bytes, *then, read.snapshot.bytes)) {
        rows.push_back(formatString(IDS_CHANGES_OTHER_BYTES, {std::to_string(other)}));
    }
    const auto& save = m_saves[static_cast<std::size_t>(m_nSave)];
    CChangesDlg dialog(formatString(IDS_CHANGES_BACKUP, {save.path, whenText(*backup)}),
                       std::move(rows));
    dialog.DoModal();
}

void CRestoreDlg::OnRestore()
{
    const int row = getCurSel(IDC_RESTORE_LIST);
    if (m_nSave < 0 || row < 0)
        return;
    const auto& save = m_saves[static_cast<std::size_t>(m_nSave)];
    if (static_cast<std::size_t>(row) >= save.backups.size())
        return;
    const auto backup = save.backups[static_cast<std::size_t>(row)];
    const auto& game = format();

    std::string path = save.path;
    ReadResult current = m_current;
    if (path.empty()) {
        const auto chosen = host().openFileDialog(std::string(game.fileFilter));
        if (!chosen)
            return;
        path = *chosen;
        current = readWholeSave(path);
    }
    if (current.error != FileError::None) {
        tell(loadString(IDS_CANNOT_RESTORE) + "\n" + path + "\n" + reasonText(current.error));
        return;
    }
    if (backup.size != current.snapshot.size) {
        RestoreResult differs{RestoreError::LengthDiffers, FileError::None, backup.size};
        tell(loadString(IDS_CANNOT_RESTORE) + "\n" +
             restoreReasonText(differs, current.snapshot.size));
        return;
    }

    auto ask = formatString(IDS_RESTORE_QUESTION, {path, whenText(backup)});
    if (backupsEnabled())
        ask += "\n" + loadString(IDS_RESTORE_BACKS_UP_FIRST);
    if (host().question(ask, messageCaption(), QuestionButtons::YesNo) != Answer::Yes)
        return;

    const auto result =
        restoreBackup(backup.path, path, game.backupFolder, current.snapshot, saveSession());
    if (result.error != RestoreError::None) {
        tell(loadString(IDS_CANNOT_RESTORE) + "\n" +
             restoreReasonText(result, current.snapshot.size));
        // What the folder and the file hold now.
        const int kept = m_nSave;
        fillSaves();
        if (kept < static_cast<int>(m_saves.size())) {
            m_nSave = kept;
            setCurSel(IDC_RESTORE_SAVE, m_nSave);
            fillBackups();
        }
        return;
    }
    m_pRestoredFormat = &game;
    m_strRestoredPath = path;
    EndDialog(IDOK);
}

} // namespace navlore
