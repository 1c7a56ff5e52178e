#include "sidestory/tmlateral.h"

namespace navlore {

void openSideStoryEditor() {}

} // namespace navlore
