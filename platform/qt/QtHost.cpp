/*
 * Hosts the framework's windows in Qt: it turns dialog templates into widgets sized in dialog
 * units, shows the main frame with its menus and accelerators, and runs modal dialogs. A
 * WindowWidget holds one widget per control, in the same order as the window's controls. The
 * window reports state changes through its observer, and the widget refreshes that control. A
 * person's edits, clicks and selections go back as user*() calls, followed by a full resync.
 * navlore_run_qt creates the application and installs the host and the font substitutions. It then
 * runs the event loop, quits on the first paint, or writes pictures of the main form and of every
 * dialog that is not a child template.
 */
#include "platform/qt/QtHost.h"

#include "platform/Cp949.h"
#include "platform/Framework.h"
#include "platform/Resources.h"
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QTranslator>

#include <vector>

namespace navlore {

namespace {

QString qs(const std::string& s)
{
    // Passes the byte count explicitly, so a std::string holding zero bytes converts whole.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

// A static wraps Korean text between any two syllables, as the platform's statics do; Qt breaks
// lines only at spaces, so a zero-width space goes between the characters of Korean words.
QString wrappable(const QString& text)
{
    QString out;
    // Reserves twice the length, because at most one zero-width space goes before each character.
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A break point is allowed where either neighbour is at or above U+1100, the start of
        // Hangul Jamo, and neither is a space: "가나 다" becomes "가", U+200B, "나 다", and the space
        // still breaks by itself.
        if (i > 0 && (text[i].unicode() >= 0x1100 || text[i - 1].unicode() >= 0x1100) &&
            !text[i].isSpace() && !text[i - 1].isSpace())
            out += QChar(0x200B);
        out += text[i];
    }
    return out;
}

// The program's icon: a small ship's wheel drawn in code.
QIcon appIcon()
{
    // Draws on a 32 by 32 transparent pixmap: a brown rim of radius 10 around the centre, then
    // spokes, then a blue hub.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 70, 20), 3));
    p.drawEllipse(QPointF(16, 16), 10, 10);
    // Four 28-pixel lines through the centre, each turned a further 45 degrees, give eight spokes
    // that reach past the rim.
    for (int i = 0; i < 4; ++i) {
        // save and restore undo translate and rotate after each line, so every line starts from
        // the untransformed centre instead of adding to the previous turn.
        p.save();
        p.translate(16, 16);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(-14, 0), QPointF(14, 0));
        p.restore();
    }
    p.setBrush(QColor(40, 80, 160));
    // With no pen, the hub is a plain filled disc over the crossing of the spokes.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 16), 4, 4);
    return QIcon(pm);
}

// Dialog units to pixels for one dialog font, computed as the platform does: the average width
// of the 52 Latin letters and the font's height.
struct DialogUnits {
    // These defaults hold only until the constructor measures the font.
    int baseX = 8;
    int baseY = 16;
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics fm(font);
        const int width = fm.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // Rounds the average over 52 letters: a width of 364 pixels gives 364 / 26 = 14, then (14
        // + 1) / 2 = 7 pixels per horizontal base unit.
        baseX = (width / 26 + 1) / 2;
        baseY = fm.height();
    }
    // A horizontal dialog unit is a quarter of baseX, rounded: with baseX 7, 10 units give (70 +
    // 2) / 4 = 18 pixels.
    int x(int dlu) const { return (dlu * baseX + 2) / 4; }
    // A vertical dialog unit is an eighth of baseY, rounded: with baseY 16, 9 units give (144 + 4)
    // / 8 = 18 pixels.
    int y(int dlu) const { return (dlu * baseY + 4) / 8; }
    QRect rect(const ControlTemplate& t) const
    {
        // Width and height come from converting both edges, so controls that touch in dialog units
        // also touch in pixels, with no rounding gaps.
        return QRect(x(t.x), y(t.y), x(t.x + t.cx) - x(t.x), y(t.y + t.cy) - y(t.y));
    }
    QSize size(int cx, int cy) const { return QSize(x(cx), y(cy)); }
};

QFont templateFont(const DialogTemplate& t)
{
    // Going straight to the installed Korean family spares the font database a failed lookup of
    // the Windows name before its substitutes; any other name still goes through them.
    const auto substitutes = QFont::substitutes(qs(t.fontName));
    // The first substitute wins; a name with no substitutes is used as it stands.
    QFont font(substitutes.isEmpty() ? qs(t.fontName) : substitutes.first());
    // A template without a positive point size gets 9 points.
    font.setPointSize(t.fontPoints > 0 ? t.fontPoints : 9);
    return font;
}

// Menu and accelerator texts use & for the mnemonic, as Qt does.
QKeySequence keySequence(const std::string& keys)
{
    // The text is read in QKeySequence's portable form, such as "Ctrl+D" or "F2".
    return QKeySequence(qs(keys));
}

} // namespace

// Must run before any templateFont call, because that function reads these substitutes;
// navlore_run_qt calls it right after creating the application.
void installFontSubstitutions()
{
    // The templates name Windows' Korean fonts; draw them with the Nanum fonts.
    QFont::insertSubstitutions(QStringLiteral("굴림"),
                               {QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR")});
    QFont::insertSubstitutions(QStringLiteral("굴림체"), {QStringLiteral("NanumGothicCoding"),
                                                          QStringLiteral("NanumGothic")});
    QFont::insertSubstitutions(QStringLiteral("System"),
                               {QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR")});
}

// Mirrors a framework window: one widget per control, placed by the template, kept in step with
// the window's state through WindowObserver, and the person's actions sent back as user*() calls.
class WindowWidget final : public QWidget, public WindowObserver {
public:
    // Builds the widgets once, in the order of window.controls(). m_widgets[i] always mirrors
    // controls[i], and sync, idAt and focusChanged all rely on that.
    WindowWidget(Window& window, QWidget* parent) : QWidget(parent), m_window(window)
    {
        const auto& t = window.dialogTemplate();
        setFont(templateFont(t));
        const DialogUnits du(font());
        // The widget takes exactly the template's size in pixels; DialogWindow and the main frame
        // size themselves from it.
        setFixedSize(du.size(t.cx, t.cy));
        m_widgets.reserve(window.controls().size());
        for (std::size_t i = 0; i < window.controls().size(); ++i)
            m_widgets.push_back(create(static_cast<int>(i), du));
        // Group boxes lie behind the controls they frame.
        for (std::size_t i = 0; i < m_widgets.size(); ++i) {
            if (window.controls()[i].kind == ControlKind::GroupBox)
                m_widgets[i]->lower();
        }
        // Shows the current state first; only after that does the window report changes to this
        // widget.
        syncAll();
        window.setObserver(this);
        // A person moving the focus (a click, Tab) moves the window's focus too.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            for (std::size_t i = 0; now && i < m_widgets.size(); ++i) {
                // The new focus may be a child of a control's widget, such as a combo box's line
                // edit, so ancestry counts too. Focus that moves to a widget outside this window
                // is not reported.
                if (now == m_widgets[i] || m_widgets[i]->isAncestorOf(now)) {
                    m_window.userFocus(m_window.controls()[i].id);
                    return;
                }
            }
        });
    }

    ~WindowWidget() override
    {
        // Clears the observer only while it is still this widget, so a newer observer set on the
        // same window is kept.
        if (m_window.observer() == this)
            m_window.setObserver(nullptr);
    }

    void controlChanged(int index) override { sync(index); }
    void focusChanged(int index) override
    {
        // An index outside the controls, such as -1, leaves the focus where it is.
        if (index >= 0 && index < static_cast<int>(m_widgets.size()))
            m_widgets[static_cast<std::size_t>(index)]->setFocus();
    }
    void windowEnded() override
    {
        // Only a widget inside a QDialog reacts; the main frame's form view has no dialog above
        // it. done() is queued, so the dialog closes only after the call that ended the window has
        // returned.
        if (auto* dlg = qobject_cast<QDialog*>(window()); dlg)
            QMetaObject::invokeMethod(
                dlg, [dlg] { dlg->done(0); }, Qt::QueuedConnection);
    }

private:
    // Makes the widget for controls[index] and connects its user signals. The handlers capture the
    // index, not the control, and look up the control id through idAt each time.
    QWidget* create(int index, const DialogUnits& du)
    {
        const auto& c = m_window.controls()[static_cast<std::size_t>(index)];
        const auto& t = *c.tmpl;
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(this);
            // Wraps plain text at the label's width; wrappable supplies the break points inside
            // Korean words.
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setTextFormat(Qt::PlainText);
            w = label;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(this);
            label->setPixmap(appIcon().pixmap(32, 32));
            w = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(t.hasStyle("readonly"));
            edit->setFrame(t.hasStyle("border"));
            // textEdited fires only on typing, not on setText, so sync's own updates never come
            // back as userType calls.
            connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
                userAction([&] { m_window.userType(idAt(index), utf8(text)); });
            });
            w = edit;
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefButton: {
            auto* button = new QPushButton(this);
            // Focus does not make a button the default; only the template's DefButton is drawn as
            // the default.
            button->setAutoDefault(false);
            button->setDefault(c.kind == ControlKind::DefButton);
            connect(button, &QPushButton::clicked, this,
                    [this, index] { userAction([&] { m_window.userClick(idAt(index)); }); });
            w = button;
            break;
        }
        case ControlKind::Radio: {
            auto* radio = new QRadioButton(this);
            // Qt does not manage the radio groups: a click reports userClick, and the window's
            // checked state, applied by sync, decides which button is on.
            radio->setAutoExclusive(false);
            connect(radio, &QRadioButton::clicked, this,
                    [this, index] { userAction([&] { m_window.userClick(idAt(index)); }); });
            w = radio;
            break;
        }
        case ControlKind::GroupBox:
            w = new QGroupBox(this);
            w->setFocusPolicy(Qt::NoFocus);
            break;
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            connect(list, &QListWidget::currentRowChanged, this, [this, index](int row) {
                // currentRowChanged also fires when sync sets the row or rebuilds the list, so
                // those changes and negative rows are filtered out here.
                if (!m_syncing && row >= 0)
                    userAction([&] { m_window.userSelect(idAt(index), row); });
            });
            w = list;
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(this);
            combo->setEditable(c.isComboWithEdit());
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The template height includes the open list: with baseY 16 and cy 100, (200 - 24) /
            // 18 = 9 rows fit below a 12-unit edit line, and never fewer than one.
            combo->setMaxVisibleItems(std::max(1, (du.y(t.cy) - du.y(12)) / du.y(9)));
            // activated is sent only for a person's choice, not for setCurrentIndex.
            connect(combo, &QComboBox::activated, this, [this, index](int row) {
                userAction([&] { m_window.userSelect(idAt(index), row); });
            });
            // Only an editable combo has a line edit, and its typing is reported like an edit's.
            if (combo->lineEdit()) {
                connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                        [this, index](const QString& text) {
                            userAction([&] { m_window.userType(idAt(index), utf8(text)); });
                        });
            }
            w = combo;
            break;
        }
        }
        QRect r = du.rect(t);
        // A combo's template height covers its dropdown, so the closed box gets its natural
        // height, at least 12 dialog units.
        if (c.kind == ControlKind::ComboBox)
            r.setHeight(std::max(w->sizeHint().height(), du.y(12)));
        if (c.kind == ControlKind::Icon)
            r.setSize(QSize(32, 32));
        w->setGeometry(r);
        // Without the tabstop style, edits can still be clicked into but Tab skips them, and other
        // controls take no focus at all. Lists and combos keep Qt's default in either case.
        if (!t.hasStyle("tabstop") && c.kind != ControlKind::ListBox &&
            c.kind != ControlKind::ComboBox)
            w->setFocusPolicy(c.kind == ControlKind::Edit ? Qt::ClickFocus : Qt::NoFocus);
        // Lets the input method compose Korean in text fields.
        if (c.kind == ControlKind::Edit || c.kind == ControlKind::ComboBox)
            w->setAttribute(Qt::WA_InputMethodEnabled, true);
        return w;
    }

    int idAt(int index) const { return m_window.controls()[static_cast<std::size_t>(index)].id; }

    // Runs a person's action on the window, then brings every widget in step with the state (a
    // radio button Qt unchecked on its own, an edit whose input limit cut the text).
    template <class F> void userAction(F&& action)
    {
        // Signals raised while sync updates the widgets are not a person's actions.
        if (m_syncing)
            return;
        // The action may delete this widget; the guarded pointer then turns null and the resync is
        // skipped.
        QPointer<WindowWidget> self(this);
        action();
        if (self)
            syncAll();
    }

    void syncAll()
    {
        for (std::size_t i = 0; i < m_widgets.size(); ++i)
            sync(static_cast<int>(i));
    }

    void sync(int index)
    {
        const auto& c = m_window.controls()[static_cast<std::size_t>(index)];
        QWidget* w = m_widgets[static_cast<std::size_t>(index)];
        // Restores the previous flag instead of clearing it, so a sync nested inside another
        // leaves it set for the outer one.
        const bool wasSyncing = m_syncing;
        m_syncing = true;
        const QString text = qs(c.text);
        switch (c.kind) {
        case ControlKind::Static:
            static_cast<QLabel*>(w)->setText(wrappable(text));
            break;
        case ControlKind::Icon:
            break;
        case ControlKind::Edit: {
            auto* edit = static_cast<QLineEdit*>(w);
            // setText would move the cursor to the end, so a text that has not changed is left
            // alone while a person types.
            if (edit->text() != text)
                edit->setText(text);
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefButton:
            static_cast<QPushButton*>(w)->setText(text);
            break;
        case ControlKind::Radio: {
            auto* radio = static_cast<QRadioButton*>(w);
            radio->setText(text);
            radio->setChecked(c.checked);
            break;
        }
        case ControlKind::GroupBox:
            static_cast<QGroupBox*>(w)->setTitle(text);
            break;
        case ControlKind::ListBox: {
            auto* list = static_cast<QListWidget*>(w);
            QStringList items;
            for (const auto& item : c.items)
                items << qs(item);
            // The rows are replaced only when their count or any text differs.
            bool same = list->count() == items.size();
            for (int i = 0; same && i < items.size(); ++i)
                same = list->item(i)->text() == items[i];
            if (!same) {
                list->clear();
                list->addItems(items);
            }
            // A selection of -1 sets no current row, and clearSelection removes any highlight that
            // remains.
            list->setCurrentRow(c.selection);
            if (c.selection < 0)
                list->clearSelection();
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = static_cast<QComboBox*>(w);
            bool same = combo->count() == static_cast<int>(c.items.size());
            for (int i = 0; same && i < combo->count(); ++i)
                same = combo->itemText(i) == qs(c.items[static_cast<std::size_t>(i)]);
            if (!same) {
                combo->clear();
                for (const auto& item : c.items)
                    combo->addItem(qs(item));
            }
            combo->setCurrentIndex(c.selection);
            // An editable combo shows the control's text, which may be typed in and match no item.
            if (combo->isEditable() && combo->currentText() != text)
                combo->setEditText(text);
            break;
        }
        }
        // The state common to every kind is applied last, after the kind-specific content.
        w->setEnabled(c.enabled);
        w->setVisible(c.visible);
        m_syncing = wasSyncing;
    }

    Window& m_window;
    std::vector<QWidget*> m_widgets;
    bool m_syncing = false;
};

std::unique_ptr<QWidget> createWindowWidget(Window& window, QWidget* parent)
{
    return std::make_unique<WindowWidget>(window, parent);
}

namespace {

// A modal dialog's window: Enter, Esc and the close box go to the framework dialog.
class DialogWindow final : public QDialog {
public:
    // The view is a child of this dialog, and the dialog takes the view's fixed size.
    DialogWindow(CDialog& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog)
    {
        const auto& t = dialog.dialogTemplate();
        setWindowTitle(qs(t.caption));
        // Shows only a title, a system menu and a close button, with no help, minimize or resize
        // buttons.
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        m_view = new WindowWidget(dialog, this);
        setFixedSize(m_view->size());
    }

protected:
    // Enter and Esc go to the framework instead of to QDialog's accept and reject, and the
    // framework decides whether the dialog ends.
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_dialog.keyEnter();
            return;
        case Qt::Key_Escape:
            m_dialog.keyEscape();
            return;
        default:
            QDialog::keyPressEvent(event);
        }
    }
    void closeEvent(QCloseEvent* event) override
    {
        // A close after the dialog has ended goes through. Otherwise the close box is reported,
        // and the window stays until the framework ends the dialog.
        if (m_dialog.ended()) {
            event->accept();
            return;
        }
        event->ignore();
        m_dialog.closeBox();
    }
    void reject() override
    {
        // Other paths into reject() count as Esc while the dialog is still running.
        if (m_dialog.ended())
            QDialog::reject();
        else
            m_dialog.keyEscape();
    }

private:
    CDialog& m_dialog;
    WindowWidget* m_view = nullptr;
};

class MainWindow final : public QMainWindow {
public:
    explicit MainWindow(CFrameWnd& frame) : m_frame(frame) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The close box is the same as "종료(&X)": nothing is asked and nothing is saved.
        event->accept();
        m_frame.DestroyWindow();
    }

private:
    CFrameWnd& m_frame;
};

// Works recursively: at the top level, menu is null and items go on the bar; below it, bar is null
// and items go into the submenu. Each handler copies its command number but holds the frame by
// reference, so the frame must outlive the menu.
void addMenuItems(QMenu* menu, QMenuBar* bar, const std::vector<MenuItem>& items, CFrameWnd& frame)
{
    for (const auto& item : items) {
        if (item.isPopup()) {
            QMenu* sub = menu ? menu->addMenu(qs(item.text)) : bar->addMenu(qs(item.text));
            addMenuItems(sub, nullptr, item.items, frame);
        } else {
            const int command = item.command;
            QAction* action = menu ? menu->addAction(qs(item.text)) : bar->addAction(qs(item.text));
            QObject::connect(action, &QAction::triggered, action,
                             [&frame, command] { frame.OnCommand(command); });
        }
    }
}

} // namespace

struct QtHost::Private {
    // Built once, by the first showFrame, and owned here.
    std::unique_ptr<MainWindow> mainWindow;
    WindowWidget* formView = nullptr;
    // Called after each modal dialog's window appears; see runModal.
    std::function<void(CDialog&, QWidget&)> dialogShownHook;
};

QtHost::QtHost() : d(std::make_unique<Private>()) {}

QtHost::~QtHost() = default;

QWidget* QtHost::mainWindow() const
{
    return d->mainWindow.get();
}

void QtHost::setDialogShownHook(std::function<void(CDialog&, QWidget&)> hook)
{
    d->dialogShownHook = std::move(hook);
}

void QtHost::messageBox(const std::string& text, const std::string& caption)
{
    // Shows a warning box with only an OK button, over whichever window is active, or over none.
    QMessageBox box(QMessageBox::Warning, qs(caption), qs(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

std::optional<std::string> QtHost::openFileDialog(const std::string& filter)
{
    // "description|pattern|" becomes "description (pattern)".
    QString description = qs(filter);
    QString pattern;
    // The filter "Saves|*.sav|" splits into "Saves", "*.sav" and "", giving "Saves (*.sav)". A
    // text without | becomes the description, with an empty pattern.
    const auto parts = description.split(QLatin1Char('|'));
    if (parts.size() >= 2) {
        description = parts[0];
        pattern = parts[1];
    }
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(description + QStringLiteral(" (") + pattern + QStringLiteral(")"));
    // Cancelling, or accepting with nothing selected, gives no path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return utf8(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

int QtHost::runModal(CDialog& dialog)
{
    // startModal may end the dialog at once; then no window is shown and the dialog's result is
    // returned.
    dialog.startModal();
    if (dialog.ended())
        return dialog.result();
    // Parented to the active window, so a dialog opened from another dialog stays above it; when
    // no window is active, the main window is the parent.
    DialogWindow window(dialog, QApplication::activeWindow() ? QApplication::activeWindow()
                                                             : d->mainWindow.get());
    if (d->dialogShownHook) {
        // The timer fires once exec has started the dialog's event loop, so the hook sees the
        // shown window. The hook is read again in case it was cleared in the meantime.
        QTimer::singleShot(0, &window, [this, &dialog, &window] {
            if (d->dialogShownHook)
                d->dialogShownHook(dialog, window);
        });
    }
    // exec can return while the framework dialog is still running, so the window is shown again
    // until the dialog reports that it has ended.
    while (!dialog.ended())
        window.exec();
    // Detaches the dialog from the view before window, and the WindowWidget inside it, go out of
    // scope.
    dialog.setObserver(nullptr);
    return dialog.result();
}

void QtHost::showFrame(CFrameWnd& frame)
{
    // The window is built on the first call only; later calls just show the existing one.
    if (!d->mainWindow) {
        d->mainWindow = std::make_unique<MainWindow>(frame);
        auto* main = d->mainWindow.get();
        main->setWindowIcon(appIcon());
        const auto& res = resources();
        // Menus and accelerators are looked up by the frame's resource id; a frame with neither
        // gets a bare window.
        if (const auto it = res.menus.find(frame.resourceId()); it != res.menus.end())
            addMenuItems(nullptr, main->menuBar(), it->second.items, frame);
        if (const auto it = res.accelerators.find(frame.resourceId());
            it != res.accelerators.end()) {
            for (const auto& a : it->second.entries) {
                // Each shortcut belongs to the main window, so it works while any widget in that
                // window has focus.
                auto* shortcut = new QShortcut(keySequence(a.keys), main);
                const int command = a.command;
                QObject::connect(shortcut, &QShortcut::activated, main,
                                 [&frame, command] { frame.OnCommand(command); });
            }
        }
        // A frame without a view gets no central widget.
        if (frame.view()) {
            auto* view = new WindowWidget(*frame.view(), main);
            d->formView = view;
            main->setCentralWidget(view);
        }
        main->setWindowTitle(qs(frame.title()));
        // The frame takes the form's size: shrunk to fit it, never grown beyond it.
        main->adjustSize();
        main->setFixedSize(main->sizeHint());
    }
    d->mainWindow->show();
    // Paints at once instead of waiting for the event loop.
    d->mainWindow->repaint();
}

void QtHost::titleChanged(CFrameWnd& frame)
{
    if (d->mainWindow)
        d->mainWindow->setWindowTitle(qs(frame.title()));
}

void QtHost::closeFrame(CFrameWnd&)
{
    if (d->mainWindow)
        d->mainWindow->hide();
    // The quit is queued, so the call that closed the frame returns first; then the event loop
    // ends and QApplication::exec in navlore_run_qt returns.
    QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
}

void QtHost::readProfileSettings(const std::string& registryKey, const std::string& appName)
{
    // Read, never written: QSettings writes nothing unless a value is set.
    QSettings settings(qs(registryKey), qs(appName));
    (void)settings.value(QStringLiteral("Settings/PreviewPages"));
}

} // namespace navlore

namespace {

// Paints of the main window, for --quit-on-paint.
class FirstPaintQuitter final : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, this filter sees every object's events. The first Paint queues
    // a single quit and later ones are ignored. Returning the base result lets each event through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

// Writes a PNG of every dialog template as it first appears without a file.
void snapshotDialogs(navlore::QtHost& host, navlore::CWinApp& app, const QString& folder)
{
    // Each dialog's window is saved as the template id plus .png once it is shown, then ended with
    // IDCANCEL, so DoModal returns and the next template follows.
    host.setDialogShownHook([folder](navlore::CDialog& dialog, QWidget& widget) {
        widget.grab().save(folder + QStringLiteral("/%1.png").arg(dialog.templateId()));
        dialog.EndDialog(navlore::IDCANCEL);
    });
    for (const auto& [id, t] : navlore::resources().dialogs) {
        // Child templates are parts of other windows, not dialogs of their own.
        if (t.hasStyle("child"))
            continue;
        // An id that createDialog does not turn into a dialog gets no picture.
        if (auto dialog = app.createDialog(id))
            dialog->DoModal();
    }
}

} // namespace

extern "C" int navlore_run_qt(int argc, char** argv, navlore::CWinApp& app, const char* mode,
                              const char* modeArg)
{
    // A null mode is the plain run.
    const std::string how = mode ? mode : "";
    // The offscreen platform has to be chosen before QApplication exists, so that snapshots need
    // no display.
    if (how == "snapshot")
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Navlore"));
    navlore::installFontSubstitutions();
    // The toolkit's own texts (the open-file dialog, the message box buttons) in Korean, like
    // the rest of the interface.
    QTranslator toolkitTexts;
    // Korean texts for Qt's own widgets come from Qt's translation folder; without that file, they
    // stay untranslated.
    if (toolkitTexts.load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);
    navlore::QtHost host;
    // Set before InitInstance, so anything it shows goes through this host. Each return path
    // clears it again before the host is destroyed at the end of this function.
    navlore::setHost(&host);

    // Created in every mode, but it filters events only in quit-on-paint.
    FirstPaintQuitter quitter;
    if (how == "quit-on-paint") {
        // Installed before the window exists, so its first paint is seen.
        qapp.installEventFilter(&quitter);
    }
    if (!app.InitInstance()) {
        navlore::setHost(nullptr);
        return 1;
    }
    int code = 0;
    if (how == "snapshot") {
        // The folder is created with its parents. The main form is saved as 101.png, the number of
        // IDD_NAVLORE_FORM, before the dialogs.
        const QString folder = QString::fromLocal8Bit(modeArg);
        QDir().mkpath(folder);
        if (auto* main = host.mainWindow())
            main->grab().save(folder + QStringLiteral("/101.png"));
        // The snapshot run never enters the event loop, so it returns 0 once the pictures are
        // written.
        snapshotDialogs(host, app, folder);
    } else {
        code = QApplication::exec();
    }
    navlore::setHost(nullptr);
    return code;
}
