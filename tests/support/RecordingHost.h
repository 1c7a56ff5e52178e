#pragma once

#include "framework/Framework.h"
#include "framework/Host.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace navlore::test {

// A host for tests: records message boxes, questions and dialogs, answers open-file dialogs and
// questions from queues,
// and plays each modal dialog with the next queued action (a dialog with no action queued is
// closed as the close box would). Installs itself as the host while it lives, and fails the test
// when a dialog it ran was called with a control id that the dialog's template lacks.
class RecordingHost final : public Host {
public:
    using ModalAction = std::function<void(CDialog&)>;

    RecordingHost() { setHost(this); }
    ~RecordingHost() override
    {
        setHost(nullptr);
        EXPECT_EQ(unknownIdCalls, 0) << "calls with an id that a dialog's template lacks";
    }

    std::vector<std::string> messages; // texts of the message boxes, in order
    std::vector<std::string> captions; // their captions, and those of the questions, in order
    std::vector<std::string> questions; // texts of the questions, in order
    std::deque<Answer> answers;         // answers to the next questions; none queued: No
    std::vector<int> dialogsShown;     // template ids of the modal dialogs, in order
    std::deque<std::optional<std::string>> fileAnswers; // nullopt = Cancel
    std::vector<std::string> fileFilters; // filters of the open-file dialogs, in order
    std::deque<ModalAction> modalActions;
    std::string title;
    int unknownIdCalls = 0; // summed over the dialogs run

    void messageBox(const std::string& text, const std::string& caption) override
    {
        messages.push_back(text);
        captions.push_back(caption);
    }

    Answer question(const std::string& text, const std::string& caption,
                    QuestionButtons) override
    {
        questions.push_back(text);
        captions.push_back(caption);
        if (answers.empty())
            return Answer::No;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<std::string> openFileDialog(const std::string& filter) override
    {
        fileFilters.push_back(filter);
        if (fileAnswers.empty())
            return std::nullopt;
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    // The folder each open dialog was asked to start in, for those asked with one (empty: none).
    std::vector<std::string> fileFolders;
    std::optional<std::string> openFileDialogIn(const std::string& filter,
                                                const std::string& folder) override
    {
        fileFolders.push_back(folder);
        return openFileDialog(filter);
    }

    // Folders shown in the file manager; each is shown.
    std::vector<std::string> foldersShown;
    bool openFolder(const std::string& folder) override
    {
        foldersShown.push_back(folder);
        return true;
    }

    int menuChanges = 0; // times the main menu was to be built again
    void menuChanged(CFrameWnd&) override { ++menuChanges; }

    // Save-file dialogs take their answers from fileAnswers too.
    std::vector<std::string> saveSuggestions;
    std::optional<std::string> saveFileDialog(const std::string& filter,
                                              const std::string& suggestedName) override
    {
        saveSuggestions.push_back(suggestedName);
        return openFileDialog(filter);
    }

    int runModal(CDialog& dialog) override
    {
        dialogsShown.push_back(dialog.templateId());
        dialog.startModal();
        if (!modalActions.empty()) {
            auto action = std::move(modalActions.front());
            modalActions.pop_front();
            action(dialog);
        }
        if (!dialog.ended())
            dialog.EndDialog(IDCANCEL);
        unknownIdCalls += dialog.unknownIdCalls();
        return dialog.result();
    }

    void showFrame(CFrameWnd&) override {}
    void titleChanged(CFrameWnd& frame) override { title = frame.title(); }
    void closeFrame(CFrameWnd&) override {}
};

} // namespace navlore::test
