#pragma once

// Navlore's own settings: one small text file per person, read at start and written whenever a
// setting changes.
//     Linux (and the browser's file system): $XDG_CONFIG_HOME/navlore/navlore.conf, with
//         $HOME/.config in place of an unset or relative XDG_CONFIG_HOME
//     Windows: %APPDATA%\Navlore\navlore.ini
// The file is UTF-8 text, one "key=value" a line; blank lines and lines starting with '#' are
// skipped, a later line for the same key wins, and keys this version does not know are kept as
// they are when the file is written again. Values hold no line breaks.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace navlore {

class Settings {
public:
    // The settings a file's text holds; lines without '=' are skipped.
    static Settings parse(std::string_view text);
    // The file's text: a comment line, then "key=value" lines in the order the keys were first set.
    std::string text() const;

    std::optional<std::string> value(std::string_view key) const;
    // An integer value; fallback when the key is missing or does not hold a whole integer.
    long long number(std::string_view key, long long fallback) const;
    // Sets key (no '=' or line break) to value; a value with a line break is not kept (the key is
    // removed instead). True when anything changed.
    bool set(std::string_view key, std::string_view value);
    bool remove(std::string_view key);

    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }
    bool operator==(const Settings&) const = default;

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

// The keys Navlore uses.
inline constexpr std::string_view kSettingBackups = "backups";          // 1 on, 0 off
inline constexpr std::string_view kSettingBackupsKept = "backups-kept"; // a number
// "open-folder-<format id>": the folder of the last save opened in that editor.
std::string openFolderSettingKey(std::string_view formatId);
// "recent-1" (the newest) to "recent-4": saves opened, as "<format id>|<path>".
std::string recentSettingKey(int index);

// The Side Story editor's format id was "lateral" before it was named for its game: its folder
// key and its recent saves in settings written then are carried over to "sidestory" (the folder
// already kept under the new key wins). True when the settings changed. Reading the settings does
// it.
bool carryOverOlderFormatIds(Settings& settings);

// The saves opened last, newest first: at most kRecentSavesKept, no path twice.
struct RecentSave {
    std::string formatId; // the editor it was opened in: "tm4", "tm3", "sidestory"
    std::string path;
    bool operator==(const RecentSave&) const = default;
};
inline constexpr int kRecentSavesKept = 4;
std::vector<RecentSave> recentSaves(const Settings& settings);
// Puts save first; an older entry of the same path goes, and so does any beyond the fourth. True
// when the settings changed.
bool addRecentSave(Settings& settings, const RecentSave& save);
// Takes path out of the list. True when it was in it.
bool removeRecentSave(Settings& settings, const std::string& path);

// Where the settings file is; empty when the environment names no home at all.
std::string settingsFile();

// The settings in use. Empty until loadSettings.
Settings& settings();

// Reads the settings file into settings(). When there is no settings file yet, the backups
// setting of the older settings place (the [Settings] Backups entry that the framework's INI file
// or, on Windows, the registry held) is carried over once: it is put in settings() and the new
// file is written at once, so that the older place is never read again. A file that cannot be
// read (not a regular file, too large) counts as no settings but is never written over by the
// carry-over.
void loadSettings();

// Writes settings() to the settings file, replacing it whole (the folder is made when missing).
// Returns an empty text on success, else the reason in a few words.
std::string storeSettings();

// The value of the older settings place's [Settings] Backups entry, as the framework read it:
// nullopt when there is none; else whether backups stay on.
std::optional<bool> olderBackupsSetting();

} // namespace navlore
