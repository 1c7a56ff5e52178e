// The rollback journal: what a save leaves when it cannot finish, and what the next Open makes of
// it. Real files in a temporary folder, so that the same tests run on Linux and under Wine.

#include "core/Journal.h"

#include "core/Backup.h"
#include "core/SaveSession.h"
#include "core/System.h"
#include "formats/FormatOfFile.h"
#include "framework/FileMessages.h"
#include "tests/support/FaultyFileAccess.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace navlore {
namespace {

// What the person is told of the journals resolved since the last call, as the program words it.
std::vector<std::string> takeNoticeTexts()
{
    std::vector<std::string> texts;
    for (const auto& notice : takeJournalNotices())
        texts.push_back(journalNoticeText(notice));
    return texts;
}

constexpr std::string_view kRolledBackNotice =
    "지난번 저장이 끝나지 못해 저장하기 전의 내용으로 되돌렸습니다.";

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
    ~JournalTest() override { (void)takeNoticeTexts(); }

    FileIdentity identity() const
    {
        auto file = fileAccess().open(path, FileAccessMode::Read);
        return file->info()->identity;
    }

    // Saves after() over before() through a session with the journal on.
    FileError save(SaveSnapshot& snapshot) const
    {
        SaveSession session;
        session.addJournal();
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

            const auto notices = takeNoticeTexts();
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
            EXPECT_TRUE(takeNoticeTexts().empty());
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
        const auto heard = takeNoticeTexts();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NE(heard[0].find("기록이 손상되어"), std::string::npos) << heard[0];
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
    EXPECT_EQ(takeNoticeTexts(), std::vector<std::string>{std::string(kRolledBackNotice)});
    EXPECT_EQ(readFile(path), before());
    EXPECT_EQ(snapshot.bytes, before());
    EXPECT_EQ(save(snapshot), FileError::None);
    EXPECT_EQ(readFile(path), after());
    EXPECT_TRUE(namesIn(journalFolder()).empty());
    EXPECT_TRUE(takeNoticeTexts().empty());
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
            heard = takeNoticeTexts();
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
// than success, and the journal stays. The next start touches nothing: it keeps the journal aside
// and tells the person when the file at the path is the one saved, and leaves it for the file's
// next Open otherwise.
TEST_F(JournalTest, AFileChangedDuringTheWritesIsNotASuccess)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> meanwhile;
        bool stillThere; // the file the journal names is still at its path
    };
    const Case cases[] = {
        {"cut to nothing", [](const std::string& p) { fs::resize_file(pathFromUtf8(p), 0); }, true},
        {"cut short", [](const std::string& p) { fs::resize_file(pathFromUtf8(p), kSize / 2); },
         true},
        {"removed", [](const std::string& p) { fs::remove(pathFromUtf8(p)); }, false},
        {"replaced",
         [](const std::string& p) {
             writeFile(p + ".new", before());
             fs::rename(pathFromUtf8(p + ".new"), pathFromUtf8(p));
         },
         false},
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
        // A file no longer at its path keeps its journal for whatever path it is opened by.
        EXPECT_EQ(takeNoticeTexts().size(), c.stillThere ? 1u : 0u);
        for (const auto& name : namesIn(journalFolder())) {
            EXPECT_EQ(name.ends_with(".kept"), c.stillThere) << name;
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
        (void)takeNoticeTexts();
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
    session.addJournal();
    EXPECT_EQ(
        session.save({path, "tallomar4", snapshot}, [](SaveImage&) { return FileError::None; }),
        FileError::None);
    EXPECT_EQ(readFile(path), before());
}

// The notices heard since the last call, as one text.
std::string noticesText()
{
    std::string all;
    for (const auto& notice : takeNoticeTexts())
        all += notice + "\n";
    return all;
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Puts the journal's folder back to empty.
void emptyJournalFolder()
{
    for (const auto& name : namesIn(journalFolder()))
        fs::remove_all(pathFromUtf8(journalFolder() + "/" + name));
}

// The file as a save stopped after its first range and half of its second left it.
Bytes halfSaved()
{
    auto b = before();
    const auto a = after();
    std::copy_n(a.begin() + kRanges[0].offset, kRanges[0].length, b.begin() + kRanges[0].offset);
    std::copy_n(a.begin() + kRanges[1].offset, kRanges[1].length / 2,
                b.begin() + kRanges[1].offset);
    return b;
}

// A save started as `navlore savedat1.tm4` in the game's folder and stopped halfway is put back
// when Navlore starts from another folder, and when the game's folder was renamed since: the
// journal knows the file by its identity, and keeps its path whole.
TEST_F(JournalTest, AStoppedSaveIsPutBackWhateverPathLeadsToItNow)
{
    const auto game = dir.path() + "/게임";
    const auto home = fs::current_path();
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "the game's folder renamed" : "started from another folder");
        fs::create_directories(pathFromUtf8(game));
        const auto save = game + "/savedat1.tm4";
        writeFile(save, before());
        fs::current_path(pathFromUtf8(game));
        auto snapshot = readSaveFile("savedat1.tm4", kSize).snapshot;
        {
            test::FaultyFileAccess faulty(
                {.writeFails = 2, .laterWritesFail = true, .failingWriteHalfDone = true});
            SaveSession session;
            session.addJournal();
            EXPECT_EQ(session.save({"savedat1.tm4", "tallomar4", snapshot},
                                   [](SaveImage& image) {
                                       image = SaveImage(after());
                                       return FileError::None;
                                   }),
                      FileError::PartlyWritten);
        }
        fs::current_path(home);
        const auto journal = decodeJournal(readFile(journalPath(snapshot.identity)));
        ASSERT_TRUE(journal);
        EXPECT_TRUE(pathFromUtf8(journal->path).is_absolute()) << journal->path;
        EXPECT_TRUE(fs::equivalent(pathFromUtf8(journal->path), pathFromUtf8(save)));

        auto opened = save;
        if (renamed) {
            fs::rename(pathFromUtf8(game), pathFromUtf8(game + "-이전"));
            opened = game + "-이전/savedat1.tm4";
        }
        resolveAllJournals();
        (void)readSaveFile(opened, kSize);
        EXPECT_EQ(noticesText(), std::string(kRolledBackNotice) + "\n");
        EXPECT_EQ(readFile(opened), before());
        EXPECT_TRUE(namesIn(journalFolder()).empty());
        fs::remove_all(pathFromUtf8(renamed ? game + "-이전" : game));
    }
}

// Journals that another program made or damaged. Each is trusted only for the file it names by
// identity, only when that file is as long as the journal says and is a save of a game Navlore
// knows, and only for its own ranges; start-up opens nothing but such a file. Everything else is
// kept aside, untouched, and the person is told which it was.
TEST_F(JournalTest, AJournalIsTrustedOnlyForItsOwnSave)
{
    const auto ranges = std::vector<ByteRange>(std::begin(kRanges), std::end(kRanges));
    // The journal of a save of before() into after(), which stopped with the file halfSaved().
    const auto journalOf = [&](const std::string& named, const FileIdentity& id,
                               std::uint64_t length) {
        return journalRecord(named, id, length, before(), after(), ranges);
    };
    enum class When { AtStart, AtOpen };
    struct Case {
        const char* what;
        std::function<JournalRecord()> journal; // planted under the save's identity
        When when;
        const char* heard; // a part of what the person is told; "" for nothing
        bool putBack;
    };
    const auto id = identity();
    const auto textFile = dir.path() + "/notes.txt";
    std::vector<Case> cases = {
        {"the save's own, as a stopped save left it", [&] { return journalOf(path, id, kSize); },
         When::AtStart, kRolledBackNotice.data(), true},
        {"a relative path, as earlier builds kept it: left for the Open",
         [&] {
             auto record = journalOf(path, id, kSize);
             record.path = "savedat1.tm4";
             return record;
         },
         When::AtStart, "", false},
        {"the same, then the save opened",
         [&] {
             auto record = journalOf(path, id, kSize);
             record.path = "savedat1.tm4";
             return record;
         },
         When::AtOpen, kRolledBackNotice.data(), true},
        {"another file's identity under the save's name",
         [&] {
             return journalOf(path, {id.device, id.inode + 1}, kSize);
         },
         When::AtOpen, "기록이 손상되어", false},
        {"a length the save does not have", [&] { return journalOf(path, id, kSize + 1); },
         When::AtOpen, "파일이 그 뒤에 바뀌어", false},
        {"counts far beyond any save",
         [&] {
             auto record = journalOf(path, id, kSize);
             record.length = record.checked = std::uint64_t{1} << 40;
             return record;
         },
         When::AtOpen, "기록이 손상되어", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, halfSaved());
        fs::create_directories(pathFromUtf8(journalFolder()));
        writeFile(journalPath(id), encodeJournal(c.journal()));
        if (c.when == When::AtStart)
            resolveAllJournals();
        else
            EXPECT_EQ(readSaveFile(path, kSize).error, FileError::None);
        const auto heard = noticesText();
        if (*c.heard)
            EXPECT_TRUE(contains(heard, c.heard)) << heard;
        else
            EXPECT_EQ(heard, "");
        EXPECT_EQ(readFile(path), c.putBack ? before() : halfSaved());
        emptyJournalFolder();
    }

    // A file that is no save: a journal written for it (its identity, its length, its bytes as
    // they are, and a "before" another program chose) never writes into it, at the start or when
    // it is opened, once the program knows its games.
    setSaveGameOf(&gameOfSave);
    const Bytes text(kSize, 'x');
    writeFile(textFile, text);
    FileIdentity textId;
    {
        auto file = fileAccess().open(textFile, FileAccessMode::Read);
        textId = file->info()->identity;
    }
    // Played back as it stands, it would write 'M' into the text's first two ranges.
    auto chosen = text;
    auto claimed = text;
    for (std::size_t r = 0; r < 2; ++r)
        std::fill_n(chosen.begin() + kRanges[r].offset, kRanges[r].length, 'M');
    std::fill_n(claimed.begin() + kRanges[2].offset, kRanges[2].length, 'Z');
    const auto crafted = journalRecord(textFile, textId, kSize, chosen, claimed, ranges);
    for (const auto when : {When::AtStart, When::AtOpen}) {
        writeFile(journalPath(textId), encodeJournal(crafted));
        if (when == When::AtStart)
            resolveAllJournals();
        else
            (void)readSaveFile(textFile, kSize);
        const auto heard = noticesText();
        EXPECT_TRUE(contains(heard, "세이브파일이 아닌 파일을 가리켜") && contains(heard, textFile))
            << heard;
        EXPECT_EQ(readFile(textFile), text);
        emptyJournalFolder();
    }
    setSaveGameOf(nullptr);
}

#ifndef _WIN32
// A journal naming a device or a FIFO: the start opens neither (a FIFO would block it, a device
// may act on being opened) and says nothing; the journal stays.
TEST_F(JournalTest, TheStartOpensNoDeviceOrFifoAJournalNames)
{
    const auto fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& named : {std::string("/dev/zero"), fifo}) {
        SCOPED_TRACE(named);
        struct stat st {};
        ASSERT_EQ(::stat(named.c_str(), &st), 0);
        const FileIdentity id{static_cast<std::uint64_t>(st.st_dev),
                              static_cast<std::uint64_t>(st.st_ino)};
        fs::create_directories(pathFromUtf8(journalFolder()));
        writeFile(journalPath(id),
                  encodeJournal(journalRecord(named, id, kSize, before(), after(),
                                              {std::begin(kRanges), std::end(kRanges)})));
        std::vector<std::string> opened;
        {
            test::FaultyFileAccess faulty(
                {.opened = [&](const std::string& p) { opened.push_back(p); }});
            resolveAllJournals();
        }
        EXPECT_EQ(std::count(opened.begin(), opened.end(), named), 0);
        EXPECT_EQ(noticesText(), "");
        EXPECT_TRUE(fs::exists(pathFromUtf8(journalPath(id))));
        emptyJournalFolder();
    }
}
#endif

// Something that is no file where the save's journal belongs (a folder; on Linux a FIFO too) is
// not read, does not block the Open, and is told: it would refuse every later save's journal.
TEST_F(JournalTest, NoFileWhereTheJournalBelongsIsTold)
{
    const auto id = identity();
    std::vector<std::function<void(const std::string&)>> plants = {
        [](const std::string& p) { fs::create_directories(pathFromUtf8(p)); },
    };
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    plants.push_back([](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); });
#endif
    for (const auto& plant : plants) {
        fs::create_directories(pathFromUtf8(journalFolder()));
        plant(journalPath(id));
        EXPECT_EQ(readSaveFile(path, kSize).error, FileError::None);
        const auto heard = noticesText();
        EXPECT_TRUE(contains(heard, "파일이 아닌 것이 있어") && contains(heard, journalPath(id)))
            << heard;
        emptyJournalFolder();
    }
}

// The journal goes while the save still holds the file's lock: removed after the unlock, it
// could be the journal of a save that another window began meanwhile.
TEST_F(JournalTest, TheJournalGoesBeforeTheFileIsUnlocked)
{
    struct Case {
        const char* what;
        int writeFails;
        FileError result;
    };
    const Case cases[] = {
        {"a save that finished", 0, FileError::None},
        {"a save put back after a failed write", 2, FileError::CannotWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, before());
        auto snapshot = opened();
        std::vector<bool> journalAtClose;
        {
            test::FaultyFileAccess faulty({.writeFails = c.writeFails, .beforeWritableClose = [&] {
                                               journalAtClose.push_back(fs::exists(
                                                   pathFromUtf8(journalPath(snapshot.identity))));
                                           }});
            EXPECT_EQ(save(snapshot), c.result);
        }
        EXPECT_EQ(journalAtClose, std::vector<bool>{false});
        EXPECT_TRUE(namesIn(journalFolder()).empty());
    }
}

// A step after the journal that refuses the save leaves no journal behind: nothing was written,
// and the next save of the file goes ahead.
TEST_F(JournalTest, ASaveRefusedAfterItsJournalLeavesNone)
{
    auto snapshot = opened();
    SaveSession session;
    session.addJournal();
    session.addStep([](const PendingSave&, const SaveTarget&) { return FileError::Locked; });
    const auto edit = [](SaveImage& image) {
        image = SaveImage(after());
        return FileError::None;
    };
    EXPECT_EQ(session.save({path, "tallomar4", snapshot}, edit), FileError::Locked);
    EXPECT_TRUE(namesIn(journalFolder()).empty());
    EXPECT_EQ(readFile(path), before());
    EXPECT_EQ(save(snapshot), FileError::None);
    EXPECT_EQ(readFile(path), after());
}

// An Open while another window saves the same file hears that a save is under way, not that a
// save could not be put back; the save goes on and finishes.
TEST_F(JournalTest, AnOpenDuringAnotherWindowsSaveIsToldItIsUnderWay)
{
    auto snapshot = opened();
    std::string heard;
    {
        test::FaultyFileAccess faulty({.beforeFirstWrite = [&] {
            (void)readSaveFile(path, kSize);
            heard = noticesText();
        }});
        EXPECT_EQ(save(snapshot), FileError::None);
    }
    EXPECT_TRUE(contains(heard, "다른 프로그램이 이 파일을 저장하고 있어")) << heard;
    EXPECT_EQ(readFile(path), after());
    EXPECT_TRUE(namesIn(journalFolder()).empty());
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
