/*
 * Keeps settings as an ordered list of key/value pairs that is read from and written back to one
 * text file, with the per-format folder keys, the recent-saves list and the carry-overs from older
 * settings built on top of it. loadSettings resets the shared Settings returned by settings() and
 * fills it from settingsFile() through readPlayerFile, then renames older format ids. When no file
 * exists, it copies the older Backups entry and writes the new file at once with storeSettings.
 * The recent-save helpers read the four recent-N keys into a list, edit that list, and rewrite
 * every slot so the numbering has no gaps. Lookups are linear scans; only parse uses a hash map.
 */
#include "core/Settings.h"

#include "core/AtomicWrite.h"
#include "core/SaveFile.h"
#include "core/System.h"
#include "core/TextLines.h"
#include "core/UserData.h"

#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace navlore {

namespace {

// The older place: the INI file (Linux) or registry key (Windows) that the framework kept under
// the settings key below and the program's title, a single space.
constexpr const char* kOlderRegistryKey = "Local AppWizard-Generated Applications";
constexpr const char* kOlderAppName = " ";

// from_chars takes an optional leading '-' but no '+' and no spaces, and ptr != end rejects
// trailing text. So "-7" gives -7, while " 7", "+7", "7a" and values beyond long long give
// nullopt.
std::optional<long long> wholeNumber(std::string_view text)
{
    long long number = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return number;
}

} // namespace

Settings Settings::parse(std::string_view text)
{
    // As set() line by line, with each key's place looked up instead of searched for: a file of
    // many keys is read in one pass.
    Settings settings;
    auto& entries = settings.m_entries;
    // Dropped entries are only marked here and compacted after the loop, so the indices stored in
    // placeOf stay valid while lines are still read.
    std::vector<bool> kept;
    std::unordered_map<std::string_view, std::size_t> placeOf; // keys are views into text
    for (const auto whole : TextLines(text)) {
        const auto line = trimmedLine(whole);
        if (line.empty() || line.front() == '#')
            continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const auto key = trimmedLine(line.substr(0, equals));
        const auto value = trimmedLine(line.substr(equals + 1));
        if (key.empty() || key.find_first_of("\r\n") != std::string_view::npos)
            continue;
        // TextLines splits at '\n' and trimmedLine strips '\r' at both ends, so only an inner '\r'
        // such as "a\rb" reaches this test. Such a value removes the key, as set() does.
        const bool removes = value.find_first_of("\r\n") != std::string_view::npos;
        const auto found = placeOf.find(key);
        if (found == placeOf.end()) {
            if (removes)
                continue;
            placeOf.emplace(key, entries.size());
            entries.emplace_back(key, value);
            kept.push_back(true);
        } else if (removes) {
            // Gone; set again later, the key comes last.
            kept[found->second] = false;
            // Forgetting the place means a later line for the same key appends a new entry. For
            // example, the lines "a=1", "b=2", "a=x\ry", "a=3" leave b first and a=3 last.
            placeOf.erase(found);
        } else {
            entries[found->second].second = value;
        }
    }
    // Moves the kept entries down in their order. For example, kept [true, false, true] moves
    // entry 2 to slot 1 and resizes the list to 2.
    std::size_t to = 0;
    for (std::size_t from = 0; from < entries.size(); ++from) {
        if (!kept[from])
            continue;
        if (to != from)
            entries[to] = std::move(entries[from]);
        ++to;
    }
    entries.resize(to);
    return settings;
}

// Nothing is escaped: set and parse keep '=' and line breaks out of keys and line breaks out of
// values. A value may still hold '=' because parse splits at the first one.
std::string Settings::text() const
{
    std::string out = "# Navlore settings\n";
    for (const auto& [key, value] : m_entries)
        out += key + "=" + value + "\n";
    return out;
}

std::optional<std::string> Settings::value(std::string_view key) const
{
    for (const auto& [k, v] : m_entries) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

long long Settings::number(std::string_view key, long long fallback) const
{
    // A missing key and one whose text is not a whole number, such as "", "abc" or "1.5", both
    // give fallback.
    const auto text = value(key);
    if (!text)
        return fallback;
    return wholeNumber(*text).value_or(fallback);
}

bool Settings::set(std::string_view key, std::string_view value)
{
    // A refused key changes nothing and returns false. A new key is appended, which gives text()
    // its first-set order.
    if (key.find_first_of("=\r\n") != std::string_view::npos)
        return false;
    // The result is remove's result: true only when the key was there.
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return remove(key);
    for (auto& [k, v] : m_entries) {
        if (k == key) {
            if (v == value)
                return false;
            v = value;
            return true;
        }
    }
    m_entries.emplace_back(key, value);
    return true;
}

bool Settings::remove(std::string_view key)
{
    // Erasing the first match is enough because set and parse never hold a key twice.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == key) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

std::string openFolderSettingKey(std::string_view formatId)
{
    return "open-folder-" + std::string(formatId);
}

std::string recentSettingKey(int index)
{
    return "recent-" + std::to_string(index);
}

// When the older folder key exists, the new key takes its folder only if it has none yet; removing
// the older key is what reports the change. For example, "recent-2=lateral|/a/b.sav" becomes
// "sidestory|/a/b.sav".
bool carryOverOlderFormatIds(Settings& settings)
{
    constexpr std::string_view kOlder = "lateral";
    constexpr std::string_view kNow = "sidestory";
    bool changed = false;
    const auto olderKey = openFolderSettingKey(kOlder);
    if (const auto folder = settings.value(olderKey)) {
        if (!settings.value(openFolderSettingKey(kNow)))
            settings.set(openFolderSettingKey(kNow), *folder);
        changed = settings.remove(olderKey);
    }
    const auto olderPrefix = std::string(kOlder) + "|";
    // Only slots 1 to kRecentSavesKept are looked at; a recent key beyond them stays as it is.
    for (int i = 1; i <= kRecentSavesKept; ++i) {
        const auto key = recentSettingKey(i);
        const auto value = settings.value(key);
        if (value && value->starts_with(olderPrefix))
            changed |=
                settings.set(key, std::string(kNow) + "|" + value->substr(olderPrefix.size()));
    }
    return changed;
}

std::vector<RecentSave> recentSaves(const Settings& settings)
{
    std::vector<RecentSave> out;
    for (int i = 1; i <= kRecentSavesKept; ++i) {
        const auto value = settings.value(recentSettingKey(i));
        if (!value)
            continue;
        // The split is at the first '|', so a path may itself hold '|'. "tm4|" and "|/x" have an
        // empty side and are skipped.
        const auto bar = value->find('|');
        if (bar == std::string::npos || bar == 0 || bar + 1 == value->size())
            continue;
        RecentSave save{value->substr(0, bar), value->substr(bar + 1)};
        bool seen = false;
        // Slots are read from newest to oldest, so for a repeated path the lower-numbered slot
        // wins. Empty or malformed slots are skipped, which closes any gaps.
        for (const auto& earlier : out)
            seen = seen || earlier.path == save.path;
        if (!seen)
            out.push_back(std::move(save));
    }
    return out;
}

namespace {

// Writes slot i from list item i-1 and removes every slot past the list's end. A list of two sets
// recent-1 and recent-2 and removes recent-3 and recent-4. set() returns false for an unchanged
// value, so changed reports real differences only.
bool putRecentSaves(Settings& settings, const std::vector<RecentSave>& saves)
{
    bool changed = false;
    for (int i = 1; i <= kRecentSavesKept; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        changed |=
            index < saves.size()
                ? settings.set(recentSettingKey(i), saves[index].formatId + "|" + saves[index].path)
                : settings.remove(recentSettingKey(i));
    }
    return changed;
}

} // namespace

bool addRecentSave(Settings& settings, const RecentSave& save)
{
    // A path that cannot be kept on one line is not listed.
    if (save.path.empty() || save.path.find_first_of("\r\n") != std::string::npos)
        return false;
    // For example, [A,B,C,D] with C added becomes [C,A,B,D]; with E added it becomes [E,A,B,C,D],
    // which is then cut to [E,A,B,C].
    auto saves = recentSaves(settings);
    std::erase_if(saves, [&](const RecentSave& s) { return s.path == save.path; });
    saves.insert(saves.begin(), save);
    if (saves.size() > static_cast<std::size_t>(kRecentSavesKept))
        saves.resize(kRecentSavesKept);
    return putRecentSaves(settings, saves);
}

bool removeRecentSave(Settings& settings, const std::string& path)
{
    auto saves = recentSaves(settings);
    // When the path is not listed, the settings are left untouched. Otherwise the later entries
    // move up one slot.
    if (std::erase_if(saves, [&](const RecentSave& s) { return s.path == path; }) == 0)
        return false;
    return putRecentSaves(settings, saves);
}

std::string settingsFile()
{
    // On Windows this folder is the data folder, %APPDATA%\Navlore, so both live together.
    const auto folder = userConfigFolder();
    if (folder.empty())
        return {};
#ifdef _WIN32
    return folder + "\\navlore.ini";
#else
    return folder + "/navlore.conf";
#endif
}

Settings& settings()
{
    // A function-local static, built empty on first use; loadSettings replaces its contents by
    // assignment.
    static Settings inUse;
    return inUse;
}

std::optional<bool> olderBackupsSetting()
{
    auto value = readProfileString(kOlderRegistryKey, kOlderAppName, "Settings", "Backups");
    if (!value)
        return std::nullopt;
    // Lowering makes the words case-blind, so "TRUE" and "False" count. On Windows a DWORD entry
    // already arrives as decimal text.
    value = asciiLower(std::move(*value));
    if (*value == "true")
        return true;
    if (*value == "false")
        return false;
    // Anything but a whole number counted as no entry (backups on).
    const auto number = wholeNumber(*value);
    // Numbers outside the 32-bit range count as no entry. Otherwise "0" gives false and any other
    // number, such as "-3", gives true.
    if (!number || *number < INT32_MIN || *number > INT32_MAX)
        return std::nullopt;
    return *number != 0;
}

void loadSettings()
{
    // Clearing first means any early return leaves empty settings rather than those of an earlier
    // load.
    settings() = Settings();
    const auto path = settingsFile();
    if (path.empty())
        return;
    const auto file = readPlayerFile(path, kPlayerFileMaxBytes);
    if (file.status == PlayerFile::Status::Read) {
        settings() = Settings::parse(file.bytes);
        // The renamed keys are only changed in memory here; they reach the file with the next
        // storeSettings.
        carryOverOlderFormatIds(settings());
        return;
    }
    // NotAFile, TooLarge and CannotRead return here with empty settings, so the carry-over below
    // never writes over a file that is there but could not be read.
    if (file.status != PlayerFile::Status::Missing)
        return;
    // Only an older Backups value that was found leads to a write. Without one, nothing is stored,
    // and the older place is read again at the next start while no file exists.
    if (const auto backups = olderBackupsSetting()) {
        settings().set(kSettingBackups, *backups ? "1" : "0");
        storeSettings();
    }
}

std::string storeSettings()
{
    const auto path = settingsFile();
    if (path.empty())
        return "no home folder";
    // The settings folder may not exist before the first store, so it is made first;
    // writeFileAtomically's text result is passed through as is.
    if (!makeFolders(folderOfPath(path)))
        return "cannot make " + folderOfPath(path);
    return writeFileAtomically(path, settings().text());
}

} // namespace navlore
