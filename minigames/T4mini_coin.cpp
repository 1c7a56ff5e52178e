#include "minigames/T4mini_coin.h"

namespace navlore {

void runCoinGame() {}

} // namespace navlore
