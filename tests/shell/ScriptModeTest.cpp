/*
 * Runs the program's script mode through runScript and checks three results of each run: its exit
 * code, its standard output of one JSON event per line, and its error text. One test opens a
 * dialog, shows it and closes it. A table of cases checks that a line that cannot run ends the
 * script with exit code 1 and a message that names the line. The last test checks that typing is
 * cut to an edit's limit, and how show prints an edit and a list box.
 */
#include "tests/support/Script.h"

#include <gtest/gtest.h>

namespace navlore {
namespace {

using test::runScript;

TEST(ScriptModeTest, AboutBoxOpensShowsItsControlsAndCloses)
{
    // The comment line and the blank line print nothing. The title event comes before any command
    // has run. Then come the dialog's open event, one control event from show, and the close event
    // after Enter.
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
        const char* script;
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
    };
    for (const auto& c : cases) {
        const auto run = runScript(c.script);
        // A script that stops on a bad line exits with 1, while a script that runs to its end
        // exits with 0.
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_EQ(run.err, c.err) << c.script;
    }
}

TEST(ScriptModeTest, TypingFollowsTheEditsLimitAndShowPrintsIt)
{
    // Fourteen syllables are typed, but the expected text holds only the first nine, so the edit's
    // limit drops the other five.
    const auto run = runScript("type 1004 가나다라마바사아자차카타파하\nshow 1004\nshow 1060\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"event\":\"control\",\"id\":1004,\"kind\":\"edit\",\"text\":"
                           "\"가나다라마바사아자\",\"enabled\":true,\"visible\":true}"),
              std::string::npos)
        << run.out;
    // A list box that nothing has touched prints empty text, a selection of -1 and an empty items
    // array.
    EXPECT_NE(run.out.find("\"id\":1060,\"kind\":\"listbox\",\"text\":\"\",\"enabled\":true,"
                           "\"visible\":true,\"selection\":-1,\"items\":[]}"),
              std::string::npos)
        << run.out;
}

} // namespace
} // namespace navlore
