#include "core/FileAccessMemory.h"

#include "core/Backup.h"
#include "core/SaveFile.h"
#include "core/SaveFilePatch.h"
#include "tests/support/Pattern.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

namespace navlore {
namespace {

using test::pattern;
Bytes readAll(FileHandle& file)
{
    Bytes out(static_cast<std::size_t>(file.info()->size));
    EXPECT_EQ(file.readAt(0, out.data(), out.size()), out.size());
    return out;
}

// Positioned reads and writes as pread and pwrite do them on a regular file.
TEST(MemoryFileAccessTest, ReadsAndWritesAtOffsets)
{
    MemoryFileAccess files;
    EXPECT_EQ(files.open("/saves/none.tm4", FileAccessMode::Read), nullptr);
    files.write("/saves/a.tm4", {1, 2, 3, 4});

    auto file = files.open("/saves/a.tm4", FileAccessMode::ReadWrite);
    ASSERT_NE(file, nullptr);
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(file->readAt(2, buffer, 8), 2u); // short at the end of the file
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(file->readAt(9, buffer, 8), 0u);
    const std::uint8_t data[] = {9, 9};
    EXPECT_EQ(file->writeAt(1, data, 2), 2u);
    EXPECT_EQ(file->writeAt(6, data, 2), 2u); // past the end: the gap reads as zeros
    EXPECT_EQ(*files.find("/saves/a.tm4"), (Bytes{1, 9, 9, 4, 0, 0, 9, 9}));
    EXPECT_EQ(file->info()->size, 8u);
    EXPECT_TRUE(file->flush());
    EXPECT_TRUE(file->close());

    // A file opened for reading is never written.
    auto reader = files.open("/saves/a.tm4", FileAccessMode::Read);
    EXPECT_EQ(reader->writeAt(0, data, 2), 0u);
    EXPECT_EQ((*files.find("/saves/a.tm4"))[0], 1);
}

// What another program does to a path leaves the handles open on the old file with that file, as
// on POSIX; opening the path again finds whatever it names now.
TEST(MemoryFileAccessTest, HandlesKeepTheirFileWhenThePathChanges)
{
    MemoryFileAccess files;
    files.write("/s/save", pattern(16, 1));
    auto old = files.open("/s/save", FileAccessMode::Read);
    const auto identity = old->info()->identity;
    EXPECT_EQ(files.open("/s/save", FileAccessMode::Read)->info()->identity, identity);

    // Written over in place: the same file, new bytes.
    files.write("/s/save", pattern(16, 2));
    EXPECT_EQ(readAll(*old), pattern(16, 2));
    EXPECT_EQ(files.identity("/s/save"), identity);

    // A new file renamed over the path.
    files.write("/s/save.new", pattern(16, 2));
    EXPECT_TRUE(files.rename("/s/save.new", "/s/save"));
    EXPECT_EQ(files.find("/s/save.new"), nullptr);
    EXPECT_NE(files.identity("/s/save"), identity);
    EXPECT_EQ(readAll(*old), pattern(16, 2));

    // A link to another slot: both paths lead to the one file.
    files.write("/s/other", pattern(16, 3));
    EXPECT_TRUE(files.link("/s/other", "/s/save"));
    EXPECT_EQ(files.identity("/s/save"), files.identity("/s/other"));
    EXPECT_EQ(*files.find("/s/save"), pattern(16, 3));

    // Cut in place, then removed: the handle still reads the file it has.
    auto cut = files.open("/s/save", FileAccessMode::Read);
    EXPECT_TRUE(files.resize("/s/save", 5));
    EXPECT_EQ(cut->info()->size, 5u);
    EXPECT_TRUE(files.remove("/s/save"));
    EXPECT_EQ(files.open("/s/save", FileAccessMode::Read), nullptr);
    const auto other = pattern(16, 3);
    EXPECT_EQ(readAll(*cut), Bytes(other.begin(), other.begin() + 5));
    EXPECT_FALSE(files.resize("/s/save", 1));
    EXPECT_FALSE(files.rename("/s/save", "/s/x"));
}

// One handle at a time holds a file's lock, until it is closed or destroyed.
TEST(MemoryFileAccessTest, LocksAreHeldPerHandle)
{
    MemoryFileAccess files;
    files.write("/s/save", pattern(4, 0));
    auto first = files.open("/s/save", FileAccessMode::ReadWrite);
    auto second = files.open("/s/save", FileAccessMode::ReadWrite);
    EXPECT_EQ(first->lockExclusive(), LockResult::Locked);
    EXPECT_EQ(first->lockExclusive(), LockResult::Locked);
    EXPECT_EQ(second->lockExclusive(), LockResult::HeldByOther);
    EXPECT_TRUE(first->close());
    EXPECT_EQ(second->lockExclusive(), LockResult::Locked);
    second.reset();
    EXPECT_EQ(files.open("/s/save", FileAccessMode::Read)->lockExclusive(), LockResult::Locked);
}

// Set as the file access and the backups' file operations, a save, its checks and its backup all
// stay in memory: the backup holds the whole file as it was before the first write (past the
// bytes the save reads), under the name a backup on the disk gets, and the newest twenty are kept.
#ifndef _WIN32
// Backups in memory serve the fuzzers, which are built for Linux only; the store names the backup
// folder with the system's separator, which this test spells with '/'.
TEST(MemoryFileAccessTest, SavesAndBackupsStayInMemory)
{
    test::TempUserFolders folders;
    MemoryFileAccess files;
    setFileAccess(&files);
    setBackupFiles(&files);
    const std::string path = folders.dataHome() + "/savedat1.tm4";
    const auto original = pattern(3000, 4);
    files.write(path, original);

    auto read = readSaveFile(path, 100);
    ASSERT_EQ(read.error, FileError::None);
    const auto edit = [](SaveImage& image) {
        image.putU8(10, 0xAB);
        return FileError::None;
    };
    SaveSession session;
    session.addStep(&backUpBeforeFirstWrite);
    EXPECT_EQ(session.save({path, "tallomar4", read.snapshot}, edit), FileError::None);
    auto expected = original;
    expected[10] = 0xAB;
    EXPECT_EQ(*files.find(path), expected);

    const auto folder = folders.backups() + "/tallomar4";
    auto names = files.regularFiles(folder);
    // The backup, and beside it the record of the save it came from.
    ASSERT_EQ(names.size(), 2u);
    std::sort(names.begin(), names.end());
    EXPECT_TRUE(names[0].starts_with("savedat1.tm4.") && names[0].ends_with(".bak")) << names[0];
    EXPECT_EQ(*files.find(folder + "/" + names[0]), original);
    EXPECT_EQ(names[1], names[0] + ".origin");
    EXPECT_EQ(*files.find(folder + "/" + names[1]), Bytes(path.begin(), path.end()));
    EXPECT_FALSE(std::filesystem::exists(folders.backups()));

    // A changed file is refused before any backup or write.
    files.write(path, original);
    EXPECT_EQ(patchSaveFile(path, read.snapshot, edit), FileError::Changed);
    EXPECT_EQ(*files.find(path), original);

    // Twenty backups of an earlier run, then five of this one: the five oldest of the earlier
    // run go.
    for (int i = 0; i < 20; ++i) {
        const auto name = folder + "/savedat2.tm4.2001010" + std::to_string(i / 10) + "-00000" +
                          std::to_string(i % 10) + ".bak";
        files.write(name, original);
        files.setMadeAt(name, 978307200 + i);
    }
    for (std::uint8_t i = 0; i < 5; ++i) {
        const auto bytes = pattern(40, i);
        const auto made =
            backUpSave("tallomar4", "savedat2.tm4", bytes.size(),
                       [&bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
                           std::copy_n(bytes.begin() + offset, out.size(), out.begin());
                           return true;
                       });
        ASSERT_EQ(made.error, BackupError::None);
    }
    names = files.regularFiles(folder);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("savedat2.tm4."); }),
              20);
    EXPECT_EQ(files.find(folder + "/savedat2.tm4.20010100-000004.bak"), nullptr);
    EXPECT_NE(files.find(folder + "/savedat2.tm4.20010100-000005.bak"), nullptr);
    EXPECT_EQ(files.regularFiles(folders.backups()).size(), 0u); // the game folders hold them

    setFileAccess(nullptr);
    setBackupFiles(nullptr);
}
#endif

} // namespace
} // namespace navlore
