#include "core/SaveSession.h"

#include "core/Backup.h"
#include "core/Journal.h"
#include "core/SaveFilePatch.h"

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
    const auto beforeWrite = [&](const PendingSave& pending) {
        for (auto step = m_steps.begin(); step != m_steps.end(); ++step) {
            const auto error = step->beforeWrite(pending, target);
            if (error == FileError::None)
                continue;
            // Refused before anything was written: the file is settled as it was for the steps
            // that already did their part (a journal written for nothing goes).
            for (auto done = m_steps.begin(); done != step; ++done) {
                if (done->settled)
                    done->settled(pending, error);
            }
            return error;
        }
        return FileError::None;
    };
    const auto settled = [&](const PendingSave& pending, FileError outcome) {
        for (const auto& step : m_steps) {
            if (step.settled)
                step.settled(pending, outcome);
        }
    };
    const auto error = patchSaveFile(target.path, target.snapshot, edit, beforeWrite, settled);
    if (error == FileError::None) {
        for (const auto& [key, finish] : m_finishes)
            finish(target);
    }
    return error;
}

int SaveSession::addStep(Step beforeWrite, Settle settled, StepPlace place)
{
    const auto at = place == StepPlace::First ? m_steps.begin() : m_steps.end();
    m_steps.insert(at, {m_nextKey, std::move(beforeWrite), std::move(settled)});
    return m_nextKey++;
}

int SaveSession::addFinish(Finish finish)
{
    m_finishes.emplace_back(m_nextKey, std::move(finish));
    return m_nextKey++;
}

void SaveSession::removeStep(int key)
{
    std::erase_if(m_steps, [key](const StepEntry& entry) { return entry.key == key; });
    std::erase_if(m_finishes, [key](const auto& entry) { return entry.first == key; });
}

void SaveSession::addJournal()
{
    addStep(&writeJournalBeforeFirstWrite, &removeJournalOnceSettled);
}

namespace {

struct EditorsSession {
    SaveSession session;
    int journal = -1;
};

EditorsSession& editorsSession()
{
    // The steps of every editor's save, in their order: a backup of the file, then the journal.
    static EditorsSession editors = [] {
        EditorsSession built;
        built.session.addStep(&backUpBeforeFirstWrite);
        built.session.addFinish(&removeOldBackupsAfterSave);
        built.journal =
            built.session.addStep(&writeJournalBeforeFirstWrite, &removeJournalOnceSettled);
        return built;
    }();
    return editors;
}

} // namespace

SaveSession& saveSession()
{
    return editorsSession().session;
}

void setSavesJournalled(bool on)
{
    auto& editors = editorsSession();
    if (!on && editors.journal >= 0) {
        editors.session.removeStep(editors.journal);
        editors.journal = -1;
    } else if (on && editors.journal < 0) {
        editors.journal =
            editors.session.addStep(&writeJournalBeforeFirstWrite, &removeJournalOnceSettled);
    }
}

} // namespace navlore
