// Every text the program can put into a control (FitTexts.h) fits the control as the Qt host lays
// it out on the offscreen platform.

#include "hosts/qt/QtHost.h"

#include "framework/Framework.h"
#include "tests/hosts/FitTexts.h"
#include "tests/hosts/QtTestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace navlore {
namespace {

// The shared test application; calling it first makes sure a QApplication exists before any widget
// is built.
QApplication& app()
{
    return test::qtTestApp();
}

// The byte count is passed explicitly, so the whole std::string converts, including any embedded
// NUL bytes.
QString qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An edit shows text whole when Qt did not have to scroll it to show its end.
QRect cursorRect(const QLineEdit& edit)
{
    // The caret's rectangle as the edit reports it to an input method, in the edit's own
    // coordinates.
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// Puts the caret at the start and then at the end, and compares the distance between the two with
// the text's advance. If the edit had to scroll to show the end, the caret at the end sits further
// left than the text is wide. For example, a text 120 px wide in a narrower edit gives an end -
// start short of 120. The caret must also lie inside the edit's height.
bool editShowsWhole(QLineEdit& edit)
{
    edit.setCursorPosition(0);
    (void)edit.grab();
    // The grab above paints the edit, which brings its scroll offset in line with the new caret
    // before the caret's place is read.
    const int start = cursorRect(edit).left();
    edit.setCursorPosition(static_cast<int>(edit.text().size()));
    (void)edit.grab();
    const int end = cursorRect(edit).left();
    const QRect cursor = cursorRect(edit);
    const bool whole = end - start == edit.fontMetrics().horizontalAdvance(edit.text()) &&
                       cursor.top() >= 0 && cursor.bottom() < edit.height();
    // The caret goes back to the start, so the edit is left scrolled to its beginning for the next
    // text and for later reads.
    edit.setCursorPosition(0);
    return whole;
}

// Why text does not fit control index of window w as drawn in widget, or "" when it fits.
std::string misfit(Window& w, QWidget& root, int index, const std::string& text)
{
    auto& c = w.controls()[static_cast<std::size_t>(index)];
    // Maps the template index to its widget under root. A control with no widget is reported as a
    // misfit instead of being measured.
    QWidget* widget = controlWidget(root, index);
    if (!widget)
        return "no widget";
    const QFontMetrics fm(widget->font());
    const QString q = qs(text);
    // Formats a misfit as the needed size against the room, e.g. "130x16 in 120x20".
    auto sizes = [](QSize need, QSize room) {
        return std::to_string(need.width()) + "x" + std::to_string(need.height()) + " in " +
               std::to_string(room.width()) + "x" + std::to_string(room.height());
    };
    switch (c.kind) {
    case ControlKind::Static: {
        // A static with id -1 cannot be addressed by setText, so its label keeps the text it was
        // created with, and that is what is measured below.
        if (c.id != -1)
            w.setText(c.id, text);
        auto* label = static_cast<QLabel*>(widget);
        // contentsRect leaves out the label's frame and margins.
        const QSize room = label->contentsRect().size();
        QSize need;
        if (label->wordWrap()) {
            // Lines as the label breaks them, each as high as the layout makes it.
            const QRect r = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                            Qt::TextWordWrap | Qt::AlignLeft, label->text());
            need = QSize(r.width(), std::max(r.height(), label->heightForWidth(room.width())));
        } else {
            // One line: its advance, and the font's cell (ascent and descent).
            need = QSize(fm.horizontalAdvance(label->text()), fm.height());
        }
        // Exceeding the room in either width or height is a misfit.
        if (need.width() > room.width() || need.height() > room.height())
            return sizes(need, room);
        return {};
    }
    case ControlKind::Edit: {
        w.setText(c.id, text);
        auto* edit = static_cast<QLineEdit*>(widget);
        // The report gives the text's one-line size against the whole edit's size.
        if (!editShowsWhole(*edit))
            return sizes(QSize(fm.horizontalAdvance(q), fm.height()), edit->size());
        return {};
    }
    case ControlKind::Button:
    case ControlKind::DefButton:
    case ControlKind::Radio: {
        auto* button = static_cast<QAbstractButton*>(widget);
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = q;
        // The style's contents rectangle: for a radio button, the area beside its indicator; for a
        // push button, the area inside its bevel. The height is checked against the whole button
        // instead.
        const QRect room = button->style()->subElementRect(c.kind == ControlKind::Radio
                                                               ? QStyle::SE_RadioButtonContents
                                                               : QStyle::SE_PushButtonContents,
                                                           &opt, button);
        // TextShowMnemonic measures the text as drawn, with a mnemonic '&' shown as an underline
        // and not counted as a character.
        const QSize need = fm.size(Qt::TextShowMnemonic, q);
        if (need.width() > room.width() || need.height() > button->height())
            return sizes(need, room.size());
        return {};
    }
    case ControlKind::GroupBox: {
        // The title has an average character's width of margin on each side, plus 2 px for the
        // text.
        const int room = widget->width() - 2 * fm.averageCharWidth();
        if (fm.horizontalAdvance(q) + 2 > room)
            return sizes(QSize(fm.horizontalAdvance(q) + 2, fm.height()), QSize(room, 0));
        return {};
    }
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        // The viewport takes its place inside the frame on the list's first resize event, which
        // a window not shown has not had yet.
        QResizeEvent resized(list->size(), list->size());
        // Sending the resize by hand places the viewport, so its width is the list's real inner
        // width.
        QApplication::sendEvent(list, &resized);
        // A single item, so the column hint measures this text alone.
        list->clear();
        list->addItem(q);
        const int need = list->sizeHintForColumn(0);
        if (need > list->viewport()->width())
            return sizes(QSize(need, 0), list->viewport()->size());
        return {};
    }
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(widget);
        // An editable combo box shows its text in a line edit, so it gets the same scroll test as
        // an edit.
        if (auto* edit = combo->lineEdit()) {
            edit->setText(q);
            if (!editShowsWhole(*edit))
                return sizes(QSize(fm.horizontalAdvance(q), fm.height()), edit->size());
            return {};
        }
        // A non-editable combo box shows its current item on its face, so the text is made the
        // only item and measured against the style's edit field.
        combo->clear();
        combo->addItem(q);
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.currentText = q;
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                          QStyle::SC_ComboBoxEditField, combo);
        // Fusion draws the face's text one pixel inside the edit field on each side.
        const QSize need(fm.horizontalAdvance(q) + 2, fm.height());
        if (need.width() > room.width() || need.height() > room.height())
            return sizes(need, room.size());
        return {};
    }
    case ControlKind::Icon:
        return {};
    }
    // Reached only for a kind the switch does not list; such a control counts as fitting.
    return {};
}

TEST(QtFitTest, EveryTextFitsItsControl)
{
    app();
    // Texts keyed by dialog id and then by control index. The windows are built but never shown.
    const auto texts = test::everyControlText();

    std::vector<std::string> misfits;
    for (const auto& [id, t] : resources().dialogs) {
        Window w(id);
        auto widget = createWindowWidget(w);
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const auto byIndex = texts.find(id);
            if (byIndex == texts.end() || !byIndex->second.count(static_cast<int>(i)))
                continue;
            for (const auto& text : byIndex->second.at(static_cast<int>(i))) {
                // Empty texts are skipped.
                if (text.empty())
                    continue;
                const auto why = misfit(w, *widget, static_cast<int>(i), text);
                if (!why.empty())
                    misfits.push_back(std::to_string(id) + " #" + std::to_string(i) + " (" +
                                      std::to_string(t.controls[i].id) + ") \"" + text +
                                      "\": " + why);
            }
        }
    }
    std::string report;
    for (const auto& m : misfits)
        report += m + "\n";
    // Misfits are collected first, so one failure lists every text that does not fit.
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:\n" << report;
}

} // namespace
} // namespace navlore
