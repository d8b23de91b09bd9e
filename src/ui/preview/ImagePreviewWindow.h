#pragma once
// frmImagePreview (ImagePreviewWindow.ui): one fixed window whose image box
// imgPreview stretches the picture to its own size, proportions not kept.
#include <QWidget>
#include <memory>

class QLabel;
class QImage;

namespace sg::ui {
namespace Ui {
class ImagePreviewWindow;
}

class ImagePreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImagePreviewWindow(QWidget* parent = nullptr);
    ~ImagePreviewWindow() override;

    void SetPicture(const QImage& image);
    QLabel* ImageBox() const;

signals:
    // Emitted while the window is being closed, before it is gone.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // At its fixed place, as far as it lies within the screen with its frame.
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::ImagePreviewWindow> ui_;
};

} // namespace sg::ui
