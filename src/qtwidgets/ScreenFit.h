#pragma once
// Top-level windows kept on their screen: the whole window, its frame and
// title bar included, within the screen's available area (without panels and
// docks), moved as little as it takes and made smaller only when it is larger
// than that area.
#include <QMargins>
#include <QRect>

class QWidget;

namespace sg::qtwidgets {

// Where a window whose client area is `client` and whose frame adds `frame`
// goes so that the frame lies within `room`: the client area returned, at the
// same place when it fits, else moved in (and cut down to the room's size).
QRect FitWithinScreen(const QRect& client, const QMargins& frame, const QRect& room);

// The frame `window` has, or before it has one (not shown yet, or the window
// manager has not told it), the largest of the program's shown windows.
QMargins FrameOf(const QWidget* window);

// Moves (and if need be resizes) `window` so that it lies within its
// screen's available area, frame included: before it is shown, with the
// frame the program's other windows have; shown (from its showEvent, say),
// once the window manager has framed it.
void KeepOnScreen(QWidget* window);

} // namespace sg::qtwidgets
