#pragma once

// The services a window host gives the program: message boxes, the open-file dialog, modal
// dialogs, the main window and the desktop's file manager. The Qt host answers them with real
// windows and a person; the script host answers them from a script; tests answer them with a
// recording host.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace navlore {

class CDialog;
class CFrameWnd;

// The buttons of a question box, and the one the person pressed.
enum class QuestionButtons { YesNo, YesNoCancel };
enum class Answer { Yes, No, Cancel };

class Host {
public:
    virtual ~Host() = default;

    // Shows text in a message box with an OK button and waits until it is answered.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;

    // Asks text in a box with the buttons 예 and 아니요 (and 취소 with YesNoCancel) and waits
    // for the answer. Closing the box without a button (Esc, the close box) answers Cancel where
    // there is a 취소 button and No where there is none.
    virtual Answer question(const std::string& text, const std::string& caption,
                            QuestionButtons buttons) = 0;

    // The common open-file dialog. filter is "description|pattern|" with one entry; the chosen
    // file must exist. Returns its full path, or nullopt when the person cancels.
    virtual std::optional<std::string> openFileDialog(const std::string& filter) = 0;

    // The open-file dialog starting in folder (when it exists; where the host would start
    // otherwise when it does not). A host without folders of its own asks openFileDialog.
    virtual std::optional<std::string> openFileDialogIn(const std::string& filter,
                                                        const std::string& folder)
    {
        (void)folder;
        return openFileDialog(filter);
    }

    // The common save-file dialog, filter as for openFileDialog, suggestedName filled in. Returns
    // the full path chosen (it may exist: the caller replaces it), or nullopt on Cancel. A host
    // without one answers Cancel.
    virtual std::optional<std::string> saveFileDialog(const std::string& filter,
                                                      const std::string& suggestedName)
    {
        (void)filter;
        (void)suggestedName;
        return std::nullopt;
    }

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

    // The main window's menu changed (frameMenu gives other items now): build it again.
    virtual void menuChanged(CFrameWnd& frame) { (void)frame; }

    // Reads the per-user settings under registryKey/appName. Nothing is ever written there.
    virtual void readProfileSettings(const std::string& registryKey, const std::string& appName)
    {
        (void)registryKey;
        (void)appName;
    }
};

// The caption of every message box and question: the program's name as the main window shows
// it ("Tallomar 에디터"), as Windows shows a program's name above its messages. Until a main
// window names it, the application title.
std::string messageCaption();
void setMessageCaption(std::string caption);

// The button texts of a question box, and the words script mode uses for the answers.
inline constexpr std::string_view kAnswerYes = "예";
inline constexpr std::string_view kAnswerNo = "아니요";
inline constexpr std::string_view kAnswerCancel = "취소";
std::string_view answerText(Answer answer);

// Asks the person whether to save unsaved changes before they would be lost (예, 아니요, 취소).
Answer askSaveChanges();
// Before unsaved changes would be lost: with none, goes on; otherwise asks, and 예 saves first.
// Whether the caller may go on (nothing unsaved, 아니요, or 예 and the save succeeded); 취소 and
// a failed save stay.
bool mayLeaveUnsaved(bool modified, const std::function<bool()>& save);

// The host in charge; a host that ignores everything until one is set.
Host& host();
void setHost(Host* host);

} // namespace navlore
