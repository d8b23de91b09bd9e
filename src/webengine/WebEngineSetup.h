#pragma once

namespace sg::webengine {

// Call before the QApplication is created. Turns Qt WebEngine's sandbox off
// only when the process runs as root (Chromium refuses to start as root with
// it), and keeps the engine from reaching out to the network on its own.
void PrepareWebEngine();

// For a console program whose standard error carries its own progress: the
// messages Qt and its web engine log on their own (the sandbox notice, the
// graphics back end, the runtime folder) are dropped, and the engine's
// processes log only fatal errors. Critical and fatal messages still show.
// Call before the QApplication is created.
void QuietWebEngine();

} // namespace sg::webengine
