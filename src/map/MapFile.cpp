/*
 * Renders a folder's scenes over the world image and writes the result as PNG, SVG or PDF.
 * WriteFolderMap runs the whole chain: it builds the content once to learn the scale, decodes the
 * images, measures the scenes, builds the content again with suggestions and hands it to WriteMap.
 * All three formats go through DrawWhole, which lays the imagery down first and the overlay on
 * top. The decoded images stay owned by WriteFolderMap, and the drawing code reaches them through
 * a lookup by index.
 */
#include "map/MapFile.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "contactsheet/ThumbnailImage.h"
#include "map/QueryBox.h"
#include "review/SceneCatalogue.h"
#include "review/Thumbnail.h"
#include "state/ReplaceFile.h"
#include "state/StepError.h"

namespace sg::map {
namespace {

// Limits in pixels for the square an image is decoded into: a tiny footprint still gets 48, and a
// huge one stops at 640.
constexpr int kLeastSide = 48;
constexpr int kMostSide = 640;

std::vector<QString> AllNotes(const MapContent& content, const Basemap& basemap) {
    std::vector<QString> notes = content.notes;
    if (!basemap.Present()) notes.push_back(basemap.AbsentNote());
    return notes;
}

// Only the basemap's note is added here, since DrawOverlay receives the content, with its own
// notes, as a separate argument.
OverlayOptions OptionsFor(const Basemap& basemap, double unit) {
    OverlayOptions options;
    options.unit = unit;
    if (!basemap.Present()) options.notes.push_back(basemap.AbsentNote());
    return options;
}

void DrawWhole(QPainter& painter, const MapContent& content, const Basemap& basemap, const ImageLookup& images,
               QSize size, bool vectorOverlay) {
    const MapProjection projection = MapProjection::Fit(content.frame, QRectF(QPointF(0, 0), QSizeF(size)));
    // Overlay sizes follow the width relative to the 1600 pixel design: a map 800 pixels wide gets
    // a unit of 0.5.
    const double unit = size.width() / static_cast<double>(kMapWidth);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (vectorOverlay) {
        // The imagery as pixels (a projective warp has no vector form), the rest as vectors.
        QImage imagery(size, QImage::Format_RGB32);
        QPainter layer(&imagery);
        DrawImagery(layer, content, projection, basemap, images);
        // Painting on the image must be finished before the image itself is drawn.
        layer.end();
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), imagery);
    } else {
        DrawImagery(painter, content, projection, basemap, images);
    }
    DrawOverlay(painter, content, projection, OptionsFor(basemap, unit));
}

} // namespace

std::optional<MapFormat> MapFormatOf(const std::string& path) {
    std::string lower = path;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold in a non-ASCII path.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto ends = [&lower](const std::string& suffix) {
        // The strict comparison refuses a path that is nothing but the ending, such as ".png".
        return lower.size() > suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (ends(".png")) return MapFormat::Png;
    if (ends(".svg")) return MapFormat::Svg;
    if (ends(".pdf")) return MapFormat::Pdf;
    return std::nullopt;
}

QImage RenderMap(const MapContent& content, const Basemap& basemap, const ImageLookup& images, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawWhole(painter, content, basemap, images, size, false);
    return image;
}

void WriteMap(const std::string& path, const MapContent& content, const Basemap& basemap, const ImageLookup& images) {
    const std::optional<MapFormat> format = MapFormatOf(path);
    if (!format) throw sg::StepError("The map must end in .png, .svg or .pdf: " + path);
    const QSize size(kMapWidth, kMapHeight);
    // The whole map is built in memory first, so a failed drawing throws before the file at the
    // path is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = true;
    switch (*format) {
    case MapFormat::Png:
        drawn = RenderMap(content, basemap, images, size).save(&buffer, "PNG");
        break;
    case MapFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle("Scenegrab map");
        svg.setDescription(content.title);
        QPainter painter;
        drawn = painter.begin(&svg);
        if (drawn) {
            DrawWhole(painter, content, basemap, images, size, true);
            // Ending the painter completes the SVG in the buffer, which must happen before the
            // bytes are used below.
            painter.end();
        }
        break;
    }
    case MapFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setTitle("Scenegrab map");
        pdf.setCreator("Scenegrab");
        // Resolution and page layout have to be set before the painter begins, because the
        // viewport read below depends on them.
        pdf.setResolution(150);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        QPainter painter;
        drawn = painter.begin(&pdf);
        if (drawn) {
            const QRect page = painter.viewport();
            QSize fitted = size;
            // The largest 1600:1000 rectangle that fits the page. Inside 10 mm margins at 150 dpi
            // the page is about 1635 by 1122 pixels, so the map takes about 1635 by 1022 and is
            // centred with some 50 pixels spare above and below.
            fitted.scale(page.size(), Qt::KeepAspectRatio);
            painter.translate((page.width() - fitted.width()) / 2.0, (page.height() - fitted.height()) / 2.0);
            DrawWhole(painter, content, basemap, images, fitted, true);
            painter.end();
        }
        break;
    }
    }
    buffer.close();
    if (!drawn || bytes.isEmpty()) throw sg::StepError("Drawing the map failed: " + path);
    sg::ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    sg::ReplaceOptions::NamedByUser());
}

// Works in three stages: jobs are listed from the content, decoded in parallel, then collected on
// the calling thread. The content's frame must be the one later drawn, since it sets the decoded
// sizes.
std::map<int, QImage> DecodeMapImages(sg::review::SceneCatalogue& catalogue, const MapContent& content, QSize size,
                                      std::vector<int>* unreadable) {
    const MapProjection projection = MapProjection::Fit(content.frame, QRectF(QPointF(0, 0), QSizeF(size)));
    struct Job {
        int index = 0;
        std::string path;
        int side = 0;
        bool ok = false;
        QImage image;
        sg::review::ImageFacts facts;
    };
    std::vector<Job> jobs;
    for (const MapScene& scene : content.scenes) {
        if (!scene.present || scene.index < 1 || static_cast<std::size_t>(scene.index) > catalogue.rows.size()) continue;
        const sg::review::SceneRow& row = catalogue.rows[static_cast<std::size_t>(scene.index) - 1];
        const QRectF bounds = projection.ToPixels(scene.ring).boundingRect();
        // The longer side of the footprint's bounds, rounded up: 199.2 pixels gives 200, while
        // 12.3 gives 13 and is raised to 48.
        const int side = std::clamp(static_cast<int>(std::ceil(std::max(bounds.width(), bounds.height()))), kLeastSide, kMostSide);
        jobs.push_back(Job{scene.index, catalogue.ImagePath(row), side, false, QImage(), {}});
    }
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    // Each call writes to its own Job only, and the catalogue is left alone until all are done, so
    // no lock is needed.
    QtConcurrent::blockingMap(&pool, jobs, [](Job& job) {
        // An empty path leaves ok false, so the scene is reported as unreadable.
        if (job.path.empty()) return;
        const sg::review::ThumbnailResult result = sg::review::DecodeThumbnail(job.path, job.side);
        if (!result.ok) return;
        job.ok = true;
        job.facts = result.thumbnail.facts;
        job.image = sg::contactsheet::ThumbnailImage(result.thumbnail, QSize(job.side, job.side));
    });
    std::map<int, QImage> images;
    for (Job& job : jobs) {
        if (!job.ok) {
            if (unreadable) unreadable->push_back(job.index);
            continue;
        }
        sg::review::SceneRow& row = catalogue.rows[static_cast<std::size_t>(job.index) - 1];
        // Facts already in the row are kept; decoding only fills a gap.
        if (!row.facts) row.facts = job.facts;
        images.emplace(job.index, std::move(job.image));
    }
    if (unreadable) std::sort(unreadable->begin(), unreadable->end());
    return images;
}

FolderMapResult WriteFolderMap(const std::string& path, sg::review::SceneCatalogue& catalogue,
                               sg::review::SuggestPeriod period, const Basemap& basemap) {
    // Checked up front so that a bad name fails before any image is decoded; WriteMap would find
    // it only at the end.
    if (!MapFormatOf(path)) throw sg::StepError("The map must end in .png, .svg or .pdf: " + path);
    const std::optional<FolderBox> box = SearchBoxOfFolder(catalogue);
    const std::optional<std::array<double, 4>> boxValue = box ? std::optional(box->box) : std::nullopt;
    const QString boxSource = box ? QString::fromStdString(box->source) : QString();
    // The frame needs no suggestions; the images are decoded for its scale,
    // and measure the scenes for the suggestions on the way.
    MapContent content = BuildMapContent(catalogue, {}, nullptr, boxValue, boxSource);
    FolderMapResult result;
    const std::map<int, QImage> images = DecodeMapImages(catalogue, content, QSize(kMapWidth, kMapHeight), &result.unreadable);
    // The scenes without a footprint count for the suggestions too.
    for (const int index : sg::review::MeasureScenes(catalogue)) {
        // A scene that already failed in DecodeMapImages may be returned again here, and is listed
        // once.
        if (std::find(result.unreadable.begin(), result.unreadable.end(), index) == result.unreadable.end()) {
            result.unreadable.push_back(index);
        }
    }
    std::sort(result.unreadable.begin(), result.unreadable.end());
    // Footprints and search box have not changed, so the frame is the same as before and the
    // decoded sizes still suit it; only outlines and texts can differ.
    content = BuildMapContent(catalogue, sg::review::SuggestedScenes(catalogue, period), nullptr, boxValue, boxSource);
    // The lookup hands out pointers into images, so that map must outlive the WriteMap call and
    // stay unchanged during it.
    const ImageLookup lookup = [&images](int index) -> const QImage* {
        const auto it = images.find(index);
        return it == images.end() ? nullptr : &it->second;
    };
    WriteMap(path, content, basemap, lookup);
    result.notes = AllNotes(content, basemap);
    result.onMap = static_cast<int>(content.scenes.size());
    return result;
}

} // namespace sg::map
