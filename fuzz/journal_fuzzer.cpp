// Fuzzes the resolution of a journal left behind: any bytes as the journal of a save, resolved
// against files kept in memory (core/FileAccessMemory) as an Open of the save resolves it, or, by
// the header's kJournalAtStart bit, as the start of the program resolves every journal.
//
// An input is kJournalHeaderBytes bytes, then the journal:
//   byte 0  bits 0-3: how many of the journal's ranges the save had written (their post-image put
//           in the file) when it stopped, 15 for all of them; bits 4-5: a JournalScene (another
//           program holding the save, failing writes or reads); kJournalKeepDigest,
//           kJournalAtStart (FuzzHarness.h)
//   byte 1-2  where another program changed one byte of the save afterwards (little-endian, taken
//           modulo the save's length)
//   byte 3  what that byte was XORed with; 0 leaves the save alone
// The save is journalSave() at kJournalSavePath; beside it is a second save of another game that
// no journal of the first may touch.
//
// It aborts unless, after the resolution:
//  - no file but the save and its journal changed, and nothing new is there but the journal kept
//    aside;
//  - the save keeps its length and changes only inside the ranges the journal records, each byte
//    that changed becoming the byte the journal shows there before the save (its pre-image);
//  - a save changed and its journal gone: the person is told that the save was put back;
//  - a journal not removed is either where it was, byte for byte, or kept aside byte for byte as
//    <journal>.1.kept, the person told why and where; a journal kept aside leaves the save
//    untouched, and one left where it was leaves it untouched unless writes failed halfway
//    through putting it back (then the person is told that it is left for the next Open);
//  - a journal that decodes is encoded back to the very same bytes.
// libFuzzer ends a run that hangs (-timeout) or allocates more than fuzz/run.sh allows
// (-malloc_limit_mb), which is far less than the journal's own size bound.

#include "fuzz/FuzzHarness.h"

#include "core/FileAccessMemory.h"
#include "core/Journal.h"
#include "core/SaveFile.h"
#include "formats/FormatOfFile.h"
#include "tests/reliability/SaveGenerators.h"

#include <cstdlib>
#include <string>

namespace {

using namespace navlore;

constexpr std::string_view kFuzzer = "journal";
// The other game's save beside it.
constexpr const char* kOtherSavePath = "/saves/savedata.cds";

[[noreturn]] void fail(const std::string& what)
{
    fuzz::failCheck(kFuzzer, what);
}

// The one-lane digest of version 2 journals, xxHash64's tail steps over the whole input: written
// out here apart from the journal's own, to put a fuzzed journal's digest right.
std::uint64_t oneLaneDigest(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t p1 = 0x9E3779B185EBCA87ull, p2 = 0xC2B2AE3D27D4EB4Full,
                            p3 = 0x165667B19E3779F9ull, p4 = 0x85EBCA77C2B2AE63ull,
                            p5 = 0x27D4EB2F165667C5ull;
    const auto rotl = [](std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
    std::uint64_t hash = p5 + size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        for (int b = 7; b >= 0; --b)
            word = (word << 8) | data[i + static_cast<std::size_t>(b)];
        hash = rotl(hash ^ (rotl(word * p2, 31) * p1), 27) * p1 + p4;
    }
    for (; i < size; ++i)
        hash = rotl(hash ^ (data[i] * p5), 11) * p1;
    hash ^= hash >> 33;
    hash *= p2;
    hash ^= hash >> 29;
    hash *= p3;
    return hash ^ (hash >> 32);
}

// Puts the journal's last eight bytes right as the digest of all before them, for the version its
// magic names; a journal too short for one or of no version known is left as it is.
void putDigestRight(Bytes& journal)
{
    constexpr std::size_t kMagic = 8;
    if (journal.size() < kMagic + 8 || (journal[7] != '2' && journal[7] != '3'))
        return;
    const auto body = journal.size() - 8;
    const auto digest = journal[7] == '2' ? oneLaneDigest(journal.data(), body)
                                          : journalDigest(journal.data(), body);
    for (int i = 0; i < 8; ++i)
        journal[body + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(digest >> (8 * i));
}

const Bytes& otherSave()
{
    static const Bytes save = [] {
        reliability::Rng rng(11);
        return reliability::generateSave(*findSaveFormat("tm3"), rng);
    }();
    return save;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("XDG_DATA_HOME", fuzz::kMemoryDataHome, 1);
    setSaveGameOf(&gameOfSave);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < fuzz::kJournalHeaderBytes)
        return 0;
    const auto flags = data[0];
    Bytes journal(data + fuzz::kJournalHeaderBytes, data + size);
    if (!(flags & fuzz::kJournalKeepDigest))
        putDigestRight(journal);
    const auto record = decodeJournal(journal);
    if (record && encodeJournal(*record) != journal)
        fail("a journal decoded and encoded again comes out otherwise");

    // The save as the stopped save and another program left it.
    Bytes save = fuzz::journalSave();
    if (record && record->checked <= save.size()) {
        const std::size_t asked = flags & 0x0F;
        const auto written =
            asked == 15 ? record->ranges.size() : std::min(asked, record->ranges.size());
        std::size_t at = 0;
        for (std::size_t r = 0; r < written; ++r) {
            const auto& range = record->ranges[r];
            std::copy_n(record->after.begin() + static_cast<std::ptrdiff_t>(at), range.length,
                        save.begin() + static_cast<std::ptrdiff_t>(range.offset));
            at += range.length;
        }
    }
    if (data[3])
        save[(data[1] | data[2] << 8) % save.size()] ^= data[3];

    const auto scene = static_cast<fuzz::JournalScene>((flags >> fuzz::kJournalSceneShift) & 3);
    fuzz::MemoryFiles memory;
    auto& files = memory.files;
    files.write(fuzz::kJournalSavePath, save);
    files.write(kOtherSavePath, otherSave());
    const auto identity = *files.identity(fuzz::kJournalSavePath);
    const auto journalFile = journalPath(identity);
    files.write(journalFile, journal);
    const auto keptFile = journalFile + ".1.kept";

    fuzz::MemoryFaults faults;
    if (scene == fuzz::JournalScene::WritesFail) {
        faults.writeStopsHalfway = 1;
        faults.laterWritesFail = true;
    }
    faults.readsFail = scene == fuzz::JournalScene::ReadsFail;
    auto access = std::make_unique<fuzz::FaultyMemoryAccess>(files, faults);
    std::unique_ptr<FileHandle> holder;
    if (scene == fuzz::JournalScene::Held) {
        holder = files.open(fuzz::kJournalSavePath, FileAccessMode::ReadWrite);
        (void)holder->lockExclusive();
    }
    if (flags & fuzz::kJournalAtStart)
        resolveAllJournals();
    else
        (void)resolveJournal(fuzz::kJournalSavePath, identity);
    holder.reset();
    access.reset();
    setFileAccess(&files);
    const auto notices = takeJournalNotices();

    const auto* other = files.find(kOtherSavePath);
    if (!other || *other != otherSave())
        fail("the other game's save changed");
    const auto* after = files.find(fuzz::kJournalSavePath);
    if (!after || after->size() != save.size())
        fail("the save is gone or its length changed");
    const auto* journalLeft = files.find(journalFile);
    const auto* kept = files.find(keptFile);
    const std::size_t expectedFiles = 2 + (journalLeft ? 1 : 0) + (kept ? 1 : 0);
    if (files.fileCount() != expectedFiles || (journalLeft && kept))
        fail("files other than the save and its journal appeared or went");
    if ((journalLeft && *journalLeft != journal) || (kept && *kept != journal))
        fail("the journal was changed");
    if (*after == save) {
        // Finished, never begun, or left: nothing put back. A journal removed says nothing.
        if (!journalLeft && !kept && !notices.empty())
            fail("a journal removed with nothing put back, yet the person was told something");
        if (kept && (notices.size() != 1 || notices[0].journal != keptFile ||
                     notices[0].kind == JournalNoticeKind::RolledBack))
            fail("a journal kept aside without a notice that says where");
        return 0;
    }
    // Put back, or partly put back: only recorded ranges, each changed byte to its pre-image.
    if (!record)
        fail("a save changed by a journal that does not decode");
    if (kept)
        fail("the save changed, yet its journal was kept aside");
    std::size_t at = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < save.size(); ++i) {
        while (next < record->ranges.size() &&
               record->ranges[next].offset + record->ranges[next].length <= i) {
            at += record->ranges[next].length;
            ++next;
        }
        if ((*after)[i] == save[i])
            continue;
        const bool inRange = next < record->ranges.size() && record->ranges[next].offset <= i;
        if (!inRange)
            fail("byte " + std::to_string(i) + " outside the journal's ranges changed");
        if ((*after)[i] != record->before[at + (i - record->ranges[next].offset)])
            fail("byte " + std::to_string(i) + " put back to other than its pre-image");
    }
    const auto told = notices.size() == 1 ? notices[0].kind : JournalNoticeKind::NotAFile;
    if (journalLeft
            ? told != JournalNoticeKind::Unresolved || scene != fuzz::JournalScene::WritesFail
            : told != JournalNoticeKind::RolledBack)
        fail(journalLeft ? "a save partly put back without a failed write, or untold"
                         : "a save put back without telling the person");
    return 0;
}
