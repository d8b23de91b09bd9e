#pragma once
// The preview window frmImagePreview as the main window drives it: the
// operations of the image fetch, plus hiding and closing the window, and the
// notice that the window is being closed.
#include <functional>

#include "download/PreviewWindowPort.h"

namespace sg::ui {

class PreviewHost : public sg::download::PreviewWindowPort {
public:
    // Hides the window; it keeps its picture. No window: nothing.
    virtual void HidePreview() = 0;
    // Closes and destroys the window with its picture. No window: nothing.
    virtual void ClosePreview() = 0;
    // Runs while the window is being closed, before it is gone.
    virtual void SetClosedHandler(std::function<void()> handler) = 0;
};

} // namespace sg::ui
