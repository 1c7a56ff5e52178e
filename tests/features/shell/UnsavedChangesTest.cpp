// Unsaved changes are never lost unasked: the main window's title names the open save and marks
// unsaved changes, and every way out of an edited save (종료, the close box, another Open, and
// closing the Tallomar 3 or Side Story editor) asks whether to save first. Messages and questions
// carry the program's name as their caption. The Tallomar 3 and Side Story editors ask before
// opening another game's save.

#include "features/shell/Navlore.h"

#include "core/Cp949.h"
#include "features/sidestory/tmlateral.h"
#include "features/tallomar3/Tm3.h"
#include "features/tallomar4/NavloreView.h"
#include "res/resource.h"
#include "tests/support/FaultyFileAccess.h"
#include "tests/support/SideStoryFile.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <functional>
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
constexpr char kCaption[] = "Tallomar 에디터";
constexpr std::size_t kFactionName = 13924; // Tallomar 4, 18 bytes

std::string cp949Of(const std::string& utf8)
{
    return cp949::encode(utf8).value();
}

// The application on a recording host with two Tallomar 4 saves in a folder of its own.
struct Session {
    Session()
    {
        EXPECT_TRUE(app.InitInstance());
        path = dir.write("savedat1.tm4", Tm4Image(1).bytes());
        other = dir.write("savedat2.tm4", Tm4Image(2).bytes());
        original = readFile(path);
    }
    CNavloreView& view() { return *static_cast<CNavloreView*>(app.m_pMainWnd->view()); }
    void command(int id) { app.m_pMainWnd->OnCommand(id); }
    void openSave(const std::string& p)
    {
        host.fileAnswers.push_back(p);
        command(ID_FILE_OPEN);
    }
    std::string factionInFile() const
    {
        const auto bytes = readFile(path);
        return std::string(bytes.begin() + kFactionName,
                           bytes.begin() + kFactionName + cp949Of("새이름").size());
    }

    test::TempUserFolders folders;
    RecordingHost host;
    CNavloreApp app;
    TempDir dir;
    std::string path, other;
    Bytes original;
};

TEST(UnsavedChangesTest, TheTitleNamesTheSaveAndMarksUnsavedChanges)
{
    Session t;
    EXPECT_EQ(t.host.title, "제목없음 - Tallomar 에디터");
    t.openSave(t.path);
    EXPECT_EQ(t.host.title, "savedat1.tm4 - Tallomar 에디터");

    // Typed, not applied: marked; typed back as it was: not marked.
    const std::string shown = t.view().text(IDC_FACTION_NAME);
    ASSERT_TRUE(t.view().userType(IDC_FACTION_NAME, "새이름"));
    EXPECT_EQ(t.host.title, "*savedat1.tm4 - Tallomar 에디터");
    ASSERT_TRUE(t.view().userType(IDC_FACTION_NAME, shown));
    EXPECT_EQ(t.host.title, "savedat1.tm4 - Tallomar 에디터");

    // Applied into the working copy: marked until a save writes it.
    ASSERT_TRUE(t.view().userType(IDC_FACTION_NAME, "새이름"));
    ASSERT_TRUE(t.view().userClick(IDC_APPLY));
    EXPECT_EQ(t.host.title, "*savedat1.tm4 - Tallomar 에디터");
    t.command(ID_FILE_SAVE);
    EXPECT_EQ(t.host.title, "savedat1.tm4 - Tallomar 에디터");
    EXPECT_EQ(t.factionInFile(), cp949Of("새이름"));

    // The pair-data button changes the working copy at once.
    ASSERT_TRUE(t.view().userClick(IDC_PAIR_DATA));
    EXPECT_EQ(t.host.title, "*savedat1.tm4 - Tallomar 에디터");
    // Ctrl+N keeps the save, and so its name.
    t.command(ID_FILE_NEW);
    EXPECT_EQ(t.host.title, "*savedat1.tm4 - Tallomar 에디터");
    // A save that cannot be read leaves nothing open.
    t.host.answers = {Answer::No};
    t.openSave(t.dir.write("savedat3.tm4", Bytes(10, 0)));
    EXPECT_EQ(t.host.title, "제목없음 - Tallomar 에디터");
}

// Each way out of an edited save, with each answer: 예 saves and goes on, 아니요 goes on without
// saving, 취소 stays with the edits. With nothing edited nothing is asked.
TEST(UnsavedChangesTest, LeavingAnEditedSaveAsks)
{
    struct Path {
        const char* what;
        void (*leave)(Session&);
        bool (*left)(Session&);
    };
    const Path paths[] = {
        {"종료", [](Session& t) { t.command(ID_APP_EXIT); },
         [](Session& t) { return t.app.m_pMainWnd->closed(); }},
        {"close box", [](Session& t) { t.app.m_pMainWnd->OnClose(); },
         [](Session& t) { return t.app.m_pMainWnd->closed(); }},
        {"open another", [](Session& t) { t.openSave(t.other); },
         [](Session& t) { return t.host.title == "savedat2.tm4 - Tallomar 에디터"; }},
    };
    for (const auto& p : paths) {
        for (const Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
            SCOPED_TRACE(std::string(p.what) + " " + std::string(answerText(answer)));
            Session t;
            t.openSave(t.path);
            ASSERT_TRUE(t.view().userType(IDC_FACTION_NAME, "새이름"));
            t.host.answers = {answer};
            p.leave(t);
            EXPECT_EQ(t.host.questions, std::vector<std::string>{kAsk});
            EXPECT_EQ(t.factionInFile() == cp949Of("새이름"), answer == Answer::Yes);
            EXPECT_EQ(p.left(t), answer != Answer::Cancel);
            if (answer == Answer::Cancel) {
                EXPECT_EQ(t.view().text(IDC_FACTION_NAME), "새이름");
            }
        }
        SCOPED_TRACE(std::string(p.what) + " with nothing edited");
        Session t;
        t.openSave(t.path);
        p.leave(t);
        EXPECT_TRUE(t.host.questions.empty());
        EXPECT_TRUE(p.left(t));
    }
}

// 예 with a value the save refuses: its message, and the window stays with the edits.
TEST(UnsavedChangesTest, AFailedSaveStopsTheWayOut)
{
    Session t;
    t.openSave(t.path);
    ASSERT_TRUE(t.view().userType(IDC_MONEY, "123456789"));
    t.host.answers = {Answer::Yes};
    t.command(ID_APP_EXIT);
    EXPECT_FALSE(t.app.m_pMainWnd->closed());
    EXPECT_EQ(t.host.messages,
              std::vector<std::string>{"0와(과) 99999999 사이의 정수를 입력하십시오."});
    EXPECT_EQ(readFile(t.path), t.original);
    // A save dropped on the window asks the same way.
    t.host.answers = {Answer::Cancel};
    EXPECT_FALSE(t.view().openFileAfterAsking(t.other));
    t.host.answers = {Answer::No};
    EXPECT_TRUE(t.view().openFileAfterAsking(t.other));
    EXPECT_EQ(t.host.title, "savedat2.tm4 - Tallomar 에디터");
}

// Closing the Tallomar 3 and Side Story editors, each way, with each answer.
TEST(UnsavedChangesTest, ClosingAnEditedDialogAsks)
{
    struct Way {
        const char* what;
        void (*close)(CDialog&);
    };
    const Way ways[] = {
        {"enter", [](CDialog& d) { d.keyEnter(); }},
        {"escape", [](CDialog& d) { d.keyEscape(); }},
        {"close box", [](CDialog& d) { d.closeBox(); }},
    };
    struct Editor {
        const char* what;
        Bytes image;
        const char* fileName;
        int edit;
        int command;
        std::size_t offset; // where the typed 7 lands
    };
    const Editor editors[] = {
        {"Tallomar 3", Tm3Image().protagonist().bytes(), "savedata.cds", IDC_TM3_VITALITY,
         ID_EDIT_TM3, 45},
        {"Side Story", SideStoryImage::playing(Protagonist::First).bytes(), "oejeon.dat",
         IDC_LAT_AGE, ID_EDIT_SIDESTORY, 3201 + 14},
    };
    for (const auto& e : editors) {
        for (const auto& w : ways) {
            for (const Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
                SCOPED_TRACE(std::string(e.what) + " " + w.what + " " +
                             std::string(answerText(answer)));
                Session t;
                const auto file = t.dir.write(e.fileName, e.image);
                t.host.fileAnswers.push_back(file);
                t.host.answers = {answer};
                bool ended = false;
                t.host.modalActions.push_back([&](CDialog& d) {
                    EXPECT_TRUE(d.userType(e.edit, "7"));
                    w.close(d);
                    ended = d.ended();
                });
                t.command(e.command);
                EXPECT_EQ(t.host.questions, std::vector<std::string>{kAsk});
                EXPECT_EQ(readFile(file)[e.offset] == 7, answer == Answer::Yes);
                EXPECT_EQ(ended, answer != Answer::Cancel);
            }
        }
        // Side Story's "종  료" asks too; nothing edited, nothing asked.
        Session t;
        const auto file = t.dir.write(e.fileName, e.image);
        t.host.fileAnswers.push_back(file);
        t.host.modalActions.push_back([](CDialog& d) {
            d.keyEnter();
            EXPECT_TRUE(d.ended());
        });
        t.command(e.command);
        EXPECT_TRUE(t.host.questions.empty()) << e.what;
    }
}

// Every message box and question carries the program's name, as the main window shows it.
TEST(UnsavedChangesTest, MessagesAndQuestionsAreCaptionedWithTheProgramsName)
{
    Session t;
    t.command(ID_FILE_SAVE);    // no save open: a message
    t.command(ID_NAMES_RENAME); // nothing open to name: a message
    t.openSave(t.path);
    ASSERT_TRUE(t.view().userType(IDC_MONEY, "x"));
    t.command(ID_FILE_SAVE); // a refused value: the standard message
    t.command(ID_APP_EXIT);  // a question (아니요)
    t.host.fileAnswers.push_back(t.dir.write("other.bin", Tm4Image(1).bytes()));
    t.command(ID_EDIT_TM3); // the question before another game's save (아니요)
    // The names window refusing a names file that does not fit: a message.
    const std::string names = "# Navlore 이름표 1\n[item]\n1\tA\n";
    t.host.fileAnswers.push_back(t.dir.write("names.txt", Bytes(names.begin(), names.end())));
    t.host.modalActions.push_back([](CDialog& d) {
        ASSERT_TRUE(d.userClick(IDC_NAMES_IMPORT));
        d.keyEscape();
    });
    t.command(ID_NAMES_TABLES);
    ASSERT_EQ(t.host.messages.size(), 4u) << ::testing::PrintToString(t.host.messages);
    ASSERT_EQ(t.host.questions.size(), 2u);
    EXPECT_EQ(t.host.captions, std::vector<std::string>(6, kCaption));
}

// The Tallomar 3 and Side Story editors ask before opening a file whose name or content says it
// is another game's save; 아니요 opens nothing.
TEST(OtherGameTest, EditorsAskBeforeOpeningAnotherGamesSave)
{
    const Bytes tm4 = Tm4Image(3).bytes();
    const Bytes tm3 = Tm3Image().protagonist().bytes();
    const Bytes sideStory = SideStoryImage::playing(Protagonist::First).bytes();
    struct Case {
        int command;
        const char* name;
        const Bytes* bytes;
        const char* question; // nullptr: opened without asking
    };
    const Case cases[] = {
        {ID_EDIT_TM3, "savedat1.tm4", &tm3, "이 파일은 Tallomar4 세이브파일로 보입니다. 그래도 열까요?"},
        {ID_EDIT_TM3, "copy.bin", &tm4, "이 파일은 Tallomar4 세이브파일로 보입니다. 그래도 열까요?"},
        {ID_EDIT_TM3, "oejeon.dat", &tm3,
         "이 파일은 Tallomar외전 세이브파일로 보입니다. 그래도 열까요?"},
        {ID_EDIT_TM3, "savedata.cds", &tm3, nullptr},
        {ID_EDIT_TM3, "copy.bin", &tm3, nullptr},
        {ID_EDIT_SIDESTORY, "SAVEDAT9.TM4", &sideStory,
         "이 파일은 Tallomar4 세이브파일로 보입니다. 그래도 열까요?"},
        {ID_EDIT_SIDESTORY, "savedata.cds", &sideStory,
         "이 파일은 Tallomar3 세이브파일로 보입니다. 그래도 열까요?"},
        {ID_EDIT_SIDESTORY, "oejeon.bak", &tm4,
         "이 파일은 Tallomar4 세이브파일로 보입니다. 그래도 열까요?"},
        {ID_EDIT_SIDESTORY, "oejeon.dat", &sideStory, nullptr},
    };
    for (const auto& c : cases) {
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(answerText(answer)));
            Session t;
            t.host.fileAnswers.push_back(t.dir.write(c.name, *c.bytes));
            t.host.answers = {answer};
            t.command(c.command);
            EXPECT_EQ(t.host.questions, c.question ? std::vector<std::string>{c.question}
                                                   : std::vector<std::string>{});
            const bool opened = !c.question || answer == Answer::Yes;
            EXPECT_EQ(t.host.dialogsShown.size() + t.host.messages.size() > 0, opened);
        }
    }
}

// A save that cannot be opened for writing says why when the system says why.
TEST(SaveReasonTest, ReadOnlyAndDeniedSavesSayWhy)
{
    struct Case {
        OpenFailure failure;
        const char* reason;
    };
    const Case cases[] = {
        {OpenFailure::ReadOnly, "파일이 읽기 전용입니다."},
        {OpenFailure::AccessDenied, "파일에 쓸 권한이 없습니다."},
        {OpenFailure::Other, "파일을 쓸 수 없습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Session t;
        t.openSave(t.path);
        ASSERT_TRUE(t.view().userType(IDC_FACTION_NAME, "새이름"));
        test::FileFaults faults;
        faults.writeOpenFails = c.failure;
        test::FaultyFileAccess access(faults);
        t.command(ID_FILE_SAVE);
        EXPECT_EQ(t.host.messages,
                  std::vector<std::string>{std::string("파일에 저장할 수 없습니다.\n") + c.reason});
        EXPECT_EQ(readFile(t.path), t.original);
    }
}

} // namespace
} // namespace navlore
