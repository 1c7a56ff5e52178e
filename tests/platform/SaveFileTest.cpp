/*
 * Tests of the save-file calls. patchSaveFile takes a minimum length, hands an image of the file
 * to an edit callback and returns that callback's error. A file that is too short, or an edit that
 * fails, leaves the file unchanged. A successful patch writes back at the same length.
 * readSaveFile and patchSaveFile refuse paths that are not existing regular files, and both follow
 * a symbolic link to its target.
 */
#include "platform/SaveFile.h"

#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace navlore {
namespace {

using test::readFile;
using test::TempDir;

// Byte i is i * 7 + 3 kept to its low eight bits, so i = 1 gives 10. Neighbours always differ by
// 7, so no edited byte can match the byte next to it by chance.
Bytes pattern(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

TEST(SaveFileTest, PatchWritesOnlyWhatChangedAndKeepsTheLength)
{
    TempDir dir;
    const auto original = pattern(100);
    const auto path = dir.write("save.bin", original);
    const auto error = patchSaveFile(path, 50, [](SaveImage& image) {
        image.putU16(10, 0xBEEF);
        image.putText(20, 4, "ab");
        image.putU32(98, 0x11223344); // runs past the end: the tail is dropped
        return FileError::None;
    });
    EXPECT_EQ(error, FileError::None);
    auto expected = original;
    // putU16 stores the low byte first: 0xBEEF becomes 0xEF at 10 and 0xBE at 11.
    expected[10] = 0xEF;
    expected[11] = 0xBE;
    expected[20] = 'a';
    expected[21] = 'b';
    // A text of width 4 at 20 zero-fills its unused bytes and the terminator at 24, so five bytes
    // change.
    expected[22] = expected[23] = expected[24] = 0;
    // Of 0x11223344 at 98, only the two low bytes fit in the 100-byte file.
    expected[98] = 0x44;
    expected[99] = 0x33;
    EXPECT_EQ(readFile(path), expected);
}

TEST(SaveFileTest, RefusalsLeaveTheFileAsItWas)
{
    TempDir dir;
    const auto original = pattern(40);
    const auto path = dir.write("save.bin", original);
    bool called = false;
    auto edit = [&](SaveImage& image) {
        called = true;
        image.putU8(0, 0);
        return FileError::UnknownVariant;
    };
    // A 40-byte file is shorter than the minimum of 41, so it is refused before the edit runs.
    EXPECT_EQ(patchSaveFile(path, 41, edit), FileError::TooShort);
    EXPECT_FALSE(called);
    // The edit's own error is returned, and its change to byte 0 is never written.
    EXPECT_EQ(patchSaveFile(path, 40, edit), FileError::UnknownVariant);
    EXPECT_TRUE(called);
    EXPECT_EQ(readFile(path), original);

    ::chmod(path.c_str(), 0444);
    if (::geteuid() != 0) { // root writes read-only files
        EXPECT_EQ(patchSaveFile(path, 1, [](SaveImage&) { return FileError::None; }),
                  FileError::CannotWrite);
    }
}

TEST(SaveFileTest, OnlyExistingRegularFilesAreOpened)
{
    TempDir dir;
    const auto fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto missing = dir.path() + "/missing";
    auto none = [](SaveImage&) { return FileError::None; };
    for (const auto& path : {fifo, dir.path(), std::string("/dev/zero"), missing}) {
        EXPECT_EQ(readSaveFile(path, 0).error, FileError::CannotRead) << path;
        EXPECT_EQ(patchSaveFile(path, 0, none), FileError::CannotWrite) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(missing)); // never created
}

TEST(SaveFileTest, ASymbolicLinkPatchesItsTarget)
{
    TempDir dir;
    // A target name with Hangul and a space checks that non-ASCII paths are followed.
    const auto target = dir.write("세이브 파일.bin", pattern(16));
    const auto link = dir.path() + "/link";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(patchSaveFile(link, 16,
                            [](SaveImage& image) {
                                image.putU8(3, 0xAA);
                                return FileError::None;
                            }),
              FileError::None);
    EXPECT_EQ(readFile(target)[3], 0xAA);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const auto read = readSaveFile(link, 16);
    EXPECT_EQ(read.error, FileError::None);
    EXPECT_EQ(read.image.u8(3), 0xAAu);
}

TEST(SaveFileTest, FileNameAndChangedRanges)
{
    EXPECT_EQ(fileNameOf("/a/b/savedat3.tm4"), "savedat3.tm4");
    EXPECT_EQ(fileNameOf("savedat3.tm4"), "savedat3.tm4");
    const Bytes a{1, 2, 3, 4, 5, 6};
    const Bytes b{1, 9, 9, 4, 5, 0};
    // Each range is {offset, length}: bytes 1 and 2 differ, giving {1, 2}; byte 5 differs, giving
    // {5, 1}.
    const std::vector<ByteRange> expected{{1, 2}, {5, 1}};
    EXPECT_EQ(changedRanges(a, b), expected);
    EXPECT_TRUE(changedRanges(a, a).empty());
}

} // namespace
} // namespace navlore
