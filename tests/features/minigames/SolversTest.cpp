/*
 * Checks the solvers behind the two minigame dialogs without any dialog: three riddle solvers and
 * the coin-game adviser, each fed table rows and compared with an expected optional result. A
 * std::nullopt expectation marks input that the solver must refuse. The coin-game expectations use
 * the same advice templates as the dialog test, here built from ints.
 */
#include "features/minigames/Solvers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace navlore {
namespace {

struct RiddleCase {
    const char* what;
    int question;
    int a, b, c; // the arguments, in the order of the question's function
    // std::nullopt when the solver must refuse the input.
    std::optional<int> expected;
};

// Dispatches on the question number; any number other than 2 or 3 goes to question 4, and question
// 2 ignores c.
std::optional<int> solve(const RiddleCase& c)
{
    switch (c.question) {
    case 2:
        return solveQ2(c.a, c.b);
    case 3:
        return solveQ3(c.a, c.b, c.c);
    default:
        return solveQ4(c.a, c.b, c.c);
    }
}

TEST(SphinxQuizTest, AnswersAndRefusals)
{
    // kMax feeds the wrap row: with -kMax monsters, 2 - 2·(-kMax) exceeds int, and the solver must
    // refuse it rather than return a wrapped answer.
    constexpr int kMax = std::numeric_limits<int>::max();
    // The rows fit (legs - 2·monsters)/2 for question 2, e.g. (94-70)/2 = 12, refused when zero,
    // negative or odd; (before + changed - after)/2 for 3, e.g. 14/2 = 7; (after - before -
    // changed)/6 for 4, e.g. 18/6 = 3, refused unless a positive multiple of 6, with 31998/6 =
    // 5333 at the top; an odd count before is refused in 3 and 4.
    const RiddleCase cases[] = {
        // Question 2: monsters, legs.
        {"35 monsters, 94 legs", 2, 35, 94, 0, 12},
        {"all two-legged (d = 0)", 2, 35, 70, 0, std::nullopt},
        {"odd leg count", 2, 35, 95, 0, std::nullopt},
        {"fewer legs than two each", 2, 35, 60, 0, std::nullopt},
        {"all four-legged", 2, 10, 40, 0, 10},
        {"difference wraps past 32 bits", 2, -kMax, 2, 0, std::nullopt},
        // Question 3: legs before, legs after, changed.
        {"100 before, 96 after, 10 changed", 3, 100, 96, 10, 7},
        {"odd count before", 3, 101, 96, 10, std::nullopt},
        {"odd difference", 3, 100, 95, 10, std::nullopt},
        {"zero difference", 3, 100, 110, 10, std::nullopt},
        {"negative difference", 3, 100, 120, 10, std::nullopt},
        {"negative even difference", 3, 100, 104, 0, std::nullopt},
        // Question 4: legs before, changed, legs after.
        {"100 before, 10 changed, 128 later", 4, 100, 10, 128, 3},
        {"127 later (d = 17)", 4, 100, 10, 127, std::nullopt},
        {"difference 8 is even but not a multiple of 6", 4, 100, 10, 118, std::nullopt},
        {"zero difference", 4, 100, 10, 110, std::nullopt},
        {"negative multiple of 6", 4, 100, 10, 104, std::nullopt},
        {"odd count before", 4, 101, 11, 130, std::nullopt},
        {"large multiple", 4, 0, 0, 32000 - 32000 % 6, 32000 / 6},
    };
    // Each failure names the question and the row so the broken case can be found in the table.
    for (const auto& c : cases)
        EXPECT_EQ(solve(c), c.expected) << "question " << c.question << ": " << c.what;
}

// Same texts as in the dialog test, built from ints rather than strings.
const std::string kNoNeed = "경기할 필요없다. 그냥 빨리 끝내고 다시 시작한다.";

// left is the count after one four-coin round, e.g. 5 coins gives 1.
std::string rivalStarts(int left)
{
    return "베로디노가 1개를 빼면 주인공은 3개를 빼고, 2개를 빼면 주인공은 2개를 뺀다. 3\n\n"
           "개를 빼면 주인공은 1개를 뺀다 그러면 남은 동전은 " +
           std::to_string(left) +
           "개이다. 마찬가지로 베로디\n\n"
           "노가 빼는것에 맞춰서 주인공도 앞서와 같이 계속해서 빼준다면 결국 베로디노 차\n\n"
           "례에 1개만 남고 게임에서 이기게된다. 즉, 베로디노 차례에 동전이 1,5,9,13,\n\n"
           "17,.....수열에 해당하는 개수의 동전이 남아있다면 주인공이 승리하게 된다.\n\n"
           "수열의 일반항은 다음과 같다. an=4n-3 (n=1,2,3,4,.....)";
}

// e.g. 32000 coins gives take 3 and left 31997 = 4·8000-3.
std::string protagonistStarts(int take, int left)
{
    return std::to_string(take) + "개의 동전을 빼서 1,5,9,13,17,.....수열에 해당하는 " +
           std::to_string(left) +
           "개의 동전을 남긴다. 그리고\n\n"
           " 베로디노가 몇개를 빼든지 그에 맞추어 앞의 수열과 같은 개수의 동전을 계속 남\n\n"
           "긴다. 결국 베로디노 차례에 1개가 남고 게임은 주인공 승리가 된다.\n\n"
           "수열의 일반항은 다음과 같다. an=4n-3 (n=1,2,3,4,.....)";
}

TEST(CoinGameTest, PredictionAndAdvice)
{
    struct Case {
        int firstMover;
        int coins;
        std::string result;
        std::string advice;
    };
    // firstMover 0 is the rival moving first and 1 the protagonist, matching the dialog's outcomes
    // for 20 to 23 coins; 5 and 32000 test the bottom of the sequence and the top of the range.
    const Case cases[] = {
        {0, 21, "주인공 승리", rivalStarts(17)},
        {0, 20, "베로디노 승리", kNoNeed},
        {0, 22, "베로디노 승리", kNoNeed},
        {0, 23, "베로디노 승리", kNoNeed},
        {0, 5, "주인공 승리", rivalStarts(1)},
        {1, 21, "베로디노 승리", kNoNeed},
        {1, 20, "주인공 승리", protagonistStarts(3, 17)},
        {1, 22, "주인공 승리", protagonistStarts(1, 21)},
        {1, 23, "주인공 승리", protagonistStarts(2, 21)},
        {1, 32000, "주인공 승리", protagonistStarts(3, 31997)},
    };
    for (const auto& c : cases) {
        const auto advice = adviseCoinGame(c.firstMover, c.coins);
        // ASSERT returns from the whole test, so the dereferences below never touch an empty
        // optional.
        ASSERT_TRUE(advice.has_value()) << c.firstMover << ", " << c.coins;
        EXPECT_EQ(advice->result, c.result) << c.firstMover << ", " << c.coins;
        EXPECT_EQ(advice->advice, c.advice) << c.firstMover << ", " << c.coins;
    }
}

TEST(CoinGameTest, NoFirstMoverOrNegativeCoinsGivesNoAdvice)
{
    // A first mover other than 0 or 1, or a negative count, yields no advice.
    EXPECT_FALSE(adviseCoinGame(-1, 21).has_value());
    EXPECT_FALSE(adviseCoinGame(2, 21).has_value());
    EXPECT_FALSE(adviseCoinGame(0, -1).has_value());
    EXPECT_FALSE(adviseCoinGame(1, -3).has_value());
}

} // namespace
} // namespace navlore
