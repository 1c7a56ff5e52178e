#pragma once

#include "tests/support/TempFile.h"

#include <optional>
#include <string>

namespace navlore::test {

// Sets an environment variable while it lives; puts back the value it had (or its absence).
class ScopedEnvironment final {
public:
    ScopedEnvironment(const char* name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Points the per-user data and settings folders (XDG_DATA_HOME, XDG_CONFIG_HOME; APPDATA on
// Windows) at folders of a new temporary folder while it lives, and puts the environment back as
// it was afterwards. The folders themselves are not made.
//
// Every test program points them at folders of its own when it starts (TestMain.cpp), whatever
// its environment named (under Wine every program of a prefix has the same APPDATA), and a
// program that a test starts gets folders of its own for its run (Script.cpp), unless a test has
// a TempUserFolders alive: then the program shares that test's folders, as the test means it to.
class TempUserFolders final {
public:
    TempUserFolders();
    ~TempUserFolders();
    TempUserFolders(const TempUserFolders&) = delete;
    TempUserFolders& operator=(const TempUserFolders&) = delete;

    const std::string& dataHome() const { return m_dataHome; }
    const std::string& configHome() const { return m_configHome; }
    // Navlore's per-user data folder under dataHome (APPDATA on Windows points there too).
    std::string data() const;
    // The backups folder under dataHome (APPDATA on Windows points there too).
    std::string backups() const;

    // Writes the application's per-user settings file with text (QSettings' INI file for the
    // registry key "Local AppWizard-Generated Applications" and the application title " ").
    void writeSettings(const std::string& text) const;

    // Whether a test has folders of its own alive now (not counting those of the test program
    // and of a program it starts).
    static bool heldByATest();

    // Folders that no test asked for: the test program's own, and a started program's.
    struct Unasked {};
    explicit TempUserFolders(Unasked);

private:
    bool m_asked = true;
    TempDir m_dir;
    std::string m_dataHome;
    std::string m_configHome;
    ScopedEnvironment m_dataHomeVariable;
    ScopedEnvironment m_configHomeVariable;
#ifdef _WIN32
    ScopedEnvironment m_appDataVariable;
#endif
};

} // namespace navlore::test
