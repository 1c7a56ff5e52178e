/*
 * Finds the per-user folders and reads small files a person may edit, reporting each outcome as a
 * PlayerFile status instead of failing. environment reads variables, in wide form on Windows, and
 * baseFolder applies the XDG rule of an absolute value or $HOME plus a default. readPlayerFile
 * opens through platformFileAccess, checks the stated size first, then reads to the end with a
 * byte cap. readProfileString finds the older framework's entry in the registry on Windows and in
 * its INI file elsewhere.
 */
#include "core/UserData.h"

#include "core/FileAccess.h"
#include "core/System.h"
#include "core/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#ifdef _WIN32
#include "core/System.h"

#include <windows.h>
#endif

namespace navlore {

namespace {

// The variable's value in UTF-8 (on Windows from the UTF-16 environment, so that a user folder
// with a Korean name comes whole).
std::string environment(const char* name)
{
#ifdef _WIN32
    const wchar_t* value = ::_wgetenv(widen(name).c_str());
    return value ? narrow(value) : std::string();
#else
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
#endif
}

// $name when it names an absolute folder (a relative one is invalid and ignored, as the base
// directory rules say), else $HOME joined with fallback; empty without a home.
std::string baseFolder(const char* name, const char* fallback)
{
    auto folder = environment(name);
    // Only a leading '/' counts as absolute, so XDG_CONFIG_HOME="cfg" falls back to
    // "$HOME/.config".
    if (!folder.empty() && folder.front() == '/')
        return folder;
    auto home = environment("HOME");
    return home.empty() ? home : home.append("/").append(fallback);
}

#ifndef _WIN32
// Section and entry names of the framework's INI file, as Qt compares them.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Both texts are copied and only A to Z are folded, so non-ASCII bytes must match exactly.
    return asciiLower(std::string(a)) == asciiLower(std::string(b));
}
#endif

} // namespace

PlayerFile readPlayerFile(const std::string& path, std::size_t maxBytes)
{
    PlayerFile result;
    auto file = platformFileAccess().open(path, FileAccessMode::Read);
    // A failed open is split by pathExists: nothing there is Missing, while anything there that
    // would not open, such as a folder or an unreadable file, is NotAFile.
    if (!file) {
        result.status =
            pathExists(path) ? PlayerFile::Status::NotAFile : PlayerFile::Status::Missing;
        return result;
    }
    const auto info = file->info();
    if (!info) {
        result.status = PlayerFile::Status::CannotRead;
        return result;
    }
    // The stated size is checked before any buffer is made, so a huge file costs no allocation.
    if (info->size > maxBytes) {
        result.status = PlayerFile::Status::TooLarge;
        return result;
    }
    // Read to the end, whatever the size said, but never past one byte more than allowed.
    std::string bytes(static_cast<std::size_t>(info->size) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > maxBytes)
                break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const auto n = file->readAt(have, reinterpret_cast<std::uint8_t*>(bytes.data()) + have,
                                    bytes.size() - have);
        if (!n) {
            result.status = PlayerFile::Status::CannotRead;
            return result;
        }
        // A read of zero bytes is the end of the file.
        if (*n == 0)
            break;
        have += *n;
    }
    if (have > maxBytes) {
        result.status = PlayerFile::Status::TooLarge;
        return result;
    }
    bytes.resize(have);
    result.status = PlayerFile::Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

std::string userDataFolder()
{
#ifdef _WIN32
    const auto appData = environment("APPDATA");
    return appData.empty() ? std::string() : appData + "\\Navlore";
#else
    auto base = baseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : base.append("/navlore");
#endif
}

std::string userConfigFolder()
{
#ifdef _WIN32
    // On Windows settings and data share %APPDATA%\Navlore.
    return userDataFolder();
#else
    const auto base = baseFolder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? std::string() : base + "/navlore";
#endif
}

std::string asciiLower(std::string text)
{
    // Only ASCII capitals change, so UTF-8 multi-byte sequences pass through unchanged.
    for (auto& c : text)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    return text;
}

std::string profileSettingsFile(const std::string& registryKey, const std::string& appName)
{
    const auto base = baseFolder("XDG_CONFIG_HOME", ".config");
    // For example, the app name " " yields a file named " .conf" in the registryKey folder under
    // the config base.
    return base.empty() ? std::string() : base + "/" + registryKey + "/" + appName + ".conf";
}

std::optional<std::string> readProfileString(const std::string& registryKey,
                                             const std::string& appName, const std::string& section,
                                             const std::string& entry)
{
#ifdef _WIN32
    // HKEY_CURRENT_USER\Software\<registryKey>\<appName>\<section>: a string, or a number.
    const auto key = widen("Software\\" + registryKey + "\\" + appName + "\\" + section);
    const auto name = widen(entry);
    DWORD type = 0;
    DWORD size = 0;
    // The first call passes no buffer and learns the data size in bytes; either a string or a
    // DWORD is accepted.
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(),
                       RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // One extra wide character past the stated size leaves room for a terminator. For a 4-byte
    // DWORD this gives 3 wide characters, which hold the 4 bytes copied out below.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(),
                       RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, value.data(),
                       &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type == REG_DWORD) {
        DWORD number = 0;
        std::memcpy(&number, value.data(), sizeof number);
        return std::to_string(number);
    }
    // The buffer may hold a stored terminator and the spare character, so the text is cut at the
    // first NUL before converting.
    value.resize(::wcsnlen(value.c_str(), value.size()));
    return std::string(trimmedLine(narrow(value)));
#else
    const auto path = profileSettingsFile(registryKey, appName);
    if (path.empty())
        return std::nullopt;
    const auto file = readPlayerFile(path, kPlayerFileMaxBytes);
    if (file.status != PlayerFile::Status::Read)
        return std::nullopt;
    // INI as QSettings writes it: [section] lines, entry=value lines, ; and # comments.
    std::optional<std::string> found;
    bool inSection = false;
    for (const auto line : TextLines(file.bytes)) {
        const auto text = trimmedLine(line);
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        // A header without ']' or naming another section, compared case-blind, turns the search
        // off until the next header. Lines before any header never match because inSection starts
        // false.
        if (text.front() == '[') {
            const auto close = text.find(']');
            inSection = close != std::string_view::npos &&
                        sameIgnoringAsciiCase(trimmedLine(text.substr(1, close - 1)), section);
            continue;
        }
        const auto equals = text.find('=');
        if (!inSection || equals == std::string_view::npos ||
            !sameIgnoringAsciiCase(trimmedLine(text.substr(0, equals)), entry))
            continue;
        auto value = trimmedLine(text.substr(equals + 1));
        // Only one pair of surrounding double quotes is removed, with no unescaping inside, so
        // "\"true\"" reads as true.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // A later line for the same entry wins.
        found = std::string(value);
    }
    return found;
#endif
}

} // namespace navlore
