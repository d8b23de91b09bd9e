// The map of the Scenes window on 1 000 scenes with footprints: the time from
// showing the map (the window just opened, its thumbnails loading) until
// every image is drawn in its footprint, and the time of a full repaint of
// the map at 1600 x 1000 (imagery and overlay), best of 5, once the images
// are in. The images come from the window's thumbnail loader and cache, and
// the map's own small decodes for what the cache does not keep.
//
//   bench_map_view [COUNT]   (default 1000)
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "support/SyntheticScene.h"
#include "ui/scenes/MapView.h"
#include "ui/scenes/SceneDialogs.h"
#include "ui/scenes/ScenesWindow.h"

namespace {

namespace fs = std::filesystem;

class NoDialogs : public sg::ui::SceneDialogs {
public:
    void ChooseSaveFile(QWidget*, const std::string&, const std::string&, const std::string&, Chosen) override {}
    void Message(QWidget*, const std::string&, sg::MsgIcon) override {}
};

sg::map::Ring Footprint(double lon, double lat) {
    const double w = 2.4, h = 1.65, tilt = 0.3;
    return {{lon, lat}, {lon + w, lat - tilt}, {lon + w - tilt * 1.2, lat - h - tilt}, {lon - tilt * 1.2, lat - h}};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (count < 1) {
        std::fprintf(stderr, "usage: bench_map_view [COUNT]\n");
        return 2;
    }
    const fs::path dir = fs::temp_directory_path() / ("scenegrab-bench-map-view-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> distinct;
    for (int i = 0; i < 40; ++i) {
        distinct.push_back(sg::test::EncodeJpeg(sg::test::MakeSyntheticScene(1000, 900, (i % 10) / 10.0, 500u + i, 4), 85));
    }
    sg::review::SceneCatalogue catalogue;
    catalogue.folder = dir.string() + "/";
    catalogue.dataCentre = "STAC";
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    for (int i = 0; i < count; ++i) {
        sg::review::SceneRow row;
        row.index = i + 1;
        row.image = std::to_string(i + 1) + ".jpg";
        row.acquired = "2001-0" + std::to_string(1 + i % 9) + "-15T10:00:00";
        const std::string& bytes = distinct[static_cast<std::size_t>(i) % distinct.size()];
        std::ofstream(dir / row.image, std::ios::binary) << bytes;
        row.state = sg::review::FileState::Present;
        row.bytes = bytes.size();
        const int place = i % 100;
        row.footprint = Footprint(10 + 2.0 * (place % 10) + jitter(rng), 60 - 1.5 * (place / 10) + jitter(rng));
        catalogue.rows.push_back(row);
    }
    NoDialogs dialogs;
    sg::ui::ScenesWindow window(sg::ui::ScenesWindowServices{
        dialogs, [&catalogue](const std::string&) { return catalogue; }, [](const std::string&) { return std::set<int>(); }});
    window.resize(2000, 1100);
    window.OpenFolder(catalogue.folder);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "the window was not shown\n");
    auto* map = window.findChild<sg::ui::MapView*>("mapScenes");
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton*>("cmdMap")->setChecked(true);
    map->resize(1600, 1000);
    while ((map->ImagesHeld() < count || map->Decoding() > 0) && clock.elapsed() < 120000) QTest::qWait(5);
    const double allIn = static_cast<double>(clock.elapsed()) / 1000.0;
    const int held = map->ImagesHeld();
    QTest::qWait(300);
    map->resize(1600, 1000);
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        map->ZoomBy(run % 2 ? 1.0 / 1.01 : 1.01);  // the imagery must be drawn anew
        QElapsedTimer paint;
        paint.start();
        map->repaint();
        best = std::min(best, static_cast<double>(paint.nsecsElapsed()) / 1e9);
    }
    std::printf("map of the Scenes window, %d scenes with footprints, %d x %d pixels\n", count, map->width(), map->height());
    std::printf("  every image on the map:     %7.3f s after the map was shown, the window just opened (%d of %d)\n",
                allIn, held, count);
    std::printf("  a full repaint:             %7.3f s  (aim: under 1 s)\n", best);
    window.close();
    fs::remove_all(dir);
    return held == count ? 0 : 1;
}
