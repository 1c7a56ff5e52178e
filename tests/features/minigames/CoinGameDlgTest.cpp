/*
 * Drives the coin-game adviser dialog through a recording host and checks what its boxes show
 * after each sequence of clicks and typing. Each test opens the dialog from its menu command, and
 * the host runs queued actions against each modal as it opens: first the adviser, then the
 * input-error alert when one appears. Screen snapshots the two radio buttons and three text boxes
 * while the dialog is still open. The expected advice texts are rebuilt here from fixed templates
 * with only the coin numbers filled in, and a final test replays the same flow as a text script.
 */
#include "features/minigames/T4mini_coin.h"

#include "features/Editors.h"
#include "res/resource.h"
#include "tests/features/minigames/ScriptOutput.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/Script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace navlore {
namespace {

using test::RecordingHost;

// Expected result and advice texts; screens are compared exactly, so any change to the dialog's
// wording must be mirrored here.
const std::string kRivalWins = "베로디노 승리";
const std::string kProtagonistWins = "주인공 승리";
const std::string kNoNeed = "경기할 필요없다. 그냥 빨리 끝내고 다시 시작한다.";

// Expected advice when the rival moves first and the count is in the 4n-3 sequence; left is the
// count after one round in which the two players together take four, e.g. 21 coins gives left
// "17".
std::string rivalStarts(const std::string& left)
{
    return "베로디노가 1개를 빼면 주인공은 3개를 빼고, 2개를 빼면 주인공은 2개를 뺀다. 3\n\n"
           "개를 빼면 주인공은 1개를 뺀다 그러면 남은 동전은 " +
           left +
           "개이다. 마찬가지로 베로디\n\n"
           "노가 빼는것에 맞춰서 주인공도 앞서와 같이 계속해서 빼준다면 결국 베로디노 차\n\n"
           "례에 1개만 남고 게임에서 이기게된다. 즉, 베로디노 차례에 동전이 1,5,9,13,\n\n"
           "17,.....수열에 해당하는 개수의 동전이 남아있다면 주인공이 승리하게 된다.\n\n"
           "수열의 일반항은 다음과 같다. an=4n-3 (n=1,2,3,4,.....)";
}

// Expected advice when the protagonist moves first and the count is off the sequence: take brings
// it down to the nearest lower term and left is that term, e.g. 23 coins gives take "2" and left
// "21", 20 gives "3" and "17".
std::string protagonistStarts(const std::string& take, const std::string& left)
{
    return take + "개의 동전을 빼서 1,5,9,13,17,.....수열에 해당하는 " + left +
           "개의 동전을 남긴다. 그리고\n\n"
           " 베로디노가 몇개를 빼든지 그에 맞추어 앞의 수열과 같은 개수의 동전을 계속 남\n\n"
           "긴다. 결국 베로디노 차례에 1개가 남고 게임은 주인공 승리가 된다.\n\n"
           "수열의 일반항은 다음과 같다. an=4n-3 (n=1,2,3,4,.....)";
}

// The dialog's boxes as the person sees them.
struct Screen {
    bool rivalChecked = false;
    bool protagonistChecked = false;
    std::string coins;
    std::string result;
    std::string advice;

    // The defaulted comparison lets EXPECT_EQ compare whole screens; PrintTo below makes a failed
    // comparison readable.
    bool operator==(const Screen&) const = default;
};

// The brace list fills Screen's fields in declaration order, so the five reads must keep that
// order.
Screen screenOf(const CDialog& d)
{
    return {d.isChecked(IDC_COIN_RIVAL_FIRST), d.isChecked(IDC_COIN_PROTAGONIST_FIRST),
            d.text(IDC_COIN_COUNT), d.text(IDC_COIN_RESULT), d.text(IDC_COIN_ADVICE)};
}

// gtest finds this overload by argument-dependent lookup in the same namespace and uses it to
// print a Screen in a failure message.
void PrintTo(const Screen& s, std::ostream* os)
{
    *os << "{rival " << s.rivalChecked << ", protagonist " << s.protagonistChecked << ", coins '"
        << s.coins << "', result '" << s.result << "', advice '" << s.advice << "'}";
}

// Runs the adviser from its menu entry with `play` as the person's work in it; the input-error
// box, when it comes, is closed with OK.
Screen playCoinGame(RecordingHost& host, const std::function<void(CDialog&)>& play)
{
    // Filled inside the action while the dialog is still open; the lambda captures it by
    // reference, which stays valid because runMenuDialog returns before screen is returned.
    Screen screen;
    host.modalActions.push_back([&](CDialog& d) {
        play(d);
        screen = screenOf(d);
    });
    // Second action, for the alert when one opens; it comes after the adviser's action because the
    // alert opens while the adviser is still modal.
    host.modalActions.push_back([](CDialog& alert) { alert.userClick(IDOK); });
    runMenuDialog(*menuDialogOfCommand(ID_COIN_GAME));
    return screen;
}

TEST(CoinGameDlgTest, OpensWithNothingChosen)
{
    RecordingHost host;
    // With no interaction both radios are clear, the count box holds 0, both text boxes are empty,
    // and only the adviser opens.
    const Screen screen = playCoinGame(host, [](CDialog&) {});
    EXPECT_EQ(screen, (Screen{false, false, "0", "", ""}));
    EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_COIN});
}

TEST(CoinGameDlgTest, PredictsForEitherFirstMover)
{
    struct Case {
        int firstMover; // radio button clicked
        const char* coins;
        std::string result;
        std::string advice;
    };
    // With the rival first, 21 = 4·6-3 is in the sequence, so the protagonist wins and one round
    // leaves 17; 20, 22 and 23 are not, so the rival wins. With the protagonist first the outcome
    // flips, and the advice takes 20-17 = 3, 22-21 = 1 or 23-21 = 2 coins.
    const Case cases[] = {
        {IDC_COIN_RIVAL_FIRST, "21", kProtagonistWins, rivalStarts("17")},
        {IDC_COIN_RIVAL_FIRST, "20", kRivalWins, kNoNeed},
        {IDC_COIN_RIVAL_FIRST, "22", kRivalWins, kNoNeed},
        {IDC_COIN_RIVAL_FIRST, "23", kRivalWins, kNoNeed},
        {IDC_COIN_PROTAGONIST_FIRST, "21", kRivalWins, kNoNeed},
        {IDC_COIN_PROTAGONIST_FIRST, "20", kProtagonistWins, protagonistStarts("3", "17")},
        {IDC_COIN_PROTAGONIST_FIRST, "22", kProtagonistWins, protagonistStarts("1", "21")},
        {IDC_COIN_PROTAGONIST_FIRST, "23", kProtagonistWins, protagonistStarts("2", "21")},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        const Screen screen = playCoinGame(host, [&](CDialog& d) {
            d.userClick(c.firstMover);
            // The leading blank is typed on purpose: the expected count box holds the count
            // without it, so a successful prediction rewrites that box from the number it read.
            d.userType(IDC_COIN_COUNT, std::string(" ") + c.coins);
            d.userClick(IDC_COIN_PREDICT);
        });
        const bool rival = c.firstMover == IDC_COIN_RIVAL_FIRST;
        EXPECT_EQ(screen, (Screen{rival, !rival, c.coins, c.result, c.advice}))
            << c.firstMover << ", " << c.coins;
        EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_COIN});
        // A good prediction shows neither a message box nor the alert.
        EXPECT_TRUE(host.messages.empty());
    }
}

// Presses that cannot be answered show the input-error box and leave what was on screen,
// including the count as typed.
TEST(CoinGameDlgTest, RefusedPressesKeepTheLastTexts)
{
    struct Case {
        const char* what;
        std::function<void(CDialog&)> play;
        std::vector<std::string> messages;
        Screen screen;
    };
    // A valid prediction that puts texts on screen before the refused press, so the test can see
    // that they survive it.
    const auto predict21 = [](CDialog& d) {
        d.userClick(IDC_COIN_RIVAL_FIRST);
        d.userType(IDC_COIN_COUNT, "21");
        d.userClick(IDC_COIN_PREDICT);
    };
    // No first mover opens the alert without any message box; a negative count first gives the
    // range message box, is still read, and then opens the alert because it cannot be advised.
    const Case cases[] = {
        {"no first mover",
         [](CDialog& d) {
             d.userType(IDC_COIN_COUNT, " 21");
             d.userClick(IDC_COIN_PREDICT);
         },
         {},
         {false, false, " 21", "", ""}},
        {"negative count after a prediction",
         [&](CDialog& d) {
             predict21(d);
             d.userType(IDC_COIN_COUNT, "-4");
             d.userClick(IDC_COIN_PREDICT);
         },
         {"0와(과) 32000 사이의 정수를 입력하십시오."},
         {true, false, "-4", kProtagonistWins, rivalStarts("17")}},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        const Screen screen = playCoinGame(host, c.play);
        EXPECT_EQ(screen, c.screen) << c.what;
        EXPECT_EQ(host.messages, c.messages) << c.what;
        EXPECT_EQ(host.dialogsShown, (std::vector<int>{IDD_COIN, IDD_ALERT})) << c.what;
    }
}

TEST(CoinGameDlgTest, NoFirstMoverKeepsTheMemberUnset)
{
    RecordingHost host;
    // Starts at 0 so that only a value the dialog sets can pass the -1 check.
    int firstMover = 0;
    playCoinGame(host, [&](CDialog& d) {
        d.userClick(IDC_COIN_PREDICT);
        // Read right after the refused press; -1 is also a first mover that adviseCoinGame refuses
        // in SolversTest.
        firstMover = static_cast<CCoinGameDlg&>(d).m_nFirstMover;
    });
    EXPECT_EQ(firstMover, -1);
}

// A count that is not a number shows the standard message and the prediction uses the count
// read before; an out-of-range count is used as typed.
TEST(CoinGameDlgTest, BadCountStillPredicts)
{
    struct Case {
        const char* typed;
        std::string message;
        Screen screen;
    };
    // With the protagonist first, "abc" is not read, so the earlier 21 stays, gets written back,
    // and gives the rival; 32002 brings the range message but is used, taking 32002-32001 = 1 with
    // 32001 = 4·8001-3.
    const Case cases[] = {
        {"abc", "정수를 입력하십시오.", {false, true, "21", kRivalWins, kNoNeed}},
        {"32002",
         "0와(과) 32000 사이의 정수를 입력하십시오.",
         {false, true, "32002", kProtagonistWins, protagonistStarts("1", "32001")}},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        int focus = -1;
        const Screen screen = playCoinGame(host, [&](CDialog& d) {
            d.userClick(IDC_COIN_PROTAGONIST_FIRST);
            d.userType(IDC_COIN_COUNT, "21");
            d.userClick(IDC_COIN_PREDICT);
            d.userType(IDC_COIN_COUNT, c.typed);
            d.userClick(IDC_COIN_PREDICT);
            // Read after the second press; focus must be back on the count box so the person can
            // correct it.
            focus = d.focusId();
        });
        EXPECT_EQ(screen, c.screen) << c.typed;
        // Only the message box appears, never the alert, since a prediction is still made.
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.typed;
        EXPECT_EQ(focus, IDC_COIN_COUNT) << c.typed;
        EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_COIN}) << c.typed;
    }
}

// Enter is the default button "종 료": it reads the boxes and closes, it does not predict.
TEST(CoinGameDlgTest, EnterClosesAfterReadingTheBoxes)
{
    struct Case {
        const char* typed;
        bool ended;
        std::vector<std::string> messages;
    };
    // Enter reads the count and ends the dialog when it is valid; "abc" shows the standard
    // message, keeps the dialog open and leaves m_nCoins at 0. In neither case does the result box
    // get a prediction.
    const Case cases[] = {
        {"21", true, {}},
        {"abc", false, {"정수를 입력하십시오."}},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        bool ended = false;
        std::string result = "?";
        int coins = -1;
        // Queued directly rather than through playCoinGame because the checks need ended() and
        // m_nCoins, which Screen does not hold.
        host.modalActions.push_back([&](CDialog& d) {
            d.userClick(IDC_COIN_RIVAL_FIRST);
            d.userType(IDC_COIN_COUNT, c.typed);
            d.keyEnter();
            ended = d.ended();
            result = d.text(IDC_COIN_RESULT);
            coins = static_cast<CCoinGameDlg&>(d).m_nCoins;
        });
        runMenuDialog(*menuDialogOfCommand(ID_COIN_GAME));
        EXPECT_EQ(ended, c.ended) << c.typed;
        EXPECT_EQ(result, "") << c.typed;
        EXPECT_EQ(coins, c.ended ? 21 : 0) << c.typed;
        EXPECT_EQ(host.messages, c.messages) << c.typed;
        EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_COIN}) << c.typed;
    }
}

TEST(CoinGameScriptTest, PredictsFromTheMenu)
{
    // Numeric ids keep the script plain text; after its steps the run must exit with 0.
    const auto run = test::runScript("command 32773\n"
                                     "click 1165\n"
                                     "type 1169 21\n"
                                     "click 1170\n"
                                     "show 1167\n"
                                     "key enter\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Start-up output is dropped, leaving the dialog's opening, one control report holding the
    // protagonist-win text, and its closing after Enter.
    EXPECT_EQ(test::fromFirstDialog(run.out),
              "{\"event\":\"dialog\",\"id\":142,\"state\":\"open\"}\n"
              "{\"event\":\"control\",\"id\":1167,\"kind\":\"static\","
              "\"text\":\"주인공 승리\",\"enabled\":true,\"visible\":true}\n"
              "{\"event\":\"dialog\",\"id\":142,\"state\":\"closed\"}\n");
}

} // namespace
} // namespace navlore
