#pragma once

// A file access for tests that goes to the real files through the platform's own and fails the
// operations it is told to fail, as a failing disk, a full file system or a network share would.
// Installed for the span of one scope: every save file opened meanwhile goes through it.

#include "core/FileAccess.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace navlore::test {

struct FileFaults {
    std::optional<std::uint64_t> readFailsAt = std::nullopt; // a read covering it fails
    int writeFails = 0;                // the n-th write (counted from 1 over all files) fails
    bool laterWritesFail = false;      // and every write after it, so that nothing can be put back
    bool failingWriteHalfDone = false; // the failing write first writes half its bytes (disk full)
    int flushFails = 0;                // the n-th flush fails
    int closeFails = 0;                // the n-th close fails (after closing the file)
    // Opening for writing fails, for this reason (a read-only file, a file of another user).
    std::optional<OpenFailure> writeOpenFails = std::nullopt;
    // What another program does meanwhile: just before the first write, and just after a close
    // that is made to fail.
    std::function<void()> beforeFirstWrite = {};
    std::function<void()> afterFailedClose = {};
    // Just before a file opened for writing is closed (while its lock is still held).
    std::function<void()> beforeWritableClose = {};
    // Every path opened, in order.
    std::function<void(const std::string& path)> opened = {};
};

class FaultyFileAccess final : public FileAccess {
public:
    explicit FaultyFileAccess(FileFaults faults);
    ~FaultyFileAccess() override; // puts the platform's file access back
    FaultyFileAccess(const FaultyFileAccess&) = delete;
    FaultyFileAccess& operator=(const FaultyFileAccess&) = delete;

    std::unique_ptr<FileHandle> open(const std::string& path, FileAccessMode mode) override;
    OpenFailure lastOpenFailure() const override { return m_lastFailure; }
    bool mayExist(const std::string& path) override;
    PathInfo lookUp(const std::string& path) override;

    FileFaults faults;
    int writes = 0; // writes, flushes and closes seen so far
    int flushes = 0;
    int closes = 0;

private:
    OpenFailure m_lastFailure = OpenFailure::Other;
};

} // namespace navlore::test
