#include "core/UserData.h"

#include "core/Settings.h"
#include "core/System.h"
#include "core/TextLines.h"
#include "tests/support/Script.h"
#include "tests/support/TempFile.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace navlore {
namespace {

// Where the other test program's folders are (the test below, in a program it starts).
constexpr const char* kOtherProgramFolders = "NAVLORE_TEST_OTHER_FOLDERS";

// Every test program has per-user folders of its own, also when it is started with another one's
// environment (as under Wine every program of a prefix has the prefix's one APPDATA, and CTest
// starts test programs side by side): a journal and the settings that one test program leaves in
// its folders are not seen by another.
TEST(UserDataTest, TestProgramsNeverSharePerUserFolders)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no process can be started under Node";
#else
    test::TempUserFolders folders;
    const auto journal = pathFromUtf8(userDataFolder()) / "journal" / "1-2.journal";
    std::filesystem::create_directories(journal.parent_path());
    test::writeFile(utf8FromPath(journal), {1, 2, 3});
    std::filesystem::create_directories(pathFromUtf8(settingsFile()).parent_path());
    test::writeFile(settingsFile(), {'b', 'a', 'c', 'k', 'u', 'p', 's', '=', '0', '\n'});

#ifdef _WIN32
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const auto program = narrow(self);
#else
    const auto program = std::filesystem::read_symlink("/proc/self/exe").string();
#endif
    test::TempDir io;
    const auto input = io.write("in", {});
    const test::ScopedEnvironment other(kOtherProgramFolders,
                                        userDataFolder() + "|" + userConfigFolder());
    const int code = test::runProgram(
        program, {"--gtest_filter=UserDataTest.NothingOfAnotherTestProgramsFoldersIsSeen"}, input,
        io.path() + "/out", io.path() + "/err");
    const auto out = test::readFile(io.path() + "/out");
    const std::string text(out.begin(), out.end());
    EXPECT_EQ(code, 0) << text;
    EXPECT_NE(text.find("[       OK ] UserDataTest.NothingOfAnotherTestProgramsFoldersIsSeen"),
              std::string::npos)
        << text;
#endif
}

// Run by the test above, in a program of its own.
TEST(UserDataTest, NothingOfAnotherTestProgramsFoldersIsSeen)
{
    const char* other = std::getenv(kOtherProgramFolders);
    if (!other || !*other)
        GTEST_SKIP() << "run by UserDataTest.TestProgramsNeverSharePerUserFolders";
    const std::string folders = other;
    EXPECT_NE(folders, userDataFolder() + "|" + userConfigFolder());
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(userDataFolder())));
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(userConfigFolder())));
    loadSettings();
    EXPECT_TRUE(settings().entries().empty());
}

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

// A file of the person's own is read only when it is a regular file no larger than allowed: a
// FIFO, a device or a folder is refused at once, without blocking on it or reading from it.
TEST(UserDataTest, ATextIsReadAsItsLines)
{
    const struct {
        std::string_view text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n b \n\n", {"a\r", " b ", ""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> lines;
        for (const auto line : TextLines(c.text))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    EXPECT_EQ(trimmedLine(" \t a b\r"), "a b");
    EXPECT_EQ(trimmedLine(" \r\t"), "");
}

TEST(UserDataTest, PlayerFilesAreReadOnlyWhenRegularAndSmall)
{
    using Status = PlayerFile::Status;
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        Status status;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"small", dir.write("small", Bytes{'a', '\n', 'b'}), Status::Read, "a\nb"},
        {"empty", dir.write("empty", Bytes{}), Status::Read, ""},
        {"at the limit", dir.write("limit", Bytes(16, 'x')), Status::Read, std::string(16, 'x')},
        {"one byte over", dir.write("over", Bytes(17, 'x')), Status::TooLarge, ""},
        {"missing", dir.path() + "/missing", Status::Missing, ""},
        {"a folder", dir.path(), Status::NotAFile, ""},
    };
#ifndef _WIN32
    const auto fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = dir.path() + "/zero";
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    cases.push_back({"a FIFO", fifo, Status::NotAFile, ""});
    cases.push_back({"a link to /dev/zero", zero, Status::NotAFile, ""});
#endif
    for (const auto& c : cases) {
        const auto file = readPlayerFile(c.path, 16);
        EXPECT_EQ(file.status, c.status) << c.what;
        EXPECT_EQ(file.bytes, c.bytes) << c.what;
    }
}

#ifndef _WIN32
// A settings file that is a FIFO, a device or too large is taken as no settings at all.
TEST(UserDataTest, SettingsThatAreNoSmallRegularFileAreNotRead)
{
    test::TempUserFolders folders;
    const std::string key = "Local AppWizard-Generated Applications";
    folders.writeSettings("[Settings]\nBackups=0\n");
    const auto path = profileSettingsFile(key, " ");
    ASSERT_EQ(readProfileString(key, " ", "Settings", "Backups"), "0");

    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(readProfileString(key, " ", "Settings", "Backups"), std::nullopt);

    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/zero", path);
    EXPECT_EQ(readProfileString(key, " ", "Settings", "Backups"), std::nullopt);

    std::filesystem::remove(path);
    folders.writeSettings("[Settings]\nBackups=0\n");
    std::filesystem::resize_file(path, kPlayerFileMaxBytes + 1); // zeros after the entry
    EXPECT_EQ(readProfileString(key, " ", "Settings", "Backups"), std::nullopt);
}
#endif

} // namespace
} // namespace navlore
