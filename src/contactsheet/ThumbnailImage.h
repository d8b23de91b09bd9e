#pragma once
// A decoded thumbnail as a QImage, shrunk smoothly to fit a box.
#include <QImage>
#include <QSize>

#include "review/Thumbnail.h"

namespace sg::contactsheet {

// The thumbnail's pixels as an RGB32 image, shrunk (never enlarged) to fit
// `box` with its proportions kept. A null image for an empty thumbnail.
QImage ThumbnailImage(const sg::review::Thumbnail& thumbnail, QSize box);

} // namespace sg::contactsheet
