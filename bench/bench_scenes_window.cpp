// The Scenes window on a large folder: the time until the first screen of
// thumbnails is painted, and the resident memory after scrolling through every
// scene, for a small and a large folder measured in the same run (each in a
// process of its own, so that one does not inherit the other's memory). The
// ratios show whether either grows with the number of scenes; the cache's own
// limit is printed beside them. Then the time the timeline of every scene
// takes to open (built and painted) against the first screen's time, once
// while the thumbnails still load and once with every scene measured.
//
//   bench_scenes_window [SCENES [BASELINE]]     (default 5000 against 1000)
//
// The listing comes from the demo gateway's listing writer; the images are
// browse-sized JPEGs (a few dozen distinct ones, linked under every name).
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "review/SceneCatalogue.h"
#include "state/HostsConfig.h"
#include "support/TempDir.h"
#include "ui/scenes/SceneDialogs.h"
#include "ui/scenes/SceneGridView.h"
#include "ui/scenes/SceneListModel.h"
#include "ui/scenes/ScenesWindow.h"
#include "ui/scenes/ThumbnailLoader.h"
#include "ui/scenes/TimelineView.h"

namespace {

constexpr int kDistinctImages = 40;

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// A browse-sized scene: land with clouds of a random share.
void WriteScene(const std::string& path, std::mt19937& random) {
    QImage image(800, 700, QImage::Format_RGB32);
    image.fill(QColor(static_cast<int>(40 + random() % 40), static_cast<int>(70 + random() % 60), 30));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 240, 240));
    const int clouds = static_cast<int>(random() % 12);
    for (int i = 0; i < clouds; ++i) {
        painter.drawEllipse(static_cast<int>(random() % 700), static_cast<int>(random() % 600),
                            60 + static_cast<int>(random() % 200), 60 + static_cast<int>(random() % 160));
    }
    painter.end();
    image.save(QString::fromStdString(path), "JPEG", 85);
}

class NoDialogs : public sg::ui::SceneDialogs {
public:
    void ChooseSaveFile(QWidget*, const std::string&, const std::string&, const std::string&, Chosen) override {}
    void Message(QWidget*, const std::string& text, sg::MsgIcon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
};

// Every scene the grid shows on screen has its thumbnail.
bool ScreenLoaded(sg::ui::ScenesWindow& window) {
    sg::ui::SceneGridView* grid = window.Grid();
    const QRect screen = grid->viewport()->rect();
    const int rows = grid->model()->rowCount();
    // Cells are laid out in row order: the first one on screen by halving.
    int low = 0, high = rows;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (grid->visualRect(grid->model()->index(middle, 0)).bottom() < screen.top()) low = middle + 1;
        else high = middle;
    }
    bool any = false;
    for (int row = low; row < rows; ++row) {
        const QModelIndex at = grid->model()->index(row, 0);
        if (!grid->visualRect(at).intersects(screen)) break;
        any = true;
        if (!window.Thumbnails().Find(at.data(sg::ui::SceneIndexRole).toInt())) return false;
    }
    return any;
}

void WaitForScreen(sg::ui::ScenesWindow& window) {
    while (!ScreenLoaded(window)) QApplication::processEvents(QEventLoop::AllEvents, 5);
    window.Grid()->viewport()->repaint();
}

int RunChild(int scenes, int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sg::test::TempDir work;
    const std::string listing = work.file("EOS Data Gateway Listing.htm");
    const std::string writer = std::string(SG_BIN_DIR) + "/demo-gateway --write-listing '" + listing +
                               "' --port 1 --centre EDC --version 3.6.2 --scenes " + std::to_string(scenes) +
                               " > /dev/null";
    if (std::system(writer.c_str()) != 0) {
        std::fprintf(stderr, "the listing writer failed: %s\n", writer.c_str());
        return 1;
    }
    const sg::HostsConfig hosts = sg::HostsConfig::Defaults();
    const sg::review::SceneCatalogue probe = sg::review::LoadSceneCatalogue(work.folder(), hosts);
    std::mt19937 random(7);
    for (int i = 0; i < kDistinctImages; ++i) WriteScene(work.file("model" + std::to_string(i) + ".jpg"), random);
    for (const sg::review::SceneRow& row : probe.rows) {
        std::error_code ec;
        std::filesystem::create_hard_link(work.file("model" + std::to_string(row.index % kDistinctImages) + ".jpg"),
                                          probe.ImagePath(row), ec);
    }

    NoDialogs dialogs;
    const double before = ResidentMiB();
    QElapsedTimer timer;
    timer.start();
    double readMs = 0;
    sg::ui::ScenesWindow window({dialogs, [&](const std::string& folder) {
                                     QElapsedTimer reading;
                                     reading.start();
                                     sg::review::SceneCatalogue catalogue = sg::review::LoadSceneCatalogue(folder, hosts);
                                     readMs = static_cast<double>(reading.elapsed());
                                     return catalogue;
                                 }, {}});
    window.resize(1280, 900);
    window.OpenFolder(work.folder());
    window.show();
    WaitForScreen(window);
    const double firstScreen = static_cast<double>(timer.elapsed());
    const double afterFirst = ResidentMiB();

    timer.restart();
    QScrollBar* bar = window.Grid()->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += window.Grid()->viewport()->height()) {
        bar->setValue(value);
        WaitForScreen(window);
    }
    bar->setValue(bar->maximum());
    WaitForScreen(window);
    const double scrolled = static_cast<double>(timer.elapsed());
    const double afterScroll = ResidentMiB();
    while (window.Thumbnails().Remaining() > 0) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double afterAll = ResidentMiB();

    // The timeline opened, then closed and opened again with every scene measured.
    double timelineMs[2] = {0, 0};
    for (double& ms : timelineMs) {
        window.ShowTimeline(false);
        QApplication::processEvents();
        timer.restart();
        window.ShowTimeline(true);
        QApplication::processEvents();
        window.Timeline()->viewport()->repaint();
        ms = static_cast<double>(timer.elapsed());
    }

    std::printf("%d %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", scenes, firstScreen, scrolled, before,
                afterFirst, afterScroll, afterAll, static_cast<double>(window.Thumbnails().CacheLimit()) / 1048576.0, readMs, timelineMs[0],
                timelineMs[1]);
    return 0;
}

struct Figures {
    int scenes = 0;
    double firstMs = 0, scrollMs = 0, before = 0, first = 0, scrolled = 0, all = 0, cache = 0, readMs = 0;
    double timelineMs = 0, timelineMeasuredMs = 0;
};

bool RunSize(const char* self, int scenes, Figures& out) {
    const std::string command = std::string(self) + " --child " + std::to_string(scenes);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    const int n = std::fscanf(pipe, "%d %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &out.scenes, &out.firstMs,
                              &out.scrollMs, &out.before, &out.first, &out.scrolled, &out.all, &out.cache, &out.readMs,
                              &out.timelineMs, &out.timelineMeasuredMs);
    return pclose(pipe) == 0 && n == 11;
}

void Print(const Figures& f) {
    std::printf("%6d scenes: first screen %5.0f ms (of which reading the listing %5.0f ms); scrolled through in "
                "%6.0f ms; resident %5.1f MiB before, +%5.1f at the first screen, +%5.1f after scrolling, +%5.1f with "
                "every scene measured\n",
                f.scenes, f.firstMs, f.readMs, f.scrollMs, f.before, f.first - f.before, f.scrolled - f.before,
                f.all - f.before);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return RunChild(std::atoi(argv[2]), argc, argv);
    const int large = argc > 1 ? std::atoi(argv[1]) : 5000;
    // The baseline already fills the thumbnail cache, so that the memory
    // ratio shows what grows beyond it.
    const int small = argc > 2 ? std::atoi(argv[2]) : 1000;
    Figures base, big;
    if (!RunSize(argv[0], small, base) || !RunSize(argv[0], large, big)) {
        std::fprintf(stderr, "a measuring run failed\n");
        return 1;
    }
    std::printf("Scenes window, %d against %d scenes (thumbnail cache limit %.0f MiB)\n", large, small, big.cache);
    Print(base);
    Print(big);
    std::printf("first screen: %.2f times the small folder's; without reading the listing %.2f times\n",
                big.firstMs / base.firstMs, (big.firstMs - big.readMs) / (base.firstMs - base.readMs));
    std::printf("memory added after scrolling through all: %.2f times the small folder's\n",
                (big.scrolled - big.before) / (base.scrolled - base.before));
    std::printf("scrolling through all: %.2f ms per scene against %.2f\n", big.scrollMs / big.scenes,
                base.scrollMs / base.scenes);
    for (const Figures* f : {&base, &big}) {
        std::printf("%6d scenes: the timeline opens in %4.0f ms (%.2f of the first screen's %4.0f ms), with every scene "
                    "measured in %4.0f ms (%.2f of it)\n",
                    f->scenes, f->timelineMs, f->timelineMs / f->firstMs, f->firstMs, f->timelineMeasuredMs,
                    f->timelineMeasuredMs / f->firstMs);
    }
    return 0;
}
