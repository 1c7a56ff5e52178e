// What happens to the file, and what the person is told, when the file is not what the editor
// left: made read-only, removed, cut short or replaced by a folder between Open and Save; a FIFO,
// a folder or a device picked in the open dialog. And two places that must simply work: a folder
// with a Korean name, and a symbolic link to the save.

#include "tests/reliability/EditorDriver.h"
#include "tests/reliability/SameBytes.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace navlore::reliability {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

constexpr std::uint32_t kTypedMoney = 12345;

Bytes sampleSave(SaveFormat format)
{
    Rng rng(4242);
    return generateSave(format, rng);
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Runs body as an ordinary user. Root writes to read-only files anyway, so under root (as in CI)
// body runs in a child process that has given up root for the unprivileged "nobody" user.
void runAsOrdinaryUser(const std::function<void()>& body)
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        if (dropped)
            body();
        ::_exit(!dropped ? 3 : ::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not end normally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failures in the child are printed above";
}

class FileFaultTest : public ::testing::TestWithParam<SaveFormat> {
protected:
    FileFaultTest() : file(sampleSave(GetParam())), path(dir.path() + "/" + name()) {}

    std::string name() const
    {
        return GetParam() == SaveFormat::Tallomar4   ? "savedat1.tm4"
               : GetParam() == SaveFormat::Tallomar3 ? "savedata.cds"
                                                     : "oejeon.dat";
    }

    // The file after a save of the money typed in the editor and nothing else.
    Bytes savedWithMoney(const EditorDriver& editor) const
    {
        return withRewrite(savedWithoutEdits(GetParam(), file),
                           editor.moneyBytes(file, kTypedMoney));
    }

    TempDir dir;
    Bytes file;
    std::string path;
};

// Each spoils the file on disk between Open and Save, and checks what is at the path afterwards.
struct SaveFault {
    const char* what;
    FileError reason;
    std::function<void(const std::string& path)> spoil;
    std::function<void(const std::string& path, const Bytes& file)> check;
};

const SaveFault kSaveFaults[] = {
    {"removed", FileError::CannotWrite, [](const std::string& p) { fs::remove(p); },
     [](const std::string& p, const Bytes&) {
         EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << "the save created the file again";
     }},
    {"cut short", FileError::TooShort, [](const std::string& p) { fs::resize_file(p, 1000); },
     [](const std::string& p, const Bytes& file) {
         EXPECT_TRUE(sameBytes(Bytes(file.begin(), file.begin() + 1000), readFile(p)));
     }},
    {"replaced by a folder", FileError::CannotWrite,
     [](const std::string& p) {
         fs::remove(p);
         fs::create_directory(p);
     },
     [](const std::string& p, const Bytes&) {
         EXPECT_TRUE(fs::is_directory(p));
         EXPECT_TRUE(fs::is_empty(p));
     }},
};

// The save is refused with the editor's message, the spoiled path stays as it was spoiled, and
// the editor goes on: once the file is back, the next save in the same window writes it.
TEST_P(FileFaultTest, SaveOnASpoiledFileIsRefusedAndTheEditorGoesOn)
{
    for (const auto& fault : kSaveFaults) {
        SCOPED_TRACE(fault.what);
        writeBytes(path, file);
        EditorDriver editor(GetParam());
        const bool opened = editor.open(path, [&](OpenEditor& e) {
            ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
            fault.spoil(path);
            e.save();
            ASSERT_FALSE(editor.host.messages.empty());
            EXPECT_EQ(editor.host.messages.back(),
                      std::string(kCannotSaveFile) + "\n" + reasonText(fault.reason));
            fault.check(path, file);

            fs::remove_all(path);
            writeBytes(path, file);
            const auto messages = editor.host.messages.size();
            e.save();
            EXPECT_EQ(editor.host.messages.size(), messages);
            EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(path)));
        });
        EXPECT_TRUE(opened);
    }
}

// Root may write to a read-only file, so this one runs as an ordinary user.
TEST_P(FileFaultTest, SaveOnAReadOnlyFileIsRefusedAndTheEditorGoesOn)
{
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::replace);
    runAsOrdinaryUser([&] {
        writeBytes(path, file);
        EditorDriver editor(GetParam());
        const bool opened = editor.open(path, [&](OpenEditor& e) {
            ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
            fs::permissions(path,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                            fs::perm_options::replace);
            e.save();
            ASSERT_FALSE(editor.host.messages.empty());
            EXPECT_EQ(editor.host.messages.back(),
                      std::string(kCannotSaveFile) + "\n" + reasonText(FileError::CannotWrite));
            EXPECT_TRUE(sameBytes(file, readFile(path)));

            fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
            e.save();
            EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(path)));
        });
        EXPECT_TRUE(opened);
        fs::remove(path);
    });
}

// A FIFO, a folder and a device in the open dialog: refused at once with the editor's message,
// nothing blocks, nothing at the path changes, and a real save opens afterwards.
TEST_P(FileFaultTest, OpeningWhatIsNotAFileIsRefused)
{
    const auto fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto folder = dir.path() + "/folder";
    fs::create_directory(folder);
    writeBytes(path, file);

    EditorDriver editor(GetParam());
    for (const std::string& odd : {fifo, folder, std::string("/dev/zero")}) {
        SCOPED_TRACE(odd);
        editor.host.messages.clear();
        EXPECT_FALSE(editor.open(odd));
        EXPECT_EQ(editor.host.messages,
                  std::vector<std::string>{editor.cannotOpenLine() + "\n" +
                                           reasonText(FileError::CannotRead)});
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(folder));

    EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
        e.save();
    }));
    EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(path)));
}

TEST_P(FileFaultTest, SaveInAFolderWithAKoreanName)
{
    const auto folder = dir.path() + "/탈로마 세이브 (사본)";
    fs::create_directory(folder);
    const auto korean = folder + "/" + name();
    writeBytes(korean, file);
    EditorDriver editor(GetParam());
    EXPECT_TRUE(editor.open(korean, [&](OpenEditor& e) {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
        e.save();
    }));
    EXPECT_TRUE(editor.host.messages.empty());
    EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(korean)));
}

// Through a symbolic link the save patches the file the link points to; the link stays a link.
TEST_P(FileFaultTest, SaveThroughASymbolicLinkPatchesItsTarget)
{
    const auto target = dir.path() + "/games/" + name();
    fs::create_directory(dir.path() + "/games");
    writeBytes(target, file);
    fs::create_symlink(target, path);
    EditorDriver editor(GetParam());
    EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
        e.save();
    }));
    EXPECT_TRUE(editor.host.messages.empty());
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), target);
    EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(target)));
}

INSTANTIATE_TEST_SUITE_P(Formats, FileFaultTest,
                         ::testing::Values(SaveFormat::Tallomar4, SaveFormat::Tallomar3,
                                           SaveFormat::SideStory),
                         [](const auto& p) { return std::string(formatName(p.param)); });

} // namespace
} // namespace navlore::reliability
