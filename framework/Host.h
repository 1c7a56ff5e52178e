#pragma once

// The services a window host gives the program: message boxes, the open-file dialog, modal
// dialogs, the main window and the desktop's file manager. The Qt host answers them with real
// windows and a person; the script host answers them from a script; tests answer them with a
// recording host.

#include <optional>
#include <string>
#include <string_view>

namespace navlore {

class CDialog;
class CFrameWnd;

class Host {
public:
    virtual ~Host() = default;

    // Shows text in a message box with an OK button and waits until it is answered.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;

    // The common open-file dialog. filter is "description|pattern|" with one entry; the chosen
    // file must exist. Returns its full path, or nullopt when the person cancels.
    virtual std::optional<std::string> openFileDialog(const std::string& filter) = 0;

    // Runs dialog modally: starts it (CDialog::startModal), lets the person work in it until it
    // ends (CDialog::EndDialog), and returns its result. Nested calls work.
    virtual int runModal(CDialog& dialog) = 0;

    // The main window was created; show it (and paint it at once).
    virtual void showFrame(CFrameWnd& frame) = 0;
    // The main window's title changed.
    virtual void titleChanged(CFrameWnd& frame) = 0;
    // The main window closes; the program ends after the current command.
    virtual void closeFrame(CFrameWnd& frame) = 0;

    // Shows folder in the desktop's file manager. False when it cannot be shown.
    virtual bool openFolder(const std::string& folder)
    {
        (void)folder;
        return false;
    }

    // Reads the per-user settings under registryKey/appName. Nothing is ever written there.
    virtual void readProfileSettings(const std::string& registryKey, const std::string& appName)
    {
        (void)registryKey;
        (void)appName;
    }
};

// The host in charge; a host that ignores everything until one is set.
Host& host();
void setHost(Host* host);

} // namespace navlore
