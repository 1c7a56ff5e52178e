#pragma once

namespace navlore {

// Menu command 32771: picks a Tallomar 3 save, loads it and runs the editor dialog.
void openTm3Editor();

} // namespace navlore
