// The rollback journal: what a save leaves when it cannot finish, and what the next Open makes of
// it. Real files in a temporary folder, so that the same tests run on Linux and under Wine.

#include "core/Journal.h"

#include "core/SaveSession.h"
#include "core/System.h"
#include "tests/support/FaultyFileAccess.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace navlore {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;
using test::writeInPlace;

constexpr std::size_t kSize = 20000;
// Three ranges more than a page apart, so that each is a write of its own.
const ByteRange kRanges[] = {{100, 8}, {6000, 40}, {15000, 3}};

Bytes before()
{
    Bytes b(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

Bytes after()
{
    auto b = before();
    for (const auto& r : kRanges) {
        for (std::size_t i = 0; i < r.length; ++i)
            b[r.offset + i] = static_cast<std::uint8_t>(~b[r.offset + i]);
    }
    return b;
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(pathFromUtf8(folder), ec))
        names.insert(entry.path().filename().string());
    return names;
}

class JournalTest : public ::testing::Test {
protected:
    JournalTest() : path(dir.path() + "/savedat1.tm4") { writeFile(path, before()); }
    ~JournalTest() override { (void)takeJournalNotices(); }

    FileIdentity identity() const
    {
        auto file = fileAccess().open(path, FileAccessMode::Read);
        return file->info()->identity;
    }

    // Saves after() over before() through a session with the journal on.
    FileError save(SaveSnapshot& snapshot) const
    {
        SaveSession session;
        session.setJournal(true);
        return session.save({path, "tallomar4", snapshot}, [](SaveImage& image) {
            image = SaveImage(after());
            return FileError::None;
        });
    }

    SaveSnapshot opened() const { return readSaveFile(path, kSize).snapshot; }

    test::TempDir dir;
    test::TempUserFolders folders;
    std::string path;
};

// A journal as a save leaves it when it stops, with the file as the stop left it: the next Open
// finds the file whole (after, or before when nothing was written), put back to before and told
// when it holds part of the save, and left alone, the journal kept beside and the person told
// where, when it changed in any other way.
TEST_F(JournalTest, OpenResolvesTheJournalOfASaveThatStopped)
{
    const auto mixed = [](std::size_t rangesWritten, std::size_t halfOfNext) {
        auto b = before();
        const auto a = after();
        for (std::size_t r = 0; r < rangesWritten; ++r)
            std::copy_n(a.begin() + kRanges[r].offset, kRanges[r].length,
                        b.begin() + kRanges[r].offset);
        const auto& next = kRanges[rangesWritten];
        std::copy_n(a.begin() + next.offset, halfOfNext, b.begin() + next.offset);
        return b;
    };
    auto changedOutside = mixed(1, 0);
    changedOutside[5000] ^= 0xFF;
    auto neitherInARange = mixed(1, 0);
    neitherInARange[6001] = static_cast<std::uint8_t>(~before()[6001] + 1);
    auto longer = mixed(1, 0);
    longer.push_back(0);

    struct Case {
        const char* what;
        Bytes file;
        JournalOutcome outcome;
        Bytes expected;
    };
    const Case cases[] = {
        {"the save had finished", after(), JournalOutcome::Finished, after()},
        {"no write had reached the file", before(), JournalOutcome::Untouched, before()},
        {"one of three ranges written", mixed(1, 0), JournalOutcome::RolledBack, before()},
        {"a range written in part", mixed(1, 20), JournalOutcome::RolledBack, before()},
        {"two ranges written", mixed(2, 0), JournalOutcome::RolledBack, before()},
        {"a byte outside the ranges changed since", changedOutside, JournalOutcome::KeptAside,
         changedOutside},
        {"a byte of a range is neither before nor after", neitherInARange,
         JournalOutcome::KeptAside, neitherInARange},
        {"the file grew since", longer, JournalOutcome::KeptAside, longer},
    };
    const auto journalFolderNow = journalFolder();
    // The journals of earlier builds (version 2) are resolved as this build's own.
    for (int version = kOldestJournalVersion; version <= kJournalVersion; ++version) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", version " + std::to_string(version));
            writeFile(path, before());
            const auto id = identity();
            ASSERT_EQ(
                writeJournal(journalRecord(path, id, kSize, before(), after(),
                                           {std::begin(kRanges), std::end(kRanges)}, version)),
                JournalWrite::Written);
            writeFile(path, c.file); // rewritten in place: the same file, the same identity
            ASSERT_EQ(identity(), id);

            const auto read = readSaveFile(path, kSize);
            ASSERT_EQ(read.error, FileError::None);
            EXPECT_EQ(readFile(path), c.expected);
            EXPECT_EQ(read.snapshot.bytes, Bytes(c.expected.begin(), c.expected.begin() + kSize));

            const auto notices = takeJournalNotices();
            const auto names = namesIn(journalFolderNow);
            switch (c.outcome) {
            case JournalOutcome::RolledBack:
                EXPECT_EQ(notices, std::vector<std::string>{std::string(kRolledBackNotice)});
                EXPECT_TRUE(names.empty());
                break;
            case JournalOutcome::KeptAside: {
                const auto kept = journalPath(id) + ".1.kept";
                EXPECT_EQ(names.size(), 1u);
                EXPECT_TRUE(fs::exists(pathFromUtf8(kept)));
                EXPECT_EQ(notices,
                          std::vector<std::string>{
                              "지난번 저장이 끝나지 못했지만 파일이 그 뒤에 바뀌어 되돌리지 "
                              "않았습니다. 기록은 " +
                              kept + "에 남겨 두었습니다."});
                fs::remove(pathFromUtf8(kept));
                break;
            }
            default:
                EXPECT_TRUE(notices.empty());
                EXPECT_TRUE(names.empty());
            }
            // Resolved once: a second Open finds nothing more to do.
            EXPECT_EQ(readSaveFile(path, kSize).error, FileError::None);
            EXPECT_TRUE(takeJournalNotices().empty());
        }
    }
}

// The digest is xxHash64 (seed 0): the published values of its reference, through the short
// path, the tail's 4-byte and single-byte steps, and the four lanes of a longer input.
TEST(JournalDigestTest, IsXxHash64)
{
    const struct {
        std::string_view text;
        std::uint64_t digest;
    } cases[] = {
        {"", 0xEF46DB3751D8E999ull},
        {"a", 0xD24EC4F1A98C6E5Bull},
        {"abc", 0x44BC2CF5AD770999ull},
        {"Nobody inspects the spammish repetition", 0xFBCEA83C8A378BF1ull},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            journalDigest(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()),
            c.digest)
            << c.text;
    }
}

// A version 2 journal's digests are those the builds that wrote it made (one lane of xxHash64's
// rounds): the value such a build gave for before().
TEST(JournalDigestTest, AnEarlierBuildsJournalKeepsItsDigest)
{
    const auto record = journalRecord("savedat1.tm4", {}, kSize, before(), after(),
                                      {std::begin(kRanges), std::end(kRanges)}, 2);
    EXPECT_EQ(record.beforeDigest, 0x3A3196441EC53F5Eull);
    EXPECT_EQ(decodeJournal(encodeJournal(record))->version, 2);
}

// A journal that is not whole (cut short, a flipped byte) is never trusted to write anything:
// the file stays as it is and the journal is kept beside.
TEST_F(JournalTest, AJournalThatIsNotWholeIsNeverPlayedBack)
{
    const auto id = identity();
    const auto good = encodeJournal(journalRecord(path, id, kSize, before(), after(),
                                                  {std::begin(kRanges), std::end(kRanges)}));
    ASSERT_TRUE(decodeJournal(good));
    auto flipped = good;
    flipped[flipped.size() / 2] ^= 1;
    const Bytes broken[] = {Bytes(good.begin(), good.end() - 1), flipped, Bytes{}};
    for (const auto& journal : broken) {
        EXPECT_FALSE(decodeJournal(journal));
        fs::create_directories(pathFromUtf8(journalFolder()));
        writeFile(journalPath(id), journal);
        auto file = after();
        file[100] = before()[100];
        writeFile(path, file);
        ASSERT_EQ(readSaveFile(path, kSize).error, FileError::None);
        EXPECT_EQ(readFile(path), file);
        EXPECT_EQ(takeJournalNotices().size(), 1u);
        for (const auto& name : namesIn(journalFolder())) {
            EXPECT_TRUE(name.ends_with(".kept")) << name;
            fs::remove(pathFromUtf8(journalFolder() + "/" + name));
        }
    }
}

// Saves through the journal: a save that finishes or is put back leaves no journal; one that
// cannot be put back leaves it, and the next Open puts the file back from it.
TEST_F(JournalTest, ASaveKeepsItsJournalOnlyWhileTheFileIsNotWhole)
{
    auto snapshot = opened();
    {
        test::FaultyFileAccess faulty({.writeFails = 2});
        EXPECT_EQ(save(snapshot), FileError::CannotWrite);
    }
    EXPECT_EQ(readFile(path), before());
    EXPECT_TRUE(namesIn(journalFolder()).empty());
    {
        // The second range fails half done and nothing can be written after it.
        test::FaultyFileAccess faulty(
            {.writeFails = 2, .laterWritesFail = true, .failingWriteHalfDone = true});
        EXPECT_EQ(save(snapshot), FileError::PartlyWritten);
    }
    EXPECT_NE(readFile(path), before());
    EXPECT_EQ(namesIn(journalFolder()).size(), 1u);

    snapshot = opened();
    EXPECT_EQ(takeJournalNotices(), std::vector<std::string>{std::string(kRolledBackNotice)});
    EXPECT_EQ(readFile(path), before());
    EXPECT_EQ(snapshot.bytes, before());
    EXPECT_EQ(save(snapshot), FileError::None);
    EXPECT_EQ(readFile(path), after());
    EXPECT_TRUE(namesIn(journalFolder()).empty());
    EXPECT_TRUE(takeJournalNotices().empty());
}

// Another window that starts while this one saves finds the journal of a save still going on: it
// says nothing and leaves file and journal to the save, which finishes as if it were alone.
TEST_F(JournalTest, AnotherWindowStartingMidSaveLeavesTheSaveAlone)
{
    auto snapshot = opened();
    std::vector<std::string> heard;
    bool journalSeen = false;
    {
        test::FaultyFileAccess faulty({.beforeFirstWrite = [&] {
            journalSeen = fs::exists(pathFromUtf8(journalPath(snapshot.identity)));
            resolveAllJournals();
            heard = takeJournalNotices();
        }});
        EXPECT_EQ(save(snapshot), FileError::None);
    }
    EXPECT_TRUE(journalSeen);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(readFile(path), after());
    EXPECT_TRUE(namesIn(journalFolder()).empty());
}

#ifndef _WIN32
// Another program cuts the file short, removes it or puts another file at its path while it is
// being saved (Windows shares a file being written with readers only): the save says so rather
// than success, and the journal stays for the next start, which tells the person and touches
// nothing.
TEST_F(JournalTest, AFileChangedDuringTheWritesIsNotASuccess)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> meanwhile;
    };
    const Case cases[] = {
        {"cut to nothing", [](const std::string& p) { fs::resize_file(pathFromUtf8(p), 0); }},
        {"cut short", [](const std::string& p) { fs::resize_file(pathFromUtf8(p), kSize / 2); }},
        {"removed", [](const std::string& p) { fs::remove(pathFromUtf8(p)); }},
        {"replaced",
         [](const std::string& p) {
             writeFile(p + ".new", before());
             fs::rename(pathFromUtf8(p + ".new"), pathFromUtf8(p));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path + ".x", before());
        fs::rename(pathFromUtf8(path + ".x"), pathFromUtf8(path));
        auto snapshot = opened();
        const auto id = snapshot.identity;
        {
            test::FaultyFileAccess faulty({.beforeFirstWrite = [&] { c.meanwhile(path); }});
            EXPECT_EQ(save(snapshot), FileError::ChangedWhileSaving);
        }
        EXPECT_TRUE(fs::exists(pathFromUtf8(journalPath(id))));
        resolveAllJournals();
        EXPECT_EQ(takeJournalNotices().size(), 1u);
        for (const auto& name : namesIn(journalFolder())) {
            EXPECT_TRUE(name.ends_with(".kept")) << name;
            fs::remove(pathFromUtf8(journalFolder() + "/" + name));
        }
    }
}
#endif

// After a failed close the bytes are put back only into the file this save wrote, still holding
// what it wrote: not over bytes another program wrote after the close.
TEST_F(JournalTest, APutBackAfterAFailedCloseLeavesAnotherProgramsBytesAlone)
{
    struct Case {
        const char* what;
        bool otherWrites;
        FileError result;
    };
    const Case cases[] = {
        {"nobody wrote meanwhile", false, FileError::CannotWrite},
        {"another program wrote meanwhile", true, FileError::PartlyWritten},
    };
    auto theirs = after();
    theirs[6010] = 0x5A;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, before());
        auto snapshot = opened();
        {
            test::FaultyFileAccess faulty({.closeFails = 1, .afterFailedClose = [&] {
                                               if (c.otherWrites)
                                                   writeInPlace(path, theirs);
                                           }});
            EXPECT_EQ(save(snapshot), c.result);
        }
        EXPECT_EQ(readFile(path), c.otherWrites ? theirs : before());
        (void)readSaveFile(path, kSize);
        (void)takeJournalNotices();
        for (const auto& name : namesIn(journalFolder()))
            fs::remove(pathFromUtf8(journalFolder() + "/" + name));
    }
}

// A save that writes nothing succeeds whatever the close says: the file is as it was.
TEST_F(JournalTest, ASaveWithNothingToWriteIsNotRefusedByItsClose)
{
    auto snapshot = opened();
    test::FaultyFileAccess faulty({.closeFails = 1});
    SaveSession session;
    session.setJournal(true);
    EXPECT_EQ(
        session.save({path, "tallomar4", snapshot}, [](SaveImage&) { return FileError::None; }),
        FileError::None);
    EXPECT_EQ(readFile(path), before());
}

// The journal of every save opened is first looked for without opening anything: that look may
// pass over only a path that names nothing, never a journal that is there.
TEST(JournalLookupTest, OnlyAPathThatNamesNothingIsPassedOver)
{
    test::TempDir dir;
    const auto file = dir.write("기록.journal", Bytes{1, 2, 3});
    const struct {
        std::string path;
        bool mayExist;
    } cases[] = {
        {file, true},
        {dir.path(), true},
        {dir.path() + "/없는.journal", false},
        {dir.path() + "/없는폴더/a.journal", false},
        {file + "/a.journal", false}, // below a file
    };
    for (const auto& c : cases)
        EXPECT_EQ(platformFileAccess().mayExist(c.path), c.mayExist) << c.path;
}

} // namespace
} // namespace navlore
