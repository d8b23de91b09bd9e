// The windows on screens of the sizes users have: the offscreen platform with
// two screens side by side, 960 x 540 ("hidpi", what 1920 x 1080 at a scale
// factor of 2 offers in logical pixels; the primary screen) and 1366 x 768
// ("laptop"), with frames around the windows as a window manager draws them. One QApplication for the
// whole test program, Qt WebEngine prepared before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>

#include "webengine/WebEngineSetup.h"

int main(int argc, char** argv) {
    const QString config = QDir::temp().filePath(QString("scenegrab-screens-%1.json").arg(QCoreApplication::applicationPid()));
    {
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return 2;
        file.write(R"({"windowFrameMargins": true, "screens": [
            {"name": "hidpi", "x": 0, "y": 0, "width": 960, "height": 540, "logicalDpi": 96, "dpr": 1},
            {"name": "laptop", "x": 960, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    sg::webengine::PrepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QFile::remove(config);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
