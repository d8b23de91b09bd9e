// The scene map of 1 000 scenes: decoding their browse images small
// (libjpeg-turbo scaled in the DCT domain, on every core, as --map does) and
// drawing the map of 1600 x 1000 (the Blue Marble, each image warped into
// its tilted footprint, outlines, legend), best of 3. Two layouts: a grid
// of 100 WRS-like footprints with 10 acquisitions each, slightly shifted,
// and one stack of 1 000 near-identical footprints filling the map, where
// the images hidden under later ones are left out. Then the PNG, SVG and PDF
// files as --map writes them.
//
//   bench_map [COUNT [WIDTH HEIGHT]]   (default 1000 1000 900)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "map/Basemap.h"
#include "map/MapContent.h"
#include "map/MapFile.h"
#include "map/MapPainter.h"
#include "support/SyntheticScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measures wall time, since decoding is spread over several cores and CPU time would add them up.
// Body runs three times, so it must be repeatable.
template <typename Body>
double BestOf3(Body&& body) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        body();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// A footprint of a descending Landsat pass, about 185 km square, its north-west corner at (lon, lat).
sg::map::Ring Footprint(double lon, double lat) {
    // The corners go north-west, north-east, south-east, south-west, an order Draw relies on. From
    // (10, 60) they are (10, 60), (12.4, 59.7), (12.04, 58.05) and (9.64, 58.35).
    const double w = 2.4, h = 1.65, tilt = 0.3;
    return {{lon, lat}, {lon + w, lat - tilt}, {lon + w - tilt * 1.2, lat - h - tilt}, {lon - tilt * 1.2, lat - h}};
}

// Times in seconds: the whole map, its imagery alone, and the imagery with no image left out. The
// imagery result holds the drawn and covered counts of the last run.
struct Figures {
    double draw = 0;
    double imageryOnly = 0;
    double everyImage = 0;
    sg::map::ImageryResult imagery;
};

Figures Draw(const sg::map::MapContent& content, const sg::map::Basemap& basemap, const std::map<int, QImage>& images) {
    // Hands out pointers into the caller's map, so that map must outlive the lookup and stay
    // unchanged while drawing. A scene without a decoded image gives null.
    const sg::map::ImageLookup lookup = [&images](int index) -> const QImage* {
        const auto it = images.find(index);
        return it == images.end() ? nullptr : &it->second;
    };
    Figures figures;
    figures.draw = BestOf3([&] { sg::map::RenderMap(content, basemap, lookup); });
    // Both imagery timings paint over this one image without clearing it; its pixels are never
    // looked at.
    QImage probe(sg::map::kMapWidth, sg::map::kMapHeight, QImage::Format_RGB32);
    const sg::map::MapProjection projection =
        sg::map::MapProjection::Fit(content.frame, QRectF(0, 0, sg::map::kMapWidth, sg::map::kMapHeight));
    figures.imageryOnly = BestOf3([&] {
        // The painter is created and destroyed within the body, so whatever its end still has to
        // finish is timed too.
        QPainter painter(&probe);
        figures.imagery = sg::map::DrawImagery(painter, content, projection, basemap, lookup);
    });
    // For comparison: every image drawn, none left out.
    figures.everyImage = BestOf3([&] {
        QPainter painter(&probe);
        // Drawn here as well because DrawImagery is given the basemap too; the two times are later
        // set against each other.
        basemap.Draw(painter, projection);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const sg::map::MapScene& scene : content.scenes) {
            const QImage* image = lookup(scene.index);
            const QPolygonF polygon = projection.ToPixels(scene.ring);
            // The first four points serve as the image's corners, in the order Footprint lists
            // them.
            if (image) sg::map::DrawIntoFootprint(painter, *image, polygon, {polygon[0], polygon[1], polygon[2], polygon[3]});
        }
    });
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    // A width without a height is ignored: both sizes then keep their defaults.
    const int width = argc > 3 ? std::atoi(argv[2]) : 1000;
    const int height = argc > 3 ? std::atoi(argv[3]) : 900;
    // atoi gives 0 for text that is no number, so such arguments end here too.
    if (count < 1 || width < 8 || height < 8) {
        std::fprintf(stderr, "usage: bench_map [COUNT [WIDTH HEIGHT]]\n");
        return 2;
    }
    const fs::path dir = fs::temp_directory_path() / ("scenegrab-bench-map-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> distinct;
    // Only 50 images are made and then written in turn under every name, which keeps the
    // preparation short for large counts.
    for (int i = 0; i < 50; ++i) {
        distinct.push_back(sg::test::EncodeJpeg(sg::test::MakeSyntheticScene(width, height, (i % 10) / 10.0, 300u + i, 4), 85));
    }
    sg::review::SceneCatalogue grid, stack;
    grid.folder = stack.folder = dir.string() + "/";
    // The fixed seed gives the same shifts on each run, so that timings can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    for (int i = 0; i < count; ++i) {
        sg::review::SceneRow row;
        row.index = i + 1;
        row.image = std::to_string(i + 1) + ".jpg";
        row.state = sg::review::FileState::Present;
        std::ofstream(dir / row.image, std::ios::binary) << distinct[static_cast<std::size_t>(i) % distinct.size()];
        const int place = i % 100;  // 10 x 10 paths and rows
        // Place 37 is column 7, row 3, so its corner lies at longitude 24, latitude 55.5 before
        // the shift of up to 0.05 degrees.
        row.footprint = Footprint(10 + 2.0 * (place % 10) + jitter(rng), 60 - 1.5 * (place / 10) + jitter(rng));
        // push_back copies the row, so it can be given another footprint below; both catalogues
        // share the same image files.
        grid.rows.push_back(row);
        // The shift shrinks to 0.02 degrees at most, so these footprints cover one another almost
        // wholly.
        row.footprint = Footprint(10 + jitter(rng) * 0.4, 46 + jitter(rng) * 0.4);
        stack.rows.push_back(row);
    }
    const sg::map::Basemap basemap = sg::map::Basemap::Load(sg::map::DefaultBasemapPath());
    std::printf("scene map of %d scenes (browse JPEGs of %d x %d), %d x %d pixels, basemap %s\n", count, width, height,
                sg::map::kMapWidth, sg::map::kMapHeight, basemap.Present() ? basemap.Path().c_str() : "absent");

    int failures = 0;
    for (auto* catalogue : {&grid, &stack}) {
        const char* name = catalogue == &grid ? "grid of 100 footprints x 10" : "stack of near-identical footprints";
        const sg::map::MapContent content = sg::map::BuildMapContent(*catalogue, {}, nullptr, std::nullopt, {});
        std::map<int, QImage> images;
        std::vector<int> unreadable;
        const double decode = BestOf3([&] {
            // Emptied for each of the three runs, so that only the last one's failures are
            // counted.
            unreadable.clear();
            images = sg::map::DecodeMapImages(*catalogue, content, QSize(sg::map::kMapWidth, sg::map::kMapHeight), &unreadable);
        });
        // Added up over both layouts, so one bad file can count twice.
        failures += static_cast<int>(unreadable.size());
        int largest = 0;
        for (const auto& [index, image] : images) largest = std::max({largest, image.width(), image.height()});
        const Figures figures = Draw(content, basemap, images);
        std::printf("  %s:\n", name);
        std::printf("    decode small (all cores):  %7.3f s  (%.2f ms each, largest side %d px)\n", decode,
                    decode * 1000 / count, largest);
        std::printf("    draw the map:              %7.3f s  (aim: under 1 s; %d images drawn, %d hidden under others)\n",
                    figures.draw, figures.imagery.drawn, figures.imagery.covered);
        // The floor of 1e-9 keeps the ratio from dividing by zero.
        std::printf("    of which the imagery:      %7.3f s  (every image drawn, none left out: %.3f s, ratio %.2f)\n",
                    figures.imageryOnly, figures.everyImage, figures.imageryOnly / std::max(1e-9, figures.everyImage));
        std::printf("    decode + draw:             %7.3f s\n", decode + figures.draw);
        // The files are written for the grid alone; each format's three runs overwrite the same
        // file, and its size is read after the last.
        if (catalogue == &grid) {
            const sg::map::ImageLookup lookup = [&images](int index) -> const QImage* {
                const auto it = images.find(index);
                return it == images.end() ? nullptr : &it->second;
            };
            for (const char* ending : {".png", ".svg", ".pdf"}) {
                const std::string out = (dir / (std::string("map") + ending)).string();
                const double write = BestOf3([&] { sg::map::WriteMap(out, content, basemap, lookup); });
                std::printf("    write %s:                %7.3f s  (%.0f KiB)\n", ending, write,
                            double(fs::file_size(out)) / 1024.0);
            }
        }
    }
    // The folder goes before the result is returned, so images that failed to decode leave nothing
    // behind but the message and exit code 1.
    fs::remove_all(dir);
    if (failures) std::printf("  %d images did not decode\n", failures);
    return failures ? 1 : 0;
}
