#include "contactsheet/ThumbnailImage.h"

namespace sg::contactsheet {

QImage ThumbnailImage(const sg::review::Thumbnail& thumbnail, QSize box) {
    const int w = thumbnail.width, h = thumbnail.height;
    if (w <= 0 || h <= 0 || thumbnail.rgb.size() < static_cast<std::size_t>(w) * h * 3) return QImage();
    // Wraps the pixels without copying; every path below makes its own copy.
    const QImage view(thumbnail.rgb.data(), w, h, w * 3, QImage::Format_RGB888);
    QImage image = view.convertToFormat(QImage::Format_RGB32);
    if (box.isValid() && (w > box.width() || h > box.height())) {
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace sg::contactsheet
