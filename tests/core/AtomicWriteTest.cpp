// Small files of the person's own (settings, name tables, names exported) are replaced whole
// through a temporary file of the write's own: whatever stands under a temporary name beside
// them is never opened.

#include "core/AtomicWrite.h"

#include "core/System.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace navlore {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Links to another file and FIFOs planted under the temporary names a write could pick (the
// names earlier builds used too): the write goes ahead without following a link or waiting on a
// FIFO, and leaves the planted things and the linked file as they were.
TEST(AtomicWriteTest, NothingPlantedUnderATemporaryNameIsFollowed)
{
    test::TempDir dir;
    const auto target = dir.write("navlore.conf", Bytes{'o', 'l', 'd'});
    const auto victim = dir.write("savedat1.tm4", Bytes(64, 7));
    std::vector<std::string> planted{target + ".navlore-tmp"};
    for (int n = 1; n <= 90; ++n)
        planted.push_back(target + ".navlore-tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(n));
    for (std::size_t i = 0; i < planted.size(); ++i) {
        if (i % 2 == 0)
            fs::create_symlink(pathFromUtf8(victim), pathFromUtf8(planted[i]));
        else
            ASSERT_EQ(::mkfifo(planted[i].c_str(), 0600), 0);
    }

    EXPECT_EQ(writeFileAtomically(target, "new=1\n"), "");
    EXPECT_EQ(readFile(target), (Bytes{'n', 'e', 'w', '=', '1', '\n'}));
    EXPECT_EQ(readFile(victim), Bytes(64, 7));
    for (std::size_t i = 0; i < planted.size(); ++i) {
        struct stat st {};
        ASSERT_EQ(::lstat(planted[i].c_str(), &st), 0) << planted[i];
        EXPECT_TRUE(i % 2 == 0 ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode)) << planted[i];
    }
    // Nothing of the write's own is left beside the file.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(pathFromUtf8(dir.path())))
        (void)entry, ++entries;
    EXPECT_EQ(entries, planted.size() + 2);
}

} // namespace
} // namespace navlore
