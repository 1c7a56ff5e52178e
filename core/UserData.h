#pragma once

// Where Navlore keeps what belongs to it and not to a save, for the person who runs it: the
// per-user data folder (name tables the player supplies, backups of saves) and the framework's
// per-user settings. Nothing here creates a folder or writes a setting.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace navlore {

// The per-user data folder of the program: Linux $XDG_DATA_HOME/navlore, else
// $HOME/.local/share/navlore; Windows %APPDATA%\Navlore. Nothing is created here: the folder may
// not exist. Empty when the environment names no home at all.
std::string userDataFolder();

// The per-user folder of Navlore's own settings: Linux $XDG_CONFIG_HOME/navlore, else
// $HOME/.config/navlore; Windows %APPDATA%\Navlore. Nothing is created here. Empty when the
// environment names no home at all.
std::string userConfigFolder();

// text with its ASCII capitals made small letters; every other byte (Hangul in UTF-8 included) as
// it is. For names and values that are compared regardless of case: file names, "True".
std::string asciiLower(std::string text);

// The file that holds the framework's per-user settings of an application on Linux: the INI file
// that Qt's QSettings(registryKey, appName) reads, $XDG_CONFIG_HOME/<registryKey>/<appName>.conf,
// with $HOME/.config in place of an unset or relative XDG_CONFIG_HOME. Empty when the environment
// names no home at all.
std::string profileSettingsFile(const std::string& registryKey, const std::string& appName);

// A file of the person's own read whole: settings, name tables.
struct PlayerFile {
    enum class Status {
        Read,       // bytes holds the whole file
        Missing,    // nothing at the path
        NotAFile,   // something that is not a regular file (a FIFO, a device, a folder), or a
                    // file that cannot be opened
        TooLarge,   // more than the bytes allowed
        CannotRead, // a read failed
    };
    Status status = Status::Missing;
    std::string bytes;
};
// Reads the regular file at path when it holds at most maxBytes bytes, through the platform's file
// access: a FIFO never blocks the open and a device (a link to /dev/zero, for one) is never read,
// and no more than maxBytes + 1 bytes are read even from a file that grows meanwhile.
PlayerFile readPlayerFile(const std::string& path, std::size_t maxBytes);

// The largest settings file and name table read: far more than either ever needs.
inline constexpr std::size_t kPlayerFileMaxBytes = 4 * 1024 * 1024;

// Reads entry of section from the per-user settings of registryKey/appName: profileSettingsFile
// on Linux; on Windows the registry key Software\<registryKey>\<appName>\<section> of the
// current user, whose value entry is a string or a number. Section and entry names match without
// regard to ASCII case; the value is trimmed and loses one pair of enclosing double quotes (on
// Linux). nullopt when the settings, the section or the entry are missing or cannot be read; on
// Linux also when the settings file is not a regular file or is larger than kPlayerFileMaxBytes.
std::optional<std::string> readProfileString(const std::string& registryKey,
                                             const std::string& appName, const std::string& section,
                                             const std::string& entry);

} // namespace navlore
