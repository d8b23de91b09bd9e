/*
 * Keeps track of one preview window and makes it on demand: showing it or setting a picture goes
 * through EnsureWindow, while hiding and closing act only on a window that exists. A closing
 * window reports back by its signal.
 */
#include "ui/preview/ImagePreviewHost.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QObject>

#include "state/StepError.h"
#include "ui/preview/ImagePreviewWindow.h"

namespace sg::ui {

ImagePreviewHost::~ImagePreviewHost() {
    if (window_) {
        // The connected lambda holds `this`, so it is cut off before the window is destroyed.
        window_->disconnect();
        delete window_.data();
    }
}

ImagePreviewWindow& ImagePreviewHost::EnsureWindow() {
    if (!window_) {
        auto* window = new ImagePreviewWindow(nullptr);
        QObject::connect(window, &ImagePreviewWindow::closing, window, [this, window] {
            // Forgotten before the handler runs, so a handler that asks for the preview again gets
            // a new window, not the closing one.
            if (window_ == window) window_ = nullptr;
            if (closed_) closed_();
        });
        window_ = window;
    }
    return *window_;
}

void ImagePreviewHost::ShowPreview() {
    ImagePreviewWindow& window = EnsureWindow();
    const bool wasVisible = window.isVisible();
    window.show();
    if (wasVisible) window.raise();
}

void ImagePreviewHost::SetPreviewPicture(const std::string& path) {
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)));
    // The bytes decide the format, so a PNG named .jpg still opens.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw sg::StepError("cannot show the picture " + path + ": " + reader.errorString().toStdString());
    EnsureWindow().SetPicture(image);
}

void ImagePreviewHost::HidePreview() {
    if (window_) window_->hide();
}

void ImagePreviewHost::ClosePreview() {
    if (window_) window_->close();
}

} // namespace sg::ui
