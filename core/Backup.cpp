#include "core/Backup.h"

#include "core/UserData.h"

#include "core/SaveFile.h"
#include "core/System.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace navlore {

namespace {

bool g_backupsEnabled = true;
std::size_t g_backupsKept = kBackupsKept;

constexpr std::string_view kBackupExtension = ".bak";
// The record beside a backup of the save it came from: <backup name>.origin.
constexpr std::string_view kOriginExtension = ".origin";
// The longest origin record read back: any path the systems allow, with room to spare.
constexpr std::uint64_t kMaxOriginSize = 64 * 1024;
// How the temporary files of a backup begin, on every system.
constexpr std::string_view kTemporaryPrefix = ".navlore-backup-";
#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif
// Up to this many backups of one file name can be made within one second.
constexpr int kMaxSequence = 9999;

// --- File system: the only part that knows the platform ---------------------------------------

#ifdef _WIN32

// Makes folder and the folders above it that are missing. True when folder exists as a folder
// afterwards.
bool makeFolders(const std::string& folder)
{
    std::error_code ec;
    const auto path = pathFromUtf8(folder);
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

void removeFile(const std::string& path)
{
    ::DeleteFileW(widen(path).c_str());
}

// A new file in a backups folder, under a name that no backup can have, open for writing.
struct TemporaryFile {
    HANDLE handle;
    std::string path;
};

std::optional<TemporaryFile> createTemporary(const std::string& folder)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "\\.navlore-backup-%lu-%u",
                      static_cast<unsigned long>(::GetCurrentProcessId()),
                      static_cast<unsigned>(::GetTickCount()) + attempt);
        const std::string path = folder + name;
        const HANDLE file = ::CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return TemporaryFile{file, path};
        if (::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return std::nullopt;
}

bool writeTo(const TemporaryFile& file, const std::uint8_t* data, std::size_t length)
{
    DWORD written = 0;
    return ::WriteFile(file.handle, data, static_cast<DWORD>(length), &written, nullptr) &&
           written == length;
}

// Closes the file, flushing it to disk first when flush is true. False when either fails.
bool closeTemporary(const TemporaryFile& file, bool flush)
{
    const bool flushed = !flush || ::FlushFileBuffers(file.handle);
    return ::CloseHandle(file.handle) && flushed;
}

using RenameResult = BackupRename;

// Renames from to to unless to exists.
RenameResult renameNoReplace(const std::string& from, const std::string& to)
{
    if (::MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return RenameResult::Done;
    const auto error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameResult::Taken
                                                                       : RenameResult::Failed;
}

// The rename was written through; there is nothing more to flush.
bool syncFolder(const std::string&)
{
    return true;
}

#else

int retryOnInterrupt(const std::function<int()>& call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Makes folder and the folders above it that are missing (0700, as the per-user data folders are
// made). True when folder exists as a folder afterwards.
bool makeFolders(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (const auto slash = folder.find_last_of('/'); slash != std::string::npos && slash > 0) {
        if (!makeFolders(folder.substr(0, slash)))
            return false;
    }
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    return errno == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void removeFile(const std::string& path)
{
    ::unlink(path.c_str());
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t length)
{
    while (length > 0) {
        const auto n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// A new file in a backups folder, under a name that no backup can have, open for writing.
struct TemporaryFile {
    int handle;
    std::string path;
};

std::optional<TemporaryFile> createTemporary(const std::string& folder)
{
    std::string path = folder + "/.navlore-backup-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return TemporaryFile{fd, path};
}

bool writeTo(const TemporaryFile& file, const std::uint8_t* data, std::size_t length)
{
    return writeAll(file.handle, data, length);
}

// Closes the file, flushing it to disk first when flush is true. False when either fails.
bool closeTemporary(const TemporaryFile& file, bool flush)
{
    const bool flushed = !flush || ::fsync(file.handle) == 0;
    return ::close(file.handle) == 0 && flushed;
}

using RenameResult = BackupRename;

// Renames from to to unless to exists.
RenameResult renameNoReplace(const std::string& from, const std::string& to)
{
#ifndef __EMSCRIPTEN__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameResult::Done;
    if (errno == EEXIST)
        return RenameResult::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return RenameResult::Failed;
#endif
    // A file system without the no-replace rename (and the browser's, which has none): check
    // first.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return RenameResult::Taken;
    if (errno != ENOENT)
        return RenameResult::Failed;
    return ::rename(from.c_str(), to.c_str()) == 0 ? RenameResult::Done : RenameResult::Failed;
}

// Flushes a folder's entries (a rename in it) to disk. File systems that cannot flush a folder
// keep their entries by other means and count as flushed.
bool syncFolder(const std::string& folder)
{
    const int fd = retryOnInterrupt(
        [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

#endif

// Copies size bytes from read to the file, a chunk at a time. False, with error set to CannotRead
// or CannotWrite, as soon as a chunk cannot be read or written.
bool copyChunks(std::uint64_t size, const SaveReader& read, BackupError& error,
                const TemporaryFile& to)
{
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(size, 64 * 1024)));
    for (std::uint64_t done = 0; done < size;) {
        const auto chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(size - done, buffer.size()));
        if (!read(done, std::span(buffer.data(), chunk))) {
            error = BackupError::CannotRead;
            return false;
        }
        if (!writeTo(to, buffer.data(), chunk)) {
            error = BackupError::CannotWrite;
            return false;
        }
        done += chunk;
    }
    return true;
}

// Writes size bytes from read to a new file in folder with a name that no backup can have, and
// flushes it to disk. Returns its path, or nothing (and no file) on an error.
std::optional<std::string> writeTemporaryCopy(const std::string& folder, std::uint64_t size,
                                              const SaveReader& read, BackupError& error)
{
    const auto file = createTemporary(folder);
    if (!file) {
        error = BackupError::CannotWrite;
        return std::nullopt;
    }
    bool ok = copyChunks(size, read, error, *file);
    if (!closeTemporary(*file, ok) && ok) {
        error = BackupError::CannotWrite;
        ok = false;
    }
    if (!ok) {
        removeFile(file->path);
        return std::nullopt;
    }
    return file->path;
}

BackupClock g_clock;
// The paths of the backups this process made (and of the one a restore puts back), as keptPath
// gives them: never removed by its own pruning.
std::set<std::string> g_madeHere;

// A path as the set of kept backups holds it, whatever separators it was written with.
std::string keptPath(const std::string& path)
{
    return utf8FromPath(pathFromUtf8(path).lexically_normal());
}

std::int64_t clockNow()
{
    return g_clock ? g_clock() : static_cast<std::int64_t>(std::time(nullptr));
}

std::tm localTime(std::int64_t seconds)
{
    const auto now = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    ::localtime_s(&local, &now);
#else
    ::localtime_r(&now, &local);
#endif
    return local;
}

// The names of the regular files directly in folder, links left out.
std::vector<std::string> regularFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pathFromUtf8(folder), ec)) {
        std::error_code statusError;
        if (entry.is_regular_file(statusError) && !entry.is_symlink(statusError))
            names.push_back(utf8FromPath(entry.path().filename()));
    }
    return names;
}

// Seconds since 1970 UTC to and from the file system's clock, whatever its epoch.
std::filesystem::file_time_type fileTimeOf(std::int64_t since1970)
{
    using namespace std::chrono;
    const auto fromNow =
        since1970 * 1s - duration_cast<seconds>(system_clock::now().time_since_epoch());
    return std::filesystem::file_time_type::clock::now() +
           duration_cast<std::filesystem::file_time_type::duration>(fromNow);
}

std::int64_t secondsOf(std::filesystem::file_time_type time)
{
    using namespace std::chrono;
    const auto fromNow = time - std::filesystem::file_time_type::clock::now();
    return duration_cast<seconds>(system_clock::now().time_since_epoch() + fromNow).count();
}

class SystemBackupFiles final : public BackupFiles {
public:
    bool makeFolders(const std::string& folder) override { return navlore::makeFolders(folder); }
    std::optional<std::string> writeTemporaryCopy(const std::string& folder, std::uint64_t size,
                                                  const SaveReader& read,
                                                  BackupError& error) override
    {
        return navlore::writeTemporaryCopy(folder, size, read, error);
    }
    BackupRename renameNoReplace(const std::string& from, const std::string& to) override
    {
        return navlore::renameNoReplace(from, to);
    }
    bool syncFolder(const std::string& folder) override { return navlore::syncFolder(folder); }
    void removeFile(const std::string& path) override { navlore::removeFile(path); }
    std::vector<std::string> regularFiles(const std::string& folder) override
    {
        return regularFilesIn(folder);
    }
    std::optional<std::int64_t> madeAt(const std::string& path) override
    {
        std::error_code ec;
        const auto time = std::filesystem::last_write_time(pathFromUtf8(path), ec);
        return ec ? std::nullopt : std::optional<std::int64_t>(secondsOf(time));
    }
    void setMadeAt(const std::string& path, std::int64_t since1970) override
    {
        std::error_code ec;
        std::filesystem::last_write_time(pathFromUtf8(path), fileTimeOf(since1970), ec);
    }
};

BackupFiles* g_backupFiles = nullptr;

// The local time of seconds as YYYYMMDD-HHMMSS.
std::string timeStamp(std::int64_t seconds)
{
    const std::tm local = localTime(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// --- Names ------------------------------------------------------------------------------------

std::string backupName(std::string_view fileName, const std::string& stamp, int sequence)
{
    std::string name = std::string(fileName) + "." + stamp;
    if (sequence > 1)
        name += "-" + std::to_string(sequence);
    return name + std::string(kBackupExtension);
}

bool allDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a backup stands among the backups of its file name: its time stamp, then its sequence.
struct BackupKey {
    std::string stamp;
    int sequence = 1;
    std::string name;
    std::optional<std::int64_t> madeAt = std::nullopt;
};

// Whether backup a was made before backup b: by when they were made (the clock's time then, kept
// as the file's modification time), by the local time in their names where either cannot tell.
// Listing and pruning go by this one order, so that the backup listed oldest is the one removed.
bool madeBefore(const std::optional<std::int64_t>& aMadeAt, std::string_view aStamp, int aSequence,
                const std::optional<std::int64_t>& bMadeAt, std::string_view bStamp, int bSequence)
{
    if (aMadeAt && bMadeAt && *aMadeAt != *bMadeAt)
        return *aMadeAt < *bMadeAt;
    return aStamp != bStamp ? aStamp < bStamp : aSequence < bSequence;
}

// The key of name when it is exactly a name that backupName gives for fileName.
std::optional<BackupKey> parseBackupName(std::string_view name, std::string_view fileName)
{
    constexpr std::size_t kStampLength = 15; // YYYYMMDD-HHMMSS
    if (name.size() < fileName.size() + 1 + kStampLength + kBackupExtension.size() ||
        !name.starts_with(fileName) || !name.ends_with(kBackupExtension) ||
        name[fileName.size()] != '.')
        return std::nullopt;
    auto rest = name.substr(fileName.size() + 1);
    rest.remove_suffix(kBackupExtension.size());
    const auto stamp = rest.substr(0, kStampLength);
    if (!allDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !allDigits(stamp.substr(9)))
        return std::nullopt;
    BackupKey key{std::string(stamp), 1, std::string(name)};
    rest.remove_prefix(kStampLength);
    if (rest.empty())
        return key;
    // "-N" with N from 2 on, without leading zeros.
    const auto number = rest.substr(1);
    if (rest[0] != '-' || !allDigits(number) || number[0] == '0' || number.size() > 4)
        return std::nullopt;
    std::from_chars(number.data(), number.data() + number.size(), key.sequence);
    if (key.sequence < 2)
        return std::nullopt;
    return key;
}

// Removes the backups of fileName in folder beyond the newest backupsKept(), newest by when they
// were made (by their names' time where that cannot be told), and never one this process made.
void removeOldBackups(const std::string& folder, std::string_view fileName)
{
    auto& files = backupFiles();
    std::vector<BackupKey> backups;
    std::set<std::string> listed;
    for (const auto& name : files.regularFiles(folder)) {
        if (auto key = parseBackupName(name, fileName)) {
            const auto path = folder + kSeparator + name;
            key->madeAt = files.madeAt(path);
            listed.insert(keptPath(path));
            backups.push_back(std::move(*key));
        }
    }
    // Backups of this file that are gone (removed by hand, or a store in memory emptied) need
    // not be remembered.
    const auto prefix = keptPath(folder + kSeparator + std::string(fileName)) + ".";
    std::erase_if(g_madeHere, [&](const std::string& path) {
        return path.starts_with(prefix) && !listed.contains(path);
    });
    const auto kept = backupsKept();
    if (backups.size() <= kept)
        return;
    std::sort(backups.begin(), backups.end(), [](const BackupKey& a, const BackupKey& b) {
        return madeBefore(a.madeAt, a.stamp, a.sequence, b.madeAt, b.stamp, b.sequence);
    });
    auto surplus = backups.size() - kept;
    for (std::size_t i = 0; i < backups.size() && surplus > 0; ++i) {
        const auto path = folder + kSeparator + backups[i].name;
        if (g_madeHere.contains(keptPath(path)))
            continue;
        files.removeFile(path);
        files.removeFile(path + std::string(kOriginExtension));
        --surplus;
    }
}

// The save's file name of name when it is a name that backupName gives, with its key.
std::optional<std::pair<std::string, BackupKey>> parseAnyBackupName(std::string_view name)
{
    // <file name>.<YYYYMMDD-HHMMSS>[-N].bak: the stamp ends where ".bak" or "-N" begins.
    constexpr std::size_t kStampAndDot = 16;
    if (!name.ends_with(kBackupExtension))
        return std::nullopt;
    const auto rest = name.substr(0, name.size() - kBackupExtension.size());
    std::vector<std::size_t> stampEnds{rest.size()};
    if (const auto dash = rest.rfind('-'); dash != std::string_view::npos)
        stampEnds.push_back(dash);
    for (const auto end : stampEnds) {
        if (end <= kStampAndDot)
            continue;
        const auto fileName = name.substr(0, end - kStampAndDot);
        if (auto key = parseBackupName(name, fileName))
            return std::pair{std::string(fileName), std::move(*key)};
    }
    return std::nullopt;
}

// Writes origin as the record beside the backup at backupPath; false when it cannot.
bool writeOrigin(const std::string& folder, const std::string& backupPath, std::string_view origin)
{
    auto& files = backupFiles();
    BackupError error = BackupError::None;
    const auto read = [origin](std::uint64_t offset, std::span<std::uint8_t> out) {
        if (offset + out.size() > origin.size())
            return false;
        std::copy_n(origin.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
    const auto temporary = files.writeTemporaryCopy(folder, origin.size(), read, error);
    if (!temporary)
        return false;
    const auto record = backupPath + std::string(kOriginExtension);
    auto renamed = files.renameNoReplace(*temporary, record);
    // A record left by a backup of the same name that is gone is not this backup's.
    if (renamed == RenameResult::Taken) {
        files.removeFile(record);
        renamed = files.renameNoReplace(*temporary, record);
    }
    if (renamed != RenameResult::Done) {
        files.removeFile(*temporary);
        return false;
    }
    if (files.syncFolder(folder))
        return true;
    files.removeFile(record);
    return false;
}

// Whether a backup's record names a save it can be put back into: an absolute path to a regular
// file as long as the backup, a save of the backup's game. Anything else (a record written by
// hand, a file that is gone or another now) leaves the backup as one whose save is not known.
bool isRecordedSave(const std::string& origin, std::string_view gameFolder, std::uint64_t size)
{
    if (!pathFromUtf8(origin).is_absolute())
        return false;
    auto& access = fileAccess();
    const auto look = access.lookUp(origin);
    if (look.kind != PathKind::RegularFile || look.info.size != size)
        return false;
    auto file = access.open(origin, FileAccessMode::Read);
    return file && isSaveOf(origin, *file, size, gameFolder);
}

// The whole of a small file read through the save files' access; nothing when it cannot be read.
std::optional<Bytes> readSmallFile(const std::string& path, std::uint64_t limit)
{
    auto file = fileAccess().open(path, FileAccessMode::Read);
    const auto info = file ? file->info() : std::nullopt;
    if (!info || info->size > limit)
        return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(info->size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = file->readAt(done, bytes.data() + done, bytes.size() - done);
        if (!n || *n == 0)
            return std::nullopt;
        done += *n;
    }
    (void)file->close();
    return bytes;
}

} // namespace

void setBackupClock(BackupClock clock)
{
    g_clock = std::move(clock);
}

std::string backupFileName(std::string_view fileName)
{
    if (fileName.size() <= kLongestBackupFileName)
        return std::string(fileName);
    // The start, cut before a UTF-8 continuation byte so that no character is split.
    auto keep = kLongestBackupFileName - 9;
    while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80)
        --keep;
    std::uint32_t hash = 2166136261u;
    for (const char c : fileName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "~%08x", static_cast<unsigned>(hash));
    return std::string(fileName.substr(0, keep)) + tail;
}

std::string backupFolder()
{
    const auto data = userDataFolder();
    return data.empty() ? std::string() : data + kSeparator + "backups";
}

bool backupsEnabled()
{
    return g_backupsEnabled;
}

void setBackupsEnabled(bool enabled)
{
    g_backupsEnabled = enabled;
}

std::size_t backupsKept()
{
    return g_backupsKept;
}

void setBackupsKept(std::size_t count)
{
    g_backupsKept = std::clamp(count, kMinBackupsKept, kMaxBackupsKept);
}

namespace {

// A new backup without removing any: backUpSave and the save session's step.
BackupResult makeBackup(std::string_view gameFolder, std::string_view fileName, std::uint64_t size,
                        const SaveReader& read, std::string_view originPath,
                        std::string* folderMade = nullptr)
{
    BackupResult result;
    if (size > kMaxBackupSize) {
        result.error = BackupError::TooLarge;
        return result;
    }
    const auto root = backupFolder();
    if (root.empty() || gameFolder.empty() || fileName.empty()) {
        result.error = BackupError::CannotWrite;
        return result;
    }
    const auto folder = root + kSeparator + std::string(gameFolder);
    auto& files = backupFiles();
    if (!files.makeFolders(folder)) {
        result.error = BackupError::CannotWrite;
        return result;
    }
    removeLeftOverTemporaries(folder);
    const auto temporary = files.writeTemporaryCopy(folder, size, read, result.error);
    if (!temporary)
        return result;

    const auto now = clockNow();
    const auto stamp = timeStamp(now);
    const auto name = backupFileName(fileName);
    for (int sequence = 1; sequence <= kMaxSequence; ++sequence) {
        const auto path = folder + kSeparator + backupName(name, stamp, sequence);
        const auto renamed = files.renameNoReplace(*temporary, path);
        if (renamed == RenameResult::Taken)
            continue;
        if (renamed == RenameResult::Failed)
            break;
        if (!files.syncFolder(folder)) {
            files.removeFile(path);
            break;
        }
        files.setMadeAt(path, now);
        g_madeHere.insert(keptPath(path));
        if (!originPath.empty())
            (void)writeOrigin(folder, path, originPath);
        if (folderMade)
            *folderMade = folder;
        result.path = path;
        return result;
    }
    files.removeFile(*temporary);
    result.error = BackupError::CannotWrite;
    return result;
}

// The backups of the save at this path wait for their pruning until the save that made the newest
// of them has succeeded: a save that fails removes no backup.
struct PendingPrune {
    std::string savePath;
    std::string folder;
    std::string name;
};
std::optional<PendingPrune> g_pendingPrune;

} // namespace

BackupResult backUpSave(std::string_view gameFolder, std::string_view fileName, std::uint64_t size,
                        const SaveReader& read, std::string_view originPath)
{
    std::string folder;
    auto result = makeBackup(gameFolder, fileName, size, read, originPath, &folder);
    if (result.error == BackupError::None)
        removeOldBackups(folder, backupFileName(fileName));
    return result;
}

void keepBackupThisRun(const std::string& backupPath)
{
    g_madeHere.insert(keptPath(backupPath));
}

namespace {

std::string& transientSaveFolder()
{
    static std::string folder;
    return folder;
}

// Where the save lives, as the record beside its backup keeps it for a restore; nothing for a
// copy the host keeps for this run only.
std::string lastingSavePath(const std::string& path)
{
    const auto& transient = transientSaveFolder();
    if (!transient.empty() && path.size() > transient.size() && path.starts_with(transient) &&
        path[transient.size()] == '/')
        return {};
    return absoluteSavePath(path);
}

} // namespace

void setTransientSaveFolder(std::string folder)
{
    transientSaveFolder() = std::move(folder);
}

FileError backUpBeforeFirstWrite(const PendingSave& pending, const SaveTarget& target)
{
    if (!backupsEnabled() || target.snapshot.backedUp || pending.ranges.empty())
        return FileError::None;
    const auto read = [&pending](std::uint64_t offset, std::span<std::uint8_t> out) {
        std::size_t done = 0;
        if (offset < pending.current.size()) {
            done = static_cast<std::size_t>(
                std::min<std::uint64_t>(out.size(), pending.current.size() - offset));
            std::copy_n(pending.current.begin() + static_cast<std::ptrdiff_t>(offset), done,
                        out.begin());
        }
        while (done < out.size()) {
            const auto n = pending.file.readAt(offset + done, out.data() + done, out.size() - done);
            if (!n || *n == 0)
                return false;
            done += *n;
        }
        return true;
    };
    std::string folder;
    const auto fileName = fileNameOf(pending.path);
    switch (makeBackup(target.gameFolder, fileName, pending.info.size, read,
                       lastingSavePath(pending.path), &folder)
                .error) {
    case BackupError::None:
        target.snapshot.backedUp = true;
        g_pendingPrune = PendingPrune{pending.path, folder, backupFileName(fileName)};
        return FileError::None;
    case BackupError::TooLarge:
        return FileError::BackupTooLarge;
    case BackupError::CannotRead:
        return FileError::BackupCannotRead;
    case BackupError::CannotWrite:
        break;
    }
    return FileError::BackupFailed;
}

void removeOldBackupsAfterSave(const SaveTarget& target)
{
    if (!g_pendingPrune || g_pendingPrune->savePath != target.path)
        return;
    const auto prune = *std::exchange(g_pendingPrune, std::nullopt);
    removeOldBackups(prune.folder, prune.name);
}

void removeLeftOverTemporaries(const std::string& folder)
{
    auto& files = backupFiles();
    const auto now = clockNow();
    for (const auto& name : files.regularFiles(folder)) {
        if (!name.starts_with(kTemporaryPrefix))
            continue;
        const auto path = folder + kSeparator + name;
        const auto made = files.madeAt(path);
        if (made && now - *made > kTemporaryFilesKeptSeconds)
            files.removeFile(path);
    }
}

std::vector<BackupEntry> listBackups(std::string_view gameFolder)
{
    std::vector<BackupEntry> entries;
    const auto root = backupFolder();
    if (root.empty() || gameFolder.empty())
        return entries;
    const auto folder = root + kSeparator + std::string(gameFolder);
    for (const auto& name : backupFiles().regularFiles(folder)) {
        auto parsed = parseAnyBackupName(name);
        if (!parsed)
            continue;
        BackupEntry entry;
        entry.path = folder + kSeparator + name;
        auto file = fileAccess().open(entry.path, FileAccessMode::Read);
        const auto info = file ? file->info() : std::nullopt;
        if (!info)
            continue;
        (void)file->close();
        entry.fileName = std::move(parsed->first);
        entry.stamp = std::move(parsed->second.stamp);
        entry.sequence = parsed->second.sequence;
        entry.size = info->size;
        entry.madeAt = backupFiles().madeAt(entry.path);
        entry.origin = backupOrigin(entry.path);
        if (!entry.origin.empty() && !isRecordedSave(entry.origin, gameFolder, entry.size))
            entry.origin.clear();
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
        return madeBefore(b.madeAt, b.stamp, b.sequence, a.madeAt, a.stamp, a.sequence);
    });
    return entries;
}

std::string absoluteSavePath(std::string_view path)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(pathFromUtf8(path), ec);
    return ec ? std::string(path) : utf8FromPath(absolute);
}

std::string backupOrigin(const std::string& backupPath)
{
    const auto bytes = readSmallFile(backupPath + std::string(kOriginExtension), kMaxOriginSize);
    if (!bytes)
        return {};
    std::string text(bytes->begin(), bytes->end());
    // A record is one path; a NUL or a line break makes it no path at all.
    if (text.find_first_of(std::string("\0\n\r", 3)) != std::string::npos)
        return {};
    return text;
}

bool makeBackupFolder()
{
    const auto folder = backupFolder();
    return !folder.empty() && backupFiles().makeFolders(folder);
}

BackupFiles& backupFiles()
{
    static SystemBackupFiles system;
    return g_backupFiles ? *g_backupFiles : system;
}

void setBackupFiles(BackupFiles* files)
{
    g_backupFiles = files;
}

} // namespace navlore
