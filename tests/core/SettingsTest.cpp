#include "core/Settings.h"

#include "core/System.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace navlore {
namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SettingsTest, TextRoundTripsAndKeepsKeysItDoesNotKnow)
{
    const auto s = Settings::parse("# a comment\n"
                                   "backups = 0\r\n"
                                   "\n"
                                   "not a setting\n"
                                   "future-key=a=b\n"
                                   "backups-kept=7\n"
                                   "backups=1\n" // a later line wins
                                   "=no key\n");
    EXPECT_EQ(s.value("backups"), "1");
    EXPECT_EQ(s.value("future-key"), "a=b");
    EXPECT_EQ(s.number("backups-kept", 20), 7);
    EXPECT_EQ(s.value("missing"), std::nullopt);
    EXPECT_EQ(s.text(), "# Navlore settings\nbackups=1\nfuture-key=a=b\nbackups-kept=7\n");
    EXPECT_EQ(Settings::parse(s.text()), s);

    Settings numbers = Settings::parse("a=12x\nb=\nc=-3\n");
    EXPECT_EQ(numbers.number("a", 5), 5);
    EXPECT_EQ(numbers.number("b", 5), 5);
    EXPECT_EQ(numbers.number("c", 5), -3);
    // A value that cannot stay on its line is not kept; an unchanged value is no change.
    EXPECT_TRUE(numbers.set("c", "line\nbreak"));
    EXPECT_EQ(numbers.value("c"), std::nullopt);
    EXPECT_FALSE(numbers.set("a", "12x"));
    EXPECT_FALSE(numbers.set("k=v", "1"));
}

#ifndef _WIN32
// A file read at once is what its lines would make, set one after another: a later line of a key
// wins, a value with a carriage return inside removes the key, and a key set again after that
// comes last.
TEST(SettingsTest, AFileIsReadAsItsLinesSetOneAfterAnother)
{
    const struct {
        const char* text;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"a=1\nb=2\na=3\n", {{"a", "3"}, {"b", "2"}}},
        {"a=1\nb=2\na=x\ry\nc=4\n", {{"b", "2"}, {"c", "4"}}},
        {"a=1\nb=2\na=x\ry\na=5\n", {{"b", "2"}, {"a", "5"}}},
        {"a=x\ry\n b = 2 \r\n# a=9\nno equals\n=3\n", {{"b", "2"}}},
        {"k\rey=1\nkey=2", {{"key", "2"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Settings::parse(c.text).entries(), c.entries) << c.text;
    }
}

// Settings written while the Side Story editor's id was "lateral" keep its folder and recent saves.
TEST(SettingsTest, TheSideStoryEditorsOlderIdIsCarriedOver)
{
    auto settings = Settings::parse("open-folder-lateral=/g/side\nrecent-1=tm4|/g/savedat1.tm4\n"
                                    "recent-2=lateral|/g/oejeon.dat\nopen-folder-tm4=/g\n");
    EXPECT_TRUE(carryOverOlderFormatIds(settings));
    EXPECT_EQ(settings.value("open-folder-sidestory"), "/g/side");
    EXPECT_EQ(settings.value("open-folder-lateral"), std::nullopt);
    EXPECT_EQ(recentSaves(settings), (std::vector<RecentSave>{{"tm4", "/g/savedat1.tm4"},
                                                              {"sidestory", "/g/oejeon.dat"}}));
    EXPECT_FALSE(carryOverOlderFormatIds(settings)); // once

    // A folder kept under the new id already is the newer one.
    auto both = Settings::parse("open-folder-sidestory=/new\nopen-folder-lateral=/old\n");
    EXPECT_TRUE(carryOverOlderFormatIds(both));
    EXPECT_EQ(both.value("open-folder-sidestory"), "/new");
    EXPECT_EQ(both.entries().size(), 1u);
}

TEST(SettingsTest, TheFileFollowsTheEnvironment)
{
    const test::ScopedEnvironment home("HOME", "/home/p");
    struct Case {
        const char* configHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/config", "/x/config/navlore/navlore.conf"},
        {"", "/home/p/.config/navlore/navlore.conf"},
        {"relative", "/home/p/.config/navlore/navlore.conf"}, // not absolute: ignored
    };
    for (const auto& c : cases) {
        const test::ScopedEnvironment config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(settingsFile(), c.expected) << c.configHome;
    }
}
#endif

// The older place's backups entry comes over once: after that the new file is what counts.
TEST(SettingsTest, TheOlderBackupsSettingIsCarriedOverOnce)
{
    test::TempUserFolders folders;
    loadSettings(); // nothing anywhere: nothing is written
    EXPECT_TRUE(settings().entries().empty());
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(settingsFile())));

#ifndef _WIN32
    folders.writeSettings("[Settings]\nBackups=0\n");
    loadSettings();
    EXPECT_EQ(settings().value("backups"), "0");
    EXPECT_EQ(fileText(settingsFile()), "# Navlore settings\nbackups=0\n");

    folders.writeSettings("[Settings]\nBackups=1\n");
    loadSettings();
    EXPECT_EQ(settings().value("backups"), "0");

    // Something at the new place that cannot be read is no settings, and is not written over.
    std::filesystem::remove(pathFromUtf8(settingsFile()));
    std::filesystem::create_directory(pathFromUtf8(settingsFile()));
    loadSettings();
    EXPECT_TRUE(settings().entries().empty());
    EXPECT_TRUE(std::filesystem::is_directory(pathFromUtf8(settingsFile())));
#endif
}

TEST(SettingsTest, StoredSettingsAreReadBackWhole)
{
    test::TempUserFolders folders;
    loadSettings();
    settings().set(kSettingBackupsKept, "5");
    settings().set(openFolderSettingKey("tm3"), "/게임/폴더");
    ASSERT_EQ(storeSettings(), "");
    const Settings stored = settings();
    settings() = Settings();
    loadSettings();
    EXPECT_EQ(settings(), stored);
    EXPECT_EQ(settings().value("open-folder-tm3"), "/게임/폴더");
    // Only the file: no temporary file is left beside it.
    const auto folder = pathFromUtf8(settingsFile()).parent_path();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    settings() = Settings();
}

TEST(SettingsTest, RecentSavesAreNewestFirstFourAtMostAndNeverTwice)
{
    Settings s;
    for (const char* path : {"/a", "/b", "/c", "/d", "/e"})
        EXPECT_TRUE(addRecentSave(s, {"tm4", path}));
    const std::vector<RecentSave> four{{"tm4", "/e"}, {"tm4", "/d"}, {"tm4", "/c"}, {"tm4", "/b"}};
    EXPECT_EQ(recentSaves(s), four);
    EXPECT_EQ(s.value("recent-1"), "tm4|/e");

    // Opened again (in another editor): first, and only once.
    EXPECT_TRUE(addRecentSave(s, {"tm3", "/c"}));
    EXPECT_EQ(recentSaves(s), (std::vector<RecentSave>{
                                  {"tm3", "/c"}, {"tm4", "/e"}, {"tm4", "/d"}, {"tm4", "/b"}}));
    EXPECT_FALSE(addRecentSave(s, {"tm3", "/c"}));
    EXPECT_FALSE(addRecentSave(s, {"tm4", "/line\nbreak"}));

    EXPECT_TRUE(removeRecentSave(s, "/e"));
    EXPECT_FALSE(removeRecentSave(s, "/e"));
    EXPECT_EQ(recentSaves(s),
              (std::vector<RecentSave>{{"tm3", "/c"}, {"tm4", "/d"}, {"tm4", "/b"}}));
    EXPECT_EQ(s.value("recent-4"), std::nullopt);

    // Entries edited by hand into something else are skipped.
    const auto odd = Settings::parse("recent-1=nobar\nrecent-2=|/x\nrecent-3=tm4|/y\n"
                                     "recent-4=tm3|/y\n");
    EXPECT_EQ(recentSaves(odd), (std::vector<RecentSave>{{"tm4", "/y"}}));
}

} // namespace
} // namespace navlore
