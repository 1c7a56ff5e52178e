#pragma once

// The Qt 6 host: draws the framework's windows as real widgets and reports what the person does
// back through the windows' user*() calls. The only code that includes Qt Widgets.

#include "framework/Host.h"
#include "framework/HostEntry.h"
#include "framework/HostRules.h"
#include "framework/Resources.h"

#include <functional>
#include <memory>

#include <QFont>
#include <QRect>

class QFileDialog;
class QWidget;

namespace navlore {

class CWinApp;
class Window;

// Mirrors one framework window in widgets laid out from its dialog template.
class WindowWidget;

class QtHost final : public Host {
public:
    QtHost();
    ~QtHost() override;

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
    void closeFrame(CFrameWnd& frame) override;
    void menuChanged(CFrameWnd& frame) override;
    bool openFolder(const std::string& folder) override;
    void readProfileSettings(const std::string& registryKey, const std::string& appName) override;

    QWidget* mainWindow() const;
    // Called with every modal dialog's widget once it is shown (snapshots use it).
    void setDialogShownHook(std::function<void(CDialog&, QWidget&)> hook);
    // Called with every open-file dialog once it is shown (tests use it).
    void setFileDialogShownHook(std::function<void(QFileDialog&)> hook);
    // Message boxes go to standard error instead of a window (snapshots).
    void setQuietMessages(bool quiet);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Builds a widget that mirrors window (used by the host, and by tests on the offscreen platform).
// The widget observes the window until it is destroyed.
std::unique_ptr<QWidget> createWindowWidget(Window& window, QWidget* parent = nullptr);
// The widget of control index (into Window::controls()) of a widget made by createWindowWidget.
QWidget* controlWidget(QWidget& windowWidget, int index);

// Sets up the toolkit for the program's windows, once, after the QApplication exists: the style
// (Fusion, with list-style combo drop-downs), the substitutes for the template fonts ("굴림",
// "굴림체", "System") and Korean as the default locale.
void prepareToolkit();

// What the dialog units are computed from, measured in font as Qt draws it.
FontMeasure measureFont(const QFont& font);

// The font a template's windows are drawn with: the substitutes of its font name, at the
// template's points at dpi (Windows asks for 96; Qt scales the whole window on denser screens).
QFont templateFont(const DialogTemplate& t, int dpi = 96);

QRect qrect(const PixelRect& r);

} // namespace navlore

// The host entry point (framework/HostEntry.h: the contract), looked up by name in the host's
// library when navlore first shows windows.
extern "C" int navlore_run_qt(int argc, char** argv, navlore::CWinApp& app,
                              const navlore::RunOptions& options);
