#include "core/SaveSession.h"

#include "core/Backup.h"
#include "core/Journal.h"

#include <optional>
#include <utility>

namespace navlore {

std::string reasonText(FileError error)
{
    switch (error) {
    case FileError::None:
        return {};
    case FileError::CannotRead:
        return "파일을 읽을 수 없습니다.";
    case FileError::CannotWrite:
        return "파일을 쓸 수 없습니다.";
    case FileError::TooShort:
        return "파일이 너무 짧습니다.";
    case FileError::UnknownVariant:
        return "주인공을 알 수 없는 세이브파일입니다.";
    case FileError::Changed:
        return "파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오.";
    case FileError::Locked:
        return "다른 프로그램이 파일을 쓰고 있습니다. 그 프로그램을 닫고 다시 저장하십시오.";
    case FileError::PartlyWritten:
        return "파일이 일부만 저장되었습니다.";
    case FileError::BackupFailed:
        return backupReasonText(BackupError::CannotWrite);
    case FileError::BackupTooLarge:
        return backupReasonText(BackupError::TooLarge);
    case FileError::ReadOnly:
        return "파일이 읽기 전용입니다.";
    case FileError::AccessDenied:
        return "파일에 쓸 권한이 없습니다.";
    case FileError::JournalFailed:
        return "저장을 되돌릴 기록을 만들 수 없습니다. 기록 폴더: " + journalFolder();
    case FileError::ChangedWhileSaving:
        return "저장하는 동안 다른 프로그램이 파일을 바꾸었습니다. 다시 여십시오.";
    case FileError::InUse:
        return "다른 프로그램이 파일을 열어 두고 있습니다. 그 프로그램을 닫고 다시 저장하십시오.";
    case FileError::BackupCannotRead:
        return backupReasonText(BackupError::CannotRead);
    case FileError::Missing:
        return "파일을 찾을 수 없습니다. 옮겼거나 지웠는지 확인하십시오.";
    }
    return {};
}

FileError SaveSession::save(const SaveTarget& target, const Edit& edit) const
{
    if (m_steps.empty() && m_finishes.empty() && !m_journal)
        return patchSaveFile(target.path, target.snapshot, edit);
    std::optional<FileIdentity> journalled;
    const auto beforeWrite = [&](const PendingSave& pending) {
        for (const auto& [key, step] : m_steps) {
            if (const auto stepError = step(pending, target); stepError != FileError::None)
                return stepError;
        }
        if (!m_journal || pending.ranges.empty())
            return FileError::None;
        const auto record = journalRecord(pending.path, pending.info.identity, pending.info.size,
                                          pending.current, pending.edited, pending.ranges);
        switch (writeJournal(record)) {
        case JournalWrite::Written:
            journalled = pending.info.identity;
            break;
        case JournalWrite::NoFolder:
            break;
        case JournalWrite::Failed:
            return FileError::JournalFailed;
        }
        return FileError::None;
    };
    // The journal goes once the file holds the whole save or all of it was put back, while the
    // file is still locked: removed after the unlock, it could be the journal of another window's
    // save that began meanwhile. Otherwise it stays, for the next Open to resolve.
    const auto settled = [&](FileError) {
        if (journalled)
            removeJournal(*std::exchange(journalled, std::nullopt));
    };
    const auto error = patchSaveFile(target.path, target.snapshot, edit, beforeWrite, settled);
    if (error == FileError::None) {
        for (const auto& [key, finish] : m_finishes)
            finish(target);
    }
    return error;
}

int SaveSession::addStep(Step step, StepPlace place)
{
    if (place == StepPlace::First)
        m_steps.emplace(m_steps.begin(), m_nextKey, std::move(step));
    else
        m_steps.emplace_back(m_nextKey, std::move(step));
    return m_nextKey++;
}

int SaveSession::addFinish(Finish finish)
{
    m_finishes.emplace_back(m_nextKey, std::move(finish));
    return m_nextKey++;
}

void SaveSession::removeStep(int key)
{
    std::erase_if(m_steps, [key](const auto& entry) { return entry.first == key; });
    std::erase_if(m_finishes, [key](const auto& entry) { return entry.first == key; });
}

SaveSession& saveSession()
{
    // The steps before the first write of every save, in their order.
    static SaveSession session = [] {
        SaveSession steps;
        steps.addStep(&backUpBeforeFirstWrite);
        steps.addFinish(&removeOldBackupsAfterSave);
#ifndef __EMSCRIPTEN__
        // In the browser the file the person picked is written through one writable stream that
        // the browser commits whole or not at all, and the page's in-memory files have no
        // lasting identity for a journal to name.
        steps.setJournal(true);
#endif
        return steps;
    }();
    return session;
}

} // namespace navlore
