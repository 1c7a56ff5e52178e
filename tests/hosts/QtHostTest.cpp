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
#include <QPalette>
#include <QRadioButton>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// A dark palette, as a dark desktop theme gives one (its shadow black, as Qt makes it), and one
// like Windows' black high contrast theme.
QPalette makePalette(QColor window, QColor text, QColor base, QColor light, QColor mid,
                     QColor highlight, QColor highlightedText, QColor disabledText)
{
    QPalette p(text, window, light, window.darker(150), mid, text, Qt::white, base, window);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

// The contrast of two colours as WCAG reckons it, from 1 (the same) to 21 (black and white).
double contrastRatio(QColor a, QColor b)
{
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether c lies between a and b, as text antialiased from b onto a does.
bool between(QColor c, QColor a, QColor b)
{
    double best = 1e9;
    for (int step = 0; step <= 64; ++step) {
        const double t = step / 64.0;
        const auto mix = [&](int x, int y) { return x + (y - x) * t; };
        best = std::min(best, std::max({std::abs(c.red() - mix(a.red(), b.red())),
                                        std::abs(c.green() - mix(a.green(), b.green())),
                                        std::abs(c.blue() - mix(a.blue(), b.blue()))}));
    }
    return best <= 12;
}

// The window's palette applied to everything the host draws itself, in a dark and in a high
// contrast palette, in the main form and in a dialog: a group box's frame in the palette's mid
// and light colours and its title in the window text colour, an edit's border in the window text
// colour round the base colour, and a radio button's focus frame (once the keyboard moved the
// focus) in the window text colour. With NAVLORE_PALETTE_SHOTS set, the windows are written
// there as <palette>-<template>.png, to be looked at.
TEST(QtHostTest, WhatTheHostDrawsTakesItsColoursFromThePalette)
{
    app();
    // The palette of the other tests is given back however this one ends.
    const struct PaletteBack {
        QPalette palette = QApplication::palette();
        ~PaletteBack() { QApplication::setPalette(palette); }
    } back;
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {
        {"dark",
         makePalette(QColor(0x2d, 0x2d, 0x2d), QColor(0xe6, 0xe6, 0xe6), QColor(0x1e, 0x1e, 0x1e),
                     QColor(0x5a, 0x5a, 0x5a), QColor(0x8a, 0x8a, 0x8a), QColor(0x3d, 0x7a, 0xd6),
                     Qt::white, QColor(0x80, 0x80, 0x80))},
        {"high-contrast",
         makePalette(Qt::black, Qt::white, Qt::black, Qt::white, QColor(0xc0, 0xc0, 0xc0),
                     QColor(0x1a, 0xeb, 0xff), Qt::black, QColor(0x3f, 0xf2, 0x3f))},
    };
    const QByteArray shots = qgetenv("NAVLORE_PALETTE_SHOTS");
    for (const auto& [name, palette] : palettes) {
        QApplication::setPalette(palette);
        for (const int id : {IDD_NAVLORE_FORM, IDD_SETTINGS}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(id));
            Window w(id);
            auto widget = shownWidget(w);
            const auto first = [&](ControlKind kind, bool titled = false) {
                for (int i = 0; i < static_cast<int>(w.controls().size()); ++i)
                    if (w.controls()[std::size_t(i)].kind == kind &&
                        (!titled || !w.controls()[std::size_t(i)].text.empty()))
                        return i;
                return -1;
            };
            const auto control = [&](int index) {
                return index < 0 ? nullptr : controlWidget(*widget, index);
            };
            const auto at = [&](const QImage& image, QWidget* control, int x, int y) {
                return image.pixelColor(control->mapTo(widget.get(), QPoint(x, y)));
            };
            QImage image = widget->grab().toImage();
            if (!shots.isEmpty())
                image.save(QString::fromUtf8(shots) +
                           QStringLiteral("/%1-%2.png").arg(QLatin1String(name)).arg(id));

            const int groupIndex = first(ControlKind::GroupBox, true);
            QWidget* group = control(groupIndex);
            ASSERT_NE(group, nullptr);
            const QFontMetrics fm = group->fontMetrics();
            const int middle = fm.height() + (group->height() - fm.height()) / 2;
            EXPECT_EQ(at(image, group, 0, middle), palette.color(QPalette::Mid));
            EXPECT_EQ(at(image, group, 1, middle), palette.color(QPalette::Light));
            // Where the title is written, a character's width in, nothing but its letters on
            // the window.
            const QString title =
                QString::fromStdString(w.controls()[std::size_t(groupIndex)].text);
            int textPixels = 0;
            for (int y = 0; y < fm.height(); ++y)
                for (int x = fm.averageCharWidth() + 1;
                     x < fm.averageCharWidth() + fm.horizontalAdvance(title); ++x) {
                    const QColor c = at(image, group, x, y);
                    EXPECT_TRUE(between(c, palette.color(QPalette::Window),
                                        palette.color(QPalette::WindowText)))
                        << x << "," << y << " " << c.name().toStdString();
                    textPixels += contrastRatio(c, palette.color(QPalette::Window)) >= 4.5;
                }
            EXPECT_GT(textPixels, 20);

            QWidget* edit = control(first(ControlKind::Edit));
            ASSERT_NE(edit, nullptr);
            const auto state = edit->isEnabled() ? QPalette::Active : QPalette::Disabled;
            EXPECT_EQ(at(image, edit, 0, edit->height() / 2),
                      palette.color(state, QPalette::WindowText));
            EXPECT_EQ(at(image, edit, edit->width() - 2, edit->height() / 2),
                      palette.color(state, QPalette::Base));

            // The focus frame: what changes when the radio button takes the focus from the
            // keyboard (which a Tab or an arrow key marks on the window).
            auto* radio = qobject_cast<QRadioButton*>(control(first(ControlKind::Radio)));
            ASSERT_NE(radio, nullptr);
            const QImage unfocused = radio->grab().toImage();
            widget->setAttribute(Qt::WA_KeyboardFocusChange);
            radio->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return radio->hasFocus(); }));
            const QImage focused = radio->grab().toImage();
            QStyleOptionButton option;
            option.initFrom(radio);
            const QRect circle =
                radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            // The circle stands out from the window, whatever its colour.
            double ring = 1;
            for (int y = circle.top(); y <= circle.bottom(); ++y)
                for (int x = circle.left(); x <= circle.right(); ++x)
                    ring = std::max(ring, contrastRatio(at(image, radio, x, y),
                                                        palette.color(QPalette::Window)));
            EXPECT_GE(ring, 3.0);
            int changed = 0;
            for (int y = 0; y < focused.height(); ++y)
                for (int x = 0; x < focused.width(); ++x)
                    if (!circle.contains(x, y) && focused.pixel(x, y) != unfocused.pixel(x, y)) {
                        ++changed;
                        EXPECT_EQ(focused.pixelColor(x, y), palette.color(QPalette::WindowText))
                            << x << "," << y;
                    }
            EXPECT_GT(changed, 20);
        }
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
