#include "features/minigames/Solvers.h"

#include <cstdint>
#include <cstdio>

namespace navlore {

namespace {

// The riddle's sums are made on 32-bit signed integers that wrap on overflow.
int wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

bool isOdd(int value)
{
    return value % 2 != 0;
}

constexpr const char* kRivalWins = "베로디노 승리";
constexpr const char* kProtagonistWins = "주인공 승리";
constexpr const char* kNoNeedToPlay = "경기할 필요없다. 그냥 빨리 끝내고 다시 시작한다.";

// Filled with the coins left after the first exchange of moves.
constexpr const char* kRivalStartsAnswer =
    "베로디노가 1개를 빼면 주인공은 3개를 빼고, 2개를 빼면 주인공은 2개를 뺀다. 3\n\n"
    "개를 빼면 주인공은 1개를 뺀다 그러면 남은 동전은 %d개이다. 마찬가지로 베로디\n\n"
    "노가 빼는것에 맞춰서 주인공도 앞서와 같이 계속해서 빼준다면 결국 베로디노 차\n\n"
    "례에 1개만 남고 게임에서 이기게된다. 즉, 베로디노 차례에 동전이 1,5,9,13,\n\n"
    "17,.....수열에 해당하는 개수의 동전이 남아있다면 주인공이 승리하게 된다.\n\n"
    "수열의 일반항은 다음과 같다. an=4n-3 (n=1,2,3,4,.....)";

// Filled with the coins the protagonist takes first and the coins that leaves.
constexpr const char* kProtagonistStartsAnswer =
    "%d개의 동전을 빼서 1,5,9,13,17,.....수열에 해당하는 %d개의 동전을 남긴다. 그리고\n\n"
    " 베로디노가 몇개를 빼든지 그에 맞추어 앞의 수열과 같은 개수의 동전을 계속 남\n\n"
    "긴다. 결국 베로디노 차례에 1개가 남고 게임은 주인공 승리가 된다.\n\n"
    "수열의 일반항은 다음과 같다. an=4n-3 (n=1,2,3,4,.....)";

template <typename... Args> std::string format(const char* pattern, Args... args)
{
    const int size = std::snprintf(nullptr, 0, pattern, args...);
    std::string out(static_cast<std::size_t>(size), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, args...);
    return out;
}

} // namespace

std::optional<int> solveQ2(int monsters, int legs)
{
    const int d = wrap(std::int64_t{legs} - 2 * std::int64_t{monsters});
    if (isOdd(d) || d <= 0 || isOdd(legs))
        return std::nullopt;
    return d / 2;
}

std::optional<int> solveQ3(int legsBefore, int legsAfter, int changed)
{
    const int d = wrap(std::int64_t{legsBefore} - legsAfter + changed);
    if (isOdd(d) || d <= 0 || isOdd(legsBefore))
        return std::nullopt;
    return d / 2;
}

std::optional<int> solveQ4(int legsBefore, int changed, int legsAfter)
{
    const int d = wrap(std::int64_t{legsAfter} - legsBefore - changed);
    if (d % 6 != 0 || d <= 0 || isOdd(legsBefore))
        return std::nullopt;
    return d / 6;
}

std::optional<CoinAdvice> adviseCoinGame(int firstMover, int coins)
{
    if ((firstMover != 0 && firstMover != 1) || coins < 0)
        return std::nullopt;

    // Whoever leaves the other 1, 5, 9, 13, ... coins (4n - 3) wins; k is the first take that
    // leaves such a number.
    const int r = coins % 4;
    const int k = r == 0 ? 3 : r - 1;
    const bool rivalFirst = firstMover == 0;

    if (rivalFirst) {
        if (r == 1)
            return CoinAdvice{kProtagonistWins, format(kRivalStartsAnswer, coins - 4)};
        return CoinAdvice{kRivalWins, kNoNeedToPlay};
    }
    if (r == 1)
        return CoinAdvice{kRivalWins, kNoNeedToPlay};
    return CoinAdvice{kProtagonistWins, format(kProtagonistStartsAnswer, k, coins - k)};
}

} // namespace navlore
