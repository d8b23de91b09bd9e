#pragma once
// One scene's image at full size, in a window of its own that scrolls when the
// image is larger than the screen.
#include <QImage>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace sg::ui {

class FullImageWindow : public QWidget {
    Q_OBJECT
public:
    explicit FullImageWindow(QWidget* parent = nullptr);

    // Shows the image of `path` (a JPEG, CMYK ones too, or a PNG, decoded as
    // the thumbnails are, within their limits) titled `title`; false (and a
    // text in place of the image, saying why) when it cannot be read.
    bool ShowImage(const QString& path, const QString& title);
    const QImage& Image() const { return image_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QScrollArea* scroll_ = nullptr;
    QLabel* picture_ = nullptr;
    QImage image_;
};

} // namespace sg::ui
