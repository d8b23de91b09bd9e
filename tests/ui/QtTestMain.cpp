// The windows under test need one QApplication for the whole test program,
// with Qt WebEngine prepared before it; this main() is used instead of gtest_main's.
#include <gtest/gtest.h>

#include <QApplication>

#include "webengine/WebEngineSetup.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    sg::webengine::PrepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
