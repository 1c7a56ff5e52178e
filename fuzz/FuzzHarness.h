#pragma once

// What the fuzzers share. The three session fuzzers (tm4, tm3, sidestory) run a person's whole
// session on a save; the parser fuzzers each run one reader of bytes a player or a disk hands the
// program, alone, at memory speed.
//
// The session fuzzers: One fuzz input is a save file followed by the choices of the
// person who works on it: the last kChoiceBytes bytes (or fewer, for a shorter input) are the
// choices, everything before them is the file. The first choice byte selects what another
// program does to the file between Open and the last Save (reliability::chooseSpoil: its value
// modulo 16; 1 to 6 spoil the file, 0 and the rest leave it alone).

#include "core/FileAccessMemory.h"
#include "tests/support/SaveFields.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace navlore::fuzz {

inline constexpr std::size_t kChoiceBytes = 96;

// Runs one editor session on the input, with the save file and its backups in memory, and aborts,
// after printing what broke, when any check of reliability::runEditorSession fails. The first
// session of each kind (the file taken or refused, spoiled in one way or not at all) and then one
// in a thousand of that kind runs again on the disk, under a folder of this process's own, and must
// pass the same checks and end exactly as it did in memory.
int runFuzzInput(const SaveFormat& format, const std::uint8_t* data, std::size_t size);

// A folder of this process's own, in memory where the system offers it (/dev/shm), removed when
// the fuzzer exits normally; XDG_DATA_HOME points under it.
const std::string& workFolder();

// --- The parser fuzzers ---

// Prints "<fuzzer>: <what>" and aborts, so that libFuzzer keeps the input; every broken check of a
// parser fuzzer ends this way.
[[noreturn]] void failCheck(std::string_view fuzzer, const std::string& what);

// Files kept in memory as the file access and the backups' file operations of a parser fuzzer's
// run, set for the span of one scope, with the faults of a failing disk: a write that stops
// halfway, writes that all fail after it, a flush, a close or every read that fails, an open for
// writing refused; a copy of a backup or a journal, a rename or a folder's flush that fails.
struct MemoryFaults {
    int writeStopsHalfway = 0;    // the n-th write (counted from 1) writes half its bytes
    bool laterWritesFail = false; // and every write after it writes nothing
    int flushFails = 0;           // the n-th flush fails
    int closeFails = 0;           // the n-th close fails (after closing the file)
    bool readsFail = false;
    std::optional<OpenFailure> writeOpenFails = std::nullopt;
    int copyFails = 0;   // the n-th temporary copy (a backup, its record, a journal) fails
    int renameFails = 0; // the n-th rename of a copy to its name fails
    int syncFails = 0;   // the n-th flush of a folder fails
};
class FaultyMemoryAccess final : public FileAccess, public BackupFiles {
public:
    FaultyMemoryAccess(MemoryFileAccess& files, MemoryFaults faults);
    ~FaultyMemoryAccess() override; // puts the platform's file access and backup files back
    FaultyMemoryAccess(const FaultyMemoryAccess&) = delete;
    FaultyMemoryAccess& operator=(const FaultyMemoryAccess&) = delete;

    std::unique_ptr<FileHandle> open(const std::string& path, FileAccessMode mode) override;
    OpenFailure lastOpenFailure() const override { return m_lastFailure; }
    bool mayExist(const std::string& path) override { return m_files.mayExist(path); }
    PathInfo lookUp(const std::string& path) override { return m_files.lookUp(path); }

    bool makeFolders(const std::string& folder) override { return m_files.makeFolders(folder); }
    std::optional<std::string> writeTemporaryCopy(const std::string& folder, std::uint64_t size,
                                                  const SaveReader& read,
                                                  BackupError& error) override;
    BackupRename renameNoReplace(const std::string& from, const std::string& to) override;
    bool syncFolder(const std::string& folder) override;
    void removeFile(const std::string& path) override { m_files.removeFile(path); }
    std::vector<std::string> regularFiles(const std::string& folder) override
    {
        return m_files.regularFiles(folder);
    }
    std::optional<std::int64_t> madeAt(const std::string& path) override
    {
        return m_files.madeAt(path);
    }
    void setMadeAt(const std::string& path, std::int64_t seconds) override
    {
        m_files.setMadeAt(path, seconds);
    }

    // From now on, these faults, counted from here.
    void failFromNow(MemoryFaults from)
    {
        faults = from;
        writes = flushes = closes = copies = renames = syncs = 0;
    }

    MemoryFaults faults;
    int writes = 0; // what was seen so far
    int flushes = 0;
    int closes = 0;
    int copies = 0;
    int renames = 0;
    int syncs = 0;

private:
    MemoryFileAccess& m_files;
    OpenFailure m_lastFailure = OpenFailure::Other;
};

// The files in memory, set as the file access and the backups' file operations for one run.
struct MemoryFiles {
    MemoryFileAccess files;
    MemoryFiles();
    ~MemoryFiles();
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;
};

// The per-user data folder's parent (XDG_DATA_HOME) of the fuzzers that keep their files in
// memory: a path no disk is asked about.
inline constexpr const char* kMemoryDataHome = "/fuzz-data";

// The journal fuzzer's save: a generated Side Story save (the smallest of the three games' saves),
// the same in the seeds and in every run, at kJournalSavePath in memory.
const SaveFormat& journalSaveFormat();
const Bytes& journalSave();
inline constexpr const char* kJournalSavePath = "/saves/oejeon.dat";
// A journal fuzz input: kJournalHeaderBytes bytes that say how the save was left, then the
// journal's bytes (see journal_fuzzer.cpp).
inline constexpr std::size_t kJournalHeaderBytes = 4;
// Header bits: the journal's own digest kept as the input has it (else put right, so that the
// search reaches what follows the check); resolution as at the start of the program (every
// journal of the folder) instead of at the Open of the save.
inline constexpr std::uint8_t kJournalKeepDigest = 0x80;
inline constexpr std::uint8_t kJournalAtStart = 0x40;
// Header bits 4-5: what else holds when the journal is resolved (kJournalSceneShift places it).
enum class JournalScene : std::uint8_t {
    Plain,      // nothing else
    Held,       // another program holds the save's lock
    WritesFail, // the first write to the save stops halfway, every later one fails
    ReadsFail,  // every read of the journal or the save fails
};
inline constexpr int kJournalSceneShift = 4;

} // namespace navlore::fuzz
