#include "tests/support/Script.h"

#include "core/FileAccess.h"
#include "core/Journal.h"
#include "core/Json.h"
#include "core/Settings.h"
#include "core/System.h"
#include "core/UserData.h"
#include "features/shell/Navlore.h"
#include "framework/ScriptHost.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ios>
#include <istream>
#include <sstream>
#include <streambuf>

namespace navlore {
namespace {

using test::runScript;
using namespace std::string_literals;

TEST(ScriptModeTest, AboutBoxOpensShowsItsControlsAndCloses)
{
    const auto run = runScript("# the About box\n\ncommand 57664\nshow\nkey enter\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"event\":\"title\",\"text\":\"제목없음 - Tallomar 에디터\"}\n"
                       "{\"event\":\"dialog\",\"id\":100,\"state\":\"open\"}\n"
                       "{\"event\":\"control\",\"id\":1,\"kind\":\"button\",\"text\":\"확인\","
                       "\"enabled\":true,\"visible\":true}\n"
                       "{\"event\":\"dialog\",\"id\":100,\"state\":\"closed\"}\n");
}

TEST(ScriptModeTest, LinesThatCannotRunStopTheScriptWithTheirNumber)
{
    struct Case {
        std::string script;
        const char* err;
    };
    const Case cases[] = {
        {"show 1000\nclick 4242\n", "navlore: line 2: cannot click control 4242\n"},
        {"key enter\n", "navlore: line 1: no dialog is open\n"},
        {"select 1060 3\n", "navlore: line 1: cannot select entry 3 of control 1060\n"},
        {"command 57601\n",
         "navlore: line 1: an open-file dialog has no queued answer (use 'file PATH')\n"},
        {"file /nonexistent/savedat1.tm4\ncommand 57601\n",
         "navlore: line 2: no such file: /nonexistent/savedat1.tm4\n"},
        {"frobnicate\n", "navlore: line 1: unknown command 'frobnicate'\n"},
        {"command 57665\nshow\n", "navlore: line 2: the main window is closed\n"},
        {"command 4242\n",
         "navlore: line 1: command 4242 is in neither the menu nor the accelerators\n"},
        {"command 1072\n", // a button of the form, no command
         "navlore: line 1: command 1072 is in neither the menu nor the accelerators\n"},
        {"file /tmp/savedat1.tm4\0.txt\ncommand 57601\n"s,
         "navlore: line 1: a file path cannot hold a NUL byte\n"},
    };
    for (const auto& c : cases) {
        const auto run = runScript(c.script);
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_EQ(run.err, c.err) << c.script;
    }
}

// A script line may be 1 MiB long; a longer one stops the script at that line without being kept
// whole.
TEST(ScriptModeTest, LinesLongerThanOneMebibyteStopTheScript)
{
    const std::size_t max = 1024 * 1024;
    auto run = runScript("#" + std::string(max - 1, 'a') + "\ncommand 57664\nkey enter\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"state\":\"closed\""), std::string::npos);

    run = runScript("# fine\n#" + std::string(max, 'a') + "\ncommand 57664\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "navlore: line 2: the line is longer than 1 MiB\n");
    EXPECT_EQ(run.out.find("\"dialog\""), std::string::npos);

    run = runScript(std::string(3 * max, '\0')); // what /dev/zero gives on standard input
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "navlore: line 1: the line is longer than 1 MiB\n");
}

// A script whose reading fails stops with an error, not as if it had ended.
TEST(ScriptModeTest, AScriptThatCannotBeReadIsAnError)
{
    // Gives its text, then fails the way a read of a broken disk or a gone network file does.
    class FailingBuffer final : public std::streambuf {
    public:
        explicit FailingBuffer(std::string text) : m_text(std::move(text))
        {
            setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
        }

    protected:
        int_type underflow() override { throw std::ios_base::failure("read error"); }

    private:
        std::string m_text;
    };
    FailingBuffer buffer("# first line\nshow 1000\n");
    std::istream script(&buffer);
    std::ostringstream out, err;
    CNavloreApp app;
    ScriptHost host(script, out, err);
    setHost(&host);
    const int code = host.run(app);
    setHost(nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), "navlore: line 3: the script cannot be read\n");
    EXPECT_NE(out.str().find("\"id\":1000"), std::string::npos); // the lines before it ran
}

// Commands of the accelerator table that nothing handles (undo, cut, copy, paste, next pane) do
// nothing, as the keys do.
TEST(ScriptModeTest, AcceleratorsThatNothingHandlesDoNothing)
{
    const auto run = runScript("command 57643\ncommand 57635\ncommand 57634\ncommand 57637\n"
                               "command 57680\ncommand 57681\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"event\":\"title\",\"text\":\"제목없음 - Tallomar 에디터\"}\n");
}

// Typed text and file paths may hold any bytes; what the script prints is UTF-8 all the same.
TEST(ScriptModeTest, BytesThatAreNotUtf8ComeOutAsReplacementCharacters)
{
    const auto run = runScript("type 1065 A\xFF\xC0\xAF\xED\xA0\x80"
                               "B\xE2\x82\nshow 1065\n"
                               "file /nonexistent/\xFEsavedat1.tm4\ncommand 57601\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("\"id\":1065,\"kind\":\"edit\",\"text\":\"A������B�\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"answer\":\"/nonexistent/�savedat1.tm4\""), std::string::npos)
        << run.out;
    EXPECT_EQ(run.err, "navlore: line 4: no such file: /nonexistent/�savedat1.tm4\n");
}

TEST(ScriptModeTest, TypingFollowsTheEditsLimitAndShowPrintsIt)
{
    const auto run = runScript("type 1004 가나다라마바사아자차카타파하\nshow 1004\nshow 1060\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"event\":\"control\",\"id\":1004,\"kind\":\"edit\",\"text\":"
                           "\"가나다라마바사아자\",\"enabled\":true,\"visible\":true}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"id\":1060,\"kind\":\"listbox\",\"text\":\"\",\"enabled\":true,"
                           "\"visible\":true,\"selection\":-1,\"items\":[]}"),
              std::string::npos)
        << run.out;
}

TEST(ScriptModeTest, BackupFolderCommandMakesTheFolderAndReportsIt)
{
    test::TempUserFolders folders;
    const auto run = runScript("command 32775\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"event\":\"title\",\"text\":\"제목없음 - Tallomar 에디터\"}\n"
                       "{\"event\":\"open-folder\",\"path\":" +
                           jsonString(folders.backups()) + "}\n");
    EXPECT_TRUE(std::filesystem::is_directory(folders.backups()));

    // A file where the folder should be: the person is told, and nothing is reported open.
    std::filesystem::remove(folders.backups());
    std::ofstream(folders.backups()) << "in the way";
    const auto blocked = runScript("command 32775\n");
    EXPECT_EQ(blocked.exitCode, 0) << blocked.err;
    EXPECT_EQ(blocked.out, "{\"event\":\"title\",\"text\":\"제목없음 - Tallomar 에디터\"}\n"
                           "{\"event\":\"message\",\"text\":" +
                               jsonString("백업 폴더를 만들 수 없습니다.\n" + folders.backups()) +
                               "}\n");
}

// Every script runs with per-user folders of its own (navlore or navlore.exe started for it too): a
// journal and settings left in the folders that the environment names, as another test's run
// leaves them there, are not seen. A test that has folders of its own shares them with the script.
TEST(ScriptModeTest, EveryScriptRunHasPerUserFoldersOfItsOwn)
{
    // A journal whose save changed since (kept aside with a message at start) and backups turned
    // off.
    const auto plant = [](const test::TempDir& dir) {
        const auto before = test::Tm4Image(1).bytes();
        auto after = before;
        after[100] ^= 0xFF;
        const auto path = dir.write("savedat1.tm4", before);
        const auto identity = fileAccess().open(path, FileAccessMode::Read)->info()->identity;
        EXPECT_EQ(
            writeJournal(journalRecord(path, identity, before.size(), before, after, {{100, 1}})),
            JournalWrite::Written);
        // Changed since outside the save's range: the journal no longer fits the file.
        auto changed = before;
        changed[200] ^= 0xFF;
        test::writeInPlace(path, changed);
        std::filesystem::create_directories(pathFromUtf8(settingsFile()).parent_path());
        const std::string backupsOff = "backups=0\n";
        test::writeFile(settingsFile(), Bytes(backupsOff.begin(), backupsOff.end()));
        return journalPath(identity);
    };
    const std::string script = "command 32778\nshow 1600\nkey escape\n";
    const auto backupsOn = [](const std::string& out) {
        return out.find("\"id\":1600,\"kind\":\"radio\",\"text\":\"저장하기 전에 백업을 "
                        "만듭니다\",\"enabled\":true,\"visible\":true,\"checked\":true") !=
               std::string::npos;
    };
    const auto journalNotice = [](const std::string& out) {
        return out.find("에 남겨 두었습니다.") != std::string::npos;
    };

    {
        // The environment names folders that another process uses (under Wine, the prefix's one
        // APPDATA), without a test asking for them.
        test::TempDir dir;
        test::TempDir other;
        const test::ScopedEnvironment data("XDG_DATA_HOME", other.path() + "/data");
        const test::ScopedEnvironment config("XDG_CONFIG_HOME", other.path() + "/config");
#ifdef _WIN32
        const test::ScopedEnvironment appData("APPDATA", other.path() + "\\data");
#endif
        ASSERT_FALSE(test::TempUserFolders::heldByATest());
        const auto journal = plant(dir);
        const auto run = runScript(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(journalNotice(run.out)) << run.out;
        EXPECT_TRUE(backupsOn(run.out)) << run.out;
        EXPECT_TRUE(std::filesystem::is_regular_file(pathFromUtf8(journal)))
            << "the journal is left where it was";
    }
    {
        test::TempUserFolders folders;
        test::TempDir dir;
        plant(dir);
        const auto run = runScript(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(journalNotice(run.out), !test::scriptsRunInThePage()) << run.out;
        EXPECT_FALSE(backupsOn(run.out)) << run.out;
    }
}

// A question is printed with the answer it got: the one queued by `answer`, or 아니요 when none
// is queued; 취소 keeps the program where it was.
TEST(ScriptModeTest, QuestionsTakeTheQueuedAnswer)
{
    test::TempUserFolders folders;
    test::TempDir dir;
    const auto path = dir.write("savedat1.tm4", test::Tm4Image(1).bytes());
    const std::string open = "file " + path + "\ncommand 57601\ntype 1004 새이름\n";
    const std::string question = "{\"event\":\"question\",\"text\":\"저장하지 않은 변경 내용이 "
                                 "있습니다. 저장할까요?\",\"answer\":";
    const std::string edited =
        "{\"event\":\"title\",\"text\":\"*savedat1.tm4 - Tallomar 에디터\"}\n";
    const std::string head = "{\"event\":\"title\",\"text\":\"제목없음 - Tallomar 에디터\"}\n"
                             "{\"event\":\"file-dialog\",\"filter\":\"Tallomar4 XPK 세이브파일|"
                             "savedat?.tm4|\",\"answer\":" +
                             jsonString(path) +
                             "}\n"
                             "{\"event\":\"title\",\"text\":\"savedat1.tm4 - Tallomar 에디터\"}\n" +
                             edited;
    struct Case {
        std::string script;
        std::string out;
    };
    const Case cases[] = {
        {open + "command 57665\n", head + question + "\"아니요\"}\n"},
        {open + "answer 취소\ncommand 57665\nshow 1004\n",
         head + question +
             "\"취소\"}\n{\"event\":\"control\",\"id\":1004,\"kind\":\"edit\",\"text\":"
             "\"새이름\",\"enabled\":true,\"visible\":true}\n"},
        {open + "answer 예\nclose\n", head + question + "\"예\"}\n"},
    };
    for (const auto& c : cases) {
        const auto run = runScript(c.script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.script;
    }
    const auto bad = runScript("answer maybe\n");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "navlore: line 1: answer needs 예, 아니요 or 취소, got 'maybe'\n");
}

} // namespace
} // namespace navlore
