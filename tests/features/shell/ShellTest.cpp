#include "features/shell/Navlore.h"

#include "core/Backup.h"
#include "core/Journal.h"
#include "core/System.h"
#include "res/resource.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace navlore {
namespace {

using test::RecordingHost;
using test::SideStoryImage;
using test::TempDir;
using test::Tm3Image;
using test::Tm4Image;

TEST(ShellTest, StartsUntitledWithTheFormWritten)
{
    RecordingHost host;
    CNavloreApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(host.title, "제목없음 - Tallomar 에디터");
    auto* view = app.m_pMainWnd->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->templateId(), IDD_NAVLORE_FORM);
}

// The form opens a file named on the command line as its Open command would: the fields show
// the save, the title names it, and a file it cannot read brings the Open
// command's message while the window stays up.
TEST(ShellTest, AFileOnTheCommandLineIsOpenedByTheForm)
{
    TempDir dir;
    Tm4Image save(1);
    save.bytes(13871, std::string_view("\xB1\xE8\0", 3)); // first name "김"
    {
        RecordingHost host;
        CNavloreApp app;
        app.m_strCommandFile = dir.write("savedat3.tm4", save.bytes());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(host.title, "savedat3.tm4 - Tallomar 에디터");
        EXPECT_EQ(app.m_pMainWnd->view()->text(IDC_FIRST_NAME), "김");
        EXPECT_EQ(app.m_pMainWnd->view()->text(IDC_SAVE_SLOT), "4"); // savedat3 is the fourth slot
        EXPECT_TRUE(host.messages.empty());
    }
    const struct {
        const char* name;
        Bytes bytes;
    } refused[] = {{"savedat4.tm4", Bytes(10, 0)}, {"none.tm4", {}}};
    for (const auto& r : refused) {
        RecordingHost host;
        CNavloreApp app;
        app.m_strCommandFile =
            r.bytes.empty() ? dir.path() + "/" + r.name : dir.write(r.name, r.bytes);
        ASSERT_TRUE(app.InitInstance()) << r.name;
        EXPECT_EQ(host.title, "제목없음 - Tallomar 에디터");
        ASSERT_EQ(host.messages.size(), 1u) << r.name;
        EXPECT_EQ(host.messages[0].substr(0, host.messages[0].find('\n')),
                  "Tallomar4 세이브파일을 열 수 없습니다.");
        EXPECT_FALSE(app.m_pMainWnd->closed());
    }
}

// A save of another game on the command line (a save double-clicked in the file manager) opens in
// its own editor, chosen by its name (letter case aside); nothing is asked, and the main window
// stays untitled. The pictures of every window take it in the main window.
TEST(ShellTest, AFileOnTheCommandLineOpensInTheEditorItFits)
{
    TempDir dir;
    const struct {
        const char* name;
        Bytes bytes;
        int editor;
    } saves[] = {
        {"savedata.cds", Tm3Image().protagonist().bytes(), IDD_TM3},
        {"oejeon.dat", SideStoryImage::playing(Protagonist::First).bytes(), IDD_LATERAL},
        {"SAVEDATA.CDS", Tm3Image().protagonist().bytes(), IDD_TM3},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        RecordingHost host;
        CNavloreApp app;
        app.m_strCommandFile = dir.write(save.name, save.bytes);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(host.dialogsShown, std::vector<int>{save.editor});
        EXPECT_TRUE(host.messages.empty()) << host.messages.front();
        EXPECT_TRUE(host.questions.empty());
        EXPECT_EQ(host.title, "제목없음 - Tallomar 에디터");
    }
    // The pictures of every window want the main window: the form takes the file, as its Open
    // would, and no editor waits for a person.
    RecordingHost host;
    CNavloreApp app;
    app.m_runMode = RunMode::Snapshot;
    app.m_strCommandFile = dir.write("savedata.cds", Tm3Image().protagonist().bytes());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(host.dialogsShown.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].substr(0, host.messages[0].find('\n')),
              "Tallomar4 세이브파일을 열 수 없습니다.");
}

TEST(ShellTest, NewDocumentRewritesTheControlsAndTheTitle)
{
    RecordingHost host;
    CNavloreApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* view = app.m_pMainWnd->view();
    view->userType(IDC_MONEY, "777");
    app.m_pMainWnd->OnCommand(ID_FILE_NEW);
    EXPECT_EQ(host.title, "제목없음 - Tallomar 에디터");
    // Typed but never read into the form's members: the first display writes the member again.
    EXPECT_EQ(view->text(IDC_MONEY), "0");
}

TEST(ShellTest, AboutBoxAndExit)
{
    RecordingHost host;
    CNavloreApp app;
    ASSERT_TRUE(app.InitInstance());
    host.modalActions.push_back([](CDialog& about) {
        EXPECT_EQ(about.text(IDOK), "확인");
        about.keyEnter();
        EXPECT_TRUE(about.ended());
    });
    EXPECT_TRUE(app.m_pMainWnd->OnCommand(ID_APP_ABOUT));
    EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_ABOUTBOX});

    // Commands without a handler do nothing.
    EXPECT_FALSE(app.m_pMainWnd->OnCommand(ID_EDIT_COPY));
    EXPECT_TRUE(app.m_pMainWnd->OnCommand(ID_APP_EXIT));
    EXPECT_TRUE(app.m_pMainWnd->closed());
    EXPECT_TRUE(host.messages.empty()); // no prompt on the way out
}

// Start-up finds the journals that saves stopped halfway left: a file holding part of its save is
// put back, and the person is told before anything else; a journal whose file is gone from its
// path stays, for that file's next Open.
TEST(ShellTest, StartUpResolvesTheJournalsOfSavesThatStopped)
{
    test::TempUserFolders folders;
    TempDir dir;
    const auto before = Tm4Image(1).bytes();
    auto after = before;
    after[100] ^= 0xFF;
    after[9000] ^= 0xFF;
    auto half = before;
    half[100] = after[100];
    const auto stopped = dir.write("savedat1.tm4", before);
    const auto gone = dir.write("savedat2.tm4", before);
    for (const auto& path : {stopped, gone}) {
        const auto identity = fileAccess().open(path, FileAccessMode::Read)->info()->identity;
        ASSERT_EQ(writeJournal(journalRecord(path, identity, before.size(), before, after,
                                             {{100, 1}, {9000, 1}})),
                  JournalWrite::Written);
    }
    test::writeInPlace(stopped, half);
    std::filesystem::remove(pathFromUtf8(gone));

    RecordingHost host;
    CNavloreApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(test::readFile(stopped), before);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "지난번 저장이 끝나지 못해 저장하기 전의 내용으로 되돌렸습니다.");
    // The file that is gone from its path keeps its journal for the day it is opened again, by
    // whatever path: nothing of it is said at the start.
    std::size_t journals = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pathFromUtf8(journalFolder())))
        journals += entry.path().extension() == ".journal";
    EXPECT_EQ(journals, 1u);
}

#ifndef _WIN32
// Start-up takes whether backups are on from the older settings place (the framework's INI file;
// the registry on Windows) while Navlore has no settings file of its own.
TEST(ShellTest, StartUpReadsWhetherBackupsAreOn)
{
    struct Case {
        const char* settings; // nullptr: no settings file
        bool on;
    };
    const Case cases[] = {
        {nullptr, true},
        {"[Settings]\nBackups=0\n", false},
        {"[Settings]\nBackups=false\n", false},
        {"[Settings]\nBackups=1\n", true},
        {"[Settings]\nBackups=off\n", true}, // neither a number nor true or false: the default
        {"[Other]\nBackups=0\n", true},
    };
    for (const auto& c : cases) {
        test::TempUserFolders folders;
        if (c.settings)
            folders.writeSettings(c.settings);
        setBackupsEnabled(!c.on);
        RecordingHost host;
        CNavloreApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(backupsEnabled(), c.on) << (c.settings ? c.settings : "(none)");
    }
    setBackupsEnabled(true);
}
#endif

} // namespace
} // namespace navlore
