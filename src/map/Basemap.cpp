/*
 * Loads a world image and paints the part of it that a map projection shows. A failed decode is
 * kept as error text, and drawing then falls back to a plain sea colour. The image is taken to
 * span longitudes -180 to 180 from its left edge and latitudes 90 to -90 from its top, and is
 * repeated for every 360 degree turn in view.
 */
#include "map/Basemap.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "contactsheet/ThumbnailImage.h"
#include "review/Thumbnail.h"

namespace sg::map {
namespace {

const QColor kSea(28, 62, 104);
const QColor kBeyondPoles(18, 22, 30);

} // namespace

// A variable that is set but empty counts as unset.
std::string DefaultBasemapPath() {
    const char* named = std::getenv(kBasemapVariable);
    return named && *named ? std::string(named) : std::string(kBlueMarblePath);
}

Basemap Basemap::Load(const std::string& path) {
    Basemap basemap;
    basemap.path_ = path;
    // At full size: the decoder scales only when asked for fewer pixels.
    const sg::review::ThumbnailResult result = sg::review::DecodeThumbnail(path, 1 << 14);
    if (!result.ok) {
        basemap.error_ = result.error;
        return basemap;
    }
    basemap.image_ = sg::contactsheet::ThumbnailImage(result.thumbnail, QSize());
    return basemap;
}

QString Basemap::AbsentNote() const {
    QString text = "No basemap: " + QString::fromStdString(path_);
    text += error_.empty() ? QString(" cannot be read") : " cannot be read (" + QString::fromStdString(error_) + ")";
    return text + "; sea and grid only";
}

void Basemap::Draw(QPainter& painter, const MapProjection& projection) const {
    const QRectF target = projection.Target();
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    // Painted first, so it stays visible wherever the view reaches past 90 degrees north or south.
    painter.fillRect(target, kBeyondPoles);
    const LonLatBox shown = projection.Shown();
    const double south = std::max(shown.south, -90.0), north = std::min(shown.north, 90.0);
    if (south >= north) {
        painter.restore();
        return;
    }
    if (!Present()) {
        const QPointF top = projection.ToPixel(shown.west, north), bottom = projection.ToPixel(shown.east, south);
        painter.fillRect(QRectF(top, bottom), kSea);
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double perDegreeX = image_.width() / 360.0, perDegreeY = image_.height() / 180.0;
    // Each turn of the world the view reaches, its shown part only.
    const int firstTurn = static_cast<int>(std::floor((shown.west + 180.0) / 360.0));
    // A view from 170 to 190 gives turns 0 and 1: the first draws 170 to 180, the second 180 to
    // 190 with offset 360, which starts at the image's left edge.
    const int lastTurn = static_cast<int>(std::floor((shown.east + 180.0) / 360.0));
    for (int turn = firstTurn; turn <= lastTurn; ++turn) {
        const double offset = 360.0 * turn;
        const double west = std::max(shown.west, -180.0 + offset), east = std::min(shown.east, 180.0 + offset);
        // A view ending exactly at 180 still counts turn 1, whose part has no width.
        if (west >= east) continue;
        const QRectF source((west - offset + 180.0) * perDegreeX, (90.0 - north) * perDegreeY,
                            (east - west) * perDegreeX, (north - south) * perDegreeY);
        const QRectF onMap(projection.ToPixel(west, north), projection.ToPixel(east, south));
        painter.drawImage(onMap, image_, source);
    }
    painter.restore();
}

} // namespace sg::map
