#pragma once

namespace navlore {

// Menu command 32772: runs the sphinx quiz solver.
void runSphinxQuiz();

} // namespace navlore
