#include "ui/preview/ImagePreviewWindow.h"

#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "qtshared/ProgramIcon.h"

namespace sg::ui {

ImagePreviewWindow::ImagePreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmImagePreview");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Image Preview");
    setWindowIcon(ProgramIcon());
    setFixedSize(395, 343);
    move(508, 251);

    imgPreview_ = new QLabel(this);
    imgPreview_->setObjectName("imgPreview");
    imgPreview_->setGeometry(0, 0, 393, 337);
    imgPreview_->setScaledContents(true);
}

void ImagePreviewWindow::SetPicture(const QImage& image) {
    imgPreview_->setPixmap(QPixmap::fromImage(image));
}

void ImagePreviewWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

} // namespace sg::ui
