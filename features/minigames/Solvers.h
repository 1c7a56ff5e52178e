#pragma once

#include <optional>
#include <string>

namespace navlore {

// The sphinx's riddle of Tallomar 3, questions 2 to 4. Each answer is a head count; std::nullopt
// means the numbers admit no whole answer (the dialog then shows its input-error box). Arithmetic
// is that of 32-bit signed integers (wrapping), and odd, even and divisible are judged on the
// signed remainder.

// Question 2: `monsters` two- and four-legged monsters have `legs` legs in all; the answer is the
// number of four-legged ones, (legs - 2 * monsters) / 2. No answer when that difference is odd or
// not positive, or when `legs` is odd.
std::optional<int> solveQ2(int monsters, int legs);

// Question 3: the answer is (legsBefore - legsAfter + changed) / 2. No answer when that difference
// is odd or not positive, or when `legsBefore` is odd.
std::optional<int> solveQ3(int legsBefore, int legsAfter, int changed);

// Question 4: the answer is (legsAfter - legsBefore - changed) / 6. No answer when that difference
// is not divisible by 6 or not positive, or when `legsBefore` is odd.
std::optional<int> solveQ4(int legsBefore, int changed, int legsAfter);

// The coin game of Tallomar 4 against 베로디노: players take one to three coins in turn, and
// whoever must move with a single coin left loses.
struct CoinAdvice {
    std::string result; // the predicted winner, one line
    std::string advice; // how to play, with line feeds
};

// Predicts the game for `firstMover` (0 = 베로디노 moves first, 1 = the protagonist) and `coins`
// coins. std::nullopt when firstMover is neither 0 nor 1 or coins is negative: the dialog shows its
// input-error box and leaves the previous texts as they are.
std::optional<CoinAdvice> adviseCoinGame(int firstMover, int coins);

} // namespace navlore
