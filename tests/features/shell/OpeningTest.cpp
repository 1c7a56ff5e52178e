// Opening a save comfortably: the open dialogs start where their editor's last save was, in this
// run and the next; "파일(&F)" lists the four saves opened last, each reopening in its own editor;
// a save dropped on the main window opens in the editor it fits, after the question about unsaved
// changes. The settings window turns backups on and off.

#include "features/shell/Navlore.h"

#include "core/Backup.h"
#include "core/Json.h"
#include "core/Settings.h"
#include "core/System.h"
#include "features/tallomar4/NavloreView.h"
#include "framework/HostRules.h"
#include "res/resource.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/Script.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace navlore {
namespace {

using test::SideStoryImage;
using test::readFile;
using test::RecordingHost;
using test::TempDir;
using test::Tm3Image;
using test::Tm4Image;

constexpr char kAsk[] = "저장하지 않은 변경 내용이 있습니다. 저장할까요?";

// One run of the program on a recording host.
struct Program {
    Program() { EXPECT_TRUE(app.InitInstance()); }
    CNavloreView& view() { return *static_cast<CNavloreView*>(app.m_pMainWnd->view()); }
    void command(int id) { app.m_pMainWnd->OnCommand(id); }
    // The texts of "파일(&F)"'s items after the four fixed ones.
    std::vector<std::string> recentItems() const
    {
        std::vector<std::string> texts;
        const auto menu = frameMenu(*app.m_pMainWnd);
        for (const auto& item : menu.at(0).items) {
            if (item.command >= ID_FILE_RECENT1 && item.command <= ID_FILE_RECENT4)
                texts.push_back(item.text);
        }
        return texts;
    }

    RecordingHost host;
    CNavloreApp app;
};

std::string folderOf(const std::string& path)
{
    return path.substr(0, path.find_last_of("\\/"));
}

TEST(OpeningTest, EachEditorsOpenDialogStartsWhereItsLastSaveWasInTheNextRunToo)
{
    test::TempUserFolders folders;
    TempDir dir;
    std::filesystem::create_directories(pathFromUtf8(dir.path() + "/4"));
    std::filesystem::create_directories(pathFromUtf8(dir.path() + "/3"));
    const auto tm4 = dir.write("4/savedat1.tm4", Tm4Image(1).bytes());
    const auto tm3 = dir.write("3/savedata.cds", Tm3Image().protagonist().bytes());
    {
        Program first;
        first.host.fileAnswers = {tm4, tm3, std::nullopt};
        first.command(ID_FILE_OPEN);
        first.command(ID_EDIT_TM3);
        first.command(ID_EDIT_SIDESTORY); // canceled: remembers nothing
        EXPECT_EQ(first.host.fileFolders, (std::vector<std::string>{"", "", ""}));
    }
    Program second;
    second.host.fileAnswers = {std::nullopt, std::nullopt, std::nullopt};
    second.command(ID_FILE_OPEN);
    second.command(ID_EDIT_TM3);
    second.command(ID_EDIT_SIDESTORY);
    EXPECT_EQ(second.host.fileFolders,
              (std::vector<std::string>{folderOf(tm4), folderOf(tm3), ""}));
    // The filters stay the editors' own: the hosts add "모든 파일 (*.*)" to each.
    EXPECT_EQ(second.host.fileFilters,
              (std::vector<std::string>{"Tallomar4 XPK 세이브파일|savedat?.tm4|",
                                        "Tallomar3 세이브파일|savedata.cds|",
                                        "Tallomar외전 세이브파일|oejeon.dat|"}));
}

TEST(OpeningTest, TheFileMenuListsTheLastFourSavesAndReopensEachInItsEditor)
{
    test::TempUserFolders folders;
    TempDir dir;
    const auto sideStory = dir.write("oejeon.dat", SideStoryImage::playing(Protagonist::First).bytes());
    const auto tm3 = dir.write("savedata.cds", Tm3Image().protagonist().bytes());
    std::vector<std::string> tm4;
    for (const char* name : {"savedat1.tm4", "savedat2.tm4", "savedat3.tm4"})
        tm4.push_back(dir.write(name, Tm4Image(1).bytes()));
    {
        Program first;
        EXPECT_TRUE(first.recentItems().empty());
        first.host.fileAnswers = {sideStory, tm4[0], tm3, tm4[1], tm4[0], tm4[2]};
        for (int command : {ID_EDIT_SIDESTORY, ID_FILE_OPEN, ID_EDIT_TM3, ID_FILE_OPEN,
                            ID_FILE_OPEN, ID_FILE_OPEN})
            first.command(command);
        // Opened: sideStory, tm4[0], tm3, tm4[1], tm4[0] again, tm4[2]. The Side Story save fell
        // off the end; tm4[0] is listed once.
        EXPECT_EQ(first.recentItems(),
                  (std::vector<std::string>{"&1 " + tm4[2] + " (Tallomar4)",
                                            "&2 " + tm4[0] + " (Tallomar4)",
                                            "&3 " + tm4[1] + " (Tallomar4)",
                                            "&4 " + tm3 + " (Tallomar3)"}));
        EXPECT_GT(first.host.menuChanges, 0);
    }
    Program second;
    ASSERT_EQ(second.recentItems().size(), 4u);
    // The fourth is the Tallomar 3 save: its own editor opens it, no open dialog asked.
    second.command(ID_FILE_RECENT4);
    EXPECT_EQ(second.host.dialogsShown, std::vector<int>{IDD_TM3});
    EXPECT_TRUE(second.host.fileFilters.empty());
    EXPECT_EQ(second.recentItems().front(), "&1 " + tm3 + " (Tallomar3)");
    // The second is now tm4[2]: the main window opens it.
    second.command(ID_FILE_RECENT2);
    EXPECT_EQ(second.host.title, "savedat3.tm4 - Tallomar 에디터");

    // A save that is gone: said so, and it leaves the list.
    std::filesystem::remove(pathFromUtf8(tm4[1]));
    const auto before = second.recentItems();
    ASSERT_EQ(before[3], "&4 " + tm4[1] + " (Tallomar4)");
    second.command(ID_FILE_RECENT4);
    EXPECT_EQ(second.host.messages,
              std::vector<std::string>{"파일을 찾을 수 없어 최근 파일 목록에서 뺍니다.\n" + tm4[1]});
    EXPECT_EQ(second.recentItems().size(), 3u);
    const auto stored = readFile(settingsFile());
    EXPECT_EQ(std::string(stored.begin(), stored.end()).find(tm4[1]), std::string::npos);
}

TEST(OpeningTest, ADroppedSaveOpensInTheEditorItFitsAfterAskingAboutUnsavedEdits)
{
    test::TempUserFolders folders;
    TempDir dir;
    const auto open = dir.write("savedat1.tm4", Tm4Image(1).bytes());
    struct Case {
        const char* name;
        Bytes bytes;
        int dialog;        // the editor's dialog, 0 for the main window
        const char* title; // the main window's title afterwards
    };
    const Case cases[] = {
        {"savedat2.tm4", Tm4Image(2).bytes(), 0, "savedat2.tm4 - Tallomar 에디터"},
        {"renamed.bin", Tm4Image(3).bytes(), 0, "renamed.bin - Tallomar 에디터"},
        {"savedata.cds", Tm3Image().protagonist().bytes(), IDD_TM3, "*savedat1.tm4 - Tallomar 에디터"},
        {"OEJEON.DAT", SideStoryImage::playing(Protagonist::First).bytes(), IDD_LATERAL,
         "*savedat1.tm4 - Tallomar 에디터"},
    };
    for (const auto& c : cases) {
        for (const Answer answer : {Answer::No, Answer::Cancel}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(answerText(answer)));
            Program run;
            run.host.fileAnswers = {open};
            run.command(ID_FILE_OPEN);
            ASSERT_TRUE(run.view().userType(IDC_MONEY, "777"));
            run.host.answers = {answer};
            run.app.m_pMainWnd->OnDropFiles({dir.write(c.name, c.bytes)});
            if (c.dialog == 0) {
                // The edited save is asked about first; 취소 keeps it.
                EXPECT_EQ(run.host.questions, std::vector<std::string>{kAsk});
                EXPECT_EQ(run.host.title, answer == Answer::Cancel
                                              ? "*savedat1.tm4 - Tallomar 에디터"
                                              : c.title);
                EXPECT_TRUE(run.host.dialogsShown.empty());
            } else {
                // Another editor's window: the main window's edits stay where they are.
                EXPECT_TRUE(run.host.questions.empty());
                EXPECT_EQ(run.host.dialogsShown, std::vector<int>{c.dialog});
                EXPECT_EQ(run.host.title, c.title);
            }
        }
    }
}

TEST(OpeningTest, TheSettingsWindowTurnsBackupsOffAndKeepsItsNumbers)
{
    test::TempUserFolders folders;
    {
        Program run;
        EXPECT_TRUE(backupsEnabled());
        EXPECT_EQ(backupsKept(), 20u);
        run.host.modalActions.push_back([](CDialog& d) {
            EXPECT_EQ(d.text(IDC_SETTINGS_BACKUPS_KEPT), "20");
            EXPECT_TRUE(d.isChecked(IDC_SETTINGS_BACKUPS_ON));
            d.userClick(IDC_SETTINGS_BACKUP_FOLDER);
            d.userClick(IDC_SETTINGS_NAMES_FOLDER);
            d.userClick(IDC_SETTINGS_BACKUPS_OFF);
            d.userType(IDC_SETTINGS_BACKUPS_KEPT, "1000"); // refused: the window stays
            d.keyEnter();
            EXPECT_FALSE(d.ended());
            d.userType(IDC_SETTINGS_BACKUPS_KEPT, "3");
            d.keyEnter();
        });
        run.command(ID_FILE_SETTINGS);
        EXPECT_EQ(run.host.messages, std::vector<std::string>{"1와(과) 999 사이의 정수를 입력하십시오."});
        EXPECT_EQ(run.host.foldersShown,
                  (std::vector<std::string>{folders.backups(), folders.data()}));
        EXPECT_FALSE(backupsEnabled());
        EXPECT_EQ(backupsKept(), 3u);
    }
    setBackupsEnabled(true);
    setBackupsKept(kBackupsKept);
    // The next run starts with them; 취소 changes nothing.
    Program next;
    EXPECT_FALSE(backupsEnabled());
    EXPECT_EQ(backupsKept(), 3u);
    next.host.modalActions.push_back([](CDialog& d) {
        d.userClick(IDC_SETTINGS_BACKUPS_ON);
        d.keyEscape();
    });
    next.command(ID_FILE_SETTINGS);
    EXPECT_FALSE(backupsEnabled());
    setBackupsEnabled(true);
    setBackupsKept(kBackupsKept);
}

// The settings window in script mode: turned off there, a save makes no backup.
TEST(OpeningScriptTest, BackupsTurnedOffInTheSettingsWindowMakeNone)
{
    test::TempUserFolders folders;
    TempDir dir;
    const auto path = dir.write("savedat1.tm4", Tm4Image(1).bytes());
    const auto run = test::runScript("command 32778\nclick 1601\nkey enter\nfile " + path +
                                     "\ncommand 57601\ntype 1003 777\ncommand 57603\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"event\":\"dialog\",\"id\":146,\"state\":\"closed\"}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(readFile(path), Tm4Image(1).bytes()); // saved
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(folders.backups())));
    setBackupsEnabled(true);
}

} // namespace
} // namespace navlore
