// What the Win32 file access adds to the shared save rules: another writer is kept out while a
// save runs, a file in use elsewhere is not written, and only disk files are opened.

#include "core/FileAccess.h"
#include "core/SaveFile.h"
#include "core/SaveFilePatch.h"
#include "core/System.h"
#include "tests/support/Pattern.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

namespace navlore {
namespace {

using test::pattern;
using test::readFile;
using test::TempDir;

FileError patchOneByte(const std::string& path, SaveSnapshot& snapshot)
{
    return patchSaveFile(path, snapshot, [](SaveImage& image) {
        image.putU8(5, 0xAB);
        return FileError::None;
    });
}

// A handle of "another program" on the file, closed at the end of the scope.
struct OtherHandle {
    OtherHandle(const std::string& path, DWORD access, DWORD share)
        : h(::CreateFileW(widen(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~OtherHandle()
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    HANDLE h;
};

// The file is in use elsewhere: open for writing (as a game writing its save), locked by a reader,
// or held open by a reader that lets nobody write. The save writes nothing and says which; once the
// other handle is gone it goes ahead.
TEST(FileAccessWin32Test, AFileInUseElsewhereIsNotWritten)
{
    struct Case {
        const char* what;
        DWORD access;
        DWORD share;
        bool lock;
        FileError error;
    };
    const Case cases[] = {
        {"open for writing", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
         false, FileError::Locked},
        {"open for writing, sharing nothing but reads", GENERIC_WRITE, FILE_SHARE_READ, false,
         FileError::Locked},
        {"locked by a reader", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true,
         FileError::Locked},
        {"open for reading, sharing nothing but reads", GENERIC_READ, FILE_SHARE_READ, false,
         FileError::InUse},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto original = pattern(64);
        const auto path = dir.write("savedat1.tm4", original);
        auto read = readSaveFile(path, 64);
        ASSERT_EQ(read.error, FileError::None);
        {
            OtherHandle other(path, c.access, c.share);
            ASSERT_NE(other.h, INVALID_HANDLE_VALUE) << c.what;
            OVERLAPPED o{};
            if (c.lock) {
                ASSERT_TRUE(::LockFileEx(other.h, 0, 0, MAXDWORD, MAXDWORD, &o)) << c.what;
            }
            EXPECT_EQ(patchOneByte(path, read.snapshot), c.error) << c.what;
        }
        EXPECT_EQ(readFile(path), original) << c.what;
        EXPECT_EQ(patchOneByte(path, read.snapshot), FileError::None) << c.what;
        EXPECT_EQ(readFile(path)[5], 0xAB) << c.what;
    }
}

// While the bytes are written nobody else can open the file for writing.
TEST(FileAccessWin32Test, NoOtherWriterGetsInDuringASave)
{
    TempDir dir;
    const auto path = dir.write("savedat1.tm4", pattern(64));
    auto read = readSaveFile(path, 64);
    ASSERT_EQ(read.error, FileError::None);
    bool tried = false;
    const auto error = patchSaveFile(
        path, read.snapshot,
        [](SaveImage& image) {
            image.putU8(5, 0xAB);
            return FileError::None;
        },
        [&](const PendingSave&) {
            tried = true;
            OtherHandle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
            EXPECT_EQ(writer.h, INVALID_HANDLE_VALUE);
            EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            return FileError::None;
        });
    EXPECT_TRUE(tried);
    EXPECT_EQ(error, FileError::None);
    EXPECT_EQ(readFile(path)[5], 0xAB);
}

// Disk files only, existing ones only: a folder, a device, a pipe name and a missing file are
// refused, and nothing is created.
TEST(FileAccessWin32Test, OnlyExistingDiskFilesAreOpened)
{
    TempDir dir;
    const auto missing = dir.path() + "/savedat1.tm4";
    for (const std::string& path : {dir.path(), std::string("NUL"), std::string("CONIN$"),
                                    std::string("\\\\.\\pipe\\navlore-no-such-pipe"), missing}) {
        for (auto mode : {FileAccessMode::Read, FileAccessMode::ReadWrite})
            EXPECT_EQ(platformFileAccess().open(path, mode), nullptr) << path;
        EXPECT_EQ(readSaveFile(path, 0).error, FileError::CannotRead) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(missing)));
}

// The same file reached by a second name (a hard link) is the same file; a copy is another.
TEST(FileAccessWin32Test, AFileIsKnownByItsVolumeAndIndex)
{
    TempDir dir;
    const auto original = pattern(64);
    const auto path = dir.write("세이브.tm4", original);
    const auto link = dir.path() + "/link.tm4";
    ASSERT_TRUE(::CreateHardLinkW(widen(link).c_str(), widen(path).c_str(), nullptr));
    auto a = platformFileAccess().open(path, FileAccessMode::Read);
    auto b = platformFileAccess().open(link, FileAccessMode::Read);
    auto other = platformFileAccess().open(dir.write("other.tm4", original), FileAccessMode::Read);
    ASSERT_TRUE(a && b && other);
    EXPECT_EQ(a->info()->identity, b->info()->identity);
    EXPECT_NE(a->info()->identity, other->info()->identity);
    EXPECT_EQ(a->info()->size, 64u);
}

// A read-only file is read but never written.
TEST(FileAccessWin32Test, AReadOnlyFileIsNotWritten)
{
    TempDir dir;
    const auto original = pattern(64);
    const auto path = dir.write("세이브.tm4", original);
    ASSERT_TRUE(::SetFileAttributesW(widen(path).c_str(), FILE_ATTRIBUTE_READONLY));
    struct Writable {
        std::wstring path;
        ~Writable() { ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); }
    } writableAgain{widen(path)};
    if (OtherHandle(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).h !=
        INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "read-only files are writable here (Wine run by root)";
    auto read = readSaveFile(path, 64);
    ASSERT_EQ(read.error, FileError::None);
    EXPECT_EQ(patchOneByte(path, read.snapshot), FileError::CannotWrite);
    EXPECT_EQ(readFile(path), original);
}

} // namespace
} // namespace navlore
