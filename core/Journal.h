#pragma once

// The rollback journal of saves. Before a save writes its first byte, what it is about to
// overwrite goes to a journal file in the per-user data folder:
//     <userDataFolder()>/journal/<device>-<file number>.journal
// holding the save file's path, identity and length, every range about to be written with the
// bytes it holds now (the pre-image) and the bytes it will hold (the post-image), and digests of
// the file's first bytes before and after. The journal is written under a temporary name, flushed,
// renamed and its folder flushed, so it is either whole or absent; the save then writes, flushes
// and removes it. A journal still there names a save that never finished (a kill, a power cut):
// the next Open of that file resolves it before reading (resolveJournal), and so does the start of
// the program for every journal it finds (resolveAllJournals).

#include "core/FileAccess.h"
#include "core/SaveImage.h"
#include "core/SaveSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace navlore {

// <userDataFolder()>/journal; empty when there is no data folder.
std::string journalFolder();

// The journal's format. Version 3 keeps xxHash64 digests; version 2, which earlier builds wrote,
// one lane of its rounds. Both are read, so that a save killed under an earlier build is still
// put back; only version 3 is written by saves.
inline constexpr int kJournalVersion = 3;
inline constexpr int kOldestJournalVersion = 2;

// What a save is about to do to a file.
struct JournalRecord {
    int version = kJournalVersion; // the format it was read from, or is to be written in
    std::string path;
    FileIdentity identity;
    std::uint64_t length = 0;       // the file's length, which a save never changes
    std::uint64_t checked = 0;      // how many bytes at the start the save checked and may write
    std::uint64_t beforeDigest = 0; // of those bytes as the save checked them
    std::uint64_t afterDigest = 0;  // of those bytes as the save leaves them
    std::vector<ByteRange> ranges;  // the ranges the save writes, in order, not overlapping
    Bytes before;                   // the bytes of the ranges now, one after the other
    Bytes after;                    // the bytes the save writes there
};

// The record of a save of the file at path that turns current (its first bytes) into edited by
// writing ranges.
JournalRecord journalRecord(const std::string& path, const FileIdentity& identity,
                            std::uint64_t length, const Bytes& current, const Bytes& edited,
                            const std::vector<ByteRange>& ranges, int version = kJournalVersion);

// The digest the journal keeps of a file's first bytes: xxHash64 with seed 0.
std::uint64_t journalDigest(const std::uint8_t* data, std::size_t size);

// The journal file's bytes, and back: nullopt when the bytes are not a whole journal.
Bytes encodeJournal(const JournalRecord& record);
std::optional<JournalRecord> decodeJournal(const Bytes& bytes);

// The path of the journal of the file with this identity.
std::string journalPath(const FileIdentity& identity);

enum class JournalWrite {
    Written,  // the journal is on the disk
    NoFolder, // there is no per-user data folder: the save goes on without a journal
    Failed,   // the journal could not be written (nothing of it is left)
};
// Writes the journal of a save and flushes it and its folder.
JournalWrite writeJournal(const JournalRecord& record);
// Removes the journal of the file with this identity (a save that finished or was put back).
void removeJournal(const FileIdentity& identity);

// The journal as a step of a save session (SaveSession::addJournal): before the first write, the
// journal of what the save is about to write (JournalFailed when it cannot be written; a save
// without a per-user data folder goes on without one; nothing for a save that writes nothing);
// once the file is settled, under its lock, the journal removed. A save that leaves the file
// otherwise keeps its journal, for the next Open to resolve.
FileError writeJournalBeforeFirstWrite(const PendingSave& pending, const SaveTarget& target);
void removeJournalOnceSettled(const PendingSave& pending, FileError outcome);

enum class JournalOutcome {
    None,          // no journal names the file
    Finished,      // the save had finished: the journal is removed, nothing said
    Untouched,     // the save had not written a byte yet: the journal is removed, nothing said
    RolledBack,    // the save had not finished: its ranges are put back as they were, the journal
                   // removed, the person told
    KeptAside,     // the file changed otherwise since: nothing touched, the journal renamed to
                   // <name>.<n>.kept beside it, the person told where
    Unresolved,    // the file could not be opened or written now: the journal stays for the next
                   // Open, the person told
    HeldElsewhere, // another program holds the file (most often another Navlore window in the
                   // middle of this very save): the journal stays, told only on an Open
};
// Resolves the journal of the file at path, whose identity is given, when there is one.
JournalOutcome resolveJournal(const std::string& path, const FileIdentity& identity);
// Resolves every journal in the journal folder (at the start of the program).
void resolveAllJournals();

// What the person is told of a journal resolved: a save put back, a journal kept aside (and why),
// one left for the next Open, something not a file where a journal belongs, or a save another
// program is in the middle of.
enum class JournalNoticeKind {
    RolledBack,
    KeptFileChanged, // the file changed otherwise since the save stopped
    KeptDamaged,     // the journal cannot be trusted
    KeptNotASave,    // the journal names a file that is no save of a known game (file)
    Unresolved,      // the file cannot be put back now; the journal stays (journal)
    NotAFile,        // something other than a file at the journal's path (journal)
    HeldElsewhere,   // another program holds the file; told only on an Open
};
struct JournalNotice {
    JournalNoticeKind kind;
    std::string file;    // the save the journal names, where the notice names it
    std::string journal; // where the journal is now (kept aside, left, or what is in its place)
    bool operator==(const JournalNotice&) const = default;
};

// What the journals resolved since the last call have to tell the person, in order.
std::vector<JournalNotice> takeJournalNotices();

} // namespace navlore
