#pragma once

// Where Navlore keeps what belongs to it and not to a save, for the person who runs it: the
// per-user data folder (name tables the player supplies, backups of saves) and the framework's
// per-user settings. Nothing here creates a folder or writes a setting.

#include <optional>
#include <string>

namespace navlore {

// The per-user data folder of the program: Linux $XDG_DATA_HOME/navlore, else
// $HOME/.local/share/navlore; Windows %APPDATA%\Navlore. Nothing is created here: the folder may
// not exist. Empty when the environment names no home at all.
std::string userDataFolder();

// The file that holds the framework's per-user settings of an application on Linux: the INI file
// that Qt's QSettings(registryKey, appName) reads, $XDG_CONFIG_HOME/<registryKey>/<appName>.conf,
// with $HOME/.config in place of an unset or relative XDG_CONFIG_HOME. Empty when the environment
// names no home at all.
std::string profileSettingsFile(const std::string& registryKey, const std::string& appName);

// Reads entry of section from the per-user settings of registryKey/appName: profileSettingsFile
// on Linux; on Windows the registry key Software\<registryKey>\<appName>\<section> of the
// current user, whose value entry is a string or a number. Section and entry names match without
// regard to ASCII case; the value is trimmed and loses one pair of enclosing double quotes (on
// Linux). nullopt when the settings, the section or the entry are missing or cannot be read.
std::optional<std::string> readProfileString(const std::string& registryKey,
                                             const std::string& appName, const std::string& section,
                                             const std::string& entry);

} // namespace navlore
