#pragma once

// Plays one of the three editors the way a person does, for tests that open a file, work in the
// editor's window and save: the main form for Tallomar 4 (one form for the whole test, as in the
// program), the menu commands 32771 and 32774 for the two editor dialogs.

#include "features/Editors.h"
#include "features/tallomar4/NavloreView.h"
#include "res/resource.h"
#include "tests/support/Formats.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SaveFields.h"
#include "tests/support/Tm4File.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace navlore::reliability {

// What a test does with an editor that took its file.
struct OpenEditor {
    Window& window;
    std::function<void()> save;
};

class EditorDriver final {
public:
    explicit EditorDriver(const SaveFormat& format) : m_format(format)
    {
        if (format == tm4::kFormat) {
            m_view = std::make_unique<CNavloreView>();
            m_view->OnInitialUpdate();
        }
    }

    // Picks `path` in the open-file dialog. When the editor takes the file, runs `work` in it
    // (for a dialog, while it is open) and returns true; returns false when it refused the file.
    bool open(const std::string& path, const std::function<void(OpenEditor&)>& work = {})
    {
        host.fileAnswers.emplace_back(path);
        if (m_view) {
            m_view->dispatch(ID_FILE_OPEN, Notify::Command);
            if (!m_view->session().isOpen())
                return false;
            OpenEditor editor{*m_view, [this] { m_view->dispatch(ID_FILE_SAVE, Notify::Command); }};
            if (work)
                work(editor);
            return true;
        }
        bool opened = false;
        host.modalActions.emplace_back([&](CDialog& dialog) {
            opened = true;
            const int saveButton = test::facts(m_format).saveCommand;
            OpenEditor editor{dialog, [&dialog, saveButton] { dialog.userClick(saveButton); }};
            if (work)
                work(editor);
        });
        runMenuDialog(*menuDialogOfCommand(test::facts(m_format).openCommand));
        if (!opened)
            host.modalActions.clear();
        return opened;
    }

    // The money edit of the editor, and where a save puts what is typed there.
    int moneyControl() const { return test::facts(m_format).moneyControl; }
    // The file bytes of a money amount as a save writes them, at their offset in `file`.
    Rewrite moneyBytes(const Bytes& file, std::uint32_t amount) const
    {
        const auto& facts = test::facts(m_format);
        const std::size_t at = facts.moneyAt(file);
        const std::size_t width = facts.moneyWidth;
        Bytes bytes;
        for (std::size_t i = 0; i < width; ++i)
            bytes.push_back(static_cast<std::uint8_t>(amount >> (8 * i)));
        return {at, bytes};
    }

    // The first line of the editor's message for a file it cannot open.
    std::string cannotOpenLine() const { return test::facts(m_format).cannotOpen; }

    test::RecordingHost host;

private:
    const SaveFormat& m_format;
    std::unique_ptr<CNavloreView> m_view;
};

inline Bytes withRewrite(Bytes file, const Rewrite& rewrite)
{
    std::copy(rewrite.bytes.begin(), rewrite.bytes.end(),
              file.begin() + static_cast<std::ptrdiff_t>(rewrite.offset));
    return file;
}

} // namespace navlore::reliability
