// Snapshot mode as the shell drives it through a host's camera: the main window, the main form in
// each edit mode the shell names, then every dialog, each ended with IDCANCEL once pictured.

#include "framework/HostRules.h"

#include "core/System.h"
#include "features/shell/Navlore.h"
#include "features/tallomar4/NavloreView.h"
#include "framework/Host.h"
#include "res/resource.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace navlore {
namespace {

// A host whose camera writes nothing: it records the pictures asked for, with the form's mode at
// each picture of the main window, and fails the picture named failing.
class CameraHost final : public Host, public SnapshotCamera {
public:
    CameraHost() { setHost(this); }
    ~CameraHost() override { setHost(nullptr); }

    CNavloreView* form = nullptr;
    std::vector<std::string> pictures; // file names below the folder, in order
    std::vector<int> modes;            // the form's mode at each picture of the main window
    std::vector<int> results;          // of the dialogs run
    std::string failing;
    // Called with the window of each picture, as it is pictured.
    std::function<void(const Window&)> look;

    void messageBox(const std::string&, const std::string&) override {}
    Answer question(const std::string&, const std::string&, QuestionButtons) override
    {
        return Answer::No;
    }
    std::optional<std::string> openFileDialog(const std::string&) override { return {}; }
    int runModal(CDialog& dialog) override
    {
        dialog.startModal();
        if (m_shown)
            m_shown(dialog);
        if (!dialog.ended())
            dialog.EndDialog(99);
        results.push_back(dialog.result());
        return dialog.result();
    }
    void showFrame(CFrameWnd&) override {}
    void titleChanged(CFrameWnd&) override {}
    void closeFrame(CFrameWnd&) override {}

    bool shootMainWindow(const std::string& file) override
    {
        modes.push_back(form->m_nMode);
        if (look)
            look(*form);
        return picture(file);
    }
    void onDialogShown(std::function<void(CDialog&)> shown) override { m_shown = std::move(shown); }
    bool shootDialog(CDialog& dialog, const std::string& file) override
    {
        if (look)
            look(dialog);
        return picture(file);
    }

private:
    bool picture(const std::string& file)
    {
        pictures.push_back(std::filesystem::path(pathFromUtf8(file)).filename().string());
        return pictures.back() != failing;
    }
    std::function<void(CDialog&)> m_shown;
};

TEST(SnapshotTest, TheMainWindowInEachModeThenEveryDialog)
{
    for (const std::string failing : {"", "101-fleet.png", "141.png"}) {
        test::TempDir dir;
        const auto folder = dir.path() + "/그림/snapshots";
        CameraHost host;
        host.failing = failing;
        // With a save open, as the fleet mode needs one.
        CNavloreApp app;
        app.m_strCommandFile = dir.write("savedat1.tm4", test::Tm4Image(2).bytes());
        ASSERT_TRUE(app.InitInstance());
        host.form = static_cast<CNavloreView*>(app.m_pMainWnd->view());

        EXPECT_EQ(runSnapshots(app, folder, host), failing.empty() ? 0 : 1) << failing;
        // A picture that failed does not stop the ones after it.
        EXPECT_EQ(host.pictures,
                  (std::vector<std::string>{"101.png", "101-character.png", "101-fleet.png",
                                            "101-city.png", "101-item.png", "100.png", "139.png",
                                            "140.png", "141.png", "142.png", "143.png",
                                            "144.png", "145.png", "146.png", "147.png", "148.png"}));
        EXPECT_EQ(host.modes,
                  (std::vector<int>{CNavloreView::kModeNone, CNavloreView::kModeCharacter,
                                    CNavloreView::kModeFleet, CNavloreView::kModeCity,
                                    CNavloreView::kModeItem}));
        EXPECT_EQ(host.results, std::vector<int>(11, IDCANCEL));
        EXPECT_TRUE(std::filesystem::is_directory(pathFromUtf8(folder)));
    }
}

TEST(SnapshotTest, EveryControlThatTakesTheFocusHasANameForAScreenReader)
{
    // Each window as it first appears and the main form in each edit mode, where the mode's
    // labels and the list's name change.
    test::TempDir dir;
    CameraHost host;
    CNavloreApp app;
    app.m_strCommandFile = dir.write("savedat1.tm4", test::Tm4Image(2).bytes());
    ASSERT_TRUE(app.InitInstance());
    host.form = static_cast<CNavloreView*>(app.m_pMainWnd->view());
    std::vector<std::string> listNames;
    int windows = 0;
    host.look = [&](const Window& window) {
        ++windows;
        const AccessibleNames names(window.dialogTemplate());
        for (int i = 0; i < static_cast<int>(window.controls().size()); ++i) {
            if (takesFocus(window, i)) {
                EXPECT_NE(names.name(window, i), "")
                    << window.templateId() << " " << window.controls()[std::size_t(i)].id;
            }
        }
        if (const int list = window.indexOf(IDC_LIST); window.templateId() == IDD_NAVLORE_FORM)
            listNames.push_back(names.name(window, list));
    };
    EXPECT_EQ(runSnapshots(app, dir.path() + "/snapshots", host), 0);
    EXPECT_EQ(windows, 16);
    EXPECT_EQ(listNames, (std::vector<std::string>{"목록", "인물 목록", "함대 목록", "도시 목록",
                                                   "아이템 목록"}));
}

} // namespace
} // namespace navlore
