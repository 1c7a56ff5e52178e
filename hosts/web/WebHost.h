#pragma once

// The HTML host: the framework's windows drawn as elements of the page (web-host.js), with the
// person's actions coming back as events. One loop takes those events in order, as a Windows
// message loop does; a modal dialog or message box runs a loop of its own inside it, waiting for
// the next event through Asyncify while the page stays live.

#include "framework/Host.h"
#include "framework/HostEntry.h"
#include "framework/HostRules.h"

#include <functional>
#include <memory>
#include <string>

namespace navlore {

class CDialog;
class CWinApp;
class Window;

// The page's host without the application's own loop, for the in-page test driver
// (tests/web/WebHostDriver.cpp): windows shown on their own, the dialog-shown hook, the main
// window started and its loop run on demand.
class WebTestHost {
public:
    WebTestHost();
    ~WebTestHost();
    WebTestHost(const WebTestHost&) = delete;
    WebTestHost& operator=(const WebTestHost&) = delete;

    Host& host();
    // Shows window as a window of its own (a layer of the page), until the next show or the end.
    void show(Window& window);
    // Called with every modal dialog once it is shown, inside its own loop.
    void onDialogShown(std::function<void(CDialog&)> shown);
    // Makes this the host and starts app (InitInstance); false when it refused.
    bool start(CWinApp& app);
    // The main loop, until the main window closes.
    int runMainLoop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The page draws at CSS pixels, 96 to the inch; the browser scales them on denser screens.
inline constexpr int kPageDpi = 96;
// The CSS font a template's windows are drawn with at dpi, and what the page measures of it.
std::string pageFontCss(const DialogTemplate& t, int dpi);
FontMeasure measurePageFont(const std::string& css);

// Runs the loop until window (a modal dialog) has ended, or, without one, until the main window
// closes. Exposed for the in-page test driver.
void runWebEvents(const Window* modal);
// Takes the events already waiting, without waiting for more (the test driver's settle()).
void drainWebEvents();

} // namespace navlore

// The host entry point of the page (framework/HostEntry.h: the contract).
extern "C" int navlore_run_web(int argc, char** argv, navlore::CWinApp& app,
                               const navlore::RunOptions& options);
