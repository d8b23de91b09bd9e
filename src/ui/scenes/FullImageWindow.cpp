/*
 * Decodes one image file at full size and shows it centred in a scroll area, or shows the reason
 * as text when that fails. Each ShowImage call replaces title, picture and window size, so one
 * window can serve one image after another. The decoded copy stays in image_; whether it is null
 * decides between text and picture, the size asked for and the return value.
 */
#include "ui/scenes/FullImageWindow.h"

#include <QGuiApplication>
#include <limits>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "contactsheet/ThumbnailImage.h"
#include "qtshared/ProgramIcon.h"
#include "review/Thumbnail.h"
#include "qtwidgets/ScreenFit.h"

namespace sg::ui {

FullImageWindow::FullImageWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmFullImage");
    setWindowIcon(qtshared::ProgramIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    picture_ = new QLabel;
    picture_->setObjectName("imgFull");
    picture_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(picture_);
    // The label fills the viewport, which centres a small picture; a larger one is not shrunk
    // below its pixmap's size, so it scrolls.
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_);
}

bool FullImageWindow::ShowImage(const QString& path, const QString& title) {
    setWindowTitle(title + " - Scenegrab");
    // The decoders of the thumbnails, at full size: a PNG, a CMYK JPEG, and
    // the same limits on what an image may claim.
    const sg::review::ThumbnailResult decoded =
        sg::review::DecodeThumbnail(path.toStdString(), std::numeric_limits<int>::max());
    image_ = decoded.ok ? sg::contactsheet::ThumbnailImage(decoded.thumbnail, QSize()) : QImage();
    if (image_.isNull()) {
        picture_->setPixmap(QPixmap());
        picture_->setText("The image cannot be read: " + QString::fromStdString(decoded.error));
    } else {
        picture_->setText(QString());
        picture_->setPixmap(QPixmap::fromImage(image_));
    }
    // As large as the image, within the screen with its frame and title bar.
    QSize size = image_.isNull() ? QSize(400, 200) : image_.size() + QSize(4, 4);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Only a hidden window changes screens; a visible one stays where it is.
    if (!isVisible() && owner && owner->screen()) setScreen(owner->screen());  // on the Scenes window's screen
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        // With 1920x1040 available the bound is 1728x936, so a 4000x3000 image opens at that size.
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    }
    resize(size);
    sg::qtwidgets::KeepOnScreen(this);
    show();
    // The frame's size is known only once the window is shown, so its place is checked again.
    sg::qtwidgets::KeepOnScreen(this);
    raise();
    activateWindow();
    return !image_.isNull();
}

void FullImageWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace sg::ui
