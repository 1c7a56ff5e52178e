#include "hosts/qt/QtHost.h"

#include "core/Cp949.h"
#include "framework/Framework.h"
#include "framework/HostRules.h"
#include "framework/Resources.h"
#include "framework/Window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QShortcut>
#include <QSpacerItem>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace navlore {

namespace {

QString qs(const std::string& s)
{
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
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && (text[i].unicode() >= 0x1100 || text[i - 1].unicode() >= 0x1100) &&
            !text[i].isSpace() && !text[i - 1].isSpace())
            out += QChar(0x200B);
        out += text[i];
    }
    return out;
}

// The program's icon, from the pixels the framework draws.
QIcon appIcon()
{
    QIcon icon;
    for (const int size : {16, 32}) {
        const auto pixels = appIconPixels(size);
        const QImage image(reinterpret_cast<const uchar*>(pixels.data()), size, size, size * 4,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image.copy()));
    }
    return icon;
}

} // namespace

FontMeasure measureFont(const QFont& font)
{
    const QFontMetrics fm(font);
    FontMeasure out;
    out.letters = fm.horizontalAdvance(QString::fromLatin1(kDialogUnitLetters.data(),
                                                           static_cast<int>(kDialogUnitLetters.size())));
    for (char d = '0'; d <= '9'; ++d)
        out.widestDigit = std::max(out.widestDigit, fm.horizontalAdvance(QLatin1Char(d)));
    out.cellHeight = fm.ascent() + fm.descent();
    return out;
}

QRect qrect(const PixelRect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

QFont templateFont(const DialogTemplate& t, int dpi)
{
    // The template names a Windows font; its substitutes are the families actually drawn, the
    // first for Latin letters and digits, the next for what the first lacks (Hangul).
    const auto substitutes = QFont::substitutes(qs(t.fontName));
    QFont font;
    font.setFamilies(substitutes.isEmpty() ? QStringList{qs(t.fontName)} : substitutes);
    font.setPixelSize(fontPixels(t, dpi));
    return font;
}

namespace {

QKeySequence keySequence(const KeyChord& chord)
{
    int key = chord.key; // letters and digits: Qt's key codes are their ASCII codes
    switch (static_cast<NamedKey>(chord.key)) {
    case NamedKey::Backspace:
        key = Qt::Key_Backspace;
        break;
    case NamedKey::Delete:
        key = Qt::Key_Delete;
        break;
    case NamedKey::Insert:
        key = Qt::Key_Insert;
        break;
    case NamedKey::Enter:
        key = Qt::Key_Return;
        break;
    case NamedKey::Escape:
        key = Qt::Key_Escape;
        break;
    case NamedKey::Tab:
        key = Qt::Key_Tab;
        break;
    default:
        if (chord.key >= static_cast<int>(NamedKey::F1))
            key = Qt::Key_F1 + (chord.key - static_cast<int>(NamedKey::F1));
        break;
    }
    Qt::KeyboardModifiers modifiers;
    if (chord.ctrl)
        modifiers |= Qt::ControlModifier;
    if (chord.shift)
        modifiers |= Qt::ShiftModifier;
    if (chord.alt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

} // namespace

namespace {

// The contrast of two colours as WCAG reckons it, from 1 (the same) to 21 (black and white).
double contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Fusion, with combo boxes that drop a list below themselves (as tall as the template allows)
// instead of a menu over the whole screen.
class HostStyle final : public QProxyStyle {
public:
    HostStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // The combo box's arrow button is as wide as a scroll bar, as on Windows; the face's text
    // takes the rest inside a one-pixel frame.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
            const QRect r = option->rect;
            const int arrow = std::min(r.width() / 2, 17);
            if (sub == SC_ComboBoxArrow)
                return visualRect(option->direction, r,
                                  QRect(r.right() - arrow, r.top() + 1, arrow, r.height() - 2));
            return visualRect(
                option->direction, r,
                QRect(r.left() + 2, r.top() + 2, r.width() - arrow - 3, r.height() - 4));
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
    // A radio button with the focus gets a dotted frame round it in its text's colour, as
    // Windows draws one, where Fusion draws a faint tint of the highlight that a dark or high
    // contrast palette all but hides.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorRadioButton || element == PE_Frame) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            // Fusion draws a radio button's ring and a list's frame in a shade of the window's
            // colour, which a dark or black window swallows: there they are drawn again halfway
            // to the text's colour.
            const QColor window = option->palette.color(QPalette::Window);
            if (contrastRatio(window.darker(140), window) >= 1.5)
                return;
            const QColor text = option->palette.color(QPalette::WindowText);
            painter->save();
            painter->setBrush(Qt::NoBrush);
            painter->setPen(
                QPen(QColor((window.red() + text.red()) / 2, (window.green() + text.green()) / 2,
                            (window.blue() + text.blue()) / 2),
                     1));
            if (element == PE_Frame) {
                painter->setRenderHint(QPainter::Antialiasing, false);
                painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            } else {
                painter->setRenderHint(QPainter::Antialiasing, true);
                painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            }
            painter->restore();
            return;
        }
        if (element == PE_FrameFocusRect && qobject_cast<const QRadioButton*>(widget)) {
            if (!(option->state & State_KeyboardFocusChange))
                return;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(option->palette.color(QPalette::WindowText), 0, Qt::DotLine));
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// A single-line edit as the platform draws one: a one-pixel border when the template asks for
// one, and the text right inside it (Qt keeps two more pixels on each side). The border is in the
// window's text colour, as Windows draws it in the window frame's: black on a light palette, and
// still to be seen on a dark or high contrast one, where the palette's shadow is black too.
class EditField final : public QLineEdit {
public:
    EditField(bool border, QWidget* parent) : QLineEdit(parent), m_border(border)
    {
        setFrame(false);
        const int inset = border ? -1 : -2;
        setTextMargins(inset, 0, inset, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (!m_border)
            return;
        QPainter p(this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    bool m_border;
};

// A group box as Windows draws one: an etched frame whose top edge runs through the middle of
// the title's line, broken by the title near the left.
class GroupFrame final : public QWidget {
public:
    explicit GroupFrame(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setTitle(const QString& title)
    {
        if (title != m_title) {
            m_title = title;
            update();
        }
    }
    const QString& title() const { return m_title; }
    // Where the title is drawn, in the box's coordinates (empty without a title).
    QRect titleRect() const
    {
        if (m_title.isEmpty())
            return {};
        const QFontMetrics fm = fontMetrics();
        const int indent = fm.averageCharWidth();
        return QRect(indent, 0, fm.horizontalAdvance(m_title) + 2, fm.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int top = fontMetrics().height() / 2;
        const QRect frame = rect().adjusted(0, top, -2, -2);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(frame);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(frame.translated(1, 1));
        if (const QRect title = titleRect(); !title.isEmpty()) {
            p.fillRect(title, palette().color(QPalette::Window));
            p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::WindowText));
            p.drawText(title.adjusted(1, 0, 0, 0),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
        }
    }

private:
    QString m_title;
};

// A combo box whose drop-down list is no taller than the template's dropped height (the part of
// the template's height below the face).
class ComboField final : public QComboBox {
public:
    using QComboBox::QComboBox;
    int droppedHeight() const { return m_droppedHeight; }
    void setDroppedHeight(int height) { m_droppedHeight = height; }
    // While the person finishes what they typed into the edit field (Enter, or the focus leaving
    // it): Qt then chooses the entry that the text spells, which is no choice of the person's (a
    // Windows combo box leaves its selection as it was).
    bool finishingTyping() const { return m_finishingTyping; }
    void showPopup() override
    {
        const int row = std::max(1, view()->sizeHintForRow(0));
        // The list's frame takes two pixels above and below.
        setMaxVisibleItems(std::max(1, (m_droppedHeight - 4) / row));
        QComboBox::showPopup();
        if (QWidget* popup = view()->window();
            popup != window() && popup->height() > m_droppedHeight)
            popup->setFixedHeight(std::max(m_droppedHeight, row + 4));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const QScopedValueRollback<bool> during(m_finishingTyping,
                                                m_finishingTyping || (enter && lineEdit()));
        QComboBox::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        const QScopedValueRollback<bool> during(m_finishingTyping, lineEdit() != nullptr);
        QComboBox::focusOutEvent(e);
    }

private:
    int m_droppedHeight = 0;
    bool m_finishingTyping = false;
};

// The open-file dialog's columns in Korean: the toolkit's translations leave the type ("Folder",
// "tm4 File") and the date in English.
class KoreanFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : korean.formattedDataSize(info.size());
        case 2:
            if (info.isDir())
                return QStringLiteral("폴더");
            return info.suffix().isEmpty() ? QStringLiteral("파일")
                                           : info.suffix().toUpper() + QStringLiteral(" 파일");
        default:
            return korean.toString(info.lastModified(), QStringLiteral("yyyy-MM-dd HH:mm"));
        }
    }
};

} // namespace

void prepareToolkit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QApplication::setStyle(new HostStyle);
    // The templates name Windows' Korean fonts. Their substitutes are chosen so that every text
    // the program puts into a control fits it, as the templates were drawn for Windows' fonts:
    // a condensed sans serif for Latin letters and digits with Nanum Gothic for Hangul in place
    // of the proportional "굴림" and of "System", and the fixed-pitch Nanum Gothic Coding, whose
    // Latin letters are half as wide as its Hangul, in place of "굴림체".
    QFont::insertSubstitutions(QStringLiteral("굴림"), {QStringLiteral("DejaVu Sans Condensed"),
                                                        QStringLiteral("NanumGothic")});
    QFont::insertSubstitutions(QStringLiteral("굴림체"), {QStringLiteral("NanumGothicCoding"),
                                                          QStringLiteral("NanumGothic")});
    QFont::insertSubstitutions(QStringLiteral("System"), {QStringLiteral("DejaVu Sans Condensed"),
                                                          QStringLiteral("NanumGothic")});
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
}

// Mirrors a framework window: one widget per control, placed by the template, kept in step with
// the window's state through WindowObserver, and the person's actions sent back as user*() calls.
class WindowWidget final : public QWidget, public WindowObserver {
public:
    WindowWidget(Window& window, QWidget* parent)
        : QWidget(parent), m_window(window), m_names(window.dialogTemplate())
    {
        const auto& t = window.dialogTemplate();
        setFont(templateFont(t));
        const DialogUnits du = dialogUnits(measureFont(font()));
        setFixedSize(du.x(t.cx), du.y(t.cy));
        m_widgets.reserve(window.controls().size());
        for (std::size_t i = 0; i < window.controls().size(); ++i)
            m_widgets.push_back(create(static_cast<int>(i), du));
        for (QWidget* w : m_widgets) {
            w->installEventFilter(this);
            if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
                combo->lineEdit()->installEventFilter(this);
        }
        // Group boxes lie behind the controls they frame.
        for (std::size_t i = 0; i < m_widgets.size(); ++i) {
            if (window.controls()[i].kind == ControlKind::GroupBox)
                m_widgets[i]->lower();
        }
        syncAll();
        window.setObserver(this);
        // The focus the window starts with (a dialog's first tab stop), its text selected when
        // the window selected it.
        if (const int focus = window.indexOf(window.focusId()); focus >= 0) {
            m_widgets[static_cast<std::size_t>(focus)]->setFocus();
            if (window.selectedTextId() == window.focusId())
                textSelected(focus);
        }
        // A person moving the focus (a click, Tab) moves the window's focus too.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            for (std::size_t i = 0; now && i < m_widgets.size(); ++i) {
                if (now == m_widgets[i] || m_widgets[i]->isAncestorOf(now)) {
                    m_window.userFocus(m_window.controls()[i].id);
                    return;
                }
            }
        });
    }

    ~WindowWidget() override
    {
        if (m_window.observer() == this)
            m_window.setObserver(nullptr);
    }

    QWidget* widgetAt(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_widgets.size())
                   ? m_widgets[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    void controlChanged(int index) override
    {
        sync(index);
        // A label, unit or group title that changed renames the controls that show it.
        for (const int named : m_names.shownIn(index))
            nameForScreenReader(named);
    }
    void focusChanged(int index) override
    {
        if (index >= 0 && index < static_cast<int>(m_widgets.size()))
            m_widgets[static_cast<std::size_t>(index)]->setFocus();
    }
    void textSelected(int index) override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(widgetAt(index)))
            edit->selectAll();
    }
    void windowEnded() override
    {
        if (auto* dlg = qobject_cast<QDialog*>(window()); dlg)
            QMetaObject::invokeMethod(
                dlg, [dlg] { dlg->done(0); }, Qt::QueuedConnection);
    }

protected:
    // Tab and Shift+Tab visit the template's tab stops in template order, skipping hidden and
    // disabled controls; entering a radio group lands on its checked button.
    bool focusNextPrevChild(bool next) override
    {
        const auto route = routeKey(m_window, indexOfWidget(QApplication::focusWidget()),
                                    next ? WindowKey::Tab : WindowKey::BackTab);
        if (route.what != KeyRoute::Do::Focus)
            return false;
        // Qt selects an edit's text when the focus comes by Tab.
        m_widgets[static_cast<std::size_t>(route.index)]->setFocus(
            next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const int index = indexOfWidget(qobject_cast<QWidget*>(watched));
        if (index < 0)
            return false;
        if (key->modifiers() == Qt::AltModifier)
            return mnemonicKey(*key);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        WindowKey which;
        switch (key->key()) {
        case Qt::Key_Up:
            which = WindowKey::Up;
            break;
        case Qt::Key_Down:
            which = WindowKey::Down;
            break;
        case Qt::Key_Left:
            which = WindowKey::Left;
            break;
        case Qt::Key_Right:
            which = WindowKey::Right;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            which = WindowKey::Enter;
            break;
        default:
            return false;
        }
        return act(routeKey(m_window, index, which), *key);
    }

private:
    // Alt with a letter: the control whose text marks it. The buttons' own Qt shortcuts are
    // cleared (sync), so that this is the one way it happens, at once, as on the other hosts.
    bool mnemonicKey(const QKeyEvent& key)
    {
        const int k = key.key();
        if (!((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)))
            return false;
        const auto route = routeMnemonic(m_window, static_cast<char>(k));
        return route.what != KeyRoute::Do::Nothing && act(route, key);
    }

    // Carries out what the framework's key rules say; true when the key was used.
    bool act(const KeyRoute& route, const QKeyEvent& key)
    {
        switch (route.what) {
        case KeyRoute::Do::Nothing:
            return true;
        case KeyRoute::Do::Focus:
            // Qt selects an edit's text when the focus comes by a shortcut.
            m_widgets[static_cast<std::size_t>(route.index)]->setFocus(Qt::ShortcutFocusReason);
            return true;
        case KeyRoute::Do::CheckRadio:
            m_widgets[static_cast<std::size_t>(route.index)]->setFocus(Qt::OtherFocusReason);
            userAction(route.index, [&] { m_window.userClick(idAt(route.index)); });
            return true;
        case KeyRoute::Do::Click:
            if (!key.isAutoRepeat())
                userAction(route.index, [&] { m_window.userClick(idAt(route.index)); });
            return true;
        default:
            // Enter for the dialog goes on to it (DialogWidget::keyPressEvent); the rest is the
            // toolkit's.
            return false;
        }
    }

    int indexOfWidget(const QWidget* w) const
    {
        for (std::size_t i = 0; w && i < m_widgets.size(); ++i) {
            if (w == m_widgets[i] || m_widgets[i]->isAncestorOf(w))
                return static_cast<int>(i);
        }
        return -1;
    }

    QWidget* create(int index, const DialogUnits& du)
    {
        const auto& c = m_window.controls()[static_cast<std::size_t>(index)];
        const auto& t = *c.tmpl;
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(this);
            // A static of one line shows its text on that line; a multi-line one wraps it.
            label->setWordWrap(t.hasStyle("multiline"));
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
            auto* edit = new EditField(t.hasStyle("border"), this);
            edit->setReadOnly(t.hasStyle("readonly"));
            connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
                userAction(index, [&] { m_window.userType(idAt(index), utf8(text)); });
            });
            w = edit;
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefButton: {
            auto* button = new QPushButton(this);
            button->setAutoDefault(false);
            button->setDefault(c.kind == ControlKind::DefButton);
            connect(button, &QPushButton::clicked, this,
                    [this, index] { userAction(index, [&] { m_window.userClick(idAt(index)); }); });
            w = button;
            break;
        }
        case ControlKind::Radio: {
            auto* radio = new QRadioButton(this);
            radio->setAutoExclusive(false);
            connect(radio, &QRadioButton::clicked, this,
                    [this, index] { userAction(index, [&] { m_window.userClick(idAt(index)); }); });
            w = radio;
            break;
        }
        case ControlKind::GroupBox:
            w = new GroupFrame(this);
            break;
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // A row that becomes selected is the person's choice; the current row alone is not:
            // a list without a selection that takes the focus makes its first row current,
            // unselected (a Windows list box only takes the focus).
            connect(list, &QListWidget::itemSelectionChanged, this, [this, index, list] {
                const auto selected = list->selectedItems();
                if (m_syncing || selected.isEmpty())
                    return;
                const int row = list->row(selected.front());
                userAction(index, [&] { m_window.userSelect(idAt(index), row); });
            });
            w = list;
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new ComboField(this);
            combo->setEditable(c.isComboWithEdit());
            combo->setInsertPolicy(QComboBox::NoInsert);
            // Typing completes nothing: the edit field holds what the person typed, as on Windows.
            if (combo->lineEdit())
                combo->setCompleter(nullptr);
            // The face takes the style's height for the font; the rest of the template's height
            // is the dropped list's.
            combo->setDroppedHeight(du.y(t.cy) - std::max(combo->sizeHint().height(), du.y(12)));
            connect(combo, &QComboBox::activated, this, [this, index, combo](int row) {
                // Typed text chooses no entry: the combo box is shown again as the window has it.
                if (combo->finishingTyping()) {
                    sync(index);
                    return;
                }
                userAction(index, [&] { m_window.userSelect(idAt(index), row); });
            });
            if (combo->lineEdit()) {
                connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                        [this, index](const QString& text) {
                            userAction(index, [&] { m_window.userType(idAt(index), utf8(text)); });
                        });
            }
            w = combo;
            break;
        }
        }
        QRect r = qrect(du.rect(t));
        if (c.kind == ControlKind::ComboBox)
            r.setHeight(du.y(t.cy) - static_cast<ComboField*>(w)->droppedHeight());
        if (c.kind == ControlKind::Icon)
            r.setSize(QSize(32, 32));
        w->setGeometry(r);
        // Tab is handled by focusNextPrevChild; a control without a tab stop still takes the
        // focus from a click (edits, list and combo boxes) or from the arrow keys (radio buttons).
        if (!t.hasStyle("tabstop"))
            w->setFocusPolicy(c.kind == ControlKind::Static || c.kind == ControlKind::Icon ||
                                      c.kind == ControlKind::GroupBox
                                  ? Qt::NoFocus
                                  : Qt::ClickFocus);
        if (c.kind == ControlKind::Edit || c.kind == ControlKind::ComboBox)
            w->setAttribute(Qt::WA_InputMethodEnabled, true);
        return w;
    }

    int idAt(int index) const { return m_window.controls()[static_cast<std::size_t>(index)].id; }

    // Runs a person's action on control index, then brings back in step what the window does
    // not report (controlsToResync): a radio button Qt unchecked on its own, an edit whose input
    // limit cut the text.
    template <class F> void userAction(int index, F&& action)
    {
        if (m_syncing)
            return;
        QPointer<WindowWidget> self(this);
        const int outer = m_acting;
        m_acting = index;
        action();
        if (!self)
            return;
        for (const int i : controlsToResync(m_window, index))
            sync(i);
        m_acting = outer;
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
        const bool wasSyncing = m_syncing;
        m_syncing = true;
        const QString text = qs(c.text);
        switch (c.kind) {
        case ControlKind::Static:
            if (c.tmpl && c.tmpl->hasStyle("multiline")) {
                static_cast<QLabel*>(w)->setText(wrappable(qs(shownStaticText(c))));
            } else {
                static_cast<QLabel*>(w)->setText(text);
            }
            break;
        case ControlKind::Icon:
            break;
        case ControlKind::Edit: {
            auto* edit = static_cast<QLineEdit*>(w);
            if (edit->text() != text) {
                edit->setText(text);
                edit->setCursorPosition(caretAfter(
                    index == m_acting ? TextChange::ByPerson : TextChange::ByProgram, text.size()));
            }
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefButton:
            static_cast<QPushButton*>(w)->setText(text);
            static_cast<QPushButton*>(w)->setShortcut({}); // the framework's (mnemonicKey)
            break;
        case ControlKind::Radio: {
            auto* radio = static_cast<QRadioButton*>(w);
            radio->setText(text);
            radio->setShortcut({});
            radio->setChecked(c.checked);
            break;
        }
        case ControlKind::GroupBox:
            static_cast<GroupFrame*>(w)->setTitle(text);
            break;
        case ControlKind::ListBox: {
            auto* list = static_cast<QListWidget*>(w);
            QStringList items;
            for (const auto& item : c.items)
                items << qs(item);
            bool same = list->count() == items.size();
            for (int i = 0; same && i < items.size(); ++i)
                same = list->item(i)->text() == items[i];
            if (!same) {
                list->clear();
                list->addItems(items);
            }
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
            if (combo->isEditable() && combo->currentText() != text)
                combo->setEditText(text);
            break;
        }
        }
        w->setEnabled(c.enabled);
        w->setVisible(c.visible);
        nameForScreenReader(index);
        m_syncing = wasSyncing;
    }

    // The name and description a screen reader hears for control index (AccessibleNames); Qt
    // gives the role and the value of each kind of widget itself. A field's label is its buddy,
    // which a screen reader shows as the field's "labelled by" relation.
    void nameForScreenReader(int index)
    {
        QWidget* w = m_widgets[static_cast<std::size_t>(index)];
        const QString name = qs(m_names.name(m_window, index));
        const QString description = qs(m_names.description(m_window, index));
        if (w->accessibleName() != name)
            w->setAccessibleName(name);
        if (w->accessibleDescription() != description)
            w->setAccessibleDescription(description);
        if (const int label = m_names.labelOf(index); label >= 0) {
            if (auto* l = qobject_cast<QLabel*>(m_widgets[static_cast<std::size_t>(label)]))
                l->setBuddy(w);
        }
    }

    Window& m_window;
    const AccessibleNames m_names;
    std::vector<QWidget*> m_widgets;
    bool m_syncing = false;
    int m_acting = -1; // the control the person is acting on, -1 for none
};

std::unique_ptr<QWidget> createWindowWidget(Window& window, QWidget* parent)
{
    return std::make_unique<WindowWidget>(window, parent);
}

QWidget* controlWidget(QWidget& windowWidget, int index)
{
    auto* w = dynamic_cast<WindowWidget*>(&windowWidget);
    return w ? w->widgetAt(index) : nullptr;
}

namespace {

// A modal dialog's window: Enter, Esc and the close box go to the framework dialog.
class DialogWindow final : public QDialog {
public:
    DialogWindow(CDialog& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog)
    {
        const auto& t = dialog.dialogTemplate();
        setWindowTitle(qs(t.caption));
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        m_view = new WindowWidget(dialog, this);
        setFixedSize(m_view->size());
    }

protected:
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
        if (m_dialog.ended()) {
            event->accept();
            return;
        }
        event->ignore();
        m_dialog.closeBox();
    }
    void reject() override
    {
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
    explicit MainWindow(CFrameWnd& frame) : m_frame(frame) { setAcceptDrops(true); }

protected:
    // A save dragged from the file manager: local files only.
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!localFiles(event->mimeData()).empty())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        const auto files = localFiles(event->mimeData());
        if (files.empty())
            return;
        event->acceptProposedAction();
        m_frame.OnDropFiles(files);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The close box is the same as "종료(&X)": unsaved changes are asked about first, and the
        // window closes (through closeFrame) only when the program agrees.
        event->ignore();
        m_frame.OnClose();
    }

private:
    static std::vector<std::string> localFiles(const QMimeData* data)
    {
        std::vector<std::string> files;
        if (!data)
            return files;
        for (const auto& url : data->urls()) {
            if (url.isLocalFile())
                files.push_back(utf8(QFileInfo(url.toLocalFile()).absoluteFilePath()));
        }
        return files;
    }

    CFrameWnd& m_frame;
};

// Fills the menu bar from the frame's menu as it is now.
void buildMenuBar(QMenuBar* bar, CFrameWnd& frame)
{
    // The menu bar's own items are actions of the bar; popups are menus (a null menu below
    // stands for the bar).
    walkMenu(
        frameMenu(frame), static_cast<QMenu*>(nullptr),
        [bar](QMenu* parent, const MenuItem& item) {
            return parent ? parent->addMenu(qs(item.text)) : bar->addMenu(qs(item.text));
        },
        [bar, &frame](QMenu* parent, const MenuItem& item) {
            QAction* action =
                parent ? parent->addAction(qs(item.text)) : bar->addAction(qs(item.text));
            const int command = item.command;
            QObject::connect(action, &QAction::triggered, action,
                             [&frame, command] { frame.OnCommand(command); });
        });
}

// "description (pattern)" for each entry of the open dialog: the editor's own and all files.
QStringList nameFilters(const std::string& filter)
{
    QStringList out;
    for (const auto& entry : openFileFilters(filter)) {
        const auto description = qs(entry.description);
        // "모든 파일 (*.*)" already shows its pattern.
        out << (description.endsWith(QLatin1Char(')'))
                    ? description
                    : description + QStringLiteral(" (") + qs(entry.pattern) + QStringLiteral(")"));
    }
    return out;
}

} // namespace

struct QtHost::Private {
    std::unique_ptr<MainWindow> mainWindow;
    WindowWidget* formView = nullptr;
    std::function<void(CDialog&, QWidget&)> dialogShownHook;
    std::function<void(QFileDialog&)> fileDialogShownHook;
    QString lastFolder;
    bool quietMessages = false;

    // Runs a file dialog (Qt's own, made with DontUseNativeDialog) in the details view. It starts
    // in folder when the program asks for one that exists (where this editor's last save was,
    // across runs), else in the folder of the last file chosen in this run; the working folder at
    // first. The file chosen, whose folder is kept.
    std::optional<std::string> runFileDialog(QFileDialog& dialog, const std::string& folder);
};

std::optional<std::string> QtHost::Private::runFileDialog(QFileDialog& dialog,
                                                          const std::string& folder)
{
    dialog.setViewMode(QFileDialog::Detail);
    if (!folder.empty() && QDir(qs(folder)).exists())
        dialog.setDirectory(qs(folder));
    else if (!lastFolder.isEmpty() && QDir(lastFolder).exists())
        dialog.setDirectory(lastFolder);
    dialog.resize(760, 460);
    if (fileDialogShownHook)
        QTimer::singleShot(0, &dialog, [this, &dialog] { fileDialogShownHook(dialog); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().first());
    lastFolder = chosen.absolutePath();
    return utf8(chosen.absoluteFilePath());
}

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

void QtHost::setFileDialogShownHook(std::function<void(QFileDialog&)> hook)
{
    d->fileDialogShownHook = std::move(hook);
}

void QtHost::setQuietMessages(bool quiet)
{
    d->quietMessages = quiet;
}

namespace {

// A message box only as wide as a short text leaves its caption to be cut off by the window
// manager; a Windows message box is made wide enough for its caption. Room for the caption in
// bold (as title bars mostly draw it), the icon and the three title buttons.
void fitCaption(QMessageBox& box)
{
    QFont bold = box.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 160;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// A screen reader announces a message box by its caption and its text, as it reads a Windows
// message box.
void announce(QMessageBox& box)
{
    box.setAccessibleName(box.windowTitle());
    box.setAccessibleDescription(box.text());
}

} // namespace

void QtHost::messageBox(const std::string& text, const std::string& caption)
{
    if (d->quietMessages)
        return tellQuietly(text);
    QMessageBox box(QMessageBox::Warning, qs(caption), qs(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    fitCaption(box);
    announce(box);
    box.exec();
}

Answer QtHost::question(const std::string& text, const std::string& caption,
                        QuestionButtons buttons)
{
    if (d->quietMessages)
        return askQuietly(text);
    const QuestionBox rule = questionBox(buttons);
    QMessageBox box(QMessageBox::Question, qs(caption), qs(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<std::pair<QPushButton*, Answer>> made;
    for (const auto& b : rule.buttons) {
        const auto role = b.answer == Answer::Yes  ? QMessageBox::YesRole
                          : b.answer == Answer::No ? QMessageBox::NoRole
                                                   : QMessageBox::RejectRole;
        made.emplace_back(box.addButton(qs(std::string(b.text)), role), b.answer);
        if (made.size() == 1)
            box.setDefaultButton(made.back().first);
        if (b.answer == rule.onEscape)
            box.setEscapeButton(made.back().first);
    }
    fitCaption(box);
    announce(box);
    box.exec();
    for (const auto& [button, answer] : made) {
        if (box.clickedButton() == button)
            return answer;
    }
    return rule.onEscape;
}

std::optional<std::string> QtHost::openFileDialog(const std::string& filter)
{
    return openFileDialogIn(filter, {});
}

std::optional<std::string> QtHost::openFileDialogIn(const std::string& filter,
                                                    const std::string& folder)
{
    QFileDialog dialog(QApplication::activeWindow());
    // Qt's own dialog everywhere, so that it is Korean and laid out the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // "description|pattern|" becomes "description (pattern)", and all files follow.
    dialog.setNameFilters(nameFilters(filter));
    dialog.setProxyModel(new KoreanFileColumns(&dialog));
    // Size, type and date take the width their texts need; the name takes the rest.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        auto* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    return d->runFileDialog(dialog, folder);
}

std::optional<std::string> QtHost::saveFileDialog(const std::string& filter,
                                                  const std::string& suggestedName)
{
    QFileDialog dialog(QApplication::activeWindow());
    // Qt's own dialog everywhere, so that it is Korean and laid out the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The file's own kind only: what is written is of that kind.
    dialog.setNameFilter(nameFilters(filter).first());
    dialog.selectFile(qs(suggestedName));
    return d->runFileDialog(dialog, {});
}

int QtHost::runModal(CDialog& dialog)
{
    dialog.startModal();
    if (dialog.ended())
        return dialog.result();
    DialogWindow window(dialog, QApplication::activeWindow() ? QApplication::activeWindow()
                                                             : d->mainWindow.get());
    if (d->dialogShownHook) {
        QTimer::singleShot(0, &window, [this, &dialog, &window] {
            if (d->dialogShownHook)
                d->dialogShownHook(dialog, window);
        });
    }
    while (!dialog.ended())
        window.exec();
    dialog.setObserver(nullptr);
    return dialog.result();
}

void QtHost::showFrame(CFrameWnd& frame)
{
    if (!d->mainWindow) {
        d->mainWindow = std::make_unique<MainWindow>(frame);
        auto* main = d->mainWindow.get();
        // Every window of the program shows the wheel, a message box without a parent window
        // (shown while none is active) too.
        QApplication::setWindowIcon(appIcon());
        main->setWindowIcon(appIcon());
        buildMenuBar(main->menuBar(), frame);
        for (const auto& [chord, command] : frameAccelerators(frame)) {
            auto* shortcut = new QShortcut(keySequence(chord), main);
            QObject::connect(shortcut, &QShortcut::activated, main,
                             [&frame, command = command] { frame.OnCommand(command); });
        }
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
    QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
}

void QtHost::menuChanged(CFrameWnd& frame)
{
    if (!d->mainWindow)
        return;
    // The old actions go later: a command of the menu may be what changed it.
    QMenuBar* bar = d->mainWindow->menuBar();
    for (auto* action : bar->actions()) {
        bar->removeAction(action);
        if (auto* menu = action->menu())
            menu->deleteLater();
        else
            action->deleteLater();
    }
    buildMenuBar(bar, frame);
}

bool QtHost::openFolder(const std::string& folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(folder)));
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

} // namespace

namespace {

// The Qt host's camera for snapshot mode: what the widgets draw, grabbed.
class QtCamera final : public navlore::SnapshotCamera {
public:
    explicit QtCamera(navlore::QtHost& host) : m_host(host) {}
    bool shootMainWindow(const std::string& file) override
    {
        // The first picture is the window as showFrame painted it; each later one shows a mode
        // of the form, drawn once the events its change queued have run.
        if (m_mainShots++ > 0)
            QApplication::processEvents();
        QWidget* main = m_host.mainWindow();
        return main && main->grab().save(QString::fromStdString(file));
    }
    void onDialogShown(std::function<void(navlore::CDialog&)> shown) override
    {
        if (!shown) {
            m_host.setDialogShownHook(nullptr);
            return;
        }
        m_host.setDialogShownHook([this, shown](navlore::CDialog& dialog, QWidget& widget) {
            m_dialog = &widget;
            shown(dialog);
            m_dialog = nullptr;
        });
    }
    bool shootDialog(navlore::CDialog&, const std::string& file) override
    {
        return m_dialog && m_dialog->grab().save(QString::fromStdString(file));
    }

private:
    navlore::QtHost& m_host;
    QWidget* m_dialog = nullptr;
    int m_mainShots = 0;
};

// Qt's xcb platform ends the program with abort() when it cannot reach an X server, and the
// wayland platform when it finds no compositor. So the display is looked for first: the reason
// the windows cannot open, or an empty string when they can (or when another platform was
// asked for, such as offscreen).
std::string whyNoDisplay()
{
    const auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    std::string platform = env("QT_QPA_PLATFORM");
    platform = platform.substr(0, platform.find_first_of(";:"));
    const std::string x = env("DISPLAY");
    const std::string wayland = env("WAYLAND_DISPLAY");
    if (platform.empty() && x.empty() && wayland.empty())
        return "디스플레이가 없습니다 (DISPLAY와 WAYLAND_DISPLAY가 모두 비어 있습니다)";
    if (platform == "wayland" && wayland.empty())
        return "Wayland 디스플레이가 없습니다 (WAYLAND_DISPLAY가 비어 있습니다)";
    const bool xcb = platform == "xcb" || (platform.empty() && wayland.empty());
    if (!xcb)
        return {};
    if (x.empty())
        return "X 디스플레이가 없습니다 (DISPLAY가 비어 있습니다)";
    // A connection tried through the library the xcb platform itself loads; without it, Qt's
    // own attempt is the test.
    void* xcbLibrary = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcbLibrary)
        return {};
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(xcbLibrary, "xcb_connect"));
    const auto hasError =
        reinterpret_cast<HasError>(::dlsym(xcbLibrary, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcbLibrary, "xcb_disconnect"));
    std::string reason;
    if (connect && hasError && disconnect) {
        void* connection = connect(nullptr, nullptr);
        if (hasError(connection))
            reason = "X 디스플레이 " + x + "에 연결할 수 없습니다";
        disconnect(connection);
    }
    ::dlclose(xcbLibrary);
    return reason;
}

} // namespace

extern "C" int navlore_run_qt(int argc, char** argv, navlore::CWinApp& app,
                              const navlore::RunOptions& options)
{
    using navlore::RunMode;
    if (options.mode == RunMode::Snapshot)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const auto reason = whyNoDisplay(); !reason.empty()) {
        std::fprintf(stderr, "navlore: 창을 열 수 없습니다: %s\n", reason.c_str());
        return 1;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Navlore"));
    navlore::prepareToolkit();
    // The toolkit's own texts (the open-file dialog, the message box buttons) in Korean, like
    // the rest of the interface.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);
    navlore::QtHost host;
    navlore::setHost(&host);

    FirstPaintQuitter quitter;
    if (options.mode == RunMode::QuitOnPaint) {
        // Installed before the window exists, so its first paint is seen.
        qapp.installEventFilter(&quitter);
    }
    // No one answers a message box in snapshot mode, not even one about the file to open first.
    host.setQuietMessages(options.mode == RunMode::Snapshot);
    if (!app.InitInstance()) {
        navlore::setHost(nullptr);
        return 1;
    }
    int code = 0;
    if (options.mode == RunMode::Snapshot) {
        QtCamera camera(host);
        code = navlore::runSnapshots(app, options.folder, camera);
    } else {
        code = QApplication::exec();
    }
    navlore::setHost(nullptr);
    return code;
}
