// What only the Win32 host has: the per-user settings in the registry, read and never written,
// the system's open-file dialog without its read-only box, and the system's save-file dialog,
// whose DLL is loaded only when it is first asked for. Everything both hosts do is in the
// host-conformance suite (HostConformanceTest.cpp).

#include "tests/hosts/Win32HostDriver.h"

#include "core/System.h"
#include "features/shell/Navlore.h"
#include "framework/Host.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// 이름표 → 내보내기... asks where to write through the system's save-file dialog; the place typed
// there comes back as the path to write, a folder with a Korean name included.
TEST(Win32HostTest, TheSaveFileDialogsAnswerComesBack)
{
    TempDir dir;
    std::filesystem::create_directories(pathFromUtf8(dir.path() + "/이름표 모음"));
    const auto target = dir.path() + "/이름표 모음/내보낸 이름표.txt";
    auto driver = makeWin32Driver();
    ASSERT_NE(driver->startApp(std::make_unique<CNavloreApp>()), nullptr);
    driver->settle();

    driver->answerOpenFileDialogs(target);
    const auto answer =
        driver->host().saveFileDialog("이름표 파일 (*.txt)|*.txt|", "navlore_names.txt");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(pathFromUtf8(*answer), pathFromUtf8(target));
    ASSERT_EQ(driver->openFileDialogTypes().size(), 1u);
    EXPECT_EQ(driver->openFileDialogTypes()[0], "이름표 파일 (*.txt)");
}

} // namespace
} // namespace navlore::test
