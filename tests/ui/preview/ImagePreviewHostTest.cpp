// The preview window of the image being fetched.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <string>

#include "state/StepError.h"
#include "support/TempDir.h"
#include "ui/preview/ImagePreviewHost.h"
#include "ui/preview/ImagePreviewWindow.h"

namespace {

using sg::test::TempDir;

// Saves a real 60 by 10 JPEG, gives it to an ImagePreviewHost, and checks that the window made for
// it stays hidden while its label takes the picture. A damaged and a missing file must then each
// raise a StepError that names the file, with the first picture still in place. Showing and hiding
// come last and work on that same window object.
TEST(ImagePreviewHost, StretchesThePictureAndKeepsItWhenAFileCannotBeDecoded) {
    TempDir folder;
    QImage wide(60, 10, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(QString::fromStdString(folder.file("150100_102233.jpg")), "JPG"));
    folder.write("damaged.jpg", "\xFF\xD8 not really a picture");

    sg::ui::ImagePreviewHost host;
    host.SetPreviewPicture(folder.file("150100_102233.jpg"));
    sg::ui::ImagePreviewWindow* window = host.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());  // created hidden by the picture
    QLabel* box = window->findChild<QLabel*>("imgPreview");
    ASSERT_EQ(box, window->ImageBox());
    EXPECT_EQ(box->geometry(), QRect(0, 0, 393, 337));
    EXPECT_TRUE(box->hasScaledContents());
    // The pixmap keeps its own 60 by 10 size, because scaled contents are stretched only on
    // painting; this size therefore tells which picture is loaded.
    EXPECT_EQ(box->pixmap().size(), QSize(60, 10));

    for (const char* name : {"damaged.jpg", "missing.jpg"}) {
        SCOPED_TRACE(name);
        try {
            host.SetPreviewPicture(folder.file(name));
            ADD_FAILURE() << "no failure";
        } catch (const sg::StepError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        EXPECT_EQ(box->pixmap().size(), QSize(60, 10));
    }

    host.ShowPreview();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Image Preview");
    EXPECT_EQ(window->size(), QSize(395, 343));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->pos(), QPoint(508, 251));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    host.HidePreview();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(host.Window(), window);
}

} // namespace
