#pragma once

namespace navlore {

// Menu command 32774: picks a Side Story save, reads it and runs the editor dialog.
void openSideStoryEditor();

} // namespace navlore
