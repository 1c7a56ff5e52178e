#pragma once

// Opening a save in any of the three editors: the open dialog starting where the editor's last
// save was, the list of saves opened last, and which editor a file dropped on the window fits.

#include "formats/SaveFormat.h"

#include <functional>
#include <optional>
#include <string>

namespace navlore {

// The open dialog of format's editor, starting in the folder of the last save opened in it (in
// this run or an earlier one). The chosen path, or nullopt on 취소.
std::optional<std::string> chooseSaveToOpen(const SaveFormat& format);

// A save was opened in format's editor: its folder becomes the editor's open folder and it goes
// first in the recent saves; the settings file is written when anything changed, and the menu is
// told.
void noteSaveOpened(const SaveFormat& format, const std::string& path);

// Called whenever the recent saves change (the shell builds its menu again).
void setRecentSavesChanged(std::function<void()> changed);
void recentSavesChanged();

// The editor a file belongs to by its name or content (Tallomar 4 when nothing tells: the main
// window's own editor says what is wrong with it).
const SaveFormat& editorFormatOf(const std::string& path);

} // namespace navlore
