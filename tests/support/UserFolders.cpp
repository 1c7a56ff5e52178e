/*
 * Sets environment variables for the lifetime of an object, and builds temporary per-user folders
 * on top of that. The members of TempUserFolders are built in declaration order, so the temporary
 * folder exists before the data and config paths are derived from it, and the variables are
 * pointed at those paths only after that. A file-wide count of asked-for folders answers
 * heldByATest: every constructor raises it, and the Unasked constructor lowers it again.
 */
#include "tests/support/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace navlore::test {

namespace {

void setVariable(const char* name, const char* value)
{
#ifdef _WIN32
    ::_putenv_s(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

// On Windows, _putenv_s with an empty value removes the variable.
void unsetVariable(const char* name)
{
#ifdef _WIN32
    ::_putenv_s(name, "");
#else
    ::unsetenv(name);
#endif
}

int g_askedFolders = 0;

} // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
{
    // When getenv returns null, m_old stays empty, so the destructor unsets the variable instead
    // of setting it to an empty string.
    if (const char* old = std::getenv(name))
        m_old = old;
    setVariable(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_old)
        setVariable(m_name, m_old->c_str());
    else
        unsetVariable(m_name);
}

TempUserFolders::TempUserFolders()
    : m_dataHome(m_dir.path() + "/data"), m_configHome(m_dir.path() + "/config"),
      m_dataHomeVariable("XDG_DATA_HOME", m_dataHome),
      m_configHomeVariable("XDG_CONFIG_HOME", m_configHome)
#ifdef _WIN32
      ,
      m_appDataVariable("APPDATA", m_dataHome)
#endif
{
    ++g_askedFolders;
}

TempUserFolders::TempUserFolders(Unasked) : TempUserFolders()
{
    // The delegated constructor has already counted these folders. Undoing that here, and clearing
    // m_asked, keeps the destructor from lowering the count a second time.
    --g_askedFolders;
    m_asked = false;
}

TempUserFolders::~TempUserFolders()
{
    if (m_asked)
        --g_askedFolders;
}

bool TempUserFolders::heldByATest()
{
    return g_askedFolders > 0;
}

std::string TempUserFolders::data() const
{
#ifdef _WIN32
    return m_dataHome + "\\Navlore";
#else
    return m_dataHome + "/navlore";
#endif
}

std::string TempUserFolders::backups() const
{
#ifdef _WIN32
    return data() + "\\backups";
#else
    return data() + "/backups";
#endif
}

void TempUserFolders::writeSettings(const std::string& text) const
{
    const auto folder = m_configHome + "/Local AppWizard-Generated Applications";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/ .conf", std::ios::binary | std::ios::trunc) << text;
}

} // namespace navlore::test
