#pragma once

// The Win32 host: the framework's windows drawn by Windows itself. Every window is a real dialog
// that Windows builds from a dialog template made in memory out of the program's template, so
// dialog units, fonts, tab order, radio groups, Enter and Esc are the dialog manager's own. What
// the person does comes back through the windows' user*() calls; what the program changes goes to
// the controls without sending a notification back.

#include "framework/Host.h"
#include "framework/HostEntry.h"
#include "framework/HostRules.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Window handles without <windows.h>, whose IDOK and IDCANCEL macros would clash with the
// framework's constants in every file that includes this one.
struct HWND__;
typedef struct HWND__* HWND;

namespace navlore {

class CWinApp;
class Window;
struct DialogTemplate;

class Win32Host final : public Host {
public:
    Win32Host();
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    void messageBox(const std::string& text, const std::string& caption) override;
    Answer question(const std::string& text, const std::string& caption,
                    QuestionButtons buttons) override;
    std::optional<std::string> openFileDialog(const std::string& filter) override;
    std::optional<std::string> openFileDialogIn(const std::string& filter,
                                                const std::string& folder) override;
    std::optional<std::string> saveFileDialog(const std::string& filter,
                                              const std::string& suggestedName) override;
    int runModal(CDialog& dialog) override;
    void showFrame(CFrameWnd& frame) override;
    void titleChanged(CFrameWnd& frame) override;
    void menuChanged(CFrameWnd& frame) override;
    void closeFrame(CFrameWnd& frame) override;
    bool openFolder(const std::string& folder) override;
    void readProfileSettings(const std::string& registryKey, const std::string& appName) override;

    HWND mainWindow() const;
    HWND formWindow() const;
    // Called with every modal dialog's window once it is shown and painted (snapshots and tests
    // use it); the dialog's own message loop runs around it.
    void setDialogShownHook(std::function<void(CDialog&, HWND)> hook);
    // Message boxes go to standard error as "navlore: <text>" instead of waiting for a person
    // (snapshot mode).
    void setQuietMessages(bool quiet);

    // The main message loop: runs until the main window closes. Returns the exit code.
    int run();

    // The process ends next: its windows go with it, as Windows takes down a process's windows,
    // instead of one by one as the host ends (under Wine with no window manager, taking down a
    // shown window waits two seconds for a window manager that never answers).
    void leaveWindowsToProcessEnd();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A window of the framework shown as a Windows dialog, kept in step with the window's state.
class DialogView;

// What the dialog units of t's windows are computed from: its font at dpi as GDI measures it.
FontMeasure measureTemplateFont(const DialogTemplate& t, int dpi);

// Builds the in-memory dialog template (DLGTEMPLATEEX) for t: the dialog's styles and size in
// dialog units, the font by name and point size with the Korean character set, and no controls
// (the view that shows the dialog makes them, at their places in this program's units). child
// makes a form that lives inside another window.
std::vector<unsigned short> buildDialogTemplate(const DialogTemplate& t, bool child);

// Creates a modeless dialog that shows window and reports the person's actions on it, for the
// host's own windows and for tests. The view detaches itself from the window when the dialog is
// destroyed. parent may be null.
HWND createDialogView(Window& window, HWND parent, bool child);

// The control window of the control at index in the window shown by dialog, or null.
HWND controlWindow(HWND dialog, int index);

// Dispatches every waiting message as the host's loops do (dialog keys, the focus) and returns
// when none is left.
void pumpMessages();

// Writes a PNG of the window as it looks on screen (PrintWindow; under Wine, whose PrintWindow
// leaves out the frame and the controls, a copy from the window's own device context), encoded by
// the Windows Imaging Component's PNG encoder. Returns false when either fails.
bool writeWindowPng(HWND window, const std::wstring& path);

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

} // namespace navlore

// The host entry point (framework/HostEntry.h: the contract), linked into navlore.exe.
extern "C" int navlore_run_win32(int argc, char** argv, navlore::CWinApp& app,
                                 const navlore::RunOptions& options);
