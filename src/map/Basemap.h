#pragma once
// The world image under the scene map: NASA's Blue Marble as Debian's
// xplanet-images ships it (2048 x 1024, plate carrée, the whole world from
// 180°W and 90°N). Where it is absent the map is drawn on a plain sea.
#include <QImage>
#include <QString>
#include <string>

#include "map/MapGeometry.h"

class QPainter;

namespace sg::map {

inline constexpr const char* kBlueMarblePath = "/usr/share/xplanet/images/earth.jpg";
// The environment variable that names another world image.
inline constexpr const char* kBasemapVariable = "SCENEGRAB_BASEMAP";

// The world image to use: the one SCENEGRAB_BASEMAP names, else the Blue Marble.
std::string DefaultBasemapPath();

class Basemap {
public:
    Basemap() = default;
    // Decodes the JPEG at `path` (libjpeg-turbo); an absent or unreadable
    // file gives a basemap that is not Present(), with the reason.
    static Basemap Load(const std::string& path);

    bool Present() const { return !image_.isNull(); }
    const QImage& Image() const { return image_; }
    const std::string& Path() const { return path_; }
    // "No basemap: <path> is not there": the note the map carries without one.
    QString AbsentNote() const;

    // Fills the projection's target: the framed part of the world image scaled
    // smoothly (repeated a turn east and west, for a frame across the
    // antimeridian), or the plain sea; beyond the poles a dark ground.
    void Draw(QPainter& painter, const MapProjection& projection) const;

private:
    QImage image_;
    std::string path_;
    std::string error_;
};

} // namespace sg::map
