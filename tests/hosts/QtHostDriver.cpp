// The host-conformance suite's hands and eyes on the Qt host, on the offscreen platform: keys and
// clicks through QTest, Hangul as the input method's committed text.

#include "hosts/qt/QtHost.h"

#include "tests/hosts/HostDriver.h"
#include "tests/hosts/QtTestApp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

namespace navlore::test {
namespace {

// The byte count is passed explicitly, so the whole std::string converts.
QString qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

// Reads and drives whichever window was last set up: show() points m_window and m_view at a
// standalone window, and startApp() points them at the main window's form. Every reading call
// finds its widget by template index under m_view.
class QtHostDriver final : public HostDriver {
public:
    // Makes sure the QApplication exists before any widget or host is made.
    QtHostDriver() { qtTestApp(); }
    ~QtHostDriver() override
    {
        // The shown window goes before the host is unregistered. Members then destroy in reverse
        // order, so m_host goes before m_app.
        m_shown.reset();
        setHost(nullptr);
    }

    Host& host() override { return m_host; }

    void show(Window& window) override
    {
        // Replacing m_shown destroys the widget of the previously shown window.
        m_shown = createWindowWidget(window);
        m_window = &window;
        m_view = m_shown.get();
        m_shown->show();
        m_shown->activateWindow();
        // EXPECT rather than ASSERT: a window that never became active is reported, but the test
        // goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_shown.get()));
    }

    void settle() override
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void type(const std::string& text) override
    {
        // Iterates UTF-16 units: an ASCII unit is sent as a key click, and any other unit is sent
        // as its own input method commit.
        for (const QChar ch : qs(text)) {
            // Read again for each character, since a typed key can move the focus.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (ch.unicode() < 0x80) {
                QTest::keyClick(focus, ch.toLatin1());
            } else {
                QInputMethodEvent event;
                event.setCommitString(QString(ch));
                QApplication::sendEvent(focus, &event);
            }
        }
    }

    void click(int id) override
    {
        // A person clicks a radio button or check box on its mark or its text; the rest of its
        // rectangle takes no click.
        QWidget* w = widget(id);
        // A marked control is clicked at (h/2, h/2) from its left edge, e.g. (10, 10) for a 20 px
        // high box, which is where its mark sits. Any other control is clicked at its centre.
        const bool marked = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
        QTest::mouseClick(w, Qt::LeftButton, {},
                          marked ? QPoint(w->height() / 2, w->height() / 2) : w->rect().center());
    }

    void press(Key key) override
    {
        // Indexed by the Key's value, so the rows must follow the enum's order. BackTab is sent as
        // Tab with Shift.
        static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_Tab, Qt::ShiftModifier},
            {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier},
            {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_Up, Qt::NoModifier},
            {Qt::Key_Down, Qt::NoModifier},   {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier}};
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const auto& [code, modifiers] = keys[static_cast<int>(key)];
        QTest::keyClick(focus, code, modifiers);
    }

    std::string shownText(int id) override
    {
        QWidget* w = widget(id);
        // Widget kinds are tried in turn; a widget of none of them, such as a list, reads as "".
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return utf8(edit->text());
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return utf8(combo->currentText());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return utf8(button->text());
        if (auto* label = qobject_cast<QLabel*>(w))
            return utf8(label->text());
        return {};
    }

    int shownCaret(int id) override
    {
        QWidget* w = widget(id);
        // A combo box reports its line edit's caret. lineEdit() is null for a non-editable combo
        // box, which then yields -1.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->lineEdit();
        auto* edit = qobject_cast<QLineEdit*>(w);
        return edit ? edit->cursorPosition() : -1;
    }

    bool shownChecked(int id) override
    {
        auto* button = qobject_cast<QAbstractButton*>(widget(id));
        return button && button->isChecked();
    }

    int shownCount(int id) override
    {
        QWidget* w = widget(id);
        if (auto* list = qobject_cast<QListWidget*>(w))
            return list->count();
        auto* combo = qobject_cast<QComboBox*>(w);
        return combo ? combo->count() : -1;
    }

    int shownSelection(int id) override
    {
        QWidget* w = widget(id);
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            // The row shown selected; a current row without the selection shows only the focus.
            const int row = list->currentRow();
            // -1 when no row is both current and selected.
            return row >= 0 && list->item(row)->isSelected() ? row : -1;
        }
        auto* combo = qobject_cast<QComboBox*>(w);
        // A combo box gives its currentIndex (-1 for none); -2 means the widget is neither a list
        // nor a combo box.
        return combo ? combo->currentIndex() : -2;
    }

    bool shownEnabled(int id) override { return widget(id)->isEnabled(); }
    bool shownVisible(int id) override { return widget(id)->isVisible(); }

    int focusedId() override
    {
        const QWidget* focus = QApplication::focusWidget();
        // Scans the controls in template order and matches the focus widget or any widget inside a
        // control, such as a combo box's line edit. There is no match without a focus or a window.
        for (std::size_t i = 0; focus && m_window && i < m_window->controls().size(); ++i) {
            QWidget* w = controlWidget(*m_view, static_cast<int>(i));
            if (w == focus || w->isAncestorOf(focus))
                return m_window->controls()[i].id;
        }
        return -1;
    }

    int runModal(CDialog& dialog, const std::function<void()>& whenShown) override
    {
        // whenShown is captured by reference, so the hook is cleared before this method returns.
        // The person is played only if the dialog's window becomes active.
        m_host.setDialogShownHook([&](CDialog&, QWidget& window) {
            if (QTest::qWaitForWindowActive(&window))
                whenShown();
        });
        const int result = m_host.runModal(dialog);
        m_host.setDialogShownHook(nullptr);
        return result;
    }

    CWinApp* startApp(std::unique_ptr<CWinApp> owned) override
    {
        // The application is kept even when it fails to start. The host is registered before
        // InitInstance so that InitInstance can reach it.
        m_app = std::move(owned);
        CWinApp& app = *m_app;
        setHost(&m_host);
        if (!app.InitInstance() || !m_host.mainWindow())
            return nullptr;
        auto* main = mainWindow();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        // The main frame's view is the Window read; its controls are looked up under the central
        // widget.
        m_window = app.m_pMainWnd->view();
        m_view = main->centralWidget();
        return &app;
    }

    std::string mainTitle() override { return utf8(mainWindow()->windowTitle()); }

    std::vector<std::string> menuBarTitles() override
    {
        std::vector<std::string> titles;
        for (const QAction* action : mainWindow()->menuBar()->actions())
            titles.push_back(utf8(action->text()));
        return titles;
    }

    bool formFillsClientArea() override
    {
        const QMainWindow* main = mainWindow();
        const QWidget* form = main->centralWidget();
        // With a 640x480 window and a 24 px menu bar, the form must be exactly QRect(0, 24, 640,
        // 456); top is 0 without a menu bar.
        const int top = main->menuWidget() ? main->menuWidget()->height() : 0;
        return form && form->geometry() == QRect(0, top, main->width(), main->height() - top);
    }

    void answerOpenFileDialogs(const std::string& path) override
    {
        // The hook stays installed for every later file dialog. It records the shown filter, then
        // selects path (captured by value) and accepts.
        m_host.setFileDialogShownHook([this, path](QFileDialog& dialog) {
            m_fileTypes.push_back(utf8(dialog.selectedNameFilter()));
            dialog.selectFile(qs(path));
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    }

    std::vector<std::string> openFileDialogTypes() override { return m_fileTypes; }

    void pressCtrl(char letter) override
    {
        QWidget* focus = QApplication::focusWidget();
        // Qt's key codes for A-Z equal the uppercase ASCII letters, so letter must be uppercase.
        // Without a focus widget, the keys go to the main window.
        QTest::keyClick(focus ? focus : mainWindow(), static_cast<Qt::Key>(letter),
                        Qt::ControlModifier);
    }

    void pressAlt(char letter) override
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(letter), Qt::AltModifier);
    }

    bool dropFiles(const std::vector<std::string>& paths) override
    {
        QList<QUrl> urls;
        for (const auto& path : paths)
            urls.push_back(QUrl::fromLocalFile(qs(path)));
        QMimeData data;
        data.setUrls(urls);
        // A copy drop at (10, 10) within the main window.
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window: without a drag of its own, the application would not deliver it.
        static_cast<QObject*>(mainWindow())->event(&event);
        return true;
    }

    // Blocks until the application quits; returns exec()'s exit code.
    int runMainLoop() override { return QApplication::exec(); }

private:
    std::vector<PixelRect> shownRects() override
    {
        std::vector<PixelRect> out;
        for (std::size_t i = 0; m_window && i < m_window->controls().size(); ++i) {
            // geometry() is relative to each widget's parent.
            const QRect r = controlWidget(*m_view, static_cast<int>(i))->geometry();
            out.push_back({r.x(), r.y(), r.width(), r.height()});
        }
        return out;
    }

    // The client area is the view itself, so its origin is always (0, 0).
    PixelRect shownClient() override { return {0, 0, m_view->width(), m_view->height()}; }

    FontMeasure measure(const DialogTemplate& t, int dpi) override
    {
        return measureFont(templateFont(t, dpi));
    }

    QWidget* widget(int id)
    {
        // indexOf maps the control id to its template index. A missing widget is recorded as a
        // failure naming the id, and null is returned.
        QWidget* w = m_window ? controlWidget(*m_view, m_window->indexOf(id)) : nullptr;
        EXPECT_NE(w, nullptr) << "control " << id;
        return w;
    }

    // The host's main window is used as a QMainWindow.
    QMainWindow* mainWindow() { return static_cast<QMainWindow*>(m_host.mainWindow()); }

    std::unique_ptr<CWinApp> m_app; // outlives the host, whose windows show its form
    QtHost m_host;
    std::unique_ptr<QWidget> m_shown;
    // The Window whose controls the reading calls read; null until show() or startApp() succeeds.
    Window* m_window = nullptr;
    // The widget under which controls are looked up: the shown window, or the main window's
    // central widget.
    QWidget* m_view = nullptr;
    std::vector<std::string> m_fileTypes;
};

std::unique_ptr<HostDriver> makeQtDriver()
{
    return std::make_unique<QtHostDriver>();
}

} // namespace

// hostName makes "Qt" the parameter's part in each test name.
INSTANTIATE_TEST_SUITE_P(Hosts, HostConformance,
                         testing::Values(HostDriverFactory{"Qt", &makeQtDriver}), hostName);

} // namespace navlore::test
