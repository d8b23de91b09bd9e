#pragma once
// The two screens of ScreensMain.cpp, by name.
#include <QGuiApplication>
#include <QScreen>
#include <QString>

namespace sg::test {

inline QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) return screen;
    }
    return nullptr;
}

} // namespace sg::test
