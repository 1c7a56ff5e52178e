// Fuzzes the reader of Navlore's settings file (core/Settings: Settings::parse), any bytes as the
// file's text. The reader refuses no file: a line it cannot use is skipped. It aborts unless
//  - every key kept is not empty, has no space or tab at either end, holds no '=' and no line
//    break, and is kept once; every value has no space or tab at either end and no line break;
//  - each key is kept exactly when the last line that sets it holds no carriage return inside,
//    with that line's value;
//  - the settings, written out as the file's text and read again, come back the same;
//  - the recent saves read from them are at most kRecentSavesKept, no path twice, and a save put
//    first stays first, with the list still within its bound.
// The reader touches no file; memory is bounded by libFuzzer's -malloc_limit_mb (fuzz/run.sh).
// settings_file_fuzzer.cpp reads the files themselves.

#include "fuzz/FuzzHarness.h"

#include "core/Settings.h"
#include "core/TextLines.h"
#include "core/UserData.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

using namespace navlore;

constexpr std::string_view kFuzzer = "settings";

[[noreturn]] void fail(const std::string& what)
{
    fuzz::failCheck(kFuzzer, what);
}

bool trimmed(std::string_view text)
{
    return trimmedLine(text).size() == text.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto settings = Settings::parse(text);
    std::map<std::string_view, std::string_view> kept;
    for (const auto& [key, value] : settings.entries()) {
        if (key.empty() || !trimmed(key) || key.find_first_of("=\r\n") != std::string::npos)
            fail("a key kept as '" + key + "'");
        if (!trimmed(value) || value.find_first_of("\r\n") != std::string::npos)
            fail("the value of '" + key + "' kept as '" + value + "'");
        if (!kept.emplace(key, value).second)
            fail("the key '" + key + "' kept twice");
    }
    // The last line that sets each key: "key=value" with spaces around either. A key or value
    // with a carriage return inside is no setting: the key goes.
    std::map<std::string_view, std::string_view> last;
    for (const auto whole : TextLines(text)) {
        const auto line = trimmedLine(whole);
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        const auto key = trimmedLine(line.substr(0, equals));
        if (!key.empty())
            last[key] = trimmedLine(line.substr(equals + 1));
    }
    for (const auto& [key, value] : last) {
        const auto it = kept.find(key);
        const bool setting =
            key.find('\r') == std::string_view::npos && value.find('\r') == std::string_view::npos;
        if (setting ? it == kept.end() || it->second != value : it != kept.end())
            fail("the value of '" + std::string(key) +
                 "' is not that of the last line that sets it");
    }
    const auto set = std::count_if(last.begin(), last.end(),
                                   [&](const auto& entry) { return kept.contains(entry.first); });
    if (kept.size() != static_cast<std::size_t>(set))
        fail("a key kept that no line sets");
    if (Settings::parse(settings.text()) != settings)
        fail("the settings written out and read again differ");

    auto recent = recentSaves(settings);
    const auto checkRecent = [](const std::vector<RecentSave>& saves) {
        std::set<std::string> paths;
        for (const auto& save : saves) {
            if (!paths.insert(save.path).second)
                fail("the recent saves name " + save.path + " twice");
        }
        if (saves.size() > static_cast<std::size_t>(kRecentSavesKept))
            fail("more recent saves than are kept");
    };
    checkRecent(recent);
    auto changed = settings;
    const RecentSave first{"tm4", recent.empty() ? "/saves/savedat1.tm4" : recent.back().path};
    (void)addRecentSave(changed, first);
    recent = recentSaves(changed);
    checkRecent(recent);
    if (recent.empty() || recent.front() != first)
        fail("a save put first among the recent saves is not first");
    (void)settings.number(kSettingBackupsKept, 0);
    return 0;
}
