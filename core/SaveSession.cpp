/*
 * Runs each save through patchSaveFile with an ordered list of steps, each able to refuse before
 * the first write and to be told how the file settled. Finishes run only after a save that
 * succeeded. Steps and finishes draw keys from one counter, so each key names exactly one entry.
 * The shared session holds a backup step, a backup finish and a journal step that can be switched
 * off and on.
 */
#include "core/SaveSession.h"

#include "core/Backup.h"
#include "core/Journal.h"
#include "core/SaveFilePatch.h"

#include <utility>

namespace navlore {

FileError SaveSession::save(const SaveTarget& target, const Edit& edit) const
{
    // Steps run in list order and the first refusal stops the rest. Only the steps before it have
    // done their part, so only they are settled.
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
    // Finishes run only on success, in the order they were added.
    const auto error = patchSaveFile(target.path, target.snapshot, edit, beforeWrite, settled);
    if (error == FileError::None) {
        for (const auto& [key, finish] : m_finishes)
            finish(target);
    }
    return error;
}

int SaveSession::addStep(Step beforeWrite, Settle settled, StepPlace place)
{
    // First puts the step ahead of every existing one, so it sees the pending save before them.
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
    // The key may have come from addStep or addFinish, so both lists are searched.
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
    // The key is -1 while the journal step is out, so a repeated call with the same value changes
    // nothing.
    if (!on && editors.journal >= 0) {
        editors.session.removeStep(editors.journal);
        editors.journal = -1;
    } else if (on && editors.journal < 0) {
        editors.journal =
            editors.session.addStep(&writeJournalBeforeFirstWrite, &removeJournalOnceSettled);
    }
}

} // namespace navlore
