#pragma once

// Script mode: the program runs without showing a window while a script plays the person.
// One command per line (blank lines and lines starting with # are skipped):
//   file PATH        queue PATH as the answer to the next open-file dialog
//   file-cancel      queue Cancel for the next open-file dialog
//   command ID       a command of the main window's menu or accelerator table
//   click ID         click a push button or radio button of the top window
//   type ID TEXT     replace the text of an edit (or a combo box's edit field)
//   select ID INDEX  select an entry of a list box or combo box, as a person would
//   answer 예|아니요|취소  queue the answer to the next question (none queued: 아니요)
//   key enter | key escape | close   Enter, Esc, the close box on the top dialog (close with no
//                    dialog open: the main window's close box)
//   show [ID]        print one control of the top window, or all of them
// Every event is printed as one JSON object per line (see the README), always as valid UTF-8:
// bytes that are not UTF-8 (typed text, file paths) come out as U+FFFD.

#include "framework/Host.h"

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace navlore {

class CWinApp;
class Window;

class ScriptHost final : public Host {
public:
    ScriptHost(std::istream& script, std::ostream& out, std::ostream& err);

    // The longest script line: 1 MiB.
    static constexpr std::size_t kMaxLine = 1024 * 1024;

    // Starts the application and runs the script. Returns the exit code: 0 when every line ran,
    // 1 when a line could not run, was longer than kMaxLine or could not be read (reported on
    // err with its line number).
    int run(CWinApp& app);

    void messageBox(const std::string& text, const std::string& caption) override;
    // Answers with the next queued answer, 아니요 when none is queued.
    Answer question(const std::string& text, const std::string& caption,
                    QuestionButtons buttons) override;
    std::optional<std::string> openFileDialog(const std::string& filter) override;
    // Takes the next 'file PATH' answer, as an open-file dialog does; the path need not exist.
    std::optional<std::string> saveFileDialog(const std::string& filter,
                                              const std::string& suggestedName) override;
    int runModal(CDialog& dialog) override;
    void showFrame(CFrameWnd& frame) override;
    void titleChanged(CFrameWnd& frame) override;
    void closeFrame(CFrameWnd& frame) override;
    // Reports the folder instead of showing it.
    bool openFolder(const std::string& folder) override;

private:
    // Runs lines until the script ends or dialog (when given) has ended.
    void runLines(CDialog* dialog);
    // The next line of the script without its line end, nullopt at the end of the script. A line
    // longer than kMaxLine bytes stops the script without being kept whole, and so does a read of
    // the script that fails.
    std::optional<std::string> nextLine();
    void runLine(const std::string& line);
    Window& topWindow();
    CDialog& topDialog();
    void printControl(const Window& window, int index);

    std::istream& m_script;
    std::ostream& m_out;
    std::ostream& m_err;
    int m_lineNumber = 0;
    bool m_scriptEnded = false;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::deque<Answer> m_answers;
    std::vector<CDialog*> m_dialogs;
    CWinApp* m_app = nullptr;
    CFrameWnd* m_frame = nullptr;
};

} // namespace navlore
