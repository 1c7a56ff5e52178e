#include "core/Restore.h"

#include "core/System.h"
#include "formats/FormatOfFile.h"
#include "framework/FileMessages.h"
#include "tests/support/FaultyFileAccess.h"
#include "tests/support/Pattern.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace navlore {
namespace {

using test::pattern;
using test::readFile;
using test::TempDir;
using test::TempUserFolders;

std::string backUp(const Bytes& bytes, std::string_view fileName, std::string_view origin,
                   std::string_view gameFolder = "tallomar4")
{
    const auto read = [&bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
    const auto made = backUpSave(gameFolder, fileName, bytes.size(), read, origin);
    EXPECT_EQ(made.error, BackupError::None);
    return made.path;
}

std::size_t filesEndingIn(const std::string& folder, std::string_view end)
{
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pathFromUtf8(folder))) {
        if (utf8FromPath(entry.path().filename()).ends_with(end))
            ++n;
    }
    return n;
}

// Saves the Tallomar 4 save at path through the save session with one byte changed: a backup of
// it is made on the way.
void saveOneByte(const std::string& path)
{
    auto read = readWholeSave(path);
    ASSERT_EQ(read.error, FileError::None);
    const SaveTarget target{path, "tallomar4", read.snapshot};
    ASSERT_EQ(saveSession().save(target,
                                 [](SaveImage& image) {
                                     image.putU8(3, 0xEE);
                                     return FileError::None;
                                 }),
              FileError::None);
}

// A save written through the save session leaves a backup that names the save's full path; the
// list holds each game's backups newest first with their sizes, and nothing else of the folder.
TEST(RestoreTest, BackupsRecordTheirSaveAndAreListedNewestFirst)
{
    TempUserFolders folders;
    TempDir dir;
    const auto save = dir.write("savedat1.tm4", pattern(40, 1));
    saveOneByte(save);

    const auto elsewhere = dir.path() + "/elsewhere/savedat1.tm4";
    std::filesystem::create_directories(pathFromUtf8(dir.path() + "/elsewhere"));
    test::writeFile(elsewhere, pattern(10, 9));
    backUp(pattern(10, 2), "savedat1.tm4", elsewhere);
    backUp(pattern(20, 3), "savedat1.tm4", "");
    backUp(pattern(5, 4), "savedata.cds", "/t3/savedata.cds", "tallomar3");
    const auto folder = folders.backups() + "/tallomar4";
    test::writeFile(folder + "/notes.txt", pattern(3, 0));
    test::writeFile(folder + "/savedat1.tm4.20261213-042150.bak.origin", pattern(3, 0));

    const auto backups = listBackups("tallomar4");
    ASSERT_EQ(backups.size(), 3u);
    // Made within a second or over a second's turn: newest first either way.
    EXPECT_EQ(backups[0].size, 20u);
    EXPECT_EQ(backups[0].origin, "");
    EXPECT_EQ(backups[1].size, 10u);
    EXPECT_EQ(backups[1].origin, elsewhere);
    EXPECT_EQ(backups[2].size, 40u);
    EXPECT_EQ(backups[2].origin, absoluteSavePath(save));
    EXPECT_EQ(readFile(backups[2].path), pattern(40, 1));
    for (const auto& backup : backups) {
        EXPECT_EQ(backup.fileName, "savedat1.tm4");
        EXPECT_EQ(backup.stamp.size(), 15u);
    }
    EXPECT_EQ(listBackups("tallomar3").size(), 1u);
    EXPECT_TRUE(listBackups("sidestory").empty());
}

// A save that the host keeps only for this run (the page's copy of a picked file) leaves a backup
// without a record: its path would name another file, or none, on the next visit. A save beside
// that folder, whose name merely starts the same, keeps its record.
TEST(RestoreTest, ASaveInTheHostsTransientFolderLeavesNoRecord)
{
    TempUserFolders folders;
    TempDir dir;
    const auto transient = dir.path() + "/files";
    for (const char* folder : {"/files/1", "/files-kept"})
        std::filesystem::create_directories(pathFromUtf8(dir.path() + folder));
    const auto inside = dir.write("files/1/savedat1.tm4", pattern(40, 1));
    const auto beside = dir.write("files-kept/savedat2.tm4", pattern(40, 2));
    setTransientSaveFolder(transient);
    for (const auto& save : {inside, beside})
        saveOneByte(save);
    setTransientSaveFolder({});
    std::vector<std::pair<std::string, std::string>> records;
    for (const auto& backup : listBackups("tallomar4"))
        records.emplace_back(backup.fileName, backup.origin);
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, (std::vector<std::pair<std::string, std::string>>{
                           {"savedat1.tm4", ""}, {"savedat2.tm4", absoluteSavePath(beside)}}));
}

// Old backups go with their records: a backup of an earlier run (renamed here to an older name,
// so that this run does not count it as its own) and twenty of this run leave twenty records.
TEST(RestoreTest, RemovingAnOldBackupRemovesItsRecord)
{
    TempUserFolders folders;
    const auto folder = folders.backups() + "/tallomar4";
    const auto first = backUp(pattern(8, 0), "savedat2.tm4", "/saves/savedat2.tm4");
    const auto older = folder + "/savedat2.tm4.20000101-000000.bak";
    std::filesystem::rename(pathFromUtf8(first), pathFromUtf8(older));
    std::filesystem::rename(pathFromUtf8(first + ".origin"), pathFromUtf8(older + ".origin"));
    for (std::uint8_t i = 1; i < 21; ++i)
        backUp(pattern(8, i), "savedat2.tm4", "/saves/savedat2.tm4");
    EXPECT_EQ(filesEndingIn(folder, ".bak"), 20u);
    EXPECT_EQ(filesEndingIn(folder, ".origin"), 20u);
    for (const auto& backup : listBackups("tallomar4"))
        EXPECT_EQ(backupOrigin(backup.path), "/saves/savedat2.tm4");
}

// A record is believed only when it names a save the backup can go back into: an absolute path to
// a regular file as long as the backup and, once the program knows its games, a save of the
// backup's game. Any other record (written by hand, or its save gone) leaves the backup listed as
// one whose save is not known, so that a restore asks for the save.
TEST(RestoreTest, ABackupsRecordMustNameASaveOfItsGameAndLength)
{
    TempUserFolders folders;
    TempDir dir;
    const auto save = dir.write("savedat1.tm4", pattern(40, 1));
    const auto text = dir.write("notes.txt", pattern(40, 2));
    const auto whole = dir.write("savedat4.tm4", pattern(33037, 4));
    const auto shorter = dir.write("savedat2.tm4", pattern(39, 3));
    std::filesystem::create_directories(pathFromUtf8(dir.path() + "/folder.tm4"));
    struct Case {
        const char* what;
        std::string origin;
        bool believed;
        bool knowsGames = false;
    };
    const Case cases[] = {
        {"the save", save, true},
        {"a relative path", "../" + fileNameOf(dir.path()) + "/savedat1.tm4", false},
        {"a file that is gone", dir.path() + "/savedat9.tm4", false},
        {"a file of another length", shorter, false},
        {"a folder", dir.path() + "/folder.tm4", false},
#ifndef _WIN32
        {"a system file", "/etc/hostname", false},
#endif
        {"a text file, while no game is known", text, true},
        {"a text file", text, false, true},
        {"a whole Tallomar 4 save, its game known", whole, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto size = c.origin == whole ? 33037u : 40u;
        const auto backup = backUp(pattern(size, 5), "savedat1.tm4", c.origin);
        if (c.knowsGames)
            setSaveGameOf(&gameOfSave);
        const auto backups = listBackups("tallomar4");
        setSaveGameOf(nullptr);
        const auto listed = std::find_if(backups.begin(), backups.end(),
                                         [&](const BackupEntry& b) { return b.path == backup; });
        ASSERT_NE(listed, backups.end());
        EXPECT_EQ(listed->origin, c.believed ? c.origin : "");
        std::filesystem::remove(pathFromUtf8(backup));
        std::filesystem::remove(pathFromUtf8(backup + ".origin"));
    }
}

// A restore that is refused or fails, whatever step refuses it, leaves every backup where it was
// (the one being restored above all: it may be the one copy of those bytes), even with room for
// only two backups; the one that succeeds removes none it restored.
TEST(RestoreTest, ARestoreThatFailsLeavesEveryBackupInPlace)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& save, test::TempUserFolders& folders)> meanwhile;
        bool writeFails;
        FileError saveError;
    };
    const Case cases[] = {
        {"grown since read",
         [](const std::string& save, test::TempUserFolders&) {
             auto bytes = readFile(save);
             bytes.push_back(0);
             test::writeFile(save, bytes);
         },
         false, FileError::Changed},
        {"the journal cannot be written",
         [](const std::string&, test::TempUserFolders& folders) {
             test::writeFile(folders.data() + "/journal", Bytes{1});
         },
         false, FileError::JournalFailed},
        {"a write fails", nullptr, true, FileError::CannotWrite},
        {"restored", nullptr, false, FileError::None},
    };
    const auto keptBefore = backupsKept();
    setBackupsKept(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempUserFolders folders;
        TempDir dir;
        const auto save = dir.write("savedat3.tm4", pattern(64, 1));
        // Two backups of an earlier run (this run never removes its own).
        const auto folder = folders.backups() + "/tallomar4";
        std::string oldest;
        for (std::uint8_t i = 0; i < 2; ++i) {
            const auto made = backUp(pattern(64, 20 + i), "savedat3.tm4", save);
            const auto earlier =
                folder + "/savedat3.tm4.20000101-00000" + std::to_string(i) + ".bak";
            std::filesystem::rename(pathFromUtf8(made), pathFromUtf8(earlier));
            std::filesystem::rename(pathFromUtf8(made + ".origin"),
                                    pathFromUtf8(earlier + ".origin"));
            if (i == 0)
                oldest = earlier;
        }
        const auto bakBefore = filesEndingIn(folder, ".bak");
        auto read = readWholeSave(save);
        ASSERT_EQ(read.error, FileError::None);
        if (c.meanwhile)
            c.meanwhile(save, folders);
        RestoreResult result;
        {
            std::optional<test::FaultyFileAccess> faulty;
            if (c.writeFails)
                faulty.emplace(test::FileFaults{.writeFails = 1});
            result = restoreBackup(oldest, save, "tallomar4", read.snapshot, saveSession());
        }
        EXPECT_EQ(result.saveError, c.saveError);
        EXPECT_EQ(readFile(oldest), pattern(64, 20));
        // The restore's own backup of what it replaced stays too.
        EXPECT_GE(filesEndingIn(folder, ".bak"), bakBefore);
        if (c.saveError == FileError::None) {
            EXPECT_EQ(readFile(save), pattern(64, 20));
        }
    }
    setBackupsKept(keptBefore);
}

// Restoring goes through the save session: the save must be what was read and exactly as long as
// the backup; what it replaces is backed up first.
TEST(RestoreTest, RestoresOnlyOverTheSaveAsReadAndBacksItUpFirst)
{
    struct Case {
        const char* name;
        std::size_t backupSize;
        // What another program does to the save after it was read; nothing for nullptr.
        void (*meanwhile)(const std::string& save);
        RestoreError error;
        FileError saveError;
    };
    const Case cases[] = {
        {"restored", 64, nullptr, RestoreError::None, FileError::None},
        {"changed since read", 64,
         [](const std::string& save) { test::writeFile(save, pattern(64, 9)); },
         RestoreError::SaveFailed, FileError::Changed},
        {"grown since read", 64,
         [](const std::string& save) {
             auto bytes = readFile(save);
             bytes.push_back(0);
             test::writeFile(save, bytes);
         },
         RestoreError::SaveFailed, FileError::Changed},
        {"shorter backup", 63, nullptr, RestoreError::LengthDiffers, FileError::None},
        {"longer backup", 65, nullptr, RestoreError::LengthDiffers, FileError::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempUserFolders folders;
        TempDir dir;
        const auto save = dir.write("savedat3.tm4", pattern(64, 1));
        const auto backup = backUp(pattern(c.backupSize, 50), "savedat3.tm4", save);
        auto read = readWholeSave(save);
        ASSERT_EQ(read.error, FileError::None);
        if (c.meanwhile)
            c.meanwhile(save);
        const auto before = readFile(save);

        const auto result = restoreBackup(backup, save, "tallomar4", read.snapshot, saveSession());
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.saveError, c.saveError);
        const auto backups = listBackups("tallomar4");
        if (c.error == RestoreError::None) {
            EXPECT_EQ(readFile(save), pattern(64, 50));
            EXPECT_EQ(read.snapshot.bytes, pattern(64, 50));
            ASSERT_EQ(backups.size(), 2u);
            EXPECT_EQ(readFile(backups[0].path), pattern(64, 1));
            EXPECT_EQ(backups[0].origin, absoluteSavePath(save));
        } else {
            EXPECT_EQ(readFile(save), before);
        }
        if (c.error == RestoreError::LengthDiffers) {
            EXPECT_EQ(backups.size(), 1u);
            EXPECT_EQ(restoreReasonText(result, 64),
                      "백업의 크기(" + std::to_string(c.backupSize) +
                          "바이트)가 세이브파일의 크기(64바이트)와 다릅니다. 이 세이브파일의 "
                          "백업이 아닙니다.");
        }
    }
    EXPECT_EQ(byteCountText(33037), "33,037바이트");
    EXPECT_EQ(byteCountText(1234567), "1,234,567바이트");
    EXPECT_EQ(byteCountText(999), "999바이트");
}

} // namespace
} // namespace navlore
