/*
 * Builds CNavloreApp alongside a RecordingHost, which records the window title, the message boxes
 * and the modal dialogs shown, and runs queued actions on those dialogs. The tests cover start-up
 * with and without a file on the command line, File New, the About box, a command with no handler,
 * and Exit. Each test creates its host before its app.
 */
#include "shell/Navlore.h"

#include "res/resource.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

namespace navlore {
namespace {

using test::RecordingHost;
using test::TempDir;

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

TEST(ShellTest, AFileOnTheCommandLineOnlyNamesTheTitle)
{
    RecordingHost host;
    TempDir dir;
    CNavloreApp app;
    // The file is 40000 zero bytes. Start-up accepts it, puts only its name in the title, leaves
    // the first-name edit empty and shows no message.
    app.m_strCommandFile = dir.write("savedat1.tm4", Bytes(40000, 0));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(host.title, "savedat1.tm4 - Tallomar 에디터");
    EXPECT_EQ(app.m_pMainWnd->view()->text(IDC_FIRST_NAME), "");
    EXPECT_TRUE(host.messages.empty());

    RecordingHost host2;
    CNavloreApp missing;
    // A missing file makes InitInstance return false. Its one message is recorded on host2, the
    // host created most recently.
    missing.m_strCommandFile = dir.path() + "/none.tm4";
    EXPECT_FALSE(missing.InitInstance());
    EXPECT_EQ(host2.messages.size(), 1u);
}

TEST(ShellTest, NewDocumentRewritesTheControlsAndTheTitle)
{
    RecordingHost host;
    TempDir dir;
    CNavloreApp app;
    // Start-up accepts even this 10-byte file, and only names it in the title.
    app.m_strCommandFile = dir.write("savedat2.tm4", Bytes(10, 0));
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
    // The action runs once the modal About box is up. It checks the OK button's text, presses
    // Enter, and expects the dialog to have ended.
    host.modalActions.push_back([](CDialog& about) {
        EXPECT_EQ(about.text(IDOK), "확인");
        about.keyEnter();
        EXPECT_TRUE(about.ended());
    });
    EXPECT_TRUE(app.m_pMainWnd->OnCommand(ID_APP_ABOUT));
    EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_ABOUTBOX});

    // Commands without a handler do nothing.
    EXPECT_FALSE(app.m_pMainWnd->OnCommand(ID_EDIT_COPY));
    // Exit reports the command as handled and closes the main window.
    EXPECT_TRUE(app.m_pMainWnd->OnCommand(ID_APP_EXIT));
    EXPECT_TRUE(app.m_pMainWnd->closed());
    EXPECT_TRUE(host.messages.empty()); // no prompt on the way out
}

} // namespace
} // namespace navlore
