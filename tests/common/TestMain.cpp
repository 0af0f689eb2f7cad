#include <gtest/gtest.h>

#include <QApplication>

#include "vexa/Services.h"

// Qt's platform plugins keep a few allocations until process exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Gui\nleak:libQt5Core\nleak:libQt5Widgets\nleak:libfontconfig\nleak:libQt5XcbQpa\n"
           "leak:libqoffscreen\n";
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    vexa::DebugMessageMgr::GetDebugMessageMgr()->SetEchoToStderr(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
