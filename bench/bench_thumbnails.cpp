// Thumbnails of browse-sized JPEGs: libjpeg-turbo scaled in the DCT domain
// (DecodeThumbnail, bright share included) against a full decode with Qt
// followed by a smooth scale-down to the same size, with the bright share
// taken on the result. Same files, same run, best of 3; one thread each.
// Then the share of the DCT-scaled time that measuring the gap share takes:
// the measure alone, run again on the thumbnails' own pixels and cells.
//
//   bench_thumbnails [COUNT [WIDTH HEIGHT [SIDE]]]   (default 1000 1000 900 160)
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "review/BrightShare.h"
#include "review/GapShare.h"
#include "review/Thumbnail.h"
#include "support/SyntheticScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

double QtThumbnailShare(const std::string& path, int side) {
    QImage full(QString::fromStdString(path));
    if (full.isNull()) return -1;
    const QImage small =
        full.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    std::size_t bright = 0;
    for (int y = 0; y < small.height(); ++y) {
        const uchar* p = small.constScanLine(y);
        for (int x = 0; x < small.width(); ++x, p += 3) bright += sg::review::IsBrightGrey(p[0], p[1], p[2]);
    }
    return double(bright) / (double(small.width()) * small.height());
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int width = argc > 3 ? std::atoi(argv[2]) : 1000;
    const int height = argc > 3 ? std::atoi(argv[3]) : 900;
    const int side = argc > 4 ? std::atoi(argv[4]) : 160;
    if (count < 1 || width < 8 || height < 8 || side < 1) {
        std::fprintf(stderr, "usage: bench_thumbnails [COUNT [WIDTH HEIGHT [SIDE]]]\n");
        return 2;
    }

    // 50 different scenes (cloud from none to nearly all), copied to COUNT files.
    const fs::path dir = fs::temp_directory_path() / ("scenegrab-bench-thumbnails-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> distinct;
    for (int i = 0; i < 50; ++i) {
        distinct.push_back(sg::test::EncodeJpeg(sg::test::MakeSyntheticScene(width, height, (i % 10) / 10.0, 100u + i, 4), 85));
    }
    std::vector<std::string> paths;
    std::uintmax_t totalBytes = 0;
    for (int i = 0; i < count; ++i) {
        paths.push_back((dir / (std::to_string(i) + ".jpg")).string());
        std::ofstream(paths.back(), std::ios::binary) << distinct[static_cast<std::size_t>(i) % distinct.size()];
        totalBytes += distinct[static_cast<std::size_t>(i) % distinct.size()].size();
    }

    int failures = 0;
    double shareSum = 0, qtShareSum = 0;
    const double turbo = BestOf3([&] {
        shareSum = 0;
        for (const std::string& p : paths) {
            const auto r = sg::review::DecodeThumbnail(p, side);
            if (!r.ok) ++failures;
            shareSum += r.thumbnail.facts.brightShare;
        }
    });
    const double qt = BestOf3([&] {
        qtShareSum = 0;
        for (const std::string& p : paths) {
            const double s = QtThumbnailShare(p, side);
            if (s < 0) ++failures;
            qtShareSum += s;
        }
    });
    // The gap measure alone, on the cells of each decode (8 x 8 image pixels
    // at the thumbnail's scale, summed once for the bright share and the gap
    // share alike, as DecodeThumbnail takes them).
    std::vector<sg::review::CellColours> cells;
    for (std::size_t i = 0; i < distinct.size() && i < paths.size(); ++i) {
        const sg::review::Thumbnail t = sg::review::DecodeThumbnail(paths[i], side).thumbnail;
        cells.push_back(sg::review::MeanCellColours(t.rgb.data(), t.width, t.height,
                                                    std::max(1, 8 * t.width / std::max(1, t.facts.width))));
    }
    double gapSum = 0;
    const double gap = BestOf3([&] {
        gapSum = 0;
        for (int i = 0; i < count; ++i) gapSum += sg::review::GapShare(cells[static_cast<std::size_t>(i) % cells.size()]);
    });
    fs::remove_all(dir);

    std::printf("thumbnails of %d JPEGs of %d x %d (%.0f KiB each on average), side %d px\n", count, width, height,
                double(totalBytes) / count / 1024.0, side);
    std::printf("  libjpeg-turbo, DCT-scaled:      %8.3f s  (%.2f ms each)\n", turbo, turbo * 1000 / count);
    std::printf("  Qt full decode + scale-down:    %8.3f s  (%.2f ms each)\n", qt, qt * 1000 / count);
    std::printf("  ratio (aim: 0.3 or less):       %8.3f\n", turbo / qt);
    std::printf("  mean bright share: %.3f (DCT-scaled), %.3f (Qt)\n", shareSum / count, qtShareSum / count);
    std::printf("  gap share alone:                %8.3f s  (%.2f ms each, mean share %.3f)\n", gap, gap * 1000 / count,
                gapSum / count);
    std::printf("  gap share added to the rest of the DCT-scaled thumbnail (aim: 0.20 or less): %.3f\n",
                gap / std::max(1e-9, turbo - gap));
    if (failures) std::printf("  %d images did not decode\n", failures);
    return failures ? 1 : 0;
}
