// What happens to the file, and what the person is told, when the file is not what the editor
// left: made read-only, removed, cut short, rewritten, replaced or its link repointed between Open
// and Save; a disk that fails to read, write, flush or close; another program's lock; a FIFO, a
// folder or a device picked in the open dialog. And places that must simply work: a folder with a
// Korean name, a symbolic link to the save, a save of 64 GiB, several saves from one Open.

#include "core/Backup.h"
#include "core/System.h"
#include "framework/FileMessages.h"
#include "tests/reliability/EditorDriver.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/FaultyFileAccess.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

// Giving up root, locks held by a child process, FIFOs, devices and symbolic links are Linux's;
// on Windows the file access has tests of its own (tests/platform/FileAccessWin32Test.cpp).
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace navlore::reliability {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::sameBytes;
using test::TempDir;
using test::writeFile;
using test::writeInPlace;

constexpr std::uint32_t kTypedMoney = 12345;

Bytes sampleSave(const SaveFormat& format)
{
    Rng rng(4242);
    return generateSave(format, rng);
}

Bytes readStart(const std::string& path, std::size_t length)
{
    Bytes bytes(length);
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

#ifndef _WIN32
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
#endif

class FileFaultTest : public ::testing::TestWithParam<const SaveFormat*> {
protected:
    FileFaultTest() : file(sampleSave(*GetParam())), path(dir.path() + "/" + name()) {}

    std::string name() const { return test::facts(*GetParam()).fileName; }

    // The file after a save of the money typed in the editor and nothing else.
    Bytes savedWithMoney(const EditorDriver& editor) const
    {
        return withRewrite(savedWithoutEdits(*GetParam(), file),
                           editor.moneyBytes(file, kTypedMoney));
    }

    TempDir dir;
    Bytes file;
    std::string path;
};

// Each spoils the file at the path between Open and Save, as a game writing its save, a person
// copying saves around or a failing disk would, and checks what the path holds afterwards.
struct SaveFault {
    const char* what;
    FileError reason;
    std::function<void(const std::string& path, const Bytes& other, const std::string& dir)> spoil;
    std::function<void(const std::string& path, const Bytes& file, const Bytes& other)> check;
    bool openedThroughLink = false; // the path is a symbolic link to <dir>/slot1/<name>
};

void unchanged(const std::string& p, const Bytes& file, const Bytes&)
{
    EXPECT_TRUE(sameBytes(file, readFile(p)));
}
void holdsTheOtherSave(const std::string& p, const Bytes&, const Bytes& other)
{
    EXPECT_TRUE(sameBytes(other, readFile(p)));
}

const SaveFault kSaveFaults[] = {
    {"removed", FileError::Missing,
     [](const std::string& p, const Bytes&, const std::string&) { fs::remove(p); },
     [](const std::string& p, const Bytes&, const Bytes&) {
         EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << "the save created the file again";
     }},
    {"replaced by a folder", FileError::CannotWrite,
     [](const std::string& p, const Bytes&, const std::string&) {
         fs::remove(p);
         fs::create_directory(p);
     },
     [](const std::string& p, const Bytes&, const Bytes&) {
         EXPECT_TRUE(fs::is_directory(p));
         EXPECT_TRUE(fs::is_empty(p));
     }},
    {"cut short", FileError::Changed,
     [](const std::string& p, const Bytes&, const std::string&) { fs::resize_file(p, 1000); },
     [](const std::string& p, const Bytes& file, const Bytes&) {
         EXPECT_TRUE(sameBytes(Bytes(file.begin(), file.begin() + 1000), readFile(p)));
     }},
    {"rewritten in place by the game", FileError::Changed,
     [](const std::string& p, const Bytes& other, const std::string&) { writeInPlace(p, other); },
     holdsTheOtherSave},
    {"another save renamed over it", FileError::Changed,
     [](const std::string& p, const Bytes& other, const std::string& d) {
         writeFile(d + "/new", other);
         fs::rename(d + "/new", p);
     },
     holdsTheOtherSave},
    {"a copy with the same bytes renamed over it", FileError::Changed,
     [](const std::string& p, const Bytes&, const std::string& d) {
         fs::copy_file(p, d + "/copy");
         fs::rename(d + "/copy", p);
     },
     unchanged},
#ifndef _WIN32
    {"its link pointed to another slot's save", FileError::Changed,
     [](const std::string& p, const Bytes& other, const std::string& d) {
         fs::create_directory(d + "/slot2");
         writeFile(d + "/slot2/save", other);
         fs::remove(p);
         fs::create_symlink(d + "/slot2/save", p);
     },
     [](const std::string& p, const Bytes& file, const Bytes& other) {
         EXPECT_TRUE(sameBytes(other, readFile(p)));
         EXPECT_TRUE(sameBytes(
             file, readFile(fs::path(p).parent_path() / "slot1" / fs::path(p).filename())));
     },
     true},
#endif
};

// The save is refused with the editor's message and writes nothing anywhere; the editor goes on:
// once the file is back, opening it again and saving writes it.
TEST_P(FileFaultTest, SaveOnASpoiledFileIsRefusedAndTheEditorGoesOn)
{
    for (const auto& fault : kSaveFaults) {
        SCOPED_TRACE(fault.what);
        fs::remove_all(path);
        fs::remove_all(dir.path() + "/slot1");
        fs::remove_all(dir.path() + "/slot2");
        if (fault.openedThroughLink) {
            fs::create_directory(dir.path() + "/slot1");
            writeFile(dir.path() + "/slot1/" + name(), file);
            fs::create_symlink(dir.path() + "/slot1/" + name(), path);
        } else {
            writeFile(path, file);
        }
        EditorDriver editor(*GetParam());
        const auto other = withRewrite(file, editor.moneyBytes(file, 777));
        const bool opened = editor.open(path, [&](OpenEditor& e) {
            ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
            fault.spoil(path, other, dir.path());
            e.save();
            EXPECT_EQ(editor.host.messages,
                      std::vector<std::string>{cannotSaveText() + "\n" +
                                               reasonText(fault.reason)});
            fault.check(path, file, other);
        });
        EXPECT_TRUE(opened);

        fs::remove_all(path);
        writeFile(path, file);
        editor.host.messages.clear();
        EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
            ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
            e.save();
        }));
        EXPECT_TRUE(editor.host.messages.empty());
        EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(path)));
    }
}

// One Open, several saves: each save checks the file against what the last one wrote.
TEST_P(FileFaultTest, RepeatedSavesFromOneOpenWork)
{
    writeFile(path, file);
    EditorDriver editor(*GetParam());
    EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
        for (const std::uint32_t money : {1u, 0u, 99u, kTypedMoney}) {
            ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(money)));
            e.save();
            EXPECT_TRUE(sameBytes(
                withRewrite(savedWithoutEdits(*GetParam(), file), editor.moneyBytes(file, money)),
                readFile(path)));
        }
    }));
    EXPECT_TRUE(editor.host.messages.empty());
}

// Failures of the disk itself, through a file access that fails on purpose: at Open nothing is
// shown of a file that could not be read whole, at Save the file ends as it was (or the person is
// told that it is not) and the editor says why.
TEST_P(FileFaultTest, DiskFailuresAreToldAndUndone)
{
    struct Case {
        const char* what;
        bool atOpen;
        test::FileFaults faults;
        FileError reason;
        bool unchanged;
    };
    const std::uint64_t lastNeeded = test::facts(*GetParam()).minFileSize - 1;
    const Case cases[] = {
        {"a read at the start fails at Open",
         true,
         {.readFailsAt = 0},
         FileError::CannotRead,
         true},
        {"a read of the last needed byte fails at Open",
         true,
         {.readFailsAt = lastNeeded},
         FileError::CannotRead,
         true},
        {"a read fails at Save", false, {.readFailsAt = 0}, FileError::CannotRead, true},
        {"the write fails", false, {.writeFails = 1}, FileError::CannotWrite, true},
        {"the disk fills up during the write and nothing can be put back",
         false,
         {.writeFails = 1, .laterWritesFail = true, .failingWriteHalfDone = true},
         FileError::PartlyWritten,
         false},
        {"the flush fails", false, {.flushFails = 1}, FileError::CannotWrite, true},
        {"the close fails", false, {.closeFails = 1}, FileError::CannotWrite, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, file);
        EditorDriver editor(*GetParam());
        std::optional<test::FaultyFileAccess> faulty;
        if (c.atOpen) {
            faulty.emplace(c.faults);
            EXPECT_FALSE(editor.open(path));
            EXPECT_EQ(editor.host.messages, std::vector<std::string>{editor.cannotOpenLine() +
                                                                     "\n" + reasonText(c.reason)});
        } else {
            EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
                ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
                faulty.emplace(c.faults);
                e.save();
                faulty.reset();
                EXPECT_EQ(editor.host.messages,
                          std::vector<std::string>{cannotSaveText() + "\n" +
                                                   reasonText(c.reason)});
                if (c.unchanged) {
                    EXPECT_TRUE(sameBytes(file, readFile(path)));
                    // The editor goes on: the next save writes the file.
                    e.save();
                    EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(path)));
                } else {
                    EXPECT_FALSE(sameBytes(file, readFile(path)));
                }
            }));
        }
    }
}

// A save that failed and could not put its bytes back leaves the file part written; the next Open
// of it, in any editor, puts it back as it was before that save and says so before anything else.
TEST_P(FileFaultTest, APartWrittenSaveIsPutBackAtTheNextOpen)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page saves without a journal: the browser commits the file whole";
#endif
    writeFile(path, file);
    EditorDriver editor(*GetParam());
    EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
        test::FaultyFileAccess faulty(
            {.writeFails = 1, .laterWritesFail = true, .failingWriteHalfDone = true});
        e.save();
    }));
    ASSERT_FALSE(sameBytes(file, readFile(path)));

    EditorDriver next(*GetParam());
    EXPECT_TRUE(next.open(path));
    EXPECT_EQ(
        next.host.messages,
        std::vector<std::string>{"지난번 저장이 끝나지 못해 저장하기 전의 내용으로 되돌렸습니다."});
    EXPECT_TRUE(sameBytes(file, readFile(path)));
}

#ifndef _WIN32
// Another program holds a lock on the save: the save writes nothing and says so; once the lock
// is gone the next save writes.
TEST_P(FileFaultTest, ASaveLockedByAnotherProgramIsNotWritten)
{
    writeFile(path, file);
    EditorDriver editor(*GetParam());
    EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
        test::LockHolder other(path);
        EXPECT_TRUE(other.locked());
        e.save();
        EXPECT_EQ(editor.host.messages,
                  std::vector<std::string>{cannotSaveText() + "\n" +
                                           reasonText(FileError::Locked)});
        EXPECT_TRUE(sameBytes(file, readFile(path)));

        other.release();
        e.save();
        EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(path)));
    }));
}
#endif

// A save of any length opens and saves: only the bytes the format needs are read.
TEST_P(FileFaultTest, A64GiBSparseSaveOpensAndSaves)
{
    constexpr std::uintmax_t k64GiB = 64ull << 30;
    writeFile(path, file);
    std::error_code error;
    fs::resize_file(path, k64GiB, error);
    if (error)
        GTEST_SKIP() << "this file system holds no 64 GiB file: " << error.message();
    // The save alone: no file this large is copied to the backups (SaveBackupTest).
    setBackupsEnabled(false);
    struct BackupsBackOn {
        ~BackupsBackOn() { setBackupsEnabled(true); }
    } backupsBackOn;
    EditorDriver editor(*GetParam());
    EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
        e.save();
    }));
    EXPECT_TRUE(editor.host.messages.empty());
    EXPECT_EQ(fs::file_size(path), k64GiB);
    EXPECT_TRUE(sameBytes(savedWithMoney(editor), readStart(path, file.size())));
    fs::remove(path);
}

#ifndef _WIN32
// Root may write to a read-only file, so this one runs as an ordinary user.
TEST_P(FileFaultTest, SaveOnAReadOnlyFileIsRefusedAndTheEditorGoesOn)
{
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::replace);
    runAsOrdinaryUser([&] {
        // The backup of the first save goes where the ordinary user may write.
        const test::ScopedEnvironment dataHome("XDG_DATA_HOME", dir.path() + "/data");
        writeFile(path, file);
        EditorDriver editor(*GetParam());
        const bool opened = editor.open(path, [&](OpenEditor& e) {
            ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
            fs::permissions(path,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                            fs::perm_options::replace);
            e.save();
            ASSERT_FALSE(editor.host.messages.empty());
            // The system said why: the file is read-only.
            EXPECT_EQ(editor.host.messages.back(),
                      cannotSaveText() + "\n파일이 읽기 전용입니다.");
            EXPECT_TRUE(sameBytes(file, readFile(path)));

            fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
            e.save();
            EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(path)));
        });
        EXPECT_TRUE(opened);
        fs::remove(path);
    });
}
#endif

#ifndef _WIN32
// A FIFO, a folder and a device in the open dialog: refused at once with the editor's message,
// nothing blocks, nothing at the path changes, and a real save opens afterwards.
TEST_P(FileFaultTest, OpeningWhatIsNotAFileIsRefused)
{
    const auto fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto folder = dir.path() + "/folder";
    fs::create_directory(folder);
    writeFile(path, file);

    EditorDriver editor(*GetParam());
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
#endif

TEST_P(FileFaultTest, SaveInAFolderWithAKoreanName)
{
    const auto folder = dir.path() + "/탈로마 세이브 (사본)";
    fs::create_directory(pathFromUtf8(folder));
    const auto korean = folder + "/" + name();
    writeFile(korean, file);
    EditorDriver editor(*GetParam());
    EXPECT_TRUE(editor.open(korean, [&](OpenEditor& e) {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
        e.save();
    }));
    EXPECT_TRUE(editor.host.messages.empty());
    EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(korean)));
}

#ifndef _WIN32
// Through a symbolic link the save patches the file the link points to; the link stays a link.
TEST_P(FileFaultTest, SaveThroughASymbolicLinkPatchesItsTarget)
{
    const auto target = dir.path() + "/games/" + name();
    fs::create_directory(dir.path() + "/games");
    writeFile(target, file);
    fs::create_symlink(target, path);
    EditorDriver editor(*GetParam());
    EXPECT_TRUE(editor.open(path, [&](OpenEditor& e) {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(kTypedMoney)));
        e.save();
    }));
    EXPECT_TRUE(editor.host.messages.empty());
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), target);
    EXPECT_TRUE(sameBytes(savedWithMoney(editor), readFile(target)));
}
#endif

INSTANTIATE_TEST_SUITE_P(Formats, FileFaultTest, ::testing::ValuesIn(saveFormats()),
                         test::FormatName());

} // namespace
} // namespace navlore::reliability
