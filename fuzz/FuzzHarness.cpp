/*
 * Runs one fuzz input through a save editor session. The last bytes of the input, up to
 * kChoiceBytes, drive the session's choices, and the rest is the save file. Each session runs in
 * memory first; a sample of sessions runs again on the disk under a process-wide work folder, and
 * the two results are compared. Any fault or difference prints a report and aborts. MemoryFiles
 * and FaultyMemoryAccess install themselves as both the file access and the backup files while
 * they live; FaultyMemoryAccess forwards to an in-memory store but fails the call whose running
 * count matches one of its MemoryFaults settings.
 */
#include "fuzz/FuzzHarness.h"

#include "tests/reliability/EditorSession.h"
#include "tests/reliability/SaveGenerators.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace navlore::fuzz {

namespace {

// A session allocates and frees save-sized buffers many times over: by default glibc hands such
// blocks back to the system at once and faults fresh pages in for the next. Kept instead.
[[maybe_unused]] const bool g_memoryKept = [] {
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
    // Runs once when the program starts. Blocks under 64 MiB come from the heap rather than their
    // own mappings, the heap top is given back only past 256 MiB free, and each heap growth takes
    // 16 MiB extra.
    return true;
}();

// One session in this many of each kind runs on the disk as well.
constexpr int kDiskEvery = 1000;

// Whether this session also runs on the disk: the first of each kind (file taken or refused,
// spoiled in one way or not at all), then one in every kDiskEvery of that kind.
bool diskRunDue(const reliability::SessionResult& result)
{
    // One counter for each pair of accepted or refused and spoil kind, so counts 0, 1000, 2000 and
    // so on run on the disk.
    static int seen[2][reliability::kSpoilKinds] = {};
    int& count = seen[result.accepted ? 1 : 0][static_cast<int>(result.spoil)];
    return count++ % kDiskEvery == 0;
}

[[noreturn]] void fail(const SaveFormat& format, const Bytes& file,
                       const reliability::SessionResult& result, const char* where,
                       const std::vector<std::string>& lines)
{
    std::fprintf(stderr, "\n%s, %s: %zu-byte file, %s, %d actions, before the last save: %s\n",
                 std::string(format.id).c_str(), where, file.size(),
                 result.accepted ? "accepted" : "refused", result.actions,
                 result.tampered ? reliability::spoilName(result.spoil) : "not spoiled");
    for (const auto& line : lines)
        std::fprintf(stderr, "  %s\n", line.c_str());
    // Aborting makes the fuzzer record the input as a crash once the report is printed.
    std::abort();
}

} // namespace

// A folder for the save files of this process and the backups of them, in memory where the
// system offers it; removed when the fuzzer exits normally.
const std::string& workFolder()
{
    // Created once per process in /dev/shm when it is writable, else in the temporary directory;
    // if that lookup fails, the base is empty and the folder is made in the current directory.
    static const std::string folder = [] {
        std::error_code ec;
        const std::filesystem::path base =
            ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path(ec);
        std::string pattern = (base / "navlore-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // The backups that the editors' saves make go into this folder too.
        ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
        // mkdtemp has replaced the XXXXXX in place, so the pattern now names the created folder.
        return pattern;
    }();
    static const bool cleanup = [] {
        // atexit handlers run only on a normal exit, so the folder of an input that aborted stays
        // behind.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(workFolder(), ec);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

int runFuzzInput(const SaveFormat& format, const std::uint8_t* data, std::size_t size)
{
    // An input shorter than kChoiceBytes is all choices, and the save file is then empty.
    const std::size_t choiceBytes = size < kChoiceBytes ? size : kChoiceBytes;
    const Bytes file(data, data + (size - choiceBytes));
    const auto* choiceData = data + (size - choiceBytes);

    reliability::SessionResult result;
    {
        // The memory store lives only in this scope, so it is uninstalled before the disk run.
        reliability::MemorySessionFiles memory;
        reliability::ByteChoices choices(choiceData, choiceBytes);
        result = reliability::runEditorSession(format, memory, workFolder(), file, choices);
    }
    if (!result.faults.empty())
        fail(format, file, result, "in memory", result.faults);

    if (diskRunDue(result)) {
        // A fresh reader over the same bytes, so the disk session makes the same choices as the
        // memory one.
        reliability::ByteChoices choices(choiceData, choiceBytes);
        const auto onDisk = reliability::runEditorSession(format, workFolder(), file, choices);
        if (!onDisk.faults.empty())
            fail(format, file, onDisk, "on the disk", onDisk.faults);
        auto lines = reliability::differences(result, onDisk);
        if (!lines.empty()) {
            lines.insert(lines.begin(), "the session in memory and on the disk differ (memory "
                                        "against disk):");
            // The report describes the memory result; the listed lines carry the differences.
            fail(format, file, result, "in memory and on the disk", lines);
        }
    }
    // Every input that does not abort returns 0.
    return 0;
}

namespace {

// Wraps one open file: each call is forwarded to the inner handle unless the shared counters in
// FaultyMemoryAccess say this call fails.
class FaultyMemoryHandle final : public FileHandle {
public:
    FaultyMemoryHandle(std::unique_ptr<FileHandle> inner, FaultyMemoryAccess& access)
        : m_inner(std::move(inner)), m_access(access)
    {}
    std::optional<FileInfo> info() override { return m_inner->info(); }
    std::optional<std::size_t> readAt(std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t length) override
    {
        if (m_access.faults.readsFail)
            return std::nullopt;
        return m_inner->readAt(offset, buffer, length);
    }
    std::size_t writeAt(std::uint64_t offset, const std::uint8_t* data,
                        std::size_t length) override
    {
        // With writeStopsHalfway 3, writes 1 and 2 go through whole, write 3 passes only half its
        // length, and later writes return 0 when laterWritesFail is set, otherwise they go through
        // whole; 0 turns the fault off.
        const int n = ++m_access.writes;
        const auto& faults = m_access.faults;
        if (faults.writeStopsHalfway == 0 || n < faults.writeStopsHalfway)
            return m_inner->writeAt(offset, data, length);
        if (n == faults.writeStopsHalfway)
            return m_inner->writeAt(offset, data, length / 2);
        return faults.laterWritesFail ? 0 : m_inner->writeAt(offset, data, length);
    }
    bool flush() override
    {
        // The flush whose count equals flushFails reports failure without reaching the inner
        // handle.
        return ++m_access.flushes != m_access.faults.flushFails && m_inner->flush();
    }
    LockResult lockExclusive() override { return m_inner->lockExclusive(); }
    bool close() override
    {
        // The inner close runs first, and the count rises only when it succeeds, so the failing
        // close has really closed the file.
        return m_inner->close() && ++m_access.closes != m_access.faults.closeFails;
    }

private:
    std::unique_ptr<FileHandle> m_inner;
    FaultyMemoryAccess& m_access;
};

} // namespace

MemoryFiles::MemoryFiles()
{
    // The same in-memory store serves both as the file access and as the backup files.
    setFileAccess(&files);
    setBackupFiles(&files);
}

MemoryFiles::~MemoryFiles()
{
    setFileAccess(nullptr);
    setBackupFiles(nullptr);
}

FaultyMemoryAccess::FaultyMemoryAccess(MemoryFileAccess& files, MemoryFaults faults)
    : faults(faults), m_files(files)
{
    setFileAccess(this);
    setBackupFiles(this);
}

FaultyMemoryAccess::~FaultyMemoryAccess()
{
    setFileAccess(nullptr);
    setBackupFiles(nullptr);
}

std::optional<std::string> FaultyMemoryAccess::writeTemporaryCopy(const std::string& folder,
                                                                  std::uint64_t size,
                                                                  const SaveReader& read,
                                                                  BackupError& error)
{
    // The copy whose count equals copyFails reports CannotWrite without writing anything.
    if (++copies == faults.copyFails) {
        error = BackupError::CannotWrite;
        return std::nullopt;
    }
    return m_files.writeTemporaryCopy(folder, size, read, error);
}

BackupRename FaultyMemoryAccess::renameNoReplace(const std::string& from, const std::string& to)
{
    if (++renames == faults.renameFails)
        return BackupRename::Failed;
    return m_files.renameNoReplace(from, to);
}

bool FaultyMemoryAccess::syncFolder(const std::string& folder)
{
    return ++syncs != faults.syncFails && m_files.syncFolder(folder);
}

std::unique_ptr<FileHandle> FaultyMemoryAccess::open(const std::string& path, FileAccessMode mode)
{
    // Only files that may already exist are refused for writing, and the refusal repeats on every
    // such open; new files still open.
    if (mode == FileAccessMode::ReadWrite && faults.writeOpenFails && m_files.mayExist(path)) {
        m_lastFailure = *faults.writeOpenFails;
        return nullptr;
    }
    auto handle = m_files.open(path, mode);
    // Records why the last open failed, and Other after a success.
    m_lastFailure = handle ? OpenFailure::Other : m_files.lastOpenFailure();
    if (!handle)
        return nullptr;
    // Handles that open successfully are wrapped so their reads, writes, flushes and closes pass
    // through the fault counters.
    return std::make_unique<FaultyMemoryHandle>(std::move(handle), *this);
}

void failCheck(std::string_view fuzzer, const std::string& what)
{
    // The fuzzer name is printed from its view with an explicit length, since it need not end in a
    // null.
    std::fprintf(stderr, "\n%.*s: %s\n", static_cast<int>(fuzzer.size()), fuzzer.data(),
                 what.c_str());
    std::abort();
}

const SaveFormat& journalSaveFormat()
{
    // Dereferences the lookup directly, so the "sidestory" format must be registered.
    return *findSaveFormat("sidestory");
}

const Bytes& journalSave()
{
    // Generated once from the fixed seed 7, so every run uses the same save.
    static const Bytes save = [] {
        reliability::Rng rng(7);
        return reliability::generateSave(journalSaveFormat(), rng);
    }();
    return save;
}

} // namespace navlore::fuzz
