/*
 * Builds a fixed-size top-level window from its form, puts a picture into the form's image box,
 * and signals its own closing while it still exists.
 */
#include "ui/preview/ImagePreviewWindow.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "qtshared/ProgramIcon.h"
#include "qtwidgets/ScreenFit.h"
#include "ui_ImagePreviewWindow.h"

namespace sg::ui {

ImagePreviewWindow::ImagePreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::ImagePreviewWindow>()) {
    ui_->setupUi(this);
    // Closing also deletes the window, so a holder needs a pointer that notices this, such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(qtshared::ProgramIcon());
    move(508, 251);
}

ImagePreviewWindow::~ImagePreviewWindow() = default;

QLabel* ImagePreviewWindow::ImageBox() const { return ui_->imgPreview; }

void ImagePreviewWindow::SetPicture(const QImage& image) {
    ui_->imgPreview->setPixmap(QPixmap::fromImage(image));
}

void ImagePreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; the place is corrected only when the program shows it.
    if (!event->spontaneous()) sg::qtwidgets::KeepOnScreen(this);
}

void ImagePreviewWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

} // namespace sg::ui
