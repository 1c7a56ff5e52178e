// Fuzzes the reading of the settings files at the start (core/Settings: loadSettings), any bytes
// as the older settings place (the framework's INI file, in a folder of this process's own under
// /dev/shm) with no settings file yet. It aborts unless loadSettings carries over the older
// place's [Settings] Backups entry (the last one, section and entry named in any ASCII case, the
// value trimmed and one pair of quotes taken off: true, false or a whole number of 32 bits) as
// "backups" and writes the settings file, which holds the settings in use and reads back as them;
// and, for any other value, carries nothing over and writes nothing. The files are read through
// the system (readPlayerFile), so this fuzzer runs at the speed of the disk in memory.

#include "fuzz/FuzzHarness.h"

#include "core/Settings.h"
#include "core/TextLines.h"
#include "core/UserData.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace navlore;

constexpr std::string_view kFuzzer = "settings_file";

[[noreturn]] void fail(const std::string& what)
{
    fuzz::failCheck(kFuzzer, what);
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// What the older settings place's text says of backups, read apart from UserData.cpp's reader.
std::optional<bool> olderBackups(std::string_view text)
{
    std::optional<std::string> value;
    bool inSettings = false;
    for (const auto whole : TextLines(text)) {
        const auto line = trimmedLine(whole);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            inSettings = close != std::string_view::npos &&
                         lower(trimmedLine(line.substr(1, close - 1))) == "settings";
            continue;
        }
        const auto equals = line.find('=');
        if (inSettings && equals != std::string_view::npos &&
            lower(trimmedLine(line.substr(0, equals))) == "backups") {
            auto v = trimmedLine(line.substr(equals + 1));
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            value = lower(v);
        }
    }
    if (!value)
        return std::nullopt;
    if (*value == "true" || *value == "false")
        return *value == "true";
    long long number = 0;
    const auto* end = value->data() + value->size();
    const auto [ptr, ec] = std::from_chars(value->data(), end, number);
    if (value->empty() || ec != std::errc() || ptr != end || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return number != 0;
}

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const std::string config = [] {
        const auto folder = fuzz::workFolder() + "/config";
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        std::filesystem::create_directories(folder + "/Local AppWizard-Generated Applications");
        return folder;
    }();
    const auto older = config + "/Local AppWizard-Generated Applications/ .conf";
    {
        std::ofstream out(older, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::error_code ec;
    std::filesystem::remove(settingsFile(), ec);
    const auto expected = olderBackups(text);
    if (olderBackupsSetting() != expected)
        fail("the older settings place's backups entry read otherwise");
    loadSettings();
    const auto written = std::filesystem::exists(settingsFile());
    if (written != expected.has_value())
        fail(expected ? "the backups setting carried over, yet no settings file written"
                      : "a settings file written with nothing to carry over");
    if (settings().value(kSettingBackups) !=
        (expected ? std::optional<std::string>(*expected ? "1" : "0") : std::nullopt))
        fail("the backups setting carried over otherwise");
    if (written) {
        const auto carried = settings();
        if (readWhole(settingsFile()) != carried.text())
            fail("the settings file written is not the settings in use");
        loadSettings();
        if (settings() != carried)
            fail("the settings file written reads back otherwise");
    }
    return 0;
}
