/*
 * Lays scenes out on A4 pages as a grid of labelled thumbnails and writes them as one PDF or as a
 * series of PNG files. The layout is computed in points and multiplied by a unit, the output dpi
 * divided by 72, so both formats share the drawing code. WriteContactSheet() checks the request
 * and builds a PageRun, which the PDF or PNG writer asks for one page after another. The images of
 * a page are decoded in parallel on the run's thread pool, then painted by the calling thread.
 */
#include "contactsheet/ContactSheet.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "contactsheet/ReplacementDevice.h"
#include "contactsheet/SceneLabels.h"
#include "contactsheet/ThumbnailImage.h"
#include "review/Thumbnail.h"
#include "state/StepError.h"

namespace sg::contactsheet {
namespace {

using sg::review::FileState;
using sg::review::Mark;
using sg::review::SceneCatalogue;
using sg::review::SceneRow;

// The page, in points (1/72 inch): A4 portrait.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 28.0;
constexpr double kHeading = 22.0;
constexpr double kPad = 4.0;
constexpr double kLabelLine = 9.0;
constexpr double kLabelFont = 7.0;
constexpr double kHeadingFont = 9.0;
// ThumbBox() reserves room for this many lines and DrawCell() fills three, so a larger value
// leaves blank lines and a smaller one does not compile there.
constexpr int kLabelLines = 3;

constexpr int kPngDpi = 150;
constexpr int kPngQuality = 80;
constexpr int kPdfDpi = 300;
// Thumbnails go into a PDF at this resolution: sharp on paper, and a few
// thousand scenes still make a document of sensible size.
constexpr int kPdfImageDpi = 200;

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower() is undefined for the negative values that a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A cell's place on the page, in points.
QRectF CellRect(int slot) {
    const double width = (kPageWidth - 2 * kMargin) / kSheetColumns;
    const double height = (kPageHeight - 2 * kMargin - kHeading) / kSheetRows;
    // Slots fill the page row by row: slot 6 is column 2 of row 1, both counted from 0.
    const int column = slot % kSheetColumns, row = slot / kSheetColumns;
    return QRectF(kMargin + column * width, kMargin + kHeading + row * height, width, height);
}

QRectF ThumbBox(const QRectF& cell) {
    return QRectF(cell.left() + kPad, cell.top() + kPad, cell.width() - 2 * kPad,
                  cell.height() - 2 * kPad - kLabelLines * kLabelLine);
}

// Turns points into device pixels; `unit` is pixels per point, about 4.17 at 300 dpi.
QRectF Scaled(const QRectF& points, double unit) {
    return QRectF(points.left() * unit, points.top() * unit, points.width() * unit, points.height() * unit);
}

// One scene on its way through a page: Draw() sets `row` and `path`, DecodeCell() the rest, and
// DrawCell() reads the result. `row` points into the catalogue, which must outlive the cell.
struct Cell {
    const SceneRow* row = nullptr;
    std::string path;
    QImage thumb;
    std::optional<sg::review::ImageFacts> facts;
    std::string problem;  // why there is no picture: "missing", "unreadable", "refused: <reason>"
};

// Runs on pool threads, each call with a cell of its own, and only reads the catalogue, so no lock
// is needed.
void DecodeCell(Cell& cell, QSize box) {
    cell.facts = cell.row->facts;
    if (cell.row->state == FileState::Missing || cell.path.empty()) {
        cell.problem = "missing";
        return;
    }
    // The decoder takes a single length, so it gets the longer side: 264 for a PNG box of 264 by
    // 245 pixels.
    const sg::review::ThumbnailResult result = sg::review::DecodeThumbnail(cell.path, std::max(box.width(), box.height()));
    if (!result.ok) {
        // Refused from its header (too large to decode): the reason names its size.
        cell.problem = result.refused ? "refused: " + result.error : "unreadable";
        return;
    }
    cell.thumb = ThumbnailImage(result.thumbnail, box);
    // Facts from the catalogue win; those found while decoding only fill a gap, and they stay in
    // the cell because the catalogue is const.
    if (!cell.facts) cell.facts = result.thumbnail.facts;
}

QFont FontOf(double points, double unit, bool bold = false) {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels follows `unit` and not the device's own resolution: 7 points at 300 dpi
    // give 29 pixels. It is kept at 1 or more because Qt refuses smaller sizes.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * unit))));
    font.setBold(bold);
    return font;
}

void DrawPlaceholder(QPainter& painter, const QRectF& box, const QString& text, double unit) {
    // Saved and restored around the drawing, so that the grey brush and dashed pen do not reach
    // what is painted next.
    painter.save();
    painter.setBrush(QColor(235, 235, 235));
    QPen pen(QColor(150, 150, 150));
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(0.8 * unit);
    painter.setPen(pen);
    painter.drawRect(box);
    painter.setFont(FontOf(kHeadingFont, unit, true));
    painter.setPen(QColor(110, 110, 110));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void DrawCell(QPainter& painter, int slot, const Cell& cell, double unit) {
    const QRectF cellRect = Scaled(CellRect(slot), unit);
    const QRectF box = Scaled(ThumbBox(CellRect(slot)), unit);
    if (cell.thumb.isNull()) {
        // A square in the middle of the box, as a thumbnail takes no more of it.
        const double side = std::min(box.width(), box.height());
        // Only the word before the colon goes into the square, so "refused: <reason>" shows as
        // "refused". Without a colon, find() gives npos and the whole text is kept.
        DrawPlaceholder(painter,
                        QRectF(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side, side),
                        QString::fromStdString(cell.problem.substr(0, cell.problem.find(':'))), unit);
    } else {
        QSizeF size = cell.thumb.size();
        // Fits the picture into the box in its own proportions, enlarging it if need be: 200 by
        // 100 pixels in a box of 264 by 245 become 264 by 132.
        size.scale(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.left() + (box.width() - size.width()) / 2,
                            box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
        painter.drawImage(target, cell.thumb);
        // A thin frame, so that white cloud at an image's edge still shows where the image ends.
        QPen frame(QColor(170, 170, 170));
        frame.setWidthF(0.4 * unit);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target);
        // The coloured border goes over the grey frame, green for Keep and red for any other mark.
        // A placeholder has no border, so its mark shows in the third label line alone.
        if (cell.row->mark != Mark::None) {
            QPen pen(cell.row->mark == Mark::Keep ? QColor(0, 150, 60) : QColor(200, 30, 30));
            pen.setWidthF(1.5 * unit);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(target);
        }
    }

    // A copy of the row takes the facts found while decoding, so that BrightLabel() can show them
    // although the catalogue may lack them.
    SceneRow shown = *cell.row;
    shown.facts = cell.facts;
    std::string third = BrightLabel(shown);
    // Without this, an image that failed to decode would read "not measured"; here its problem is
    // given with the full reason. A row with stored facts keeps its bright share even when its
    // picture failed.
    if (shown.state == FileState::Present && !cell.facts && !cell.problem.empty()) third = cell.problem;
    if (shown.mark != Mark::None) third += std::string(" \u00b7 ") + std::string(sg::review::MarkText(shown.mark));
    const std::string lines[kLabelLines] = {NameLabel(shown), AcquiredLabel(shown), third};

    painter.setPen(Qt::black);
    const QFont font = FontOf(kLabelFont, unit);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // The text starts one point below the box; three lines of 9 points then end 3 points above the
    // cell's lower edge.
    double top = box.bottom() + 1.0 * unit;
    for (const std::string& line : lines) {
        // Long lines are elided in the middle, which keeps the scene number at the start and the
        // end of the file name.
        const QRectF lineRect(cellRect.left() + kPad * unit, top, cellRect.width() - 2 * kPad * unit, kLabelLine * unit);
        // Centred under the thumbnail, which stands in the middle of its cell.
        painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignVCenter,
                         metrics.elidedText(QString::fromStdString(line), Qt::ElideMiddle, lineRect.width()));
        top += kLabelLine * unit;
    }
}

void DrawHeading(QPainter& painter, const QString& heading, int page, int pages, double unit) {
    const QFont font = FontOf(kHeadingFont, unit, true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The line is 16 points high, which leaves 6 of the heading's 22 points as a gap above the
    // grid.
    const QRectF line(kMargin * unit, kMargin * unit, (kPageWidth - 2 * kMargin) * unit, (kHeading - 6) * unit);
    const QString pageText = QString("page %1 of %2").arg(page).arg(pages);
    const QFontMetricsF metrics(font);
    // The page count is measured first, with 12 points of gap, and the heading gets the width that
    // remains, so a long folder name is shortened before it can run into the count.
    const double pageWidth = metrics.horizontalAdvance(pageText) + 12 * unit;
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, pageText);
    painter.drawText(QRectF(line.left(), line.top(), line.width() - pageWidth, line.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(heading, Qt::ElideMiddle, line.width() - pageWidth));
}

QString HeadingOf(const SceneCatalogue& catalogue, const std::string& shown) {
    QString heading = "Scenegrab contact sheet \u00b7 " + QString::fromStdString(catalogue.folder);
    if (!catalogue.dataCentre.empty()) heading += " \u00b7 " + QString::fromStdString(catalogue.dataCentre);
    heading += " \u00b7 scenes: " + (shown.empty() ? QString("All") : QString::fromStdString(shown));
    return heading;
}

// Draws every page through `sink`: begin(page) gives the painter of a fresh
// page, end(page) finishes it.
class PageRun {
public:
    // The catalogue, the indexes and the progress function are held by reference, so the caller's
    // objects must outlive the run.
    PageRun(const SceneCatalogue& catalogue, const std::vector<int>& indexes, QString heading, double unit,
            QSize thumbPixels, const SheetProgress& progress, const std::atomic<bool>* cancel)
        : catalogue_(catalogue), indexes_(indexes), heading_(std::move(heading)), unit_(unit), thumbPixels_(thumbPixels),
          progress_(progress), cancel_(cancel), pages_(SheetPages(indexes.size())) {
        pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    }
    int Pages() const { return pages_; }
    QThreadPool& Pool() { return pool_; }

    void Draw(QPainter& painter, int page) {
        // Looked at once per page, before any decoding, so a page already begun is finished first.
        // The writers clean up when this throws.
        if (cancel_ && cancel_->load()) throw sg::StepError("The contact sheet was cancelled");
        std::vector<Cell> cells;
        // Page 3 starts at position 40; the loop below also stops at the end of the list, as a
        // last page may be partly filled.
        const std::size_t first = static_cast<std::size_t>(page - 1) * kScenesPerPage;
        for (std::size_t i = first; i < indexes_.size() && i < first + kScenesPerPage; ++i) {
            const int index = indexes_[i];
            // Scene numbers count from 1. The lower bound is tested before the cast, which would
            // turn a negative number into a huge one.
            if (index < 1 || static_cast<std::size_t>(index) > catalogue_.rows.size()) {
                throw sg::StepError("The contact sheet names scene " + std::to_string(index) + ", which the listing does not hold");
            }
            Cell cell;
            cell.row = &catalogue_.rows[static_cast<std::size_t>(index) - 1];
            cell.path = catalogue_.ImagePath(*cell.row);
            cells.push_back(std::move(cell));
        }
        const QSize box = thumbPixels_;
        // Returns only when every cell is decoded, so the painting below has `cells` to itself. In
        // a PNG run the pool is shared with the task that saves the page before.
        QtConcurrent::blockingMap(&pool_, cells, [box](Cell& cell) { DecodeCell(cell, box); });

        // Set for each page, since the PNG writer brings a new painter every time.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawHeading(painter, heading_, page, pages_, unit_);
        for (std::size_t slot = 0; slot < cells.size(); ++slot) DrawCell(painter, static_cast<int>(slot), cells[slot], unit_);
        if (progress_) progress_(page, pages_);
    }

private:
    const SceneCatalogue& catalogue_;
    const std::vector<int>& indexes_;
    QString heading_;
    double unit_;
    QSize thumbPixels_;
    const SheetProgress& progress_;
    const std::atomic<bool>* cancel_;
    int pages_;
    // Declared last and so destroyed first: its destructor waits for running tasks while the other
    // members still exist.
    QThreadPool pool_;
};

QSize ThumbPixels(int dpi) {
    // All cells have the same size, so slot 0 stands for each of them. Fractions are cut off: at
    // 200 dpi the box is 352 by 327 pixels.
    const QRectF box = ThumbBox(CellRect(0));
    const double unit = dpi / 72.0;
    return QSize(static_cast<int>(box.width() * unit), static_cast<int>(box.height() * unit));
}

[[noreturn]] void CannotWrite(const std::string& path, const QString& why) {
    throw sg::StepError("Cannot write the contact sheet " + path + ": " + why.toStdString());
}

void Commit(ReplacementDevice& file, const std::string& path) {
    if (!file.Commit()) CannotWrite(path, file.ErrorText());
}

SheetResult WritePdf(const std::string& path, PageRun& run) {
    // Declared before the writer and the painter, so it outlives both; they write into it.
    ReplacementDevice file(path);
    if (!file.Begin()) CannotWrite(path, file.ErrorText());
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins the painter's origin is the corner of the paper, as the layout brings its
    // own margin.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Must agree with the unit given to PageRun, which is kPdfDpi / 72, or the drawing would not
    // fit the page.
    writer.setResolution(kPdfDpi);
    writer.setTitle("Scenegrab contact sheet");
    writer.setCreator("Scenegrab");
    QPainter painter;
    if (!painter.begin(&writer)) CannotWrite(path, "the PDF writer did not start");
    try {
        for (int page = 1; page <= run.Pages(); ++page) {
            // The writer already has its first page once the painter has begun, so a new one is
            // asked for only between pages.
            if (page > 1) writer.newPage();
            run.Draw(painter, page);
        }
    } catch (...) {
        painter.end();
        file.Cancel();
        throw;
    }
    // Ending the painter writes the closing parts of the PDF, so it has to come before the device
    // is closed and committed.
    painter.end();
    // A write that failed during the drawing is reported here: the device has dropped its file by
    // then, and its Commit() returns false.
    Commit(file, path);
    return SheetResult{run.Pages(), {path}};
}

// Writes one PNG page; the empty text, or why it failed.
QString SavePng(const QImage& image, const std::string& name) {
    // Errors are returned as text because this runs on a pool thread; WritePng() turns them into
    // exceptions on its own thread.
    ReplacementDevice file(name);
    if (!file.Begin()) return file.ErrorText();
    // Light compression: a third of the time of the default, a file a tenth larger.
    if (!image.save(&file, "PNG", kPngQuality)) {
        const QString why = file.ErrorText();
        file.Cancel();
        return why.isEmpty() ? QString("the PNG encoder failed") : why;
    }
    return file.Commit() ? QString() : file.ErrorText();
}

SheetResult WritePng(const std::string& path, PageRun& run) {
    const std::vector<std::string> files = PngPageFiles(path, run.Pages());
    // 595.28 by 841.89 points at 150 dpi round to 1240 by 1754 pixels.
    const QSize size(static_cast<int>(std::lround(kPageWidth * kPngDpi / 72.0)),
                     static_cast<int>(std::lround(kPageHeight * kPngDpi / 72.0)));
    SheetResult result{run.Pages(), {}};
    // Each page is encoded and saved while the next one is drawn.
    QFuture<QString> saving;
    std::string savingName;
    // Waits for the page being saved, if there is one, and records its file. `saving` is cleared
    // before an error is thrown, so the handler below does not wait for it again.
    const auto finishSaving = [&] {
        if (!saving.isValid()) return;
        const QString error = saving.result();
        saving = QFuture<QString>();
        if (!error.isEmpty()) CannotWrite(savingName, error);
        result.files.push_back(savingName);
    };
    try {
        for (int page = 1; page <= run.Pages(); ++page) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            // Qt images hold their resolution in dots per metre: 150 / 0.0254 rounds to 5906.
            const int dotsPerMetre = static_cast<int>(std::lround(kPngDpi / 0.0254));
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
            {
                // The inner block ends the painter before the image goes to the saving task.
                QPainter painter(&image);
                run.Draw(painter, page);
            }
            // Waiting here allows one save at a time, which limits memory to about two page images
            // and keeps `result.files` in page order.
            finishSaving();
            savingName = files[static_cast<std::size_t>(page) - 1];
            saving = QtConcurrent::run(&run.Pool(), SavePng, image, savingName);
        }
        finishSaving();
    } catch (...) {
        if (saving.isValid()) saving.waitForFinished();
        throw;
    }
    return result;
}

} // namespace

std::optional<SheetFormat> SheetFormatOf(const std::string& path) {
    // Only the last extension counts: "a.pdf.PNG" is a PNG, and a name without an extension has no
    // format.
    const std::string extension = Lower(std::filesystem::path(path).extension().string());
    if (extension == ".pdf") return SheetFormat::Pdf;
    if (extension == ".png") return SheetFormat::Png;
    return std::nullopt;
}

int SheetPages(std::size_t scenes) {
    // Rounds up: 41 scenes give (41 + 19) / 20 = 3 pages, and 0 scenes give 0.
    return static_cast<int>((scenes + kScenesPerPage - 1) / kScenesPerPage);
}

std::vector<std::string> PngPageFiles(const std::string& path, int pages) {
    std::vector<std::string> files;
    if (pages < 1) return files;
    files.push_back(path);
    const std::filesystem::path first(path);
    for (int page = 2; page <= pages; ++page) {
        std::filesystem::path next = first;
        next.replace_filename(first.stem().string() + "-" + std::to_string(page) + first.extension().string());
        files.push_back(next.string());
    }
    return files;
}

SheetResult WriteContactSheet(const std::string& path, const SceneCatalogue& catalogue,
                              const std::vector<int>& indexes, const SheetProgress& progress,
                              const std::atomic<bool>* cancel, const std::string& shown) {
    const std::optional<SheetFormat> format = SheetFormatOf(path);
    if (!format) throw sg::StepError("A contact sheet is written as .pdf or .png, not as " + path);
    if (indexes.empty()) throw sg::StepError("There are no scenes to put on the contact sheet");
    const int dpi = *format == SheetFormat::Pdf ? kPdfDpi : kPngDpi;
    // For a PNG both resolutions are 150. For a PDF the thumbnails are made for 200 dpi and
    // enlarged by 1.5 when painted in 300 dpi units.
    const int imageDpi = *format == SheetFormat::Pdf ? kPdfImageDpi : kPngDpi;
    PageRun run(catalogue, indexes, HeadingOf(catalogue, shown), dpi / 72.0, ThumbPixels(imageDpi), progress, cancel);
    return *format == SheetFormat::Pdf ? WritePdf(path, run) : WritePng(path, run);
}

} // namespace sg::contactsheet
