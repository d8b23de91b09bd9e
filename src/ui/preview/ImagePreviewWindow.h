#pragma once
// frmImagePreview: one fixed window whose image box imgPreview stretches the
// picture to its own size, proportions not kept.
#include <QWidget>

class QLabel;
class QImage;

namespace sg::ui {

class ImagePreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImagePreviewWindow(QWidget* parent = nullptr);

    void SetPicture(const QImage& image);
    QLabel* ImageBox() const { return imgPreview_; }

signals:
    // Emitted while the window is being closed, before it is gone.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* imgPreview_ = nullptr;
};

} // namespace sg::ui
