/*
 * Drives the riddle-solver dialog and the standalone input-error alert through the recording host.
 * The helpers queue an action for the solver and then one that dismisses the alert a refused
 * question opens; each test types into boxes, presses a question's button and reads boxes or
 * members back while the dialog is still open. Two kinds of failure are told apart: a box that
 * cannot be read shows a message box through the host while the answer is still worked out,
 * whereas an unsolvable question opens the alert and rewrites nothing. The last test replays a
 * solve and a refusal as a text script.
 */
#include "features/minigames/Alert.h"

#include "features/Editors.h"
#include "features/minigames/T3mini_sphinx.h"
#include "res/resource.h"
#include "tests/features/minigames/ScriptOutput.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace navlore {
namespace {

using test::RecordingHost;

// Exact texts of the host's message boxes for a non-number and for an out-of-range number.
const std::string kNotWholeNumber = "정수를 입력하십시오.";
const std::string kOutOfRange = "0와(과) 32000 사이의 정수를 입력하십시오.";

using Typing = std::vector<std::pair<int, std::string>>;

// One question's button, answer box and answer number.
struct Question {
    int button;
    int answerId;
    // Pointer to the member that holds this question's answer, so one helper can read any of the
    // three.
    int CSphinxQuizDlg::*answer;
};
constexpr Question kQ2{IDC_SPHINX_SOLVE_Q2, IDC_SPHINX_Q2_ANSWER, &CSphinxQuizDlg::m_nQ2Answer};
constexpr Question kQ3{IDC_SPHINX_SOLVE_Q3, IDC_SPHINX_Q3_ANSWER, &CSphinxQuizDlg::m_nQ3Answer};
constexpr Question kQ4{IDC_SPHINX_SOLVE_Q4, IDC_SPHINX_Q4_ANSWER, &CSphinxQuizDlg::m_nQ4Answer};

// What the solver looked like after one press of a "정답계산" button.
struct Outcome {
    std::vector<int> dialogsShown;
    std::vector<std::string> messages;
    std::string answerBox;
    // Zero until the action reads the member through the Question's pointer.
    int answerMember = 0;
};

// Opens the solver from its menu entry, types into the boxes, presses one button and reads the
// answer box of that question. The input-error box, when it comes, is closed with Enter.
Outcome pressOnce(const Typing& typing, const Question& q)
{
    // A local host, so each call starts with an empty record of dialogs and messages.
    RecordingHost host;
    Outcome out;
    host.modalActions.push_back([&](CDialog& d) {
        // Each typing and the click must report success, so a wrong id fails here rather than
        // showing up as a wrong answer.
        for (const auto& [id, text] : typing)
            EXPECT_TRUE(d.userType(id, text)) << id;
        EXPECT_TRUE(d.userClick(q.button));
        out.answerBox = d.text(q.answerId);
        // The cast assumes the first modal is the solver; the value is whatever the press left in
        // the member.
        out.answerMember = static_cast<CSphinxQuizDlg&>(d).*q.answer;
    });
    // Queued second, for the alert that a refused question opens; Enter closes it.
    host.modalActions.push_back([](CDialog& alert) { alert.keyEnter(); });
    runMenuDialog(*menuDialogOfCommand(ID_SPHINX_QUIZ));
    // Copied after runMenuDialog returns, so the record covers both the solver and any alert.
    out.dialogsShown = host.dialogsShown;
    out.messages = host.messages;
    return out;
}

TEST(SphinxQuizDlgTest, OpensWithEveryBoxAtZero)
{
    RecordingHost host;
    std::vector<std::string> texts;
    host.modalActions.push_back([&](CDialog& d) {
        // Every numbered box, answer boxes included; there are 11, matching the expectation's
        // count.
        for (int id : {IDC_SPHINX_Q2_MONSTERS, IDC_SPHINX_Q2_LEGS, IDC_SPHINX_Q2_ANSWER,
                       IDC_SPHINX_Q3_LEGS_BEFORE, IDC_SPHINX_Q3_CHANGED, IDC_SPHINX_Q3_LEGS_AFTER,
                       IDC_SPHINX_Q3_ANSWER, IDC_SPHINX_Q4_LEGS_BEFORE, IDC_SPHINX_Q4_CHANGED,
                       IDC_SPHINX_Q4_LEGS_AFTER, IDC_SPHINX_Q4_ANSWER})
            texts.push_back(d.text(id));
    });
    runMenuDialog(*menuDialogOfCommand(ID_SPHINX_QUIZ));
    EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_SPHINX});
    EXPECT_EQ(texts, std::vector<std::string>(11, "0"));
}

// Each case types the question's numbers and a marker "5" into its answer box, then presses the
// question's button: a solved riddle replaces the marker, a refused one shows the input-error box
// and leaves the marker as typed.
TEST(SphinxQuizDlgTest, SolvesOrRefusesEachQuestion)
{
    struct Case {
        const char* what;
        Typing typing;
        Question question;
        bool solved;
        const char* answerText;
    };
    // Question 2: 35 monsters and 94 legs give (94-70)/2 = 12. Question 3: 100+10-96 = 14, halved
    // to 7. Question 4: 128-100-10 = 18, divided by 6 to 3. The refused rows match refusals in the
    // solver table.
    const Case cases[] = {
        {"2: 35 monsters, 94 legs",
         {{IDC_SPHINX_Q2_MONSTERS, "35"}, {IDC_SPHINX_Q2_LEGS, "94"}},
         kQ2,
         true,
         "12"},
        {"2: 35 monsters, 70 legs (none four-legged)",
         {{IDC_SPHINX_Q2_MONSTERS, "35"}, {IDC_SPHINX_Q2_LEGS, "70"}},
         kQ2,
         false,
         "5"},
        {"2: 35 monsters, 95 legs (odd)",
         {{IDC_SPHINX_Q2_MONSTERS, "35"}, {IDC_SPHINX_Q2_LEGS, "95"}},
         kQ2,
         false,
         "5"},
        {"2: 35 monsters, 60 legs (too few)",
         {{IDC_SPHINX_Q2_MONSTERS, "35"}, {IDC_SPHINX_Q2_LEGS, "60"}},
         kQ2,
         false,
         "5"},
        {"3: 100 before, 10 changed, 96 after",
         {{IDC_SPHINX_Q3_LEGS_BEFORE, "100"},
          {IDC_SPHINX_Q3_CHANGED, "10"},
          {IDC_SPHINX_Q3_LEGS_AFTER, "96"}},
         kQ3,
         true,
         "7"},
        {"3: 101 before (odd)",
         {{IDC_SPHINX_Q3_LEGS_BEFORE, "101"},
          {IDC_SPHINX_Q3_CHANGED, "10"},
          {IDC_SPHINX_Q3_LEGS_AFTER, "96"}},
         kQ3,
         false,
         "5"},
        {"3: 100 before, 10 changed, 110 after (d = 0)",
         {{IDC_SPHINX_Q3_LEGS_BEFORE, "100"},
          {IDC_SPHINX_Q3_CHANGED, "10"},
          {IDC_SPHINX_Q3_LEGS_AFTER, "110"}},
         kQ3,
         false,
         "5"},
        {"4: 100 before, 10 changed, 128 later",
         {{IDC_SPHINX_Q4_LEGS_BEFORE, "100"},
          {IDC_SPHINX_Q4_CHANGED, "10"},
          {IDC_SPHINX_Q4_LEGS_AFTER, "128"}},
         kQ4,
         true,
         "3"},
        {"4: 127 later (d = 17)",
         {{IDC_SPHINX_Q4_LEGS_BEFORE, "100"},
          {IDC_SPHINX_Q4_CHANGED, "10"},
          {IDC_SPHINX_Q4_LEGS_AFTER, "127"}},
         kQ4,
         false,
         "5"},
        {"4: 118 later (d = 8, even but not a multiple of 6)",
         {{IDC_SPHINX_Q4_LEGS_BEFORE, "100"},
          {IDC_SPHINX_Q4_CHANGED, "10"},
          {IDC_SPHINX_Q4_LEGS_AFTER, "118"}},
         kQ4,
         false,
         "5"},
        {"4: 101 before (odd)",
         {{IDC_SPHINX_Q4_LEGS_BEFORE, "101"},
          {IDC_SPHINX_Q4_CHANGED, "11"},
          {IDC_SPHINX_Q4_LEGS_AFTER, "130"}},
         kQ4,
         false,
         "5"},
    };
    for (const auto& c : cases) {
        Typing typing = c.typing;
        // The marker is typed last, after the question's numbers, and the answer box is among the
        // boxes read on the press.
        typing.emplace_back(c.question.answerId, "5");
        const Outcome out = pressOnce(typing, c.question);
        const std::vector<int> shown =
            c.solved ? std::vector<int>{IDD_SPHINX} : std::vector<int>{IDD_SPHINX, IDD_ALERT};
        EXPECT_EQ(out.dialogsShown, shown) << c.what;
        // No row shows a message box: every typed value is a valid number, so a refusal shows only
        // the alert.
        EXPECT_TRUE(out.messages.empty()) << c.what;
        EXPECT_EQ(out.answerBox, c.answerText) << c.what;
        // On a refusal the member holds 5, read from the marker, so a press reads the boxes into
        // members even when nothing is written back.
        EXPECT_EQ(out.answerMember, std::stoi(c.answerText)) << c.what;
    }
}

// A solved question rewrites every box from its number, so typed blanks, signs and leading zeros
// come back as plain decimals, and the other questions' boxes too.
TEST(SphinxQuizDlgTest, SolvingShowsEveryNumberAgain)
{
    RecordingHost host;
    std::vector<std::string> texts;
    host.modalActions.push_back([&](CDialog& d) {
        // A blank, a plus sign and leading zeros are still read as numbers; question 4's box is
        // read too and comes back as 7, although only question 2 is solved.
        d.userType(IDC_SPHINX_Q2_MONSTERS, " +035");
        d.userType(IDC_SPHINX_Q2_LEGS, "94 ");
        d.userType(IDC_SPHINX_Q4_LEGS_AFTER, "0007");
        d.userClick(IDC_SPHINX_SOLVE_Q2);
        for (int id : {IDC_SPHINX_Q2_MONSTERS, IDC_SPHINX_Q2_LEGS, IDC_SPHINX_Q2_ANSWER,
                       IDC_SPHINX_Q4_LEGS_AFTER})
            texts.push_back(d.text(id));
    });
    runMenuDialog(*menuDialogOfCommand(ID_SPHINX_QUIZ));
    EXPECT_EQ(texts, (std::vector<std::string>{"35", "94", "12", "7"}));
    EXPECT_TRUE(host.messages.empty());
}

// A refused question rewrites nothing: what was typed stays in every box.
TEST(SphinxQuizDlgTest, RefusalLeavesTheBoxesAsTyped)
{
    RecordingHost host;
    std::vector<std::string> texts;
    host.modalActions.push_back([&](CDialog& d) {
        d.userType(IDC_SPHINX_Q2_MONSTERS, "35");
        d.userType(IDC_SPHINX_Q2_LEGS, "94");
        d.userClick(IDC_SPHINX_SOLVE_Q2); // 12
        d.userType(IDC_SPHINX_Q2_LEGS, " 70");
        d.userClick(IDC_SPHINX_SOLVE_Q2); // refused
        texts = {d.text(IDC_SPHINX_Q2_LEGS), d.text(IDC_SPHINX_Q2_ANSWER)};
        // The member still holds 12, read back from the answer box that the first solve filled,
        // while the typed " 70" stays in the legs box.
        EXPECT_EQ(static_cast<CSphinxQuizDlg&>(d).m_nQ2Answer, 12);
    });
    runMenuDialog(*menuDialogOfCommand(ID_SPHINX_QUIZ));
    EXPECT_EQ(texts, (std::vector<std::string>{" 70", "12"}));
    EXPECT_EQ(host.dialogsShown, (std::vector<int>{IDD_SPHINX, IDD_ALERT}));
}

// Reading the boxes stops at the first bad one; the question is worked out all the same, on the
// numbers read before it, and solving then shows every number, the unread ones as they were.
TEST(SphinxQuizDlgTest, BadBoxStopsTheReadingButNotTheAnswer)
{
    struct Case {
        const char* what;
        Typing typing;
        std::string message;
        int focus;
        std::vector<std::pair<int, std::string>> shownAfter;
    };
    // First row: answer box 3 stops the reading, 35 and 94 still give 12, and question 4's unread
    // 50 is written back as 0. Second: question 3's later count is read before its changed count,
    // so the 7 is never read. Third: 40000 is out of range but used, (40000-70)/2 = 19965, and the
    // stop leaves question 3's 8 unread.
    const Case cases[] = {
        {"text in answer box 3 after the question 2 boxes",
         {{IDC_SPHINX_Q2_MONSTERS, "35"},
          {IDC_SPHINX_Q2_LEGS, "94"},
          {IDC_SPHINX_Q3_ANSWER, "abc"},
          {IDC_SPHINX_Q4_LEGS_BEFORE, "50"}},
         kNotWholeNumber,
         IDC_SPHINX_Q3_ANSWER,
         {{IDC_SPHINX_Q2_ANSWER, "12"},
          {IDC_SPHINX_Q3_ANSWER, "0"},
          {IDC_SPHINX_Q4_LEGS_BEFORE, "0"}}},
        {"text in 3's later leg count leaves its changed count, read after it, unread",
         {{IDC_SPHINX_Q2_MONSTERS, "35"},
          {IDC_SPHINX_Q2_LEGS, "94"},
          {IDC_SPHINX_Q3_LEGS_BEFORE, "100"},
          {IDC_SPHINX_Q3_LEGS_AFTER, "abc"},
          {IDC_SPHINX_Q3_CHANGED, "7"}},
         kNotWholeNumber,
         IDC_SPHINX_Q3_LEGS_AFTER,
         {{IDC_SPHINX_Q2_ANSWER, "12"},
          {IDC_SPHINX_Q3_LEGS_BEFORE, "100"},
          {IDC_SPHINX_Q3_LEGS_AFTER, "0"},
          {IDC_SPHINX_Q3_CHANGED, "0"}}},
        {"out-of-range leg count is used as typed",
         {{IDC_SPHINX_Q2_MONSTERS, "35"},
          {IDC_SPHINX_Q2_LEGS, "40000"},
          {IDC_SPHINX_Q3_LEGS_BEFORE, "8"}},
         kOutOfRange,
         IDC_SPHINX_Q2_LEGS,
         {{IDC_SPHINX_Q2_LEGS, "40000"},
          {IDC_SPHINX_Q2_ANSWER, "19965"},
          {IDC_SPHINX_Q3_LEGS_BEFORE, "0"}}},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        std::vector<std::pair<int, std::string>> shown;
        int focus = -1;
        host.modalActions.push_back([&](CDialog& d) {
            for (const auto& [id, text] : c.typing)
                d.userType(id, text);
            d.userClick(IDC_SPHINX_SOLVE_Q2);
            // Taken right after the press; focus must sit on the box that stopped the reading.
            focus = d.focusId();
            for (const auto& [id, text] : c.shownAfter)
                shown.emplace_back(id, d.text(id));
        });
        runMenuDialog(*menuDialogOfCommand(ID_SPHINX_QUIZ));
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(focus, c.focus) << c.what;
        EXPECT_EQ(shown, c.shownAfter) << c.what;
        // Only the solver opens in these rows, because each question 2 they reach can be solved.
        EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_SPHINX}) << c.what;
    }
}

TEST(SphinxQuizDlgTest, BadBoxThenUnanswerableShowsBothInTurn)
{
    RecordingHost host;
    // The answer box stops the reading after 35 and 95 are read; 95 is odd, so question 2 is then
    // refused and the answer box keeps its "x".
    host.modalActions.push_back([](CDialog& d) {
        d.userType(IDC_SPHINX_Q2_MONSTERS, "35");
        d.userType(IDC_SPHINX_Q2_LEGS, "95");
        d.userType(IDC_SPHINX_Q2_ANSWER, "x");
        d.userClick(IDC_SPHINX_SOLVE_Q2);
        EXPECT_EQ(d.text(IDC_SPHINX_Q2_ANSWER), "x");
    });
    runMenuDialog(*menuDialogOfCommand(ID_SPHINX_QUIZ));
    // The message box comes from the bad box and the alert from the refusal, both on one press.
    EXPECT_EQ(host.messages, std::vector<std::string>{kNotWholeNumber});
    EXPECT_EQ(host.dialogsShown, (std::vector<int>{IDD_SPHINX, IDD_ALERT}));
}

TEST(SphinxQuizDlgTest, CloseButtonEndsWithoutReading)
{
    RecordingHost host;
    int result = 0;
    host.modalActions.push_back([&](CDialog& d) {
        d.userType(IDC_SPHINX_Q2_MONSTERS, "abc");
        d.userClick(IDCANCEL); // "종료"
        // The dialog ends with IDCANCEL and shows no message box, although the monsters box holds
        // text, because this button reads no box.
        result = d.result();
        EXPECT_TRUE(d.ended());
    });
    runMenuDialog(*menuDialogOfCommand(ID_SPHINX_QUIZ));
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(host.messages.empty());
}

// The input-error box closes whichever way the person dismisses it, and reads nothing.
TEST(AlertTest, ClosesByOkEnterEscapeAndCloseBox)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the case lambdas capture nothing.
        void (*dismiss)(CDialog&);
        int result;
    };
    const Case cases[] = {
        {"OK", [](CDialog& d) { d.userClick(IDOK); }, IDOK},
        {"Enter", [](CDialog& d) { d.keyEnter(); }, IDOK},
        {"Esc", [](CDialog& d) { d.keyEscape(); }, IDCANCEL},
        {"close box", [](CDialog& d) { d.closeBox(); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        bool ended = false;
        host.modalActions.push_back([&](CDialog& d) {
            c.dismiss(d);
            ended = d.ended();
        });
        // Built and run directly, without a menu command, so the host records the alert as the
        // only dialog.
        CAlert alert;
        // OK and Enter end it with IDOK; Esc and the close box end it with IDCANCEL.
        EXPECT_EQ(alert.DoModal(), c.result) << c.what;
        EXPECT_TRUE(ended) << c.what;
        EXPECT_EQ(host.dialogsShown, std::vector<int>{IDD_ALERT}) << c.what;
        EXPECT_TRUE(host.messages.empty()) << c.what;
    }
}

TEST(SphinxQuizScriptTest, SolvesQuestionTwoFromTheMenu)
{
    // Numeric ids keep the script plain text; the second click follows a typed 95, which question
    // 2 refuses.
    const auto run = test::runScript("command 32772\n"
                                     "type 1154 35\n"
                                     "type 1155 94\n"
                                     "click 1061\n"
                                     "show 1156\n"
                                     "type 1155 95\n"
                                     "click 1061\n"
                                     "key enter\n"
                                     "show 1156\n"
                                     "click 2\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The refused press shows as the alert opening and then closing on the Enter; the answer box
    // reads 12 both before and after, so the refusal left the first answer in place.
    EXPECT_EQ(test::fromFirstDialog(run.out),
              "{\"event\":\"dialog\",\"id\":140,\"state\":\"open\"}\n"
              "{\"event\":\"control\",\"id\":1156,\"kind\":\"edit\",\"text\":\"12\","
              "\"enabled\":true,\"visible\":true}\n"
              "{\"event\":\"dialog\",\"id\":141,\"state\":\"open\"}\n"
              "{\"event\":\"dialog\",\"id\":141,\"state\":\"closed\"}\n"
              "{\"event\":\"control\",\"id\":1156,\"kind\":\"edit\",\"text\":\"12\","
              "\"enabled\":true,\"visible\":true}\n"
              "{\"event\":\"dialog\",\"id\":140,\"state\":\"closed\"}\n");
}

} // namespace
} // namespace navlore
