#include "qtwidgets/ScreenFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace sg::qtwidgets {
namespace {

QMargins Larger(const QMargins& a, const QMargins& b) {
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                    std::max(a.bottom(), b.bottom()));
}

QMargins ShownFrame(const QWidget* window) {
    if (!window->isVisible() || !window->windowHandle()) return QMargins();
    return window->windowHandle()->frameMargins();
}

// Once the window manager has framed the window (a moment after it is mapped).
constexpr int kFramedAfterMs[] = {0, 300};

const QScreen* ScreenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// Not shown yet: its position is that of its frame, whose size is estimated.
void PlaceBeforeShowing(QWidget* window) {
    const QScreen* screen = ScreenOf(window);
    if (!screen) return;
    const QMargins frame = FrameOf(window);
    const QRect client(window->pos() + QPoint(frame.left(), frame.top()), window->size());
    const QRect fitted = FitWithinScreen(client, frame, screen->availableGeometry());
    if (fitted == client) return;
    if (fitted.size() != client.size()) window->resize(fitted.size());
    window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

// Shown and framed: the client area is placed, with the frame it has.
void PlaceShown(QWidget* window) {
    const QScreen* screen = ScreenOf(window);
    if (!screen) return;
    const QRect client = window->geometry();
    const QRect fitted = FitWithinScreen(client, FrameOf(window), screen->availableGeometry());
    if (fitted != client) window->setGeometry(fitted);
}

} // namespace

QRect FitWithinScreen(const QRect& client, const QMargins& frame, const QRect& room) {
    const int width = std::max(1, std::min(client.width(), room.width() - frame.left() - frame.right()));
    const int height = std::max(1, std::min(client.height(), room.height() - frame.top() - frame.bottom()));
    // The client area's least and most top-left corner that keep the frame in the room.
    const int left = room.left() + frame.left(), top = room.top() + frame.top();
    const int right = room.left() + room.width() - frame.right() - width;
    const int bottom = room.top() + room.height() - frame.bottom() - height;
    const int x = std::max(left, std::min(client.x(), right));
    const int y = std::max(top, std::min(client.y(), bottom));
    return QRect(x, y, width, height);
}

QMargins FrameOf(const QWidget* window) {
    const QMargins own = ShownFrame(window);
    if (!own.isNull()) return own;
    QMargins largest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isWindow()) largest = Larger(largest, ShownFrame(other));
    }
    return largest;
}

void KeepOnScreen(QWidget* window) {
    if (!window) return;
    if (!window->isVisible()) {
        PlaceBeforeShowing(window);
        return;
    }
    const QPointer<QWidget> guard(window);
    for (const int ms : kFramedAfterMs) {
        QTimer::singleShot(ms, window, [guard] {
            if (guard && guard->isVisible()) PlaceShown(guard);
        });
    }
}

} // namespace sg::qtwidgets
