// The Qt host on the offscreen platform: what a person does to the widgets reaches the window's
// state and handlers, and the program's own changes reach the widgets without notifications.

#include "hosts/qt/QtHost.h"

#include "tests/framework/TestWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "framework/Framework.h"
#include "res/resource.h"
#include "tests/support/TempFile.h"

#include <functional>

#include <gtest/gtest.h>

namespace navlore {
namespace {

using test::TestWindow;

QApplication& app()
{
    static int argc = 1;
    static char name[] = "qt_host_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* created = new QApplication(argc, argv);
        prepareToolkit();
        return created;
    }();
    return *a;
}

// Korean typing arrives through the input method as committed text.
void commitText(QWidget* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

template <class W> W* nth(QWidget& root, int n)
{
    const auto all = root.findChildren<W*>(QString(), Qt::FindDirectChildrenOnly);
    return n < all.size() ? all[n] : nullptr;
}

TEST(QtHostTest, TypingReachesTheControlsState)
{
    app();
    TestWindow w;
    auto widget = createWindowWidget(w);
    auto* edit = nth<QLineEdit>(*widget, 0);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("12"));
    commitText(edit, QStringLiteral("가"));
    EXPECT_EQ(w.text(10), "12가");
    // The input limit is counted in code page 949 bytes.
    w.limitText(11, 3);
    auto* limited = nth<QLineEdit>(*widget, 1);
    commitText(limited, QStringLiteral("가"));
    commitText(limited, QStringLiteral("나"));
    EXPECT_EQ(w.text(11), "가");
    EXPECT_EQ(limited->text(), QStringLiteral("가"));
}

TEST(QtHostTest, FocusMovesBothWays)
{
    app();
    TestWindow w;
    auto widget = createWindowWidget(w);
    widget->show();
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget.get()));
    w.setFocus(12);
    EXPECT_TRUE(nth<QLineEdit>(*widget, 2)->hasFocus());
    nth<QLineEdit>(*widget, 1)->setFocus();
    EXPECT_EQ(w.focusId(), 11);
}

TEST(QtHostTest, AClickReachesItsHandler)
{
    app();
    TestWindow w;
    auto widget = createWindowWidget(w);
    widget->show();
    QTest::mouseClick(nth<QPushButton>(*widget, 0), Qt::LeftButton);
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(50, Notify::Clicked));

    // A radio button clicked twice stays checked, as an automatic radio button does.
    auto* radio = nth<QRadioButton>(*widget, 1);
    QTest::mouseClick(radio, Qt::LeftButton);
    QTest::mouseClick(radio, Qt::LeftButton);
    EXPECT_TRUE(w.isChecked(21));
    EXPECT_TRUE(radio->isChecked());
}

TEST(QtHostTest, TheProgramsSelectionChangeSendsNoNotification)
{
    app();
    TestWindow w;
    auto widget = createWindowWidget(w);
    w.addString(40, "하나");
    w.addString(40, "둘");
    w.setCurSel(40, 1);
    auto* list = nth<QListWidget>(*widget, 0);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(w.notifications.empty());

    // The person's selection does notify.
    list->setCurrentRow(0);
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(40, Notify::SelChange));

    w.enableWindow(42, false);
    EXPECT_FALSE(nth<QComboBox>(*widget, 1)->isEnabled());
}

// The window shown and active, so that the focus and the keys reach its widgets.
std::unique_ptr<QWidget> shownWidget(Window& w)
{
    auto widget = createWindowWidget(w);
    widget->show();
    widget->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget.get()));
    return widget;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// The test window's first radio group is 20, 21, 22; radio 30 starts a group of its own that
// runs on over the list, the combos and the button.
TEST(QtHostTest, ArrowKeysMoveTheCheckWithinItsRadioGroup)
{
    app();
    TestWindow w;
    auto widget = shownWidget(w);
    w.setFocus(20);
    const struct {
        Qt::Key key;
        int checked;
    } steps[] = {{Qt::Key_Down, 21}, {Qt::Key_Right, 22}, {Qt::Key_Down, 20},
                 {Qt::Key_Up, 22},   {Qt::Key_Left, 21},  {Qt::Key_Left, 20}};
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(w.focusId(), step.checked);
        for (int id : {20, 21, 22})
            EXPECT_EQ(w.isChecked(id), id == step.checked) << id;
        EXPECT_EQ(w.notifications.back(), std::make_pair(step.checked, Notify::Clicked));
    }
    // A disabled button is passed over.
    w.enableWindow(21, false);
    press(Qt::Key_Down);
    EXPECT_EQ(w.focusId(), 22);
    // A group's only radio button keeps the focus: the keys never leave the group.
    w.setFocus(30);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left})
        press(key);
    EXPECT_EQ(w.focusId(), 30);
}

TEST(QtHostTest, SpaceChecksTheRadioButtonAndPressesTheButtonWithTheFocus)
{
    app();
    TestWindow w;
    auto widget = shownWidget(w);
    w.setFocus(21);
    press(Qt::Key_Space);
    EXPECT_TRUE(w.isChecked(21));
    w.setFocus(50);
    press(Qt::Key_Space);
    EXPECT_EQ(w.notifications.back(), std::make_pair(50, Notify::Clicked));
    // Enter presses the push button that has the focus, as on Windows.
    w.notifications.clear();
    press(Qt::Key_Return);
    ASSERT_EQ(w.notifications.size(), 1u);
    EXPECT_EQ(w.notifications[0], std::make_pair(50, Notify::Clicked));
}

// Tab visits the template's tab stops in template order (10, 11, 12, 13, the radio group 20, the
// button 50) and comes round; it enters a radio group at its checked button.
TEST(QtHostTest, TabVisitsTheTabStopsInTemplateOrder)
{
    app();
    TestWindow w;
    auto widget = shownWidget(w);
    w.setCheck(22, true);
    w.enableWindow(12, false);
    w.setFocus(10);
    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        visited.push_back(w.focusId());
    }
    EXPECT_EQ(visited, (std::vector<int>{11, 13, 22, 50, 10, 11}));
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        visited.push_back(w.focusId());
    }
    EXPECT_EQ(visited, (std::vector<int>{10, 50, 22}));
}

// The coin game's template: the default button 1 "종 료", the push button 1170 "확 인" and the
// coin count edit 1169.
class KeyDialog final : public CDialog {
public:
    KeyDialog() : CDialog(IDD_COIN) {}
    std::vector<int> clicks;
    bool dispatch(int id, Notify code) override
    {
        if (code == Notify::Clicked)
            clicks.push_back(id);
        return CDialog::dispatch(id, code);
    }
};

// Runs dialog modally in the Qt host; keys plays the person once the dialog is up. A dialog the
// keys left open ends with 99.
int runWithKeys(KeyDialog& dialog, const std::function<void()>& keys)
{
    QtHost host;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (window && QTest::qWaitForWindowActive(window))
            keys();
        if (!dialog.ended())
            dialog.EndDialog(99);
    });
    return host.runModal(dialog);
}

TEST(QtHostTest, EnterPressesTheDefaultButtonAndEscCancels)
{
    app();
    {
        KeyDialog dialog;
        EXPECT_EQ(runWithKeys(dialog,
                              [&] {
                                  dialog.setFocus(IDC_COIN_COUNT);
                                  press(Qt::Key_Return);
                              }),
                  IDOK);
        EXPECT_EQ(dialog.clicks, std::vector<int>{IDOK});
    }
    {
        KeyDialog dialog;
        EXPECT_EQ(runWithKeys(dialog,
                              [&] {
                                  dialog.setFocus(IDC_COIN_COUNT);
                                  press(Qt::Key_Escape);
                              }),
                  IDCANCEL);
    }
    {
        // Enter on a push button with the focus presses that button, not the default one.
        KeyDialog dialog;
        EXPECT_EQ(runWithKeys(dialog,
                              [&] {
                                  dialog.setFocus(IDC_COIN_PREDICT);
                                  press(Qt::Key_Enter);
                              }),
                  99);
        EXPECT_EQ(dialog.clicks, std::vector<int>{IDC_COIN_PREDICT});
    }
}

// The 39 ship types drop a list no taller than the template's dropped height: the template's
// height of combo 1111 (68 dialog units) less the face.
TEST(QtHostTest, AComboDropsNoLowerThanItsTemplateSays)
{
    app();
    Window w(IDD_NAVLORE_FORM);
    for (int i = 0; i < 39; ++i)
        w.addString(1111, "배 " + std::to_string(i));
    auto widget = shownWidget(w);
    auto* combo = qobject_cast<QComboBox*>(controlWidget(*widget, w.indexOf(1111)));
    ASSERT_NE(combo, nullptr);
    const DialogUnits du(widget->font());
    const int dropped = du.y(68) - combo->height();
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(popup->height(), dropped);
    EXPECT_GE(popup->height(), dropped - combo->view()->sizeHintForRow(0) - 4);
    combo->hidePopup();
}

// The open-file dialog starts in the folder of the last file chosen in this run.
TEST(QtHostTest, TheOpenFileDialogStartsWhereTheLastFileWasChosen)
{
    app();
    test::TempDir dir;
    const auto file = dir.write("savedat1.tm4", Bytes(4, 0));
    QtHost host;
    std::vector<QString> startedIn;
    host.setFileDialogShownHook([&](QFileDialog& dialog) {
        startedIn.push_back(dialog.directory().absolutePath());
        if (startedIn.size() == 1) {
            dialog.selectFile(QString::fromStdString(file));
            QMetaObject::invokeMethod(&dialog, "accept");
        } else {
            dialog.reject();
        }
    });
    EXPECT_EQ(host.openFileDialog("Tallomar4 XPK 세이브파일|savedat?.tm4|"), file);
    EXPECT_EQ(host.openFileDialog("Tallomar4 XPK 세이브파일|savedat?.tm4|"), std::nullopt);
    ASSERT_EQ(startedIn.size(), 2u);
    EXPECT_EQ(startedIn[0], QDir::currentPath());
    EXPECT_EQ(startedIn[1], QDir(QString::fromStdString(dir.path())).absolutePath());
}

} // namespace
} // namespace navlore
