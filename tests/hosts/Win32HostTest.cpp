// What only the Win32 host has: the per-user settings in the registry, read and never written,
// the system's open-file dialog without its read-only box, the system's save-file dialog, whose
// DLL is loaded only when it is first asked for, and the names a screen reader reads through
// Active Accessibility. Everything both hosts do is in the
// host-conformance suite (HostConformanceTest.cpp).

#include "tests/hosts/Win32HostDriver.h"

#include "core/System.h"
#include "features/shell/Navlore.h"
#include "framework/Framework.h"
#include "framework/Host.h"
#include "framework/HostRules.h"
#include "framework/Resources.h"
#include "framework/Window.h"
#include "hosts/win32/Win32Host.h"
#include "res/resource.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

// After the framework's headers: <windows.h> makes IDOK and IDCANCEL macros.
#include <windows.h>

#include <oleacc.h>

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

// What a screen reader reads of a control through Active Accessibility: its client object's
// name, description and role.
struct Said {
    std::string name, description, value;
    long role = 0;
};

Said said(HWND control)
{
    Said out;
    IAccessible* acc = nullptr;
    // __uuidof, not IID_IAccessible: MinGW's oleacc import library has a symbol of that name
    // that is no GUID.
    if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&acc))) ||
        !acc)
        return {"(no object)", "", 0};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const auto text = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
        BSTR s = nullptr;
        const HRESULT hr = (acc->*get)(self, &s);
        std::string t = SUCCEEDED(hr) && s ? narrow(std::wstring(s, SysStringLen(s))) : "";
        SysFreeString(s);
        return t;
    };
    out.name = text(&IAccessible::get_accName);
    out.description = text(&IAccessible::get_accDescription);
    out.value = text(&IAccessible::get_accValue);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(acc->get_accRole(self, &role)) && role.vt == VT_I4)
        out.role = role.lVal;
    acc->Release();
    return out;
}

// Every control that takes the focus, in every window, is read with the name and description
// the host rules give it and the role of its kind, its value still the control's own; the main
// form's fields follow their labels as the edit mode changes them.
TEST(Win32HostTest, EveryControlIsNamedForAScreenReader)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::map<ControlKind, long> roles{
        {ControlKind::Edit, ROLE_SYSTEM_TEXT},
        {ControlKind::Button, ROLE_SYSTEM_PUSHBUTTON},
        {ControlKind::DefButton, ROLE_SYSTEM_PUSHBUTTON},
        {ControlKind::Radio, ROLE_SYSTEM_RADIOBUTTON},
        {ControlKind::ListBox, ROLE_SYSTEM_LIST},
        {ControlKind::ComboBox, ROLE_SYSTEM_COMBOBOX},
    };
    for (const auto& [id, t] : resources().dialogs) {
        Window w(id);
        const AccessibleNames names(t);
        const HWND dialog = createDialogView(w, nullptr, false);
        ASSERT_NE(dialog, nullptr) << id;
        for (int i = 0; i < static_cast<int>(w.controls().size()); ++i) {
            const auto role = roles.find(w.controls()[std::size_t(i)].kind);
            if (role == roles.end())
                continue;
            const Said s = said(controlWindow(dialog, i));
            EXPECT_EQ(s.name, names.name(w, i)) << id << " " << i;
            EXPECT_EQ(s.description, names.description(w, i)) << id << " " << i;
            EXPECT_EQ(s.role, role->second) << id << " " << i;
            // The rest is still Windows' own: an edit's value is its text.
            if (w.controls()[std::size_t(i)].kind == ControlKind::Edit) {
                EXPECT_EQ(s.value, w.controls()[std::size_t(i)].text) << id << " " << i;
            }
        }
        DestroyWindow(dialog);
    }

    Window form(IDD_NAVLORE_FORM);
    const HWND dialog = createDialogView(form, nullptr, false);
    ASSERT_NE(dialog, nullptr);
    form.setText(IDC_LABEL_VALUE2, "민첩:");
    form.setText(IDC_CAPTION_RECRUIT, "등용");
    EXPECT_EQ(said(controlWindow(dialog, form.indexOf(IDC_VALUE2))).name, "민첩");
    EXPECT_EQ(said(controlWindow(dialog, form.indexOf(IDC_RECRUIT))).name, "등용, 등 용");
    DestroyWindow(dialog);
}

} // namespace
} // namespace navlore::test
