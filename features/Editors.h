#pragma once

// The windows the main menu opens with commands of their own, one entry each: the editor dialogs
// of the save formats the main form does not edit, and the solvers. The shell's menu commands,
// its saves opened from the recent list, by a drop or after a restore, and snapshot mode all go
// through this list; a new editor dialog is one line in Editors.cpp.

#include "formats/SaveFormat.h"
#include "framework/Framework.h"

#include <memory>
#include <span>
#include <string>

namespace navlore {

struct MenuDialog {
    int command;    // the menu command that opens it
    int templateId; // its dialog template
    // The save format it edits; nullptr for a solver, which edits no save.
    const SaveFormat* format;
    // A new dialog, as snapshot mode shows it without a save.
    std::unique_ptr<CDialog> (*create)();
    // An editor: opens path in a new dialog and runs it when the save could be read (the
    // question about another game's save first, unless askIfOtherGame is false). nullptr for a
    // solver.
    void (*openWith)(const std::string& path, bool askIfOtherGame);
};

std::span<const MenuDialog> menuDialogs();

// The entry of the menu command, of the dialog template, or of the editor dialog of format;
// nullptr when none is (the main form's own format has none).
const MenuDialog* menuDialogOfCommand(int command);
const MenuDialog* menuDialogOfTemplate(int templateId);
const MenuDialog* editorDialogOf(const SaveFormat& format);

// What the entry's menu command does: an editor lets the person pick a save in the open dialog
// (starting where its last save was) and opens it; a solver runs.
void runMenuDialog(const MenuDialog& entry);

} // namespace navlore
