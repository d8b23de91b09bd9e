#pragma once
// The one preview window: created on first use (hidden unless shown), forgotten
// as soon as it is being closed, so the next use creates a new, empty one.
#include <QPointer>
#include <functional>
#include <string>

#include "ui/preview/ImagePreviewWindow.h"
#include "ui/preview/PreviewHost.h"

namespace sg::ui {
class ImagePreviewWindow;

class ImagePreviewHost : public PreviewHost {
public:
    ImagePreviewHost() = default;
    ~ImagePreviewHost() override;
    ImagePreviewHost(const ImagePreviewHost&) = delete;
    ImagePreviewHost& operator=(const ImagePreviewHost&) = delete;

    void ShowPreview() override;
    // Decodes the file first; when it cannot be decoded the box keeps its picture
    // and StepError names the file.
    void SetPreviewPicture(const std::string& path) override;
    void HidePreview() override;
    void ClosePreview() override;
    void SetClosedHandler(std::function<void()> handler) override { closed_ = std::move(handler); }

    // The window now in use, or nullptr when there is none.
    ImagePreviewWindow* Window() const { return window_; }

private:
    ImagePreviewWindow& EnsureWindow();

    QPointer<ImagePreviewWindow> window_;
    std::function<void()> closed_;
};

} // namespace sg::ui
