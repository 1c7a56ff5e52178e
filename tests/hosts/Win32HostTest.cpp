// What only the Win32 host has: the per-user settings in the registry, read and never written,
// and the system's open-file dialog without its read-only box. Everything both hosts do is in the
// host-conformance suite (HostConformanceTest.cpp).

#include "tests/hosts/Win32HostDriver.h"

#include "features/shell/Navlore.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

// After the framework's headers: <windows.h> makes IDOK and IDCANCEL macros.
#include <windows.h>

namespace navlore::test {
namespace {

TEST(Win32HostTest, TheSettingsAreReadNotWrittenAndTheOpenDialogHasNoReadOnlyBox)
{
    TempDir dir;
    const auto path = dir.write("savedat1.tm4", Tm4Image(1).bytes());
    auto driver = makeWin32Driver();
    ASSERT_NE(driver->startApp(std::make_unique<CNavloreApp>()), nullptr);
    driver->settle();
    // The settings are read, never written: the key is not created.
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Local AppWizard-Generated Applications",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);

    driver->answerOpenFileDialogs(path);
    driver->pressCtrl('O');
    driver->settle();
    ASSERT_EQ(driver->openFileDialogTypes().size(), 1u);
    EXPECT_FALSE(openFileDialogShowedReadOnly());
    // The editor's own files first, and all files.
    const auto choices = openFileDialogTypeChoices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0], "Tallomar4 XPK 세이브파일");
    EXPECT_EQ(choices[1], "모든 파일 (*.*)");
}

} // namespace
} // namespace navlore::test
