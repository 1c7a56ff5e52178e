#include "tallomar3/Tm3.h"

namespace navlore {

void openTm3Editor() {}

} // namespace navlore
