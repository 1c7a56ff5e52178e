#pragma once

namespace navlore {

// Menu command 32773: runs the coin game adviser.
void runCoinGame();

} // namespace navlore
