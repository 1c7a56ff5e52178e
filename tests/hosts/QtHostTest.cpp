// What only the Qt host has: combo boxes that drop a list of their own (no taller than the
// template allows), Qt's own open-file dialog, which remembers its folder, and files dropped on
// the main window. Everything both
// hosts do is in the host-conformance suite (HostConformanceTest.cpp).

#include "hosts/qt/QtHost.h"

#include "framework/Framework.h"
#include "framework/Host.h"
#include "framework/HostRules.h"
#include "framework/Window.h"
#include "res/resource.h"
#include "tests/hosts/QtTestApp.h"
#include "tests/support/TempFile.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace navlore {
namespace {

QApplication& app()
{
    return test::qtTestApp();
}

// The window shown and active.
std::unique_ptr<QWidget> shownWidget(Window& w)
{
    auto widget = createWindowWidget(w);
    widget->show();
    widget->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget.get()));
    return widget;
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
    const DialogUnits du = dialogUnits(measureFont(widget->font()));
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

// Asked to start in a folder (where the editor's last save was in an earlier run), the dialog
// starts there; the editor's own files come first, and all files can be chosen too.
TEST(QtHostTest, TheOpenFileDialogStartsInTheFolderAskedAndOffersAllFiles)
{
    app();
    test::TempDir dir;
    QtHost host;
    QString startedIn;
    QStringList filters;
    host.setFileDialogShownHook([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        dialog.reject();
    });
    EXPECT_EQ(host.openFileDialogIn("Tallomar3 세이브파일|savedata.cds|", dir.path()),
              std::nullopt);
    EXPECT_EQ(startedIn, QDir(QString::fromStdString(dir.path())).absolutePath());
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Tallomar3 세이브파일 (savedata.cds)"),
                                    QStringLiteral("모든 파일 (*.*)")}));
}

// However short its text, a message box is wide enough for its caption in bold with the title
// bar's icon and buttons beside it: the window manager would cut it off otherwise.
TEST(QtHostTest, AMessageBoxIsWideEnoughForItsCaption)
{
    app();
    QtHost host;
    for (const bool question : {false, true}) {
        int width = 0;
        int captionWidth = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QFont bold = box->font();
            bold.setBold(true);
            width = box->width();
            captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            box->done(0);
        });
        if (question)
            host.question("예?", "Tallomar 에디터", QuestionButtons::YesNo);
        else
            host.messageBox("정수를 입력하십시오.", "Tallomar 에디터");
        EXPECT_GE(width, captionWidth + 120) << (question ? "question" : "message");
    }
}

// What a screen reader reads from each widget through Qt's accessibility: the name and
// description the host rules give its control, in every template, following a label the program
// changes; a message box is announced with its caption and its text.
TEST(QtHostTest, EveryControlIsNamedForAScreenReader)
{
    app();
    const auto said = [](QWidget* widget, QAccessible::Text what) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(what).toStdString() : std::string("(none)");
    };
    for (const auto& [id, t] : resources().dialogs) {
        Window w(id);
        const AccessibleNames names(t);
        auto widget = createWindowWidget(w);
        for (int i = 0; i < static_cast<int>(w.controls().size()); ++i) {
            QWidget* control = controlWidget(*widget, i);
            if (w.controls()[std::size_t(i)].kind == ControlKind::Static ||
                w.controls()[std::size_t(i)].kind == ControlKind::Icon)
                continue;
            EXPECT_EQ(said(control, QAccessible::Name), names.name(w, i)) << id << " " << i;
            EXPECT_EQ(said(control, QAccessible::Description), names.description(w, i))
                << id << " " << i;
        }
    }

    Window form(IDD_NAVLORE_FORM);
    auto widget = createWindowWidget(form);
    form.setText(IDC_LABEL_VALUE2, "민첩:");
    form.setText(IDC_CAPTION_RECRUIT, "등용");
    EXPECT_EQ(said(controlWidget(*widget, form.indexOf(IDC_VALUE2)), QAccessible::Name), "민첩");
    EXPECT_EQ(said(controlWidget(*widget, form.indexOf(IDC_RECRUIT)), QAccessible::Name),
              "등용, 등 용");

    QtHost host;
    for (const bool question : {false, true}) {
        std::string name, description;
        QTimer::singleShot(0, [&] {
            auto* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            name = said(box, QAccessible::Name);
            description = said(box, QAccessible::Description);
            static_cast<QDialog*>(box)->done(0);
        });
        if (question)
            host.question("저장할까요?", "Tallomar 에디터", QuestionButtons::YesNo);
        else
            host.messageBox("정수를 입력하십시오.", "Tallomar 에디터");
        EXPECT_EQ(name, "Tallomar 에디터");
        EXPECT_EQ(description, question ? "저장할까요?" : "정수를 입력하십시오.");
    }
}

// Files dropped on the main window from a file manager reach the application, local files only.
TEST(QtHostTest, FilesDroppedOnTheMainWindowReachTheApplication)
{
    app();
    struct DropApp final : CWinApp {
        bool InitInstance() override { return true; }
        void OnDropFile(const std::string& path) override { dropped.push_back(path); }
        std::vector<std::string> dropped;
    } application;
    test::TempDir dir;
    const auto file = dir.write("savedata.cds", Bytes(4, 0));
    QtHost host;
    setHost(&host);
    CFrameWnd frame;
    frame.setApp(&application);
    host.showFrame(frame);
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window: without a drag of its own, the application would not deliver it.
        static_cast<QObject*>(host.mainWindow())->event(&event);
    };
    drop({QUrl(QStringLiteral("https://example.org/savedat1.tm4"))});
    EXPECT_TRUE(application.dropped.empty());
    drop({QUrl::fromLocalFile(QString::fromStdString(file))});
    EXPECT_EQ(application.dropped,
              std::vector<std::string>{
                  QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString()});
    setHost(nullptr);
}

} // namespace
} // namespace navlore
