#include "core/SaveFile.h"
#include "core/SaveFilePatch.h"

#include "core/Backup.h"
#include "core/SaveSession.h"
#include "core/System.h"
#include "framework/FileMessages.h"
#include "tests/support/FaultyFileAccess.h"
#include "tests/support/LockHolder.h"
#include "tests/support/Pattern.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// FIFOs, devices, symbolic links, locks held by a child process and a full tmpfs are Linux's;
// the Windows file access has its own tests of those (FileAccessWin32Test.cpp).
#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#ifndef __EMSCRIPTEN__
#include <sys/mount.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace navlore {
namespace {

using test::pattern;
namespace fs = std::filesystem;
using test::FaultyFileAccess;
using test::FileFaults;
using test::readFile;
using test::TempDir;

SaveSnapshot snapshotOf(const std::string& path, std::size_t needed)
{
    auto read = readSaveFile(path, needed);
    EXPECT_EQ(read.error, FileError::None) << path;
    return read.snapshot;
}

// The length of the files that patchThreeRanges writes.
constexpr std::size_t kThreeRangesSize = 10000;

// Three separate changes, more than a page apart so that each is a write of its own: bytes
// 10..11, 5000 and 9990..9993.
FileError patchThreeRanges(const std::string& path, SaveSnapshot& snapshot)
{
    return patchSaveFile(path, snapshot, [](SaveImage& image) {
        image.putU16(10, 0xBEEF);
        image.putU8(5000, 0x55);
        image.putU32(9990, 0x11223344);
        return FileError::None;
    });
}

Bytes withThreeRanges(Bytes b)
{
    b[10] = 0xEF;
    b[11] = 0xBE;
    b[5000] = 0x55;
    b[9990] = 0x44;
    b[9991] = 0x33;
    b[9992] = 0x22;
    b[9993] = 0x11;
    return b;
}

TEST(SaveFileTest, PatchWritesOnlyWhatChangedAndKeepsTheLength)
{
    TempDir dir;
    const auto original = pattern(100);
    const auto path = dir.write("save.bin", original);
    auto snapshot = snapshotOf(path, 100);
    const auto error = patchSaveFile(path, snapshot, [](SaveImage& image) {
        image.putU16(10, 0xBEEF);
        image.putText(20, 4, "ab");
        image.putU32(98, 0x11223344); // runs past the end: the tail is dropped
        return FileError::None;
    });
    EXPECT_EQ(error, FileError::None);
    auto expected = original;
    expected[10] = 0xEF;
    expected[11] = 0xBE;
    expected[20] = 'a';
    expected[21] = 'b';
    expected[22] = expected[23] = expected[24] = 0;
    expected[98] = 0x44;
    expected[99] = 0x33;
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(snapshot.bytes, expected);
}

TEST(SaveFileTest, RefusalsLeaveTheFileAsItWas)
{
    TempDir dir;
    const auto original = pattern(40);
    const auto path = dir.write("save.bin", original);
    EXPECT_EQ(readSaveFile(path, 41).error, FileError::TooShort);
    auto snapshot = snapshotOf(path, 40);
    EXPECT_EQ(patchSaveFile(path, snapshot,
                            [](SaveImage& image) {
                                image.putU8(0, 0);
                                return FileError::UnknownVariant;
                            }),
              FileError::UnknownVariant);
    EXPECT_EQ(readFile(path), original);

#ifndef _WIN32
    ::chmod(path.c_str(), 0444);
    if (::geteuid() != 0) { // root writes read-only files
        EXPECT_EQ(patchSaveFile(path, snapshot, [](SaveImage&) { return FileError::None; }),
                  FileError::CannotWrite);
    }
#endif
}

#ifndef _WIN32
TEST(SaveFileTest, OnlyExistingRegularFilesAreOpened)
{
    TempDir dir;
    const auto fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto missing = dir.path() + "/missing";
    auto none = [](SaveImage&) { return FileError::None; };
    for (const auto& path : {fifo, dir.path(), std::string("/dev/zero"), missing}) {
        SaveSnapshot snapshot;
        EXPECT_EQ(readSaveFile(path, 0).error, FileError::CannotRead) << path;
        EXPECT_EQ(patchSaveFile(path, snapshot, none),
                  path == missing ? FileError::Missing : FileError::CannotWrite)
            << path;
    }
    EXPECT_FALSE(fs::exists(missing)); // never created
}
#endif

#ifndef _WIN32
TEST(SaveFileTest, ASymbolicLinkPatchesItsTarget)
{
    TempDir dir;
    const auto target = dir.write("세이브 파일.bin", pattern(16));
    const auto link = dir.path() + "/link";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    auto snapshot = snapshotOf(link, 16);
    EXPECT_EQ(patchSaveFile(link, snapshot,
                            [](SaveImage& image) {
                                image.putU8(3, 0xAA);
                                return FileError::None;
                            }),
              FileError::None);
    EXPECT_EQ(readFile(target)[3], 0xAA);
    EXPECT_TRUE(fs::is_symlink(link));
    const auto read = readSaveFile(link, 16);
    EXPECT_EQ(read.error, FileError::None);
    EXPECT_EQ(read.image.u8(3), 0xAAu);
}
#endif

// The file is read up to the bytes the format needs and no further; a save checks those bytes,
// the file's identity and its length against what was read, and writes nothing when they differ.
TEST(SaveFileTest, ASaveGoesAheadOnlyOnTheFileAsItWasRead)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path, TempDir& dir)> change;
        FileError expected;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&, TempDir&) {}, FileError::None},
        {"a byte past the needed ones",
         [](const std::string& p, TempDir&) {
             auto b = readFile(p);
             b[150] ^= 0xFF;
             test::writeInPlace(p, b);
         },
         FileError::None},
        {"a needed byte, in place",
         [](const std::string& p, TempDir&) {
             auto b = readFile(p);
             b[99] ^= 0xFF;
             test::writeInPlace(p, b);
         },
         FileError::Changed},
        {"renamed over with the same bytes",
         [](const std::string& p, TempDir& d) { fs::rename(d.write("new", readFile(p)), p); },
         FileError::Changed},
        {"cut short after the needed bytes",
         [](const std::string& p, TempDir&) { fs::resize_file(p, 150); }, FileError::Changed},
        {"cut short into the needed bytes",
         [](const std::string& p, TempDir&) { fs::resize_file(p, 60); }, FileError::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto path = dir.write("save.bin", pattern(200));
        auto snapshot = snapshotOf(path, 100);
        ASSERT_EQ(snapshot.bytes.size(), 100u);
        c.change(path, dir);
        const auto before = readFile(path);
        bool edited = false;
        const auto error = patchSaveFile(path, snapshot, [&](SaveImage& image) {
            edited = true;
            EXPECT_EQ(image.size(), 100u);
            image.putU8(5, 0);
            return FileError::None;
        });
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(edited, c.expected == FileError::None);
        auto expected = before;
        if (c.expected == FileError::None) {
            expected[5] = 0;
            // Saves from the same snapshot go on: it now holds what was written.
            EXPECT_EQ(patchSaveFile(path, snapshot,
                                    [](SaveImage& image) {
                                        image.putU8(6, 0);
                                        return FileError::None;
                                    }),
                      FileError::None);
            expected[6] = 0;
        }
        EXPECT_EQ(readFile(path), expected);
    }
}

// The step before the writes sees the checked file and the ranges to come; its error stops the
// save before anything is written.
TEST(SaveFileTest, TheStepBeforeTheWritesRunsAfterTheChecks)
{
    TempDir dir;
    const auto original = pattern(kThreeRangesSize);
    const auto path = dir.write("save.bin", original);
    auto snapshot = snapshotOf(path, kThreeRangesSize);
    int calls = 0;
    const auto step = [&](const PendingSave& pending) {
        ++calls;
        EXPECT_EQ(pending.path, path);
        EXPECT_EQ(pending.current, original);
        EXPECT_EQ(pending.edited, withThreeRanges(original));
        EXPECT_EQ(pending.ranges, (std::vector<ByteRange>{{10, 2}, {5000, 1}, {9990, 4}}));
        EXPECT_EQ(pending.info.size, kThreeRangesSize);
        Bytes first(4);
        EXPECT_EQ(pending.file.readAt(0, first.data(), 4), std::optional<std::size_t>(4));
        return FileError::CannotWrite;
    };
    const auto edit = [](SaveImage& image) {
        image.putU16(10, 0xBEEF);
        image.putU8(5000, 0x55);
        image.putU32(9990, 0x11223344);
        return FileError::None;
    };
    EXPECT_EQ(patchSaveFile(path, snapshot, edit, step), FileError::CannotWrite);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readFile(path), original);

    fs::resize_file(path, 99);
    EXPECT_EQ(patchSaveFile(path, snapshot, edit, step), FileError::Changed);
    EXPECT_EQ(calls, 1);
}

// The save session runs its steps before the first write in the order they were added, with the
// target of the save; the first error stops the save with nothing written and no later step run.
TEST(SaveSessionTest, StepsRunInTheirOrderAndTheFirstErrorStopsTheSave)
{
    TempDir dir;
    const auto original = pattern(100);
    const auto path = dir.write("save.bin", original);
    auto snapshot = snapshotOf(path, 100);
    std::vector<std::string> calls;
    FileError refusal = FileError::None;
    SaveSession session;
    session.addStep([&](const PendingSave& pending, const SaveTarget& target) {
        calls.push_back("first " + std::string(target.gameFolder));
        EXPECT_EQ(pending.current, target.snapshot.bytes);
        EXPECT_EQ(&target.snapshot, &snapshot);
        target.snapshot.backedUp = true;
        return FileError::None;
    });
    const int refusing = session.addStep([&](const PendingSave&, const SaveTarget&) {
        calls.push_back("second");
        return refusal;
    });
    session.addStep([&](const PendingSave&, const SaveTarget&) {
        calls.push_back("third");
        return FileError::None;
    });
    const auto save = [&](std::uint8_t value) {
        return session.save({path, "game", snapshot}, [value](SaveImage& image) {
            image.putU8(50, value);
            return FileError::None;
        });
    };

    refusal = FileError::Locked;
    EXPECT_EQ(save(1), FileError::Locked);
    EXPECT_EQ(calls, (std::vector<std::string>{"first game", "second"}));
    EXPECT_EQ(readFile(path), original);

    calls.clear();
    refusal = FileError::None;
    EXPECT_EQ(save(2), FileError::None);
    EXPECT_EQ(calls, (std::vector<std::string>{"first game", "second", "third"}));
    EXPECT_EQ(readFile(path)[50], 2);
    EXPECT_EQ(snapshot.bytes, readFile(path));
    EXPECT_TRUE(snapshot.backedUp) << "a step's mark on the snapshot outlives the save";

    calls.clear();
    session.removeStep(refusing);
    refusal = FileError::Locked;
    EXPECT_EQ(save(3), FileError::None);
    EXPECT_EQ(calls, (std::vector<std::string>{"first game", "third"}));
    EXPECT_EQ(readFile(path)[50], 3);
}

// The second line of every message about a file that could not be read or written.
TEST(SaveSessionTest, EveryErrorHasItsReasonLine)
{
    const std::pair<FileError, std::string> cases[] = {
        {FileError::None, ""},
        {FileError::CannotRead, "파일을 읽을 수 없습니다."},
        {FileError::CannotWrite, "파일을 쓸 수 없습니다."},
        {FileError::TooShort, "파일이 너무 짧습니다."},
        {FileError::UnknownVariant, "주인공을 알 수 없는 세이브파일입니다."},
        {FileError::Changed, "파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오."},
        {FileError::Locked,
         "다른 프로그램이 파일을 쓰고 있습니다. 그 프로그램을 닫고 다시 저장하십시오."},
        {FileError::PartlyWritten, "파일이 일부만 저장되었습니다."},
        {FileError::BackupFailed, backupReasonText(BackupError::CannotWrite)},
        {FileError::BackupTooLarge, backupReasonText(BackupError::TooLarge)},
        {FileError::ChangedWhileSaving,
         "저장하는 동안 다른 프로그램이 파일을 바꾸었습니다. 다시 여십시오."},
        {FileError::InUse,
         "다른 프로그램이 파일을 열어 두고 있습니다. 그 프로그램을 닫고 다시 저장하십시오."},
        {FileError::BackupCannotRead, backupReasonText(BackupError::CannotRead)},
        {FileError::Missing, "파일을 찾을 수 없습니다. 옮겼거나 지웠는지 확인하십시오."},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(reasonText(error), text) << static_cast<int>(error);
    EXPECT_NE(reasonText(FileError::BackupFailed), "");
    EXPECT_NE(reasonText(FileError::BackupTooLarge), reasonText(FileError::BackupFailed));
}

// A save whose file was removed or moved since it was read says that the file is not there, not
// that it cannot be written.
TEST(SaveFileTest, ASaveOfAFileThatIsGoneSaysSo)
{
    TempDir dir;
    const auto path = dir.write("savedat1.tm4", Bytes(64, 1));
    auto read = readSaveFile(path, 64);
    ASSERT_EQ(read.error, FileError::None);
    fs::rename(pathFromUtf8(path), pathFromUtf8(path + ".moved"));
    EXPECT_EQ(patchSaveFile(path, read.snapshot,
                            [](SaveImage& image) {
                                image.putU8(1, 2);
                                return FileError::None;
                            }),
              FileError::Missing);
}

// The backup reads the rest of the file (past the bytes the save checked) itself: when that read
// fails the save stops before writing, with the backup's own reason.
TEST(SaveSessionTest, ABackupThatCannotReadTheFileSaysSo)
{
    test::TempUserFolders folders;
    TempDir dir;
    const auto original = pattern(3000);
    const auto path = dir.write("savedat1.tm4", original);
    auto snapshot = snapshotOf(path, 1000);
    FaultyFileAccess faulty({.readFailsAt = 2500});
    const auto error = saveSession().save({path, "tallomar4", snapshot}, [](SaveImage& image) {
        image.putU8(10, 0x77);
        return FileError::None;
    });
    EXPECT_EQ(error, FileError::BackupCannotRead);
    EXPECT_EQ(reasonText(error), "백업할 파일을 읽을 수 없습니다. 백업 폴더: " + backupFolder());
    EXPECT_EQ(readFile(path), original);
}

// Changes less than a page apart go out as one write of the span between them, rewriting the
// bytes between with what they hold; changes farther apart stay writes of their own.
TEST(SaveFileTest, ChangesWithinAPageAreOneWrite)
{
    struct Case {
        const char* what;
        std::vector<std::size_t> changed;
        std::vector<ByteRange> written;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"next to each other", {10, 11, 12}, {{10, 3}}},
        {"4095 bytes between", {10, 4106}, {{10, 4097}}},
        {"4096 bytes between", {10, 4107}, {{10, 1}, {4107, 1}}},
        {"a chain, each close to the last", {0, 3000, 6000, 9000}, {{0, 9001}}},
        {"two groups", {0, 100, 9000, 9001}, {{0, 101}, {9000, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto current = pattern(12000);
        auto edited = current;
        for (const auto at : c.changed)
            edited[at] = static_cast<std::uint8_t>(~edited[at]);
        EXPECT_EQ(rangesToWrite(current, edited), c.written);
    }
}

// Every failure after the first byte was written puts the written bytes back: the file is as it
// was (CannotWrite), or the person learns that it is not (PartlyWritten).
TEST(SaveFileTest, AFailedSaveIsUndone)
{
    struct Case {
        const char* what;
        FileFaults faults;
        FileError expected;
        std::optional<bool> unchanged; // nullopt: the file may be either way
    };
    const Case cases[] = {
        {"the first write fails", {.writeFails = 1}, FileError::CannotWrite, true},
        {"the third write fails", {.writeFails = 3}, FileError::CannotWrite, true},
        {"the disk fills during the third write",
         {.writeFails = 3, .failingWriteHalfDone = true},
         FileError::CannotWrite,
         true},
        {"the flush fails", {.flushFails = 1}, FileError::CannotWrite, true},
        {"the close fails", {.closeFails = 1}, FileError::CannotWrite, true},
        {"the third write fails and so does putting back",
         {.writeFails = 3, .laterWritesFail = true},
         FileError::PartlyWritten,
         false},
        {"the flush fails and so does putting back",
         {.writeFails = 4, .laterWritesFail = true, .flushFails = 1},
         FileError::PartlyWritten,
         false},
        // The bytes are back in place but not known to be on the disk.
        {"the flush of what was put back fails",
         {.writeFails = 2, .flushFails = 1},
         FileError::PartlyWritten,
         std::nullopt},
        {"a read at the start fails", {.readFailsAt = 0}, FileError::CannotRead, true},
        {"a read of the last needed byte fails",
         {.readFailsAt = kThreeRangesSize - 1},
         FileError::CannotRead,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto original = pattern(kThreeRangesSize);
        const auto path = dir.write("save.bin", original);
        auto snapshot = snapshotOf(path, kThreeRangesSize);
        {
            FaultyFileAccess faulty(c.faults);
            EXPECT_EQ(patchThreeRanges(path, snapshot), c.expected);
        }
        const auto after = readFile(path);
        if (c.unchanged) {
            EXPECT_EQ(after == original, *c.unchanged);
        }
        EXPECT_EQ(snapshot.bytes, original); // a failed save never moves the snapshot
        if (c.unchanged == true) {
            EXPECT_EQ(patchThreeRanges(path, snapshot), FileError::None);
            EXPECT_EQ(readFile(path), withThreeRanges(original));
        }
    }
}

TEST(SaveFileTest, AReadErrorIsNeverTakenForTheEndOfTheFile)
{
    TempDir dir;
    const auto path = dir.write("save.bin", pattern(40000));
    for (const std::uint64_t at : {0u, 35000u, 39999u}) {
        FaultyFileAccess faulty({.readFailsAt = at});
        EXPECT_EQ(readSaveFile(path, 40000).error, FileError::CannotRead) << at;
    }
    // Bytes after the needed ones are never read.
    FaultyFileAccess faulty({.readFailsAt = 100});
    EXPECT_EQ(readSaveFile(path, 100).error, FileError::None);
}

#ifndef _WIN32
// Another program holds a lock on the file: the save waits for nothing and writes nothing.
TEST(SaveFileTest, AFileLockedByAnotherProgramIsNotWritten)
{
    TempDir dir;
    const auto original = pattern(kThreeRangesSize);
    const auto path = dir.write("save.bin", original);
    auto snapshot = snapshotOf(path, kThreeRangesSize);

    test::LockHolder other(path);
    ASSERT_TRUE(other.locked());
    EXPECT_EQ(patchThreeRanges(path, snapshot), FileError::Locked);
    EXPECT_EQ(readFile(path), original);

    other.release();
    EXPECT_EQ(patchThreeRanges(path, snapshot), FileError::None);
    EXPECT_EQ(readFile(path), withThreeRanges(original));
}
#endif

// (Not in the browser build: nothing can be mounted from under Node.)
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A real full file system: a small tmpfs holding a sparse save whose second changed byte lies in
// a hole. The first range is written, the second finds no space, the first is put back.
TEST(SaveFileTest, AFullFileSystemLeavesTheSaveAsItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir dir;
    const auto mountPoint = dir.path() + "/small";
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here (errno " << errno << ")";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    // Page 0 holds data, pages 1 to 9 are a hole.
    const auto path = mountPoint + "/save.bin";
    const auto page = pattern(4096);
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, page.data(), page.size(), 0), 4096);
        ASSERT_EQ(::ftruncate(fd, 40960), 0);
        ::close(fd);
    }
    auto snapshot = snapshotOf(path, 40960);
    // Fill the file system.
    {
        const int fd = ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const Bytes chunk(4096, 1);
        while (::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        ::close(fd);
    }
    const auto before = readFile(path);
    EXPECT_EQ(patchSaveFile(path, snapshot,
                            [](SaveImage& image) {
                                image.putU8(10, 0xAA);
                                image.putU8(20000, 0xBB);
                                return FileError::None;
                            }),
              FileError::CannotWrite);
    EXPECT_EQ(readFile(path), before);
}
#endif

#ifndef _WIN32
// Why a save cannot be opened for writing, from what the system says: a read-only file system
// or a file nobody may write is read-only; any other refusal is a missing right.
TEST(SaveFileTest, AWriteRefusedByTheSystemSaysWhy)
{
    struct Case {
        int error;
        unsigned mode;
        OpenFailure expected;
    };
    const Case cases[] = {
        {EROFS, S_IFREG | 0644, OpenFailure::ReadOnly},
        {EACCES, S_IFREG | 0444, OpenFailure::ReadOnly},
        {EPERM, S_IFREG | 0400, OpenFailure::ReadOnly},
        {EACCES, S_IFREG | 0644, OpenFailure::AccessDenied},
        {EPERM, S_IFREG | 0600, OpenFailure::AccessDenied},
        {EACCES, 0, OpenFailure::AccessDenied},
        {ENOENT, 0, OpenFailure::Missing},
        {ENOTDIR, 0, OpenFailure::Missing},
        {EISDIR, S_IFDIR | 0555, OpenFailure::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openFailureFromErrno(c.error, c.mode), c.expected) << c.error << " " << c.mode;

    EXPECT_EQ(reasonText(FileError::ReadOnly), "파일이 읽기 전용입니다.");
    EXPECT_EQ(reasonText(FileError::AccessDenied), "파일에 쓸 권한이 없습니다.");

    // A real read-only file, where permissions apply (not to root).
    if (::geteuid() == 0)
        return;
    TempDir dir;
    const auto path = dir.write("savedat1.tm4", Bytes(64, 1));
    auto read = readSaveFile(path, 64);
    ASSERT_EQ(read.error, FileError::None);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(patchSaveFile(path, read.snapshot,
                            [](SaveImage& image) {
                                image.putU8(1, 2);
                                return FileError::None;
                            }),
              FileError::ReadOnly);
}
#endif

TEST(SaveFileTest, FileNameAndChangedRanges)
{
    EXPECT_EQ(fileNameOf("/a/b/savedat3.tm4"), "savedat3.tm4");
    EXPECT_EQ(fileNameOf("savedat3.tm4"), "savedat3.tm4");
#ifdef _WIN32
    EXPECT_EQ(fileNameOf("C:\\게임\\save/savedat3.tm4"), "savedat3.tm4");
    EXPECT_EQ(fileNameOf("C:\\게임\\savedat3.tm4"), "savedat3.tm4");
#else
    EXPECT_EQ(fileNameOf("/a/b\\savedat3.tm4"), "b\\savedat3.tm4");
#endif
    const Bytes a{1, 2, 3, 4, 5, 6};
    const Bytes b{1, 9, 9, 4, 5, 0};
    const std::vector<ByteRange> expected{{1, 2}, {5, 1}};
    EXPECT_EQ(changedRanges(a, b), expected);
    EXPECT_TRUE(changedRanges(a, a).empty());
}

} // namespace
} // namespace navlore
