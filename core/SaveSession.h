#pragma once

// The one way an editor writes a save: every Save of every game goes through a SaveSession, which
// owns what happens around the patch of the file.

#include "core/SaveFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace navlore {

// The file a save writes: where it is, the folder of its game under backups/ (the format's own,
// "tallomar4", "tallomar3", "sidestory"), and what the editor last knew of it. snapshot is the
// editor's own and must outlive the save.
struct SaveTarget {
    const std::string& path;
    std::string_view gameFolder;
    SaveSnapshot& snapshot;
};

class SaveSession {
public:
    // A step run after every check of a save and before its first write: it sees the file, locked
    // and checked, and what the save will write there (PendingSave; no ranges when the save
    // changes nothing), and the target, whose snapshot it may mark. A result other than None stops
    // the save with that error, before anything is written.
    using Step = std::function<FileError(const PendingSave& pending, const SaveTarget& target)>;
    // Runs while the file is still open and locked, once the file is settled: it holds the whole
    // save, flushed (outcome None), all of a failed save's bytes are put back (CannotWrite), or a
    // later step refused the save before anything was written (that step's error). Not run when
    // the file is left otherwise (PartlyWritten, ChangedWhileSaving) nor for a step that refused.
    using Settle = std::function<void(const PendingSave& pending, FileError outcome)>;
    // What becomes of the file's first bytes (SaveImage of snapshot.bytes): the format's encode.
    using Edit = std::function<FileError(SaveImage& image)>;
    // Runs after a save that succeeded, the file closed.
    using Finish = std::function<void(const SaveTarget& target)>;
    enum class StepPlace { Last, First };

    // Saves into target.path, all or nothing:
    //  1. checks that the file is still the one of target.snapshot (Changed, Locked, CannotRead,
    //     CannotWrite, Missing as patchSaveFile says);
    //  2. runs edit on a copy of its first bytes; an error from edit is returned;
    //  3. runs the steps, in their order (the editors': the backup, then the journal);
    //  4. writes the ranges that differ, flushes the file, checks that the path still leads to it
    //     (ChangedWhileSaving) and closes it, putting the written bytes back when a write, the
    //     flush or the close fails (CannotWrite, PartlyWritten); before the close, the steps'
    //     settles run (the journal goes once the file holds the whole save or all of it was put
    //     back, while the lock is still held);
    //  5. on success target.snapshot becomes what the file now holds, keeping its backedUp, and
    //     the finishes run, in the order they were added.
    // A session without steps patches the file and does nothing else.
    FileError save(const SaveTarget& target, const Edit& edit) const;

    // Adds a step after those the session has, or before them (a check that may refuse the save
    // before any other step did something), with what it does once the file is settled. Returns
    // a key for removeStep.
    int addStep(Step beforeWrite, Settle settled = {}, StepPlace place = StepPlace::Last);
    // Adds a finish after those the session has. Returns a key for removeStep.
    int addFinish(Finish finish);
    void removeStep(int key);
    // Adds the journal's step (core/Journal.h) after those the session has.
    void addJournal();

private:
    struct StepEntry {
        int key;
        Step beforeWrite;
        Settle settled;
    };
    std::vector<StepEntry> m_steps;
    std::vector<std::pair<int, Finish>> m_finishes;
    int m_nextKey = 0;
};

// The session every editor saves through. Its steps before the first write: a backup of the file
// (backUpBeforeFirstWrite); then the journal (writeJournalBeforeFirstWrite). After a save that
// succeeded, the backups of the file beyond those kept are removed (removeOldBackupsAfterSave): a
// save that fails removes none.
SaveSession& saveSession();

// Whether the editors' saves write a journal first: on, unless the program turns it off at start
// where a journal could not name a file for long (the browser's page, whose files are placed anew
// on every visit and written through a stream the browser commits whole or not at all).
void setSavesJournalled(bool on);

} // namespace navlore
