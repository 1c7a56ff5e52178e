#include "core/SaveSession.h"

#include "core/Backup.h"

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
    }
    return {};
}

FileError SaveSession::save(const SaveTarget& target, const Edit& edit) const
{
    if (m_steps.empty())
        return patchSaveFile(target.path, target.snapshot, edit);
    return patchSaveFile(target.path, target.snapshot, edit, [&](const PendingSave& pending) {
        for (const auto& [key, step] : m_steps) {
            if (const auto error = step(pending, target); error != FileError::None)
                return error;
        }
        return FileError::None;
    });
}

int SaveSession::addStep(Step step)
{
    m_steps.emplace_back(m_nextKey, std::move(step));
    return m_nextKey++;
}

void SaveSession::removeStep(int key)
{
    std::erase_if(m_steps, [key](const auto& entry) { return entry.first == key; });
}

SaveSession& saveSession()
{
    // The steps before the first write of every save, in their order.
    static SaveSession session = [] {
        SaveSession steps;
        steps.addStep(&backUpBeforeFirstWrite);
        return steps;
    }();
    return session;
}

} // namespace navlore
