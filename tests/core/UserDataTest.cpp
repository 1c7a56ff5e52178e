#include "core/UserData.h"

#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace navlore {
namespace {

#ifdef _WIN32
// The folder under the roaming application data, whose path may hold a Korean user name.
TEST(UserDataTest, TheUserDataFolderFollowsTheEnvironment)
{
    const wchar_t* saved = ::_wgetenv(L"APPDATA");
    const std::wstring keep = saved ? saved : L"";
    ASSERT_EQ(::_wputenv_s(L"APPDATA", L"C:\\Users\\홍길동\\AppData\\Roaming"), 0);
    EXPECT_EQ(userDataFolder(), "C:\\Users\\홍길동\\AppData\\Roaming\\Navlore");
    ::_wputenv_s(L"APPDATA", L"");
    EXPECT_EQ(userDataFolder(), "");
    ::_wputenv_s(L"APPDATA", keep.c_str());
}
#else
TEST(UserDataTest, TheUserDataFolderFollowsTheEnvironment)
{
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string keepData = savedData ? savedData : "";
    const std::string keepHome = savedHome ? savedHome : "";
    struct Case {
        const char* dataHome; // nullptr: unset
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/navlore"},
        {nullptr, "/home/p", "/home/p/.local/share/navlore"},
        {"relative", "/home/p", "/home/p/.local/share/navlore"}, // not absolute: ignored
        {"", "/home/p", "/home/p/.local/share/navlore"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        c.dataHome ? setenv("XDG_DATA_HOME", c.dataHome, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(userDataFolder(), c.folder) << (c.dataHome ? c.dataHome : "(unset)");
    }
    savedData ? setenv("XDG_DATA_HOME", keepData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}
#endif

#ifndef _WIN32
// Qt's settings file of an application, under the configuration home.
TEST(UserDataTest, TheSettingsFileFollowsTheEnvironment)
{
    const test::ScopedEnvironment home("HOME", "/home/p");
    struct Case {
        const char* configHome; // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/x/config", "/x/config/Local AppWizard-Generated Applications/ .conf"},
        {nullptr, "/home/p/.config/Local AppWizard-Generated Applications/ .conf"},
        {"relative", "/home/p/.config/Local AppWizard-Generated Applications/ .conf"},
    };
    const test::ScopedEnvironment configHome("XDG_CONFIG_HOME", "");
    for (const auto& c : cases) {
        if (c.configHome)
            ::setenv("XDG_CONFIG_HOME", c.configHome, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(profileSettingsFile("Local AppWizard-Generated Applications", " "), c.expected);
    }
}

TEST(UserDataTest, ProfileEntriesAreReadFromTheSettingsFile)
{
    test::TempUserFolders folders;
    const std::string key = "Local AppWizard-Generated Applications";
    EXPECT_EQ(readProfileString(key, " ", "Settings", "Backups"), std::nullopt); // no file

    folders.writeSettings("; written by the player\n"
                          "[General]\nBackups=7\n"
                          "[settings]\r\n  backups = \"0\" \r\n# comment\nPreviewPages=1\n"
                          "[Other]\nBackups=9\n");
    EXPECT_EQ(readProfileString(key, " ", "Settings", "Backups"), "0");
    EXPECT_EQ(readProfileString(key, " ", "Settings", "PreviewPages"), "1");
    EXPECT_EQ(readProfileString(key, " ", "Settings", "Missing"), std::nullopt);
    EXPECT_EQ(readProfileString(key, " ", "Absent", "Backups"), std::nullopt);
}
#endif

} // namespace
} // namespace navlore
