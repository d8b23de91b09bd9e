#pragma once

namespace sg::ui {

// Call before the QApplication is created. Turns Qt WebEngine's sandbox off
// only when the process runs as root (Chromium refuses to start as root with
// it), and keeps the engine from reaching out to the network on its own.
void PrepareWebEngine();

} // namespace sg::ui
