#pragma once

// The per-user data folder of the program, where a player keeps what belongs to Navlore and not
// to a save: Linux $XDG_DATA_HOME/navlore, else $HOME/.local/share/navlore; Windows
// %APPDATA%\Navlore. Nothing is created here: the folder may not exist. Empty when the
// environment names no home at all.

#include <string>

namespace navlore {

std::string userDataFolder();

} // namespace navlore
