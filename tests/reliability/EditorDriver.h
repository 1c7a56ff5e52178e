#pragma once

// Plays one of the three editors the way a person does, for tests that open a file, work in the
// editor's window and save: the main form for Tallomar 4 (one form for the whole test, as in the
// program), the menu commands 32771 and 32774 for the two editor dialogs.

#include "res/resource.h"
#include "sidestory/LateralSave.h"
#include "tallomar3/Tm3Save.h"
#include "tallomar4/NavloreView.h"
#include "tallomar4/Tm4Save.h"
#include "tests/reliability/SaveFields.h"
#include "tests/support/RecordingHost.h"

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
    explicit EditorDriver(SaveFormat format) : m_format(format)
    {
        if (format == SaveFormat::Tallomar4) {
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
            if (!m_view->m_bFileOpened)
                return false;
            OpenEditor editor{*m_view, [this] { m_view->dispatch(ID_FILE_SAVE, Notify::Command); }};
            if (work)
                work(editor);
            return true;
        }
        bool opened = false;
        host.modalActions.emplace_back([&](CDialog& dialog) {
            opened = true;
            const int saveButton = m_format == SaveFormat::Tallomar3 ? IDC_TM3_SAVE : IDC_LAT_SAVE;
            OpenEditor editor{dialog, [&dialog, saveButton] { dialog.userClick(saveButton); }};
            if (work)
                work(editor);
        });
        CNavloreView form;
        form.dispatch(m_format == SaveFormat::Tallomar3 ? ID_EDIT_TM3 : ID_EDIT_SIDESTORY,
                      Notify::Command);
        if (!opened)
            host.modalActions.clear();
        return opened;
    }

    // The money edit of the editor, and where a save puts what is typed there.
    int moneyControl() const
    {
        return m_format == SaveFormat::Tallomar4   ? IDC_MONEY
               : m_format == SaveFormat::Tallomar3 ? IDC_TM3_MONEY
                                                   : IDC_LAT_MONEY;
    }
    // The file bytes of a money amount as a save writes them, at their offset in `file`.
    Rewrite moneyBytes(const Bytes& file, std::uint32_t amount) const
    {
        SaveImage image(file);
        std::size_t at = lateral::kMoney;
        std::size_t width = 4;
        if (m_format == SaveFormat::Tallomar3) {
            at = tm3::kMoney;
            width = 3;
        } else if (m_format == SaveFormat::Tallomar4) {
            const auto* variant =
                findVariant(static_cast<std::uint8_t>(image.u8(tm4::kSignature)),
                            static_cast<std::uint8_t>(image.u8(tm4::kSignature + 1)));
            at = variant ? static_cast<std::size_t>(variant->moneyOffset) : 0;
        }
        Bytes bytes;
        for (std::size_t i = 0; i < width; ++i)
            bytes.push_back(static_cast<std::uint8_t>(amount >> (8 * i)));
        return {at, bytes};
    }

    // The first line of the editor's message for a file it cannot open.
    std::string cannotOpenLine() const
    {
        return m_format == SaveFormat::Tallomar4 ? "Tallomar4 세이브파일을 열 수 없습니다."
               : m_format == SaveFormat::Tallomar3 ? "Tallomar3 세이브파일을 열 수 없습니다."
                                                   : "Tallomar외전 세이브파일을 열 수 없습니다.";
    }

    test::RecordingHost host;

private:
    SaveFormat m_format;
    std::unique_ptr<CNavloreView> m_view;
};

inline Bytes withRewrite(Bytes file, const Rewrite& rewrite)
{
    std::copy(rewrite.bytes.begin(), rewrite.bytes.end(),
              file.begin() + static_cast<std::ptrdiff_t>(rewrite.offset));
    return file;
}

} // namespace navlore::reliability
