#pragma once
// The browser window frmWebbrowser with its embedded browser, as the main window
// drives it: the browser operations of the batch, plus showing, hiding and
// closing the window, and the notice that the window is being closed.
#include <functional>

#include "download/Browser.h"

namespace sg::webengine {

class BrowserHost : public sg::download::Browser {
public:
    // Creates the window when there is none, then shows it (modeless, no owner).
    virtual void ShowWindow() = 0;
    // Hides the window; the browser and its page stay alive. No window: nothing.
    virtual void HideWindow() = 0;
    // Closes and destroys the window with its browser. No window: nothing.
    virtual void CloseWindow() = 0;
    // Runs while the window is being closed, before it is gone.
    virtual void SetClosedHandler(std::function<void()> handler) = 0;
};

} // namespace sg::webengine
