#include "core/Journal.h"

#include "core/Backup.h"
#include "core/System.h"
#include "core/UserData.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <span>

namespace navlore {

namespace {

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif
constexpr std::string_view kJournalExtension = ".journal";
// "NLJOURN" and the version's digit.
constexpr std::string_view kMagicStem = "NLJOURN";
constexpr std::size_t kMagicSize = kMagicStem.size() + 1;
// Far more than any save's first bytes twice over: a larger file is not a journal of ours.
constexpr std::uint64_t kMaxJournalSize = 256u * 1024 * 1024;
// The most bytes a save checks: a restore, which checks the whole file, takes no larger one.
constexpr std::uint64_t kMaxJournalChecked = kMaxBackupSize;

std::vector<JournalNotice> g_notices;

// xxHash64's primes and steps, for the digests of both journal versions.
namespace xxh {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;

constexpr std::uint64_t rotl(std::uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

// `bytes` bytes from data + at as a little-endian number.
std::uint64_t read(const std::uint8_t* data, std::size_t at, int bytes)
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, data + at, static_cast<std::size_t>(bytes));
    } else {
        for (int b = bytes - 1; b >= 0; --b)
            word = (word << 8) | data[at + static_cast<std::size_t>(b)];
    }
    return word;
}

constexpr std::uint64_t round(std::uint64_t lane, std::uint64_t word)
{
    return rotl(lane + word * kP2, 31) * kP1;
}

// The tail's steps: eight bytes, then single bytes, into the hash.
constexpr std::uint64_t mix8(std::uint64_t hash, std::uint64_t word)
{
    return rotl(hash ^ round(0, word), 27) * kP1 + kP4;
}
constexpr std::uint64_t mix1(std::uint64_t hash, std::uint8_t byte)
{
    return rotl(hash ^ (byte * kP5), 11) * kP1;
}

constexpr std::uint64_t avalanche(std::uint64_t hash)
{
    hash ^= hash >> 33;
    hash *= kP2;
    hash ^= hash >> 29;
    hash *= kP3;
    return hash ^ (hash >> 32);
}

} // namespace xxh

// The digest of version 2 journals: xxHash64's tail steps over the whole input, one lane.
std::uint64_t oneLaneDigest(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t hash = xxh::kP5 + size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
        hash = xxh::mix8(hash, xxh::read(data, i, 8));
    for (; i < size; ++i)
        hash = xxh::mix1(hash, data[i]);
    return xxh::avalanche(hash);
}

std::uint64_t digestFor(int version, const std::uint8_t* data, std::size_t size)
{
    return version == 2 ? oneLaneDigest(data, size) : journalDigest(data, size);
}

void put64(Bytes& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put32(Bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads the journal's fields in order; any read past the end makes the whole journal invalid.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    std::uint64_t u64() { return number(8); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(number(4)); }
    std::span<const std::uint8_t> take(std::uint64_t n)
    {
        if (!m_ok || n > m_bytes.size() - m_at) {
            m_ok = false;
            return {};
        }
        const auto part = m_bytes.subspan(m_at, static_cast<std::size_t>(n));
        m_at += static_cast<std::size_t>(n);
        return part;
    }

private:
    std::uint64_t number(int size)
    {
        const auto part = take(static_cast<std::uint64_t>(size));
        std::uint64_t value = 0;
        for (std::size_t i = part.size(); i-- > 0;)
            value = (value << 8) | part[i];
        return value;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// Appends value in lowercase hexadecimal.
void appendHex(std::string& out, std::uint64_t value)
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    out.append(text, end);
}

// Why a journal is kept aside, as the person is told.
enum class KeptBecause {
    FileChanged, // the file is neither before, after nor between them: it changed since
    Damaged,     // the journal is cut short, altered, or not one of ours
    NotASave,    // the file it names is no save the program knows
};

// Renames the journal to a name that no journal is looked for under and says where it is, and why.
void keepAside(const std::string& path, KeptBecause why, const std::string& file = {})
{
    std::string where = path;
    auto& files = backupFiles();
    for (int n = 1; n <= 9999; ++n) {
        const auto kept = path + "." + std::to_string(n) + ".kept";
        const auto renamed = files.renameNoReplace(path, kept);
        if (renamed == BackupRename::Taken)
            continue;
        if (renamed == BackupRename::Done)
            where = kept;
        break;
    }
    JournalNoticeKind kind = JournalNoticeKind::KeptFileChanged;
    switch (why) {
    case KeptBecause::FileChanged:
        kind = JournalNoticeKind::KeptFileChanged;
        break;
    case KeptBecause::Damaged:
        kind = JournalNoticeKind::KeptDamaged;
        break;
    case KeptBecause::NotASave:
        kind = JournalNoticeKind::KeptNotASave;
        break;
    }
    g_notices.push_back({kind, file, where});
}

void tellUnresolved(const std::string& path)
{
    g_notices.push_back({JournalNoticeKind::Unresolved, {}, path});
}

// What is at a journal's path.
struct ReadJournal {
    enum class State {
        Gone,       // nothing (a save in another window finished meanwhile)
        NotAFile,   // a folder, a FIFO, a device: not read, never opened
        Unreadable, // a regular file that cannot be read now
        Damaged,    // a file that is not a whole journal of ours
        Whole,
    } state = State::Gone;
    JournalRecord record;
};

ReadJournal readJournal(const std::string& path)
{
    using State = ReadJournal::State;
    const auto look = fileAccess().lookUp(path);
    if (look.kind != PathKind::RegularFile)
        return {look.kind == PathKind::Missing ? State::Gone : State::NotAFile, {}};
    if (look.info.size > kMaxJournalSize)
        return {State::Damaged, {}};
    auto file = fileAccess().open(path, FileAccessMode::Read);
    const auto info = file ? file->info() : std::nullopt;
    if (!info)
        return {fileAccess().mayExist(path) ? State::Unreadable : State::Gone, {}};
    if (info->size > kMaxJournalSize)
        return {State::Damaged, {}};
    Bytes bytes(static_cast<std::size_t>(info->size));
    const auto got = file->readAt(0, bytes.data(), bytes.size());
    (void)file->close();
    if (!got)
        return {State::Unreadable, {}};
    if (*got != bytes.size())
        return {State::Damaged, {}};
    auto record = decodeJournal(bytes);
    if (!record)
        return {State::Damaged, {}};
    return {State::Whole, std::move(*record)};
}

// Says what became of a journal that could not be read whole; false when there is nothing to say
// or do (it is gone).
JournalOutcome tellUnread(ReadJournal::State state, const std::string& journal)
{
    using State = ReadJournal::State;
    switch (state) {
    case State::Gone:
    case State::Whole:
        return JournalOutcome::None;
    case State::NotAFile:
        g_notices.push_back({JournalNoticeKind::NotAFile, {}, journal});
        return JournalOutcome::Unresolved;
    case State::Unreadable:
        tellUnresolved(journal);
        return JournalOutcome::Unresolved;
    case State::Damaged:
        keepAside(journal, KeptBecause::Damaged);
        return JournalOutcome::KeptAside;
    }
    return JournalOutcome::None;
}

// Puts the pre-image of a journal back into the open, locked file whose first bytes are current.
// Kept aside when current is not the file before the save with some of its ranges written.
JournalOutcome rollBack(FileHandle& file, const JournalRecord& record, const Bytes& current,
                        const std::string& journal)
{
    Bytes restored = current;
    std::size_t at = 0;
    for (const auto& range : record.ranges) {
        for (std::size_t i = 0; i < range.length; ++i) {
            const auto now = current[range.offset + i];
            const auto before = record.before[at + i];
            if (now != before && now != record.after[at + i]) {
                keepAside(journal, KeptBecause::FileChanged);
                return JournalOutcome::KeptAside;
            }
            restored[range.offset + i] = before;
        }
        at += range.length;
    }
    if (digestFor(record.version, restored.data(), restored.size()) != record.beforeDigest) {
        keepAside(journal, KeptBecause::FileChanged);
        return JournalOutcome::KeptAside;
    }
    if (restored == current) {
        backupFiles().removeFile(journal);
        return JournalOutcome::Untouched;
    }
    bool ok = true;
    for (const auto& range : record.ranges) {
        if (std::equal(current.begin() + static_cast<std::ptrdiff_t>(range.offset),
                       current.begin() + static_cast<std::ptrdiff_t>(range.offset + range.length),
                       restored.begin() + static_cast<std::ptrdiff_t>(range.offset)))
            continue;
        ok = file.writeAt(range.offset, restored.data() + range.offset, range.length) ==
                 range.length &&
             ok;
    }
    if (!ok || !file.flush()) {
        tellUnresolved(journal);
        return JournalOutcome::Unresolved;
    }
    backupFiles().removeFile(journal);
    g_notices.push_back({JournalNoticeKind::RolledBack, record.path, {}});
    return JournalOutcome::RolledBack;
}

} // namespace

std::uint64_t journalDigest(const std::uint8_t* data, std::size_t size)
{
    // xxHash64 with seed 0: four lanes of 32-byte stripes, then the tail. A save is digested twice
    // on every save and every resolve; one lane alone waits on each multiplication in turn.
    using namespace xxh;
    std::uint64_t hash = kP5;
    std::size_t i = 0;
    if (size >= 32) {
        std::uint64_t lanes[4] = {kP1 + kP2, kP2, 0, 0 - kP1};
        for (; i + 32 <= size; i += 32) {
            for (int l = 0; l < 4; ++l)
                lanes[l] = round(lanes[l], read(data, i + 8 * static_cast<std::size_t>(l), 8));
        }
        hash = rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18);
        for (const auto lane : lanes)
            hash = (hash ^ round(0, lane)) * kP1 + kP4;
    }
    hash += size;
    for (; i + 8 <= size; i += 8)
        hash = mix8(hash, read(data, i, 8));
    if (i + 4 <= size) {
        hash = rotl(hash ^ (read(data, i, 4) * kP1), 23) * kP2 + kP3;
        i += 4;
    }
    for (; i < size; ++i)
        hash = mix1(hash, data[i]);
    return avalanche(hash);
}

std::string journalFolder()
{
    auto data = userDataFolder();
    return data.empty() ? data : data.append(kSeparator).append("journal");
}

namespace {

std::string journalPathIn(const std::string& folder, const FileIdentity& identity)
{
    // Looked for at every Open: put together in one string.
    std::string path;
    path.reserve(folder.size() + 1 + 2 * 16 + 1 + kJournalExtension.size());
    path.append(folder).append(kSeparator);
    appendHex(path, identity.device);
    path.push_back('-');
    appendHex(path, identity.inode);
    path.append(kJournalExtension);
    return path;
}

} // namespace

std::string journalPath(const FileIdentity& identity)
{
    return journalPathIn(journalFolder(), identity);
}

JournalRecord journalRecord(const std::string& path, const FileIdentity& identity,
                            std::uint64_t length, const Bytes& current, const Bytes& edited,
                            const std::vector<ByteRange>& ranges, int version)
{
    JournalRecord record;
    // A relative path leads elsewhere once the program is started from another folder.
    record.path = absoluteSavePath(path);
    record.identity = identity;
    record.length = length;
    record.checked = current.size();
    record.version = version;
    record.beforeDigest = digestFor(version, current.data(), current.size());
    record.afterDigest = digestFor(version, edited.data(), edited.size());
    record.ranges = ranges;
    for (const auto& range : ranges) {
        const auto from = static_cast<std::ptrdiff_t>(range.offset);
        const auto to = static_cast<std::ptrdiff_t>(range.offset + range.length);
        record.before.insert(record.before.end(), current.begin() + from, current.begin() + to);
        record.after.insert(record.after.end(), edited.begin() + from, edited.begin() + to);
    }
    return record;
}

Bytes encodeJournal(const JournalRecord& record)
{
    Bytes out(kMagicStem.begin(), kMagicStem.end());
    out.push_back(static_cast<std::uint8_t>('0' + record.version));
    put64(out, record.identity.device);
    put64(out, record.identity.inode);
    put64(out, record.length);
    put64(out, record.checked);
    put64(out, record.beforeDigest);
    put64(out, record.afterDigest);
    put32(out, static_cast<std::uint32_t>(record.path.size()));
    out.insert(out.end(), record.path.begin(), record.path.end());
    put32(out, static_cast<std::uint32_t>(record.ranges.size()));
    for (const auto& range : record.ranges) {
        put64(out, range.offset);
        put64(out, range.length);
    }
    out.insert(out.end(), record.before.begin(), record.before.end());
    out.insert(out.end(), record.after.begin(), record.after.end());
    put64(out, digestFor(record.version, out.data(), out.size()));
    return out;
}

std::optional<JournalRecord> decodeJournal(const Bytes& bytes)
{
    if (bytes.size() < kMagicSize + 8 ||
        !std::equal(kMagicStem.begin(), kMagicStem.end(), bytes.begin()))
        return std::nullopt;
    const int version = bytes[kMagicStem.size()] - '0';
    if (version < kOldestJournalVersion || version > kJournalVersion)
        return std::nullopt;
    const std::span<const std::uint8_t> all(bytes);
    const auto body = all.first(all.size() - 8);
    Reader tail(all.last(8));
    if (tail.u64() != digestFor(version, body.data(), body.size()))
        return std::nullopt;

    Reader in(body.subspan(kMagicSize));
    JournalRecord record;
    record.version = version;
    record.identity.device = in.u64();
    record.identity.inode = in.u64();
    record.length = in.u64();
    record.checked = in.u64();
    record.beforeDigest = in.u64();
    record.afterDigest = in.u64();
    const auto path = in.take(in.u32());
    record.path.assign(path.begin(), path.end());
    const auto count = in.u32();
    std::uint64_t total = 0;
    std::uint64_t end = 0;
    for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        const auto offset = in.u64();
        const auto length = in.u64();
        // In order, apart, inside the checked bytes.
        if (offset < end || length == 0 || length > record.checked ||
            offset > record.checked - length)
            return std::nullopt;
        end = offset + length;
        total += length;
        record.ranges.push_back(
            {static_cast<std::size_t>(offset), static_cast<std::size_t>(length)});
    }
    const auto before = in.take(total);
    const auto after = in.take(total);
    if (!in.ok() || !in.atEnd() || record.checked > record.length ||
        record.checked > kMaxJournalChecked)
        return std::nullopt;
    record.before.assign(before.begin(), before.end());
    record.after.assign(after.begin(), after.end());
    return record;
}

JournalWrite writeJournal(const JournalRecord& record)
{
    const auto folder = journalFolder();
    if (folder.empty())
        return JournalWrite::NoFolder;
    auto& files = backupFiles();
    if (!files.makeFolders(folder))
        return JournalWrite::Failed;
    const auto bytes = encodeJournal(record);
    const auto read = [&bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
    BackupError error = BackupError::None;
    const auto temporary = files.writeTemporaryCopy(folder, bytes.size(), read, error);
    if (!temporary)
        return JournalWrite::Failed;
    const auto path = journalPath(record.identity);
    // A journal of this file still there is one that its next Open has to resolve first.
    if (files.renameNoReplace(*temporary, path) != BackupRename::Done) {
        files.removeFile(*temporary);
        return JournalWrite::Failed;
    }
    if (!files.syncFolder(folder)) {
        files.removeFile(path);
        return JournalWrite::Failed;
    }
    return JournalWrite::Written;
}

void removeJournal(const FileIdentity& identity)
{
    backupFiles().removeFile(journalPath(identity));
}

FileError writeJournalBeforeFirstWrite(const PendingSave& pending, const SaveTarget&)
{
    if (pending.ranges.empty())
        return FileError::None;
    const auto record = journalRecord(pending.path, pending.info.identity, pending.info.size,
                                      pending.current, pending.edited, pending.ranges);
    return writeJournal(record) == JournalWrite::Failed ? FileError::JournalFailed
                                                        : FileError::None;
}

void removeJournalOnceSettled(const PendingSave& pending, FileError)
{
    // Removed while the save holds the file's lock: after the unlock it could be the journal of
    // a save that another window began meanwhile. A journal of this file that is there now is
    // this save's: no other save of the file could begin while the lock is held, and the Open
    // resolved any older one.
    if (!pending.ranges.empty())
        removeJournal(pending.info.identity);
}

namespace {

// Resolves the journal of the file at path, whose identity is given. A file that another program
// holds is left with its journal: most likely another window is in the middle of this very save.
// The person hears of it when it is the file being opened, not at the start.
JournalOutcome resolve(const std::string& path, const FileIdentity& identity, bool atOpen)
{
    const auto folder = journalFolder();
    if (folder.empty())
        return JournalOutcome::None;
    const auto journal = journalPathIn(folder, identity);
    if (!fileAccess().mayExist(journal))
        return JournalOutcome::None;
    const auto read = readJournal(journal);
    if (read.state != ReadJournal::State::Whole)
        return tellUnread(read.state, journal);
    const auto& record = read.record;
    if (record.identity != identity) {
        keepAside(journal, KeptBecause::Damaged);
        return JournalOutcome::KeptAside;
    }

    auto file = fileAccess().open(path, FileAccessMode::ReadWrite);
    const bool held = file ? file->lockExclusive() == LockResult::HeldByOther
                           : fileAccess().lastOpenFailure() == OpenFailure::InUse;
    if (held) {
        if (file)
            (void)file->close();
        if (atOpen)
            g_notices.push_back({JournalNoticeKind::HeldElsewhere, path, {}});
        return JournalOutcome::HeldElsewhere;
    }
    if (!file) {
        tellUnresolved(journal);
        return JournalOutcome::Unresolved;
    }
    // Everything that can keep the journal aside is settled before anything of the file's size
    // is read or allocated.
    const auto info = file->info();
    if (!info || info->identity != identity || info->size != record.length) {
        (void)file->close();
        keepAside(journal, KeptBecause::FileChanged);
        return JournalOutcome::KeptAside;
    }
    if (!isSaveOf(path, *file, info->size)) {
        (void)file->close();
        keepAside(journal, KeptBecause::NotASave, path);
        return JournalOutcome::KeptAside;
    }
    Bytes current(static_cast<std::size_t>(record.checked));
    const auto got = file->readAt(0, current.data(), current.size());
    if (!got || *got != current.size()) {
        (void)file->close();
        tellUnresolved(journal);
        return JournalOutcome::Unresolved;
    }
    // The journal is removed while the file's lock is held, so that it is never another save's.
    JournalOutcome outcome = JournalOutcome::Finished;
    if (digestFor(record.version, current.data(), current.size()) == record.afterDigest)
        backupFiles().removeFile(journal);
    else
        outcome = rollBack(*file, record, current, journal);
    (void)file->close();
    return outcome;
}

bool isAbsolute(const std::string& path)
{
    return pathFromUtf8(path).is_absolute();
}

} // namespace

JournalOutcome resolveJournal(const std::string& path, const FileIdentity& identity)
{
    return resolve(path, identity, true);
}

void resolveAllJournals()
{
    const auto folder = journalFolder();
    if (folder.empty())
        return;
    removeLeftOverTemporaries(folder);
    for (const auto& name : backupFiles().regularFiles(folder)) {
        if (!name.ends_with(kJournalExtension))
            continue;
        const auto journal = folder + kSeparator + name;
        const auto read = readJournal(journal);
        if (read.state != ReadJournal::State::Whole) {
            (void)tellUnread(read.state, journal);
            continue;
        }
        const auto& record = read.record;
        if (journal != journalPath(record.identity)) {
            keepAside(journal, KeptBecause::Damaged);
            continue;
        }
        // The journal is the file's by its identity; the path is only where it was. A file that
        // is no longer there (moved, its folder renamed, or a journal of an earlier build that
        // kept a relative path) keeps its journal for its next Open, by whatever path. Nothing
        // but a regular file of the recorded identity is opened.
        if (!isAbsolute(record.path))
            continue;
        const auto look = fileAccess().lookUp(record.path);
        if (look.kind != PathKind::RegularFile || look.info.identity != record.identity)
            continue;
        resolve(record.path, record.identity, false);
    }
}

std::vector<JournalNotice> takeJournalNotices()
{
    return std::exchange(g_notices, {});
}

} // namespace navlore
