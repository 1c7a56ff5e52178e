#pragma once

#include "core/SaveImage.h"

namespace navlore::bench {

// Whole save files as a game leaves them after a long play: every byte holds a value, every ship
// slot, fleet entry and ship-table entry is in use, every name is terminated. Deterministic, so
// that two runs time the same work.
Bytes fullTm4Image();       // savedat?.tm4, protagonist 1, 33,037 bytes
Bytes fullTm3Image();       // savedata.cds, 19,780 bytes
Bytes fullSideStoryImage(); // oejeon.dat, first protagonist, 17,186 bytes

} // namespace navlore::bench
