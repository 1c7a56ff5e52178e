// Backups made by the three editors' saves: one copy of the file as it was before the first write
// of each Open, none for a refused save, a refused save when no copy can be made, and saves
// without copies when the player turned backups off.

#include "core/Backup.h"
#include "framework/FileMessages.h"
#include "tests/reliability/EditorDriver.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/Formats.h"
#include "tests/support/Script.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace navlore::reliability {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::sameBytes;
using test::TempDir;
using test::TempUserFolders;
using test::writeFile;

Bytes readPrefix(const std::string& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

class SaveBackupTest : public ::testing::TestWithParam<const SaveFormat*> {
protected:
    SaveBackupTest() : path(dir.path() + "/" + facts().fileName)
    {
        Rng rng(777);
        file = generateSave(*GetParam(), rng);
        // Bytes after everything the editor reads: the backup is of the whole file.
        for (int i = 0; i < 3000; ++i)
            file.push_back(static_cast<std::uint8_t>(i * 31 + 7));
        writeFile(path, file);
    }

    static const test::FormatFacts& facts() { return test::facts(*GetParam()); }
    std::string gameFolder() const { return folders.backups() + "/" + facts().backupFolder; }

    // The backups in the game's backup folder, each checked to be named as Navlore names them
    // and to have beside it the record of the save it came from.
    std::vector<std::string> backups() const
    {
        std::vector<std::string> paths;
        std::error_code ec;
        const std::regex name(std::string(facts().fileName) + R"(\.\d{8}-\d{6}(-\d+)?\.bak)");
        const std::string record = ".origin";
        for (const auto& entry : fs::directory_iterator(gameFolder(), ec)) {
            auto fileName = entry.path().filename().string();
            if (fileName.ends_with(record)) {
                fileName.resize(fileName.size() - record.size());
                EXPECT_TRUE(fs::exists(gameFolder() + "/" + fileName)) << entry.path();
                const auto origin = readFile(entry.path().string());
                EXPECT_EQ(std::string(origin.begin(), origin.end()), absoluteSavePath(path));
            }
            EXPECT_TRUE(std::regex_match(fileName, name)) << entry.path();
            if (!entry.path().filename().string().ends_with(record))
                paths.push_back(entry.path().string());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Types money into the open editor and saves.
    void saveMoney(EditorDriver& editor, OpenEditor& e, std::uint32_t money)
    {
        ASSERT_TRUE(e.window.userType(editor.moneyControl(), std::to_string(money)));
        e.save();
    }

    TempUserFolders folders;
    TempDir dir;
    std::string path;
    Bytes file;
};

TEST_P(SaveBackupTest, FirstSaveOfEachOpenKeepsTheFileAsItWas)
{
    EditorDriver editor(*GetParam());
    Bytes afterFirstOpen;
    ASSERT_TRUE(editor.open(path, [&](OpenEditor& e) {
        saveMoney(editor, e, 12345);
        const auto made = backups();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(sameBytes(file, readFile(made[0])));
        EXPECT_FALSE(sameBytes(file, readFile(path))) << "the save wrote nothing";

        saveMoney(editor, e, 54321);
        EXPECT_EQ(backups(), made);
        afterFirstOpen = readFile(path);
    }));
    EXPECT_TRUE(editor.host.messages.empty()) << editor.host.messages.front();

    // Opened again: its first save is a first write again, and copies what the file then held.
    ASSERT_TRUE(editor.open(path, [&](OpenEditor& e) { saveMoney(editor, e, 777); }));
    const auto made = backups();
    ASSERT_EQ(made.size(), 2u);
    const bool firstIsOriginal = sameBytes(file, readFile(made[0]));
    EXPECT_TRUE(sameBytes(firstIsOriginal ? afterFirstOpen : file, readFile(made[1])));
    EXPECT_TRUE(sameBytes(firstIsOriginal ? file : afterFirstOpen, readFile(made[0])));
}

TEST_P(SaveBackupTest, RefusedSaveMakesNone)
{
    EditorDriver editor(*GetParam());
    ASSERT_TRUE(editor.open(path, [&](OpenEditor& e) {
        // The game wrote the save again while the editor had it open.
        writeFile(path, withRewrite(file, editor.moneyBytes(file, 99)));
        saveMoney(editor, e, 12345);
    }));
    ASSERT_EQ(editor.host.messages.size(), 1u);
    EXPECT_EQ(editor.host.messages[0],
              cannotSaveText() + "\n" + reasonText(FileError::Changed));
    EXPECT_TRUE(backups().empty());
}

TEST_P(SaveBackupTest, NoBackupNoSave)
{
    // A file where the backups folder should be.
    fs::create_directories(folders.dataHome() + "/navlore");
    writeFile(folders.backups(), Bytes{1, 2, 3});
    EditorDriver editor(*GetParam());
    ASSERT_TRUE(editor.open(path, [&](OpenEditor& e) {
        saveMoney(editor, e, 12345);
        ASSERT_EQ(editor.host.messages.size(), 1u);
        EXPECT_EQ(editor.host.messages[0],
                  cannotSaveText() +
                      "\n백업을 만들 수 없습니다. 백업 폴더: " + folders.backups());
        EXPECT_TRUE(sameBytes(file, readFile(path)));

        // Once the folder can be made, the next save of the same Open copies and writes.
        fs::remove(folders.backups());
        saveMoney(editor, e, 12345);
        EXPECT_EQ(editor.host.messages.size(), 1u);
        const auto made = backups();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(sameBytes(file, readFile(made[0])));
        EXPECT_FALSE(sameBytes(file, readFile(path)));
    }));
}

TEST_P(SaveBackupTest, FileTooLargeToCopyIsSavedOnlyWithBackupsOff)
{
    // Sparse: the editors read only the start of a file.
    fs::resize_file(path, kMaxBackupSize + 1);
    EditorDriver editor(*GetParam());
    ASSERT_TRUE(editor.open(path, [&](OpenEditor& e) {
        saveMoney(editor, e, 12345);
        ASSERT_EQ(editor.host.messages.size(), 1u);
        EXPECT_EQ(editor.host.messages[0],
                  cannotSaveText() + "\n" + backupReasonText(BackupError::TooLarge));
        EXPECT_TRUE(sameBytes(file, readPrefix(path, file.size())));
        EXPECT_EQ(fs::file_size(path), kMaxBackupSize + 1);
        EXPECT_FALSE(fs::exists(gameFolder()) && !fs::is_empty(gameFolder()));

        setBackupsEnabled(false);
        saveMoney(editor, e, 12345);
        setBackupsEnabled(true);
        EXPECT_EQ(editor.host.messages.size(), 1u);
        EXPECT_FALSE(sameBytes(file, readPrefix(path, file.size())));
    }));
}

TEST_P(SaveBackupTest, BackupsOffSaveWithoutACopy)
{
    setBackupsEnabled(false);
    EditorDriver editor(*GetParam());
    ASSERT_TRUE(editor.open(path, [&](OpenEditor& e) { saveMoney(editor, e, 12345); }));
    setBackupsEnabled(true);
    EXPECT_TRUE(editor.host.messages.empty());
    EXPECT_FALSE(sameBytes(file, readFile(path)));
    EXPECT_FALSE(fs::exists(folders.backups()));
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveBackupTest, ::testing::ValuesIn(saveFormats()),
                         test::FormatName());

// The whole program in script mode, with the player's settings read at start-up.
TEST(SaveBackupScriptTest, SettingsTurnBackupsOff)
{
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "Backups=0" : "no settings");
        TempUserFolders folders;
        if (off)
            folders.writeSettings("[Settings]\nBackups=0\n");
        TempDir dir;
        Rng rng(5);
        const auto file = generateSave(tm4::kFormat, rng);
        const auto path = dir.write("savedat2.tm4", file);
        const auto run =
            test::runScript("file " + path + "\ncommand 57601\ntype 1003 4242\ncommand 57603\n");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.find("\"message\""), std::string::npos) << run.out;
        EXPECT_FALSE(sameBytes(file, readFile(path)));
        const auto folder = folders.backups() + "/tallomar4";
        if (off) {
            EXPECT_FALSE(fs::exists(folders.backups()));
        } else {
            ASSERT_TRUE(fs::is_directory(folder));
            // The backup and the record of its save.
            ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() == ".bak")
                    EXPECT_TRUE(sameBytes(file, readFile(entry.path().string())));
                else
                    EXPECT_EQ(entry.path().extension(), ".origin");
            }
        }
    }
    setBackupsEnabled(true);
}

} // namespace
} // namespace navlore::reliability
