#pragma once

// The one QApplication of the Qt host tests, on the offscreen platform.

#include "hosts/qt/QtHost.h"

#include <QApplication>

namespace navlore::test {

inline QApplication& qtTestApp()
{
    static int argc = 1;
    static char name[] = "qt_host_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* created = new QApplication(argc, argv);
        prepareToolkit();
        return created;
    }();
    return *app;
}

} // namespace navlore::test
