#pragma once

// What the host-conformance suite needs of a window host: a person's hands (typing, clicks, keys)
// and eyes (what the toolkit's controls show), and the host's own loops. Each host has a driver
// (QtHostDriver.cpp, Win32HostDriver.cpp) that reaches its toolkit the way a person would as far
// as the toolkit lets a test: synthesized key and mouse events, the input method's committed text.
// The suite (HostConformanceTest.cpp) runs the same table of cases against every driver built.

#include "framework/Framework.h"
#include "framework/Host.h"
#include "framework/HostRules.h"
#include "framework/Window.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace navlore::test {

enum class Key { Tab, BackTab, Enter, Escape, Space, Up, Down, Left, Right };

class HostDriver {
public:
    virtual ~HostDriver() = default;

    // The host itself, for modal dialogs and the main window.
    virtual Host& host() = 0;

    // Shows window as a window of its own, in front and with the keyboard; what the reading
    // calls below read is this window until another is shown or the main window starts.
    virtual void show(Window& window) = 0;
    // Lets everything that the input caused run.
    virtual void settle() = 0;

    // Types text into the control with the focus, as keys (ASCII) and as the input method's
    // committed text (Hangul).
    virtual void type(const std::string& utf8) = 0;
    virtual void click(int id) = 0;
    virtual void press(Key key) = 0;

    // What the toolkit shows of control id of the window being read.
    virtual std::string shownText(int id) = 0;
    virtual int shownCaret(int id) = 0; // edits: the caret, in characters from the start
    virtual bool shownChecked(int id) = 0;
    virtual int shownCount(int id) = 0;
    virtual int shownSelection(int id) = 0;
    virtual bool shownEnabled(int id) = 0;
    virtual bool shownVisible(int id) = 0;
    // The control that has the toolkit's focus, -1 for none of the window's.
    virtual int focusedId() = 0;
    // Where the toolkit placed the controls of the window being read, in template order, and the
    // size of its client area, in pixels; the place is the top left corner within the client.
    virtual std::vector<PixelRect> shownRects() = 0;
    virtual PixelRect shownClient() = 0;
    // What the host measures of t's font, drawn at dpi by its toolkit.
    virtual FontMeasure measure(const DialogTemplate& t, int dpi) = 0;

    // Runs dialog modally through the host; whenShown plays the person once it is up.
    virtual int runModal(CDialog& dialog, const std::function<void()>& whenShown) = 0;

    // The main window: app.InitInstance() with this host, then the main window is the one read.
    // The driver keeps the application until its host and windows are gone; null on a failure.
    virtual CWinApp* startApp(std::unique_ptr<CWinApp> app) = 0;
    virtual std::string mainTitle() = 0;
    virtual std::vector<std::string> menuBarTitles() = 0;
    // The form fills the main window's client area below the menu bar, exactly.
    virtual bool formFillsClientArea() = 0;
    // Every open-file dialog from now on is answered with path, typed in and opened; fileTypes
    // collects what each showed as its file type.
    virtual void answerOpenFileDialogs(const std::string& path) = 0;
    virtual std::vector<std::string> openFileDialogTypes() = 0;
    // Ctrl with a letter, to the main window.
    virtual void pressCtrl(char letter) = 0;
    // Alt with a letter (A-Z), to the control with the focus.
    virtual void pressAlt(char letter) = 0;
    // Files dropped on the main window as a file manager drops them; false for a host that takes
    // no drops.
    virtual bool dropFiles(const std::vector<std::string>& paths)
    {
        (void)paths;
        return false;
    }
    // The main message loop, until the main window closes; its exit code.
    virtual int runMainLoop() = 0;
};

struct HostDriverFactory {
    const char* name;
    std::unique_ptr<HostDriver> (*make)();
};

// The suite; each host's driver file instantiates it with its factory.
class HostConformance : public testing::TestWithParam<HostDriverFactory> {
protected:
    void SetUp() override { m_driver = GetParam().make(); }
    void TearDown() override
    {
        m_driver.reset();
        m_windows.clear();
    }
    HostDriver& driver() { return *m_driver; }

    // A window for the test that outlives the driver's windows showing it.
    template <class W, class... Args> W& make(Args&&... args)
    {
        auto window = std::make_unique<W>(std::forward<Args>(args)...);
        W& made = *window;
        m_windows.push_back(std::move(window));
        return made;
    }

private:
    std::vector<std::unique_ptr<Window>> m_windows;
    std::unique_ptr<HostDriver> m_driver;
};

// The host's name in test messages, where the factory would show as bytes.
inline void PrintTo(const HostDriverFactory& factory, std::ostream* out)
{
    *out << factory.name;
}

inline std::string hostName(const testing::TestParamInfo<HostDriverFactory>& info)
{
    return info.param.name;
}

} // namespace navlore::test
