/*
 * Tests for backing up a save: a reader callback serves the save's bytes in chunks, backUpSave
 * copies them into a per-game folder under the backups folder and names the copy by save name and
 * local time. It then removes the oldest backups of that save beyond twenty. MemoryReader plays
 * the save and counts its reads, so a test can tell a refusal made before reading from one made
 * while reading. TempUserFolders gives each test a data folder of its own.
 */
#include "core/Backup.h"

#include "framework/FileMessages.h"
#include "tests/support/Pattern.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace navlore {
namespace {

using test::pattern;
namespace fs = std::filesystem;
using test::readFile;
using test::TempUserFolders;

// A reader over bytes in memory, counting its calls.
struct MemoryReader {
    Bytes bytes;
    // Every call counts, failing ones too: zero proves a refusal came before any read, more than
    // one proves the copy went in chunks.
    int calls = 0;
    SaveReader reader()
    {
        // The lambda holds this, so the MemoryReader must outlive every call of the reader it
        // returns; backUp keeps source alive for the whole backUpSave call.
        return [this](std::uint64_t offset, std::span<std::uint8_t> out) {
            ++calls;
            // A read past the end fails rather than copying: with 100 bytes behind a claimed size
            // of 200, some read fails, and that is how the CannotRead case below is made.
            if (offset + out.size() > bytes.size())
                return false;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(),
                        out.begin());
            return true;
        };
    }
};

BackupResult backUp(const Bytes& bytes, std::string_view fileName = "savedat3.tm4",
                    std::string_view gameFolder = "tallomar4")
{
    MemoryReader source{bytes};
    return backUpSave(gameFolder, fileName, bytes.size(), source.reader());
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    // Errors go to ec, so a folder that does not exist gives an empty set instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

void touch(const std::string& path)
{
    // Only the name matters to pruning, so the contents are never a real backup.
    std::ofstream(path, std::ios::binary) << "not a backup";
}

// Backups go under the per-user data folder; without one there is nowhere to put them and the
// reason says why.
TEST(BackupTest, BackupsGoUnderTheDataFolder)
{
    const test::ScopedEnvironment dataHome("XDG_DATA_HOME", "/x/data");
    const test::ScopedEnvironment home("HOME", "/home/p");
    // With XDG_DATA_HOME set, backups go under it at navlore/backups, and HOME plays no part.
    EXPECT_EQ(backupFolder(), "/x/data/navlore/backups");
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    // With neither variable there is no folder; the reason names HOME, and backUp fails with
    // CannotWrite instead of writing somewhere else.
    EXPECT_EQ(backupFolder(), "");
    EXPECT_EQ(backupReasonText(BackupError::CannotWrite),
              "백업 폴더를 정할 수 없습니다(HOME이 없습니다).");
    EXPECT_EQ(backUp(Bytes{1}).error, BackupError::CannotWrite);
}

TEST(BackupTest, CopiesTheWholeFileUnderItsGameFileNameAndLocalTime)
{
    TempUserFolders folders;
    // 200000 bytes are more than one read, so calls must pass one at the check below.
    const auto bytes = pattern(200000, 5); // several read chunks
    MemoryReader source{bytes};
    const auto made = backUpSave("tallomar4", "savedat3.tm4", bytes.size(), source.reader());
    ASSERT_EQ(made.error, BackupError::None);
    EXPECT_EQ(readFile(made.path), bytes);
    EXPECT_GT(source.calls, 1);
    const auto name = fs::path(made.path).filename().string();
    // The stamp is the local date and time to the second, for example
    // savedat3.tm4.20260301-090000.bak; the pattern allows only years starting with 20.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(savedat3\.tm4\.20\d{6}-\d{6}\.bak)"))) << name;
    EXPECT_EQ(fs::path(made.path).parent_path().string(), folders.backups() + "/tallomar4");
    // Only the backup: nothing temporary is left beside it.
    EXPECT_EQ(namesIn(folders.backups() + "/tallomar4"), std::set<std::string>{name});
    // The backups folder is made owner-only: read, write and search for the owner, nothing for
    // others.
    EXPECT_EQ(fs::status(folders.backups()).permissions() & fs::perms::all, fs::perms::owner_all);

    for (const char* folder : {"tallomar3", "sidestory"}) {
        const auto other = backUp(pattern(10, 1), "save", folder);
        ASSERT_EQ(other.error, BackupError::None);
        EXPECT_EQ(fs::path(other.path).parent_path().string(), folders.backups() + "/" + folder);
    }
    // An empty save is copied as an empty file.
    const auto empty = backUp({}, "empty.dat");
    ASSERT_EQ(empty.error, BackupError::None);
    EXPECT_EQ(fs::file_size(empty.path), 0u);
}

TEST(BackupTest, BackupsWithinOneSecondGetTheirOwnNames)
{
    TempUserFolders folders;
    std::vector<BackupResult> made;
    for (std::uint8_t i = 0; i < 5; ++i)
        made.push_back(backUp(pattern(64, i)));
    std::set<std::string> paths;
    for (std::uint8_t i = 0; i < 5; ++i) {
        ASSERT_EQ(made[i].error, BackupError::None);
        EXPECT_EQ(readFile(made[i].path), pattern(64, i)) << made[i].path;
        paths.insert(made[i].path);
        const auto name = fs::path(made[i].path).filename().string();
        // The first of a second has no sequence; later ones in the same second take -2, -3 and so
        // on, here up to -5.
        EXPECT_TRUE(
            std::regex_match(name, std::regex(R"(savedat3\.tm4\.\d{8}-\d{6}(-[2-5])?\.bak)")))
            << name;
    }
    EXPECT_EQ(paths.size(), 5u);
}

TEST(BackupTest, KeepsTheNewestTwentyAndNothingElseIsTouched)
{
    TempUserFolders folders;
    const auto folder = folders.backups() + "/tallomar4";
    fs::create_directories(folder);
    // Twenty older backups of this file name, as Navlore names them (one with a sequence).
    std::vector<std::string> older;
    for (int day = 1; day <= 19; ++day) {
        char name[64];
        std::snprintf(name, sizeof name, "savedat3.tm4.202001%02d-120000.bak", day);
        older.push_back(name);
    }
    // Inserted at index 1 so that older runs oldest first: the plain name of 1 January, its -2,
    // then 2 January onward, twenty in all.
    older.insert(older.begin() + 1, "savedat3.tm4.20200101-120000-2.bak");
    for (const auto& name : older)
        touch(folder + "/" + name);
    // Files Navlore did not make, some of them near its names.
    const std::vector<std::string> foreign = {
        "savedat3.tm4.20000101-000000.bak.keep",
        "savedat3.tm4.2000-01-01.bak",
        "savedat3.tm4.20000101-000000-02.bak",
        "savedat3.tm4.20000101-000000-1.bak",
        "savedat3.tm4.20000101-0000000.bak",
        "savedat3.tm4.20000101-000000.BAK",
        "xsavedat3.tm4.20000101-000000.bak",
        "savedat1.tm4.20000101-000000.bak",
        "savedat3.tm4.bak",
        "notes.txt",
    };
    for (const auto& name : foreign)
        touch(folder + "/" + name);
    // A folder and a link with backup names are not regular files, so they are neither counted nor
    // removed, and the link's target stays.
    fs::create_directory(folder + "/savedat3.tm4.19990101-000000.bak"); // a folder
    touch(folders.dataHome() + "/elsewhere");
    fs::create_symlink(folders.dataHome() + "/elsewhere",
                       folder + "/savedat3.tm4.19990101-000001.bak");

    // The twenty-first removes the oldest; each later one the next oldest.
    const auto first = backUp(pattern(30, 1));
    ASSERT_EQ(first.error, BackupError::None);
    auto names = namesIn(folder);
    EXPECT_FALSE(names.count(older[0]));
    for (std::size_t i = 1; i < older.size(); ++i)
        EXPECT_TRUE(names.count(older[i])) << older[i];
    const auto second = backUp(pattern(30, 2));
    ASSERT_EQ(second.error, BackupError::None);
    names = namesIn(folder);
    EXPECT_FALSE(names.count(older[1])) << "the -2 of the same second is older than the next day";
    EXPECT_TRUE(names.count(older[2]));
    EXPECT_TRUE(names.count(fs::path(first.path).filename().string()));
    EXPECT_TRUE(names.count(fs::path(second.path).filename().string()));

    for (const auto& name : foreign)
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_TRUE(fs::is_directory(folder + "/savedat3.tm4.19990101-000000.bak"));
    EXPECT_TRUE(fs::is_symlink(folder + "/savedat3.tm4.19990101-000001.bak"));
    EXPECT_TRUE(fs::exists(folders.dataHome() + "/elsewhere"));
    // Twenty backups (eighteen earlier plus the two new) together with the foreign files, the
    // folder and the link.
    EXPECT_EQ(names.size(), 20u + foreign.size() + 2);

    // Twenty-one backups made by this run of the program, one after the other: all stay, however
    // many there are.
    for (int i = 0; i < 21; ++i)
        ASSERT_EQ(backUp(pattern(8, 3), "oejeon.dat").error, BackupError::None);
    std::size_t kept = 0;
    for (const auto& name : namesIn(folder))
        kept += name.starts_with("oejeon.dat.");
    EXPECT_EQ(kept, 21u);
}

TEST(BackupTest, RefusesWhatItCannotCopyAndLeavesNothingBehind)
{
    TempUserFolders folders;

    // Larger than the cap: refused before anything is read.
    MemoryReader unread{};
    // One byte over kMaxBackupSize is enough for TooLarge, and calls stays zero.
    const auto large = backUpSave("tallomar4", "savedat3.tm4", kMaxBackupSize + 1, unread.reader());
    EXPECT_EQ(large.error, BackupError::TooLarge);
    EXPECT_EQ(unread.calls, 0);
    EXPECT_EQ(backupReasonText(BackupError::TooLarge),
              "파일이 16MB보다 커서 백업을 만들 수 없습니다(백업은 설정에서 끌 수 있습니다). "
              "백업 폴더: " +
                  folders.backups());

    // The save cannot be read whole: no backup, no temporary file.
    MemoryReader shortSource{pattern(100, 0)};
    // The size claims 200 but only 100 bytes exist, so the copy fails part way and its temporary
    // file must be gone.
    const auto unreadable = backUpSave("tallomar4", "savedat3.tm4", 200, shortSource.reader());
    EXPECT_EQ(unreadable.error, BackupError::CannotRead);
    EXPECT_TRUE(namesIn(folders.backups() + "/tallomar4").empty());

    // The backups folder's place is taken by a file.
    fs::remove_all(folders.backups());
    // A plain file where the folder belongs makes both the backup and makeBackupFolder fail.
    touch(folders.backups());
    const auto blocked = backUp(pattern(10, 0));
    EXPECT_EQ(blocked.error, BackupError::CannotWrite);
    EXPECT_EQ(backupReasonText(BackupError::CannotWrite),
              "백업을 만들 수 없습니다. 백업 폴더: " + folders.backups());
    EXPECT_FALSE(makeBackupFolder());
}

TEST(BackupTest, MakesTheBackupFolderOnRequest)
{
    TempUserFolders folders;
    EXPECT_FALSE(fs::exists(folders.backups()));
    EXPECT_TRUE(makeBackupFolder());
    EXPECT_TRUE(fs::is_directory(folders.backups()));
    // Making a folder that already exists still counts as success.
    EXPECT_TRUE(makeBackupFolder()); // already there
}

} // namespace
} // namespace navlore
