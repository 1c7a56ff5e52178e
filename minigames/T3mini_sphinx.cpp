#include "minigames/T3mini_sphinx.h"

namespace navlore {

void runSphinxQuiz() {}

} // namespace navlore
