#pragma once
// A working folder of scenes made by hand: a catalogue whose rows name JPEG
// files of one plain colour each, written with Qt, and rows whose image is
// missing. Needs a QGuiApplication.
#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>

#include "review/SceneRow.h"
#include "support/TempDir.h"

namespace sgtest {

inline void WriteJpeg(const std::string& path, int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(QString::fromStdString(path), "JPEG", 90);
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
    void AddMany(int count, const QColor& colour) {
        for (int i = 0; i < count; ++i) Add(colour);
    }

    TempDir dir;
    sg::review::SceneCatalogue catalogue;
};

} // namespace sgtest
