// Which backups stay: the one just made always, and otherwise the newest by when they were made,
// whatever the clock, the time zone or the names in the folder say. Also the names within one
// second, what killed backups leave, and save names too long for a backup's name. Real files, so
// that the same tests run on Linux and under Wine.

#include "core/Backup.h"

#include "core/SaveFile.h"
#include "core/System.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#ifndef _WIN32
#include <cstdlib>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace navlore {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// 2026-03-01 00:00:00 UTC.
constexpr std::int64_t kT = 1772323200;

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(pathFromUtf8(folder), ec))
        names.insert(utf8FromPath(entry.path().filename()));
    return names;
}

BackupResult backUp(const Bytes& bytes, std::string_view fileName = "savedat3.tm4")
{
    return backUpSave("tallomar4", fileName, bytes.size(),
                      [&bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
                          std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                      out.size(), out.begin());
                          return true;
                      });
}

class BackupOrderTest : public ::testing::Test {
protected:
    BackupOrderTest() : folder(folders.backups() + "/tallomar4")
    {
        setBackupClock([this] { return now; });
        fs::create_directories(pathFromUtf8(folder));
    }
    ~BackupOrderTest() override { setBackupClock({}); }

    // Twenty backups of an earlier run of the program, made at kT, kT + 1, ... and named by
    // stamps that sort the same way; their names, oldest first.
    std::vector<std::string> earlierRun(const std::string& fileName = "savedat3.tm4") const
    {
        std::vector<std::string> names;
        for (int i = 0; i < 20; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, ".20260301-0900%02d.bak", i);
            names.push_back(fileName + name);
            writeFile(folder + "/" + names.back(), Bytes{static_cast<std::uint8_t>(i)});
            backupFiles().setMadeAt(folder + "/" + names.back(), kT + i);
        }
        return names;
    }

    test::TempUserFolders folders;
    std::string folder;
    std::int64_t now = kT + 100;
};

// A backup made when the clock was set back a day, or among files whose names carry later times:
// it stays, and what goes is the oldest of the earlier run.
TEST_F(BackupOrderTest, TheBackupJustMadeIsNeverRemoved)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the times of files on the disk under Node are not kept as set";
#endif
    struct Case {
        const char* what;
        std::int64_t clock;
        const char* planted; // a stamp later than any the clock gives, or nullptr
    };
    const Case cases[] = {
        {"the clock set back a day", kT - 86400, nullptr},
        {"files named with later times", kT + 100, "20990101-0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(pathFromUtf8(folder));
        fs::create_directories(pathFromUtf8(folder));
        const auto earlier = earlierRun();
        if (c.planted) {
            // Twenty more with later names, made (by the system's clock) after the clock of this
            // run: both their names and their times put them after the backup about to be made.
            for (int i = 0; i < 20; ++i)
                writeFile(folder + "/savedat3.tm4." + c.planted + std::to_string(10 + i) + ".bak",
                          Bytes{1});
        }
        now = c.clock;
        const Bytes bytes{9, 8, 7};
        const auto made = backUp(bytes);
        ASSERT_EQ(made.error, BackupError::None);
        EXPECT_EQ(readFile(made.path), bytes);
        const auto names = namesIn(folder);
        EXPECT_EQ(names.size(), 20u);
        EXPECT_TRUE(names.contains(utf8FromPath(pathFromUtf8(made.path).filename())));
        // The earlier run's go, oldest first.
        for (std::size_t i = 0; i < earlier.size(); ++i)
            EXPECT_EQ(names.contains(earlier[i]), !c.planted && i > 0) << earlier[i];
    }
}

// The list of backups and their removal go by one order: the backup listed last is the one the
// next backup removes, even where the local times in the names say otherwise (a clock or a time
// zone changed between runs).
TEST_F(BackupOrderTest, TheListAndTheRemovalAgreeOnTheOldest)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the times of files on the disk under Node are not kept as set";
#endif
    const auto earlier = earlierRun();
    // The earliest time in a name, but made after every other.
    backupFiles().setMadeAt(folder + "/" + earlier[0], kT + 50);
    const auto listed = listBackups("tallomar4");
    ASSERT_EQ(listed.size(), 20u);
    EXPECT_EQ(fileNameOf(listed.front().path), earlier[0]);
    const auto oldest = listed.back().path;
    EXPECT_EQ(fileNameOf(oldest), earlier[1]);
    ASSERT_EQ(backUp(Bytes{9}).error, BackupError::None);
    EXPECT_FALSE(fs::exists(pathFromUtf8(oldest)));
    EXPECT_TRUE(fs::exists(pathFromUtf8(folder + "/" + earlier[0])));
}

// A backup whose record cannot be put in place is kept without one, and leaves no temporary file
// behind (the record's rename failing is a failure, not a success).
TEST_F(BackupOrderTest, ARecordThatCannotBeRenamedLeavesNothingBehind)
{
    class RecordRenameFails final : public BackupFiles {
    public:
        explicit RecordRenameFails(BackupFiles& real) : m_real(real) {}
        bool makeFolders(const std::string& f) override { return m_real.makeFolders(f); }
        std::optional<std::string> writeTemporaryCopy(const std::string& f, std::uint64_t size,
                                                      const SaveReader& read,
                                                      BackupError& error) override
        {
            return m_real.writeTemporaryCopy(f, size, read, error);
        }
        BackupRename renameNoReplace(const std::string& from, const std::string& to) override
        {
            return to.ends_with(".origin") ? BackupRename::Failed
                                           : m_real.renameNoReplace(from, to);
        }
        bool syncFolder(const std::string& f) override { return m_real.syncFolder(f); }
        void removeFile(const std::string& p) override { m_real.removeFile(p); }
        std::vector<std::string> regularFiles(const std::string& f) override
        {
            return m_real.regularFiles(f);
        }
        std::optional<std::int64_t> madeAt(const std::string& p) override
        {
            return m_real.madeAt(p);
        }
        void setMadeAt(const std::string& p, std::int64_t s) override { m_real.setMadeAt(p, s); }

    private:
        BackupFiles& m_real;
    } failing(backupFiles());
    setBackupFiles(&failing);
    const Bytes bytes{1, 2, 3};
    const auto made = backUpSave(
        "tallomar4", "savedat3.tm4", bytes.size(),
        [&bytes](std::uint64_t, std::span<std::uint8_t> out) {
            std::copy_n(bytes.begin(), out.size(), out.begin());
            return true;
        },
        "/saves/savedat3.tm4");
    setBackupFiles(nullptr);
    ASSERT_EQ(made.error, BackupError::None);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{fileNameOf(made.path)});
}

// Backups within one second: each gets a name of its own, in order.
TEST_F(BackupOrderTest, BackupsWithinOneSecondAreNumbered)
{
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        const auto made = backUp(Bytes{static_cast<std::uint8_t>(i)});
        ASSERT_EQ(made.error, BackupError::None);
        names.push_back(utf8FromPath(pathFromUtf8(made.path).filename()));
    }
    const auto stamp = names[0].substr(std::string("savedat3.tm4.").size(), 15);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "savedat3.tm4." + stamp + ".bak", "savedat3.tm4." + stamp + "-2.bak",
                         "savedat3.tm4." + stamp + "-3.bak", "savedat3.tm4." + stamp + "-4.bak"}));
}

// A backup killed while it copied leaves its temporary file: the next backup removes those older
// than a few minutes and leaves a newer one (another copy of the program may be writing it).
TEST_F(BackupOrderTest, LeftOverTemporaryFilesAreRemoved)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the times of files on the disk under Node are not kept as set";
#endif
    const auto old = folder + "/.navlore-backup-Ab12Cd";
    const auto recent = folder + "/.navlore-backup-Ef34Gh";
    const auto notOurs = folder + "/.other-backup-Ij56Kl";
    for (const auto& path : {old, recent, notOurs}) {
        writeFile(path, Bytes{1, 2});
        backupFiles().setMadeAt(path, now - 3600);
    }
    backupFiles().setMadeAt(recent, now - 60);
    ASSERT_EQ(backUp(Bytes{3}).error, BackupError::None);
    const auto names = namesIn(folder);
    EXPECT_FALSE(names.contains(".navlore-backup-Ab12Cd"));
    EXPECT_TRUE(names.contains(".navlore-backup-Ef34Gh"));
    EXPECT_TRUE(names.contains(".other-backup-Ij56Kl"));
}

// A save name too long for a backup's name is shortened, not refused: its start stays, whole
// characters, and names that differ only past it keep backups of their own.
TEST_F(BackupOrderTest, ALongSaveNameIsShortenedNotRefused)
{
    std::string longName;
    for (int i = 0; i < 100; ++i)
        longName += "항";
    const auto otherName = longName + "2.tm4";
    longName += "1.tm4";
    const auto made = backUp(Bytes{1}, longName);
    const auto other = backUp(Bytes{2}, otherName);
    ASSERT_EQ(made.error, BackupError::None);
    ASSERT_EQ(other.error, BackupError::None);
    const auto name = utf8FromPath(pathFromUtf8(made.path).filename());
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.substr(0, 60), longName.substr(0, 60));
    EXPECT_NE(name.find('~'), std::string::npos);
    EXPECT_EQ(readFile(made.path), Bytes{1});
    EXPECT_EQ(readFile(other.path), Bytes{2});
    EXPECT_NE(backupFileName(longName), backupFileName(otherName));
    // Whole characters: the shortened name is still UTF-8 (each "항" is three bytes).
    const auto shortened = backupFileName(longName);
    EXPECT_EQ(shortened.substr(0, shortened.find('~')).size() % 3, 0u);
    EXPECT_EQ(backupFileName("savedat3.tm4"), "savedat3.tm4");

    // Its backups are pruned like any other's: with the two of this run, the two oldest of the
    // earlier run's go.
    const auto earlier = earlierRun(shortened);
    ASSERT_EQ(backUp(Bytes{3}, longName).error, BackupError::None);
    const auto names = namesIn(folder);
    EXPECT_FALSE(names.contains(earlier[0]));
    EXPECT_FALSE(names.contains(earlier[1]));
    EXPECT_TRUE(names.contains(earlier[2]));
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Runs body in a child process: another run of the program.
void inAnotherRun(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void setZone(const char* zone)
{
    ::setenv("TZ", zone, 1);
    ::tzset();
}

// A traveller's laptop: twenty saves in Seoul, then saves in Los Angeles, each run of the program
// its own. The Los Angeles names carry local times seventeen hours before the Seoul ones, yet
// they are the newest: each new backup removes the oldest Seoul one.
TEST_F(BackupOrderTest, ATimeZoneChangeDoesNotReorderTheBackups)
{
    const char* zone = std::getenv("TZ");
    const std::string savedZone = zone ? zone : "";
    std::vector<std::string> seoul;
    for (int i = 0; i < 20; ++i) {
        inAnotherRun([&] {
            setZone("Asia/Seoul");
            now = kT + i;
            (void)backUp(Bytes{1});
        });
    }
    const auto seoulNames = namesIn(folder);
    ASSERT_EQ(seoulNames.size(), 20u);
    for (int i = 0; i < 2; ++i) {
        inAnotherRun([&] {
            setZone("America/Los_Angeles");
            now = kT + 60 + i;
            (void)backUp(Bytes{2});
        });
    }
    const auto names = namesIn(folder);
    EXPECT_EQ(names.size(), 20u);
    // The two oldest Seoul backups went (their names sort first among the Seoul ones).
    std::vector<std::string> gone;
    std::set_difference(seoulNames.begin(), seoulNames.end(), names.begin(), names.end(),
                        std::back_inserter(gone));
    EXPECT_EQ(gone,
              (std::vector<std::string>{*seoulNames.begin(), *std::next(seoulNames.begin())}));
    if (zone)
        setZone(savedZone.c_str());
    else {
        ::unsetenv("TZ");
        ::tzset();
    }
}
#endif

} // namespace
} // namespace navlore
