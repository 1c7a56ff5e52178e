#pragma once

// Files kept in memory, for a program that has no disk to save to or does not want one: the
// fuzzers run thousands of open-edit-save cycles a second on it, and a browser host keeps the
// player's saves the same way. Set it as the file access (setFileAccess) and as the backups' file
// operations (setBackupFiles), and every save, check and backup goes to it.
//
// A path names a file, as on a disk: a handle keeps the file it opened when the path is later
// renamed over, removed or linked elsewhere, as POSIX handles do. Folders are not kept: any path
// can name a file. Flushes do nothing and always succeed. Locks are exclusive per handle, as
// flock locks are per open file: a second handle on the same file finds it HeldByOther.

#include "core/Backup.h"
#include "core/FileAccess.h"
#include "core/SaveImage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace navlore {

class MemoryFileAccess final : public FileAccess, public BackupFiles {
public:
    MemoryFileAccess();
    ~MemoryFileAccess() override;
    MemoryFileAccess(const MemoryFileAccess&) = delete;
    MemoryFileAccess& operator=(const MemoryFileAccess&) = delete;

    // FileAccess: opens the file that path names now.
    std::unique_ptr<FileHandle> open(const std::string& path, FileAccessMode mode) override;
    OpenFailure lastOpenFailure() const override { return m_lastFailure; }
    bool mayExist(const std::string& path) override { return m_paths.contains(path); }
    PathInfo lookUp(const std::string& path) override;

    // What another program does to the files.
    // Writes bytes as the whole file at path: the same file when path names one (its handles see
    // the new bytes), a new file otherwise.
    void write(const std::string& path, const Bytes& bytes);
    // The bytes of the file at path, nullptr when path names none. Valid until that file changes.
    const Bytes* find(const std::string& path) const;
    // Cuts the file at path to size bytes, or lengthens it with zero bytes. False when path names
    // no file.
    bool resize(const std::string& path, std::uint64_t size);
    // Points `to` at the file that `from` names, replacing what `to` named, and forgets `from`.
    bool rename(const std::string& from, const std::string& to);
    // Points `path` at the file that `target` names (both then lead to the one file), replacing
    // what `path` named: a link as a person sees it.
    bool link(const std::string& target, const std::string& path);
    bool remove(const std::string& path);
    // Forgets every path; files still open stay with their handles until closed.
    void clear();
    std::size_t fileCount() const { return m_paths.size(); }
    // Which file path names, nullopt when none.
    std::optional<FileIdentity> identity(const std::string& path) const;

    // BackupFiles: backups are files of this store like any other.
    bool makeFolders(const std::string& folder) override;
    std::optional<std::string> writeTemporaryCopy(const std::string& folder, std::uint64_t size,
                                                  const SaveReader& read,
                                                  BackupError& error) override;
    BackupRename renameNoReplace(const std::string& from, const std::string& to) override;
    bool syncFolder(const std::string& folder) override;
    void removeFile(const std::string& path) override;
    std::vector<std::string> regularFiles(const std::string& folder) override;
    std::optional<std::int64_t> madeAt(const std::string& path) override;
    void setMadeAt(const std::string& path, std::int64_t seconds) override;

    // One file of the store; shared by the paths that name it and the handles open on it.
    struct Node {
        FileIdentity identity;
        Bytes bytes;
        const void* lockedBy = nullptr;     // the handle holding the exclusive lock
        std::optional<std::int64_t> madeAt; // set by setMadeAt
    };

private:
    std::shared_ptr<Node> newNode(Bytes bytes);

    std::map<std::string, std::shared_ptr<Node>, std::less<>> m_paths;
    OpenFailure m_lastFailure = OpenFailure::Other;
    std::uint64_t m_nextInode = 1;
    std::uint64_t m_nextTemporary = 1;
};

} // namespace navlore
