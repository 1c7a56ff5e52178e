// The Qt host on the offscreen platform: what a person does to the widgets reaches the window's
// state and handlers, and the program's own changes reach the widgets without notifications.

#include "platform/qt/QtHost.h"

#include "tests/platform/TestWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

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

} // namespace
} // namespace navlore
