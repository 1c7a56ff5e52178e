/*
 * Each file is kept as a shared Node, reached through a sorted map from path to node. open gives a
 * MemoryFile its own share of that node, so renaming, removing or relinking the path never takes
 * the bytes away from a handle that is already open. Identities come from a counter under one
 * fixed device number, so every new node gets a fresh inode. The same map serves the backup
 * operations: temporary copies, renames that refuse to replace, folder listings and stored
 * creation times. Making folders and syncing them succeed without doing anything.
 */
#include "core/FileAccessMemory.h"

#include <algorithm>

namespace navlore {

namespace {

// The device number of every file in memory: none of a real disk's.
constexpr std::uint64_t kMemoryDevice = 0x6d656d6f7279; // "memory"

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Reads and writes go straight to the shared node's bytes, so every handle on the same node sees
// another handle's writes at once.
class MemoryFile final : public FileHandle {
public:
    MemoryFile(std::shared_ptr<MemoryFileAccess::Node> node, FileAccessMode mode)
        : m_node(std::move(node)), m_mode(mode)
    {}
    // Clearing the lock here means a handle dropped without close() does not leave its file locked
    // for every later handle.
    ~MemoryFile() override { release(); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::optional<FileInfo> info() override
    {
        return FileInfo{m_node->identity, m_node->bytes.size()};
    }

    std::optional<std::size_t> readAt(std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t length) override
    {
        const auto& bytes = m_node->bytes;
        // An offset at or past the end reads zero bytes instead of failing, which readAt reports
        // as the end of the file. For a 10-byte file, offset 8 and length 5 give n = min(5, 2) =
        // 2.
        if (offset >= bytes.size())
            return 0;
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes.size() - offset));
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), n, buffer);
        return n;
    }

    std::size_t writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t length) override
    {
        // A handle opened for Read reports zero bytes written, just as a failed write does, and
        // the file is left unchanged.
        if (m_mode != FileAccessMode::ReadWrite || length == 0)
            return 0;
        auto& bytes = m_node->bytes;
        // A write past the end lengthens the file, the gap reading as zero bytes.
        if (offset + length > bytes.size())
            bytes.resize(static_cast<std::size_t>(offset + length), 0);
        std::copy_n(data, length, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return length;
    }

    bool flush() override { return true; }

    LockResult lockExclusive() override
    {
        // The holder is recognised by its handle address: the same handle locking again gets
        // Locked, and any other handle gets HeldByOther until the holder is released.
        if (m_node->lockedBy && m_node->lockedBy != this)
            return LockResult::HeldByOther;
        m_node->lockedBy = this;
        return LockResult::Locked;
    }

    bool close() override
    {
        release();
        return true;
    }

private:
    void release()
    {
        // Only the holder clears the lock, so closing a handle that never locked leaves another
        // handle's lock in place.
        if (m_node && m_node->lockedBy == this)
            m_node->lockedBy = nullptr;
    }

    std::shared_ptr<MemoryFileAccess::Node> m_node;
    FileAccessMode m_mode;
};

} // namespace

MemoryFileAccess::MemoryFileAccess() = default;
MemoryFileAccess::~MemoryFileAccess() = default;

std::shared_ptr<MemoryFileAccess::Node> MemoryFileAccess::newNode(Bytes bytes)
{
    auto node = std::make_shared<Node>();
    node->identity = {kMemoryDevice, m_nextInode++};
    node->bytes = std::move(bytes);
    return node;
}

std::unique_ptr<FileHandle> MemoryFileAccess::open(const std::string& path, FileAccessMode mode)
{
    const auto it = m_paths.find(path);
    // Anything other than a missing path is recorded as Other. The mode is not checked here, so a
    // Read handle only shows its limit when it writes.
    m_lastFailure = it == m_paths.end() ? OpenFailure::Missing : OpenFailure::Other;
    if (it == m_paths.end())
        return nullptr;
    return std::make_unique<MemoryFile>(it->second, mode);
}

PathInfo MemoryFileAccess::lookUp(const std::string& path)
{
    const auto it = m_paths.find(path);
    if (it == m_paths.end())
        return {};
    // Every stored path is reported as a regular file, because the store keeps no folders or other
    // kinds of files.
    return {PathKind::RegularFile, {it->second->identity, it->second->bytes.size()}};
}

void MemoryFileAccess::write(const std::string& path, const Bytes& bytes)
{
    // operator[] inserts an empty pointer for a new path, which the else branch fills. An existing
    // node keeps its identity, so its open handles see the new bytes.
    auto& node = m_paths[path];
    if (node)
        node->bytes = bytes;
    else
        node = newNode(bytes);
}

const Bytes* MemoryFileAccess::find(const std::string& path) const
{
    const auto it = m_paths.find(path);
    return it == m_paths.end() ? nullptr : &it->second->bytes;
}

bool MemoryFileAccess::resize(const std::string& path, std::uint64_t size)
{
    const auto it = m_paths.find(path);
    if (it == m_paths.end())
        return false;
    it->second->bytes.resize(static_cast<std::size_t>(size), 0);
    return true;
}

bool MemoryFileAccess::rename(const std::string& from, const std::string& to)
{
    const auto it = m_paths.find(from);
    if (it == m_paths.end())
        return false;
    if (from == to)
        return true;
    // The node is taken out before erase destroys the entry. The assignment then drops whatever
    // node `to` named, and that node lives on only in handles still open on it.
    auto node = std::move(it->second);
    m_paths.erase(it);
    m_paths[to] = std::move(node);
    return true;
}

bool MemoryFileAccess::link(const std::string& target, const std::string& path)
{
    const auto it = m_paths.find(target);
    if (it == m_paths.end())
        return false;
    // Copying the pointer, not the bytes, makes both paths name the one node, with the same
    // identity and lock.
    auto node = it->second;
    m_paths[path] = std::move(node);
    return true;
}

bool MemoryFileAccess::remove(const std::string& path)
{
    return m_paths.erase(path) > 0;
}

void MemoryFileAccess::clear()
{
    m_paths.clear();
}

std::optional<FileIdentity> MemoryFileAccess::identity(const std::string& path) const
{
    const auto it = m_paths.find(path);
    if (it == m_paths.end())
        return std::nullopt;
    return it->second->identity;
}

bool MemoryFileAccess::makeFolders(const std::string&)
{
    return true;
}

std::optional<std::string> MemoryFileAccess::writeTemporaryCopy(const std::string& folder,
                                                                std::uint64_t size,
                                                                const SaveReader& read,
                                                                BackupError& error)
{
    // Sizes above kMaxBackupSize fail as CannotWrite before any memory is allocated.
    if (size > kMaxBackupSize) {
        error = BackupError::CannotWrite;
        return std::nullopt;
    }
    Bytes bytes(static_cast<std::size_t>(size));
    if (!read(0, std::span(bytes.data(), bytes.size()))) {
        error = BackupError::CannotRead;
        return std::nullopt;
    }
    std::string path;
    // A number already used as a name, for example one written by write(), is skipped until a free
    // name is found.
    do {
        path = folder + "/.navlore-backup-" + std::to_string(m_nextTemporary++);
    } while (m_paths.contains(path));
    m_paths.emplace(path, newNode(std::move(bytes)));
    return path;
}

BackupRename MemoryFileAccess::renameNoReplace(const std::string& from, const std::string& to)
{
    // The target is checked first, so an existing backup is never replaced by rename's overwrite.
    if (m_paths.contains(to))
        return BackupRename::Taken;
    return rename(from, to) ? BackupRename::Done : BackupRename::Failed;
}

bool MemoryFileAccess::syncFolder(const std::string&)
{
    return true;
}

void MemoryFileAccess::removeFile(const std::string& path)
{
    remove(path);
}

std::optional<std::int64_t> MemoryFileAccess::madeAt(const std::string& path)
{
    const auto it = m_paths.find(path);
    return it == m_paths.end() ? std::nullopt : it->second->madeAt;
}

void MemoryFileAccess::setMadeAt(const std::string& path, std::int64_t seconds)
{
    if (const auto it = m_paths.find(path); it != m_paths.end())
        it->second->madeAt = seconds;
}

std::vector<std::string> MemoryFileAccess::regularFiles(const std::string& folder)
{
    std::vector<std::string> names;
    // The map is sorted, so paths starting with folder follow lower_bound without gaps. For folder
    // "a", "a/b" yields "b", while "a/b/c" is left out because it lies in a deeper folder.
    for (auto it = m_paths.lower_bound(folder); it != m_paths.end(); ++it) {
        const std::string_view path = it->first;
        if (!path.starts_with(folder))
            break;
        if (path.size() <= folder.size() + 1 || !isSeparator(path[folder.size()]))
            continue;
        const auto name = path.substr(folder.size() + 1);
        if (std::none_of(name.begin(), name.end(), isSeparator))
            names.emplace_back(name);
    }
    return names;
}

} // namespace navlore
