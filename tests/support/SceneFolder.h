#pragma once
// A working folder of scenes made by hand: a catalogue whose rows name JPEG
// files of one plain colour each, written with Qt, and rows whose image is
// missing. Needs a QGuiApplication.
#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>

#include "review/SceneCatalogueData.h"
#include "support/TempDir.h"

namespace sg::test {

inline void WriteJpeg(const std::string& path, int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(QString::fromStdString(path), "JPEG", 90);
}

// Dark green land with white cloud over its left `cloud` share of the width.
inline void WriteCloudyJpeg(const std::string& path, int width, int height, double cloud) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 20));
    const int cloudWidth = static_cast<int>(width * cloud);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < cloudWidth; ++x) image.setPixelColor(x, y, QColor(245, 245, 245));
    }
    image.save(QString::fromStdString(path), "JPEG", 95);
}

class SceneFolder {
public:
    SceneFolder() {
        catalogue.folder = dir.folder();
        catalogue.dataCentre = "EDC";
        catalogue.gatewayVersion = "3.6.2";
    }

    // Adds scene rows.size() + 1: its image in `colour`, or missing when `colour` is invalid.
    sg::review::SceneRow& Add(const QColor& colour, std::string acquired = "2000-01-15T10:22:33",
                              int width = 96, int height = 80) {
        sg::review::SceneRow row;
        row.index = static_cast<int>(catalogue.rows.size()) + 1;
        row.image = "scene" + std::to_string(row.index) + ".jpg";
        row.acquired = std::move(acquired);
        row.link = "http://gateway.example/browse?item=" + std::to_string(row.index);
        if (colour.isValid()) {
            WriteJpeg(dir.file(row.image), width, height, colour);
            row.state = sg::review::FileState::Present;
            row.bytes = std::filesystem::file_size(dir.file(row.image));
        }
        catalogue.rows.push_back(row);
        return catalogue.rows.back();
    }
    // Adds a scene whose image is cloudy over `cloud` of its width.
    sg::review::SceneRow& AddCloudy(double cloud, std::string acquired, int width = 96, int height = 80) {
        sg::review::SceneRow& row = Add(QColor(), std::move(acquired));
        WriteCloudyJpeg(dir.file(row.image), width, height, cloud);
        row.state = sg::review::FileState::Present;
        row.bytes = std::filesystem::file_size(dir.file(row.image));
        return row;
    }
    void AddMany(int count, const QColor& colour) {
        for (int i = 0; i < count; ++i) Add(colour);
    }

    TempDir dir;
    sg::review::SceneCatalogue catalogue;
};

} // namespace sg::test
