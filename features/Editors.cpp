/*
 * Keeps the table of menu dialogs and the lookups over it. Each entry pairs a menu command and a
 * template with a factory. Editors also carry their format and an openWith instance that opens the
 * save in a new dialog of that type; solvers have nullptr for both. Each lookup scans the table in
 * order and returns the first entry that matches.
 */
#include "features/Editors.h"

#include "features/OpenSave.h"
#include "features/minigames/T3mini_sphinx.h"
#include "features/minigames/T4mini_coin.h"
#include "features/sidestory/tmlateral.h"
#include "features/tallomar3/Tm3.h"
#include "res/resource.h"

namespace navlore {

namespace {

// A dialog made without reading any save, as snapshot mode uses it.
template <class Dialog> std::unique_ptr<CDialog> create()
{
    return std::make_unique<Dialog>();
}

template <class Dialog> void openWith(const std::string& path, bool askIfOtherGame)
{
    Dialog dialog;
    // The dialog runs only when the open succeeded; otherwise it is destroyed unshown, after the
    // open has shown its own messages.
    if (dialog.session().open(path, askIfOtherGame))
        dialog.DoModal();
}

// In the order of the menu "타 버전 에디트".
const MenuDialog kDialogs[] = {
    {ID_EDIT_TM3, IDD_TM3, &tm3::kFormat, &create<CTm3Dlg>, &openWith<CTm3Dlg>},
    {ID_SPHINX_QUIZ, IDD_SPHINX, nullptr, &create<CSphinxQuizDlg>, nullptr},
    {ID_COIN_GAME, IDD_COIN, nullptr, &create<CCoinGameDlg>, nullptr},
    {ID_EDIT_SIDESTORY, IDD_LATERAL, &sidestory::kFormat, &create<CTmLateralDlg>,
     &openWith<CTmLateralDlg>},
};

template <class Matches> const MenuDialog* find(Matches matches)
{
    for (const auto& entry : kDialogs) {
        if (matches(entry))
            return &entry;
    }
    return nullptr;
}

} // namespace

std::span<const MenuDialog> menuDialogs()
{
    return kDialogs;
}

const MenuDialog* menuDialogOfCommand(int command)
{
    return find([command](const MenuDialog& entry) { return entry.command == command; });
}

const MenuDialog* menuDialogOfTemplate(int templateId)
{
    return find([templateId](const MenuDialog& entry) { return entry.templateId == templateId; });
}

const MenuDialog* editorDialogOf(const SaveFormat& format)
{
    return find([&format](const MenuDialog& entry) {
        // Solvers have no format, so they never match.
        return entry.format && *entry.format == format;
    });
}

void runMenuDialog(const MenuDialog& entry)
{
    // A solver has no save to choose, so it is created and run at once.
    if (!entry.format) {
        entry.create()->DoModal();
        return;
    }
    // A cancelled choice opens nothing; a chosen file still goes through the other-game question.
    if (const auto path = chooseSaveToOpen(*entry.format))
        entry.openWith(*path, true);
}

} // namespace navlore
