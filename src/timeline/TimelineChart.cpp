/*
 * Turns a catalogue of scenes into a chart over time and, on request, into an image or document
 * file. SetScenes throws away the previous series and axes, sorts the dated rows into one series
 * per look, and fills the maps by scene index that the lookup methods read, so those find nothing
 * before its first call. Text sizes are computed from fonts stored by the constructor and put on
 * again whenever the axes are replaced. WriteTimeline runs the same chart in a scene of its own,
 * draws it into memory and hands the finished bytes to ReplaceFile.
 */
#include "timeline/TimelineChart.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "review/SceneSuggestion.h"
#include "state/ReplaceFile.h"
#include "state/StepError.h"

namespace sg::timeline {
namespace {

using sg::review::FileState;
using sg::review::Mark;
using sg::review::SceneRow;

// The size a file gets, in pixels (PNG, SVG) or as the page's shape (PDF).
constexpr int kFileWidth = 1600;
constexpr int kFileHeight = 900;
constexpr qreal kMarkerSize = 9;
// Wide enough to cover the disc at the same point: the star's inner corners lie 0.2 * 20 = 4 from
// its centre, the outer edge of a disc of size 9 about 3.9.
constexpr qreal kStarSize = 20;
constexpr qint64 kDayMs = 24ll * 3600 * 1000;
// The margin Qt Charts keeps around each of its texts.
constexpr qreal kTextMargin = 2;

// Milliseconds since 1970 of an acquisition time read as UTC; false without one.
bool TimeOf(const SceneRow& row, qint64& ms) {
    // On every false return `ms` is left as the caller set it.
    if (row.acquired.empty()) return false;
    QDateTime time = QDateTime::fromString(QString::fromStdString(row.acquired), Qt::ISODate);
    if (!time.isValid()) return false;
    // Relabels the clock reading without converting it: a text without a zone is parsed as local
    // time, so 10:00 would otherwise land at another instant on each machine.
    time.setTimeSpec(Qt::UTC);
    ms = time.toMSecsSinceEpoch();
    return true;
}

QColor MarkColour(Mark mark) {
    switch (mark) {
    case Mark::Keep: return QColor(0, 150, 70);
    case Mark::Reject: return QColor(205, 40, 40);
    // Unmarked scenes fall through to the blue below the switch.
    case Mark::None: break;
    }
    return QColor(40, 90, 200);
}

QString Share(const char* name, double share) {
    // snprintf cuts an overlong text at 47 characters instead of overrunning; "bright" with 0.1234
    // gives "bright 0.123".
    char text[48];
    std::snprintf(text, sizeof text, "%s %.3f", name, share);
    return QString::fromLatin1(text);
}

// Builds two to four lines: index and image name, time, figures or why there are none, then the
// notes if there are some. Called only for rows that TimeOf accepted, so the time line is never
// blank.
QString Description(const SceneRow& row, bool suggested) {
    QString text = QString("#%1").arg(row.index);
    if (!row.image.empty()) text += " " + QString::fromStdString(row.image);
    text += "\n" + QString::fromStdString(row.acquired).replace('T', ' ');
    if (row.state == FileState::Missing) {
        text += "\nmissing";
    } else if (!row.facts) {
        text += "\nnot measured";
    } else {
        // The dereference relies on UsableShare giving a value for every row that has facts and
        // whose file is not missing.
        text += "\n" + Share("bright", row.facts->brightShare) + " \u00b7 " + Share("gap", row.facts->gapShare) +
                " \u00b7 " + Share("usable", *sg::review::UsableShare(row));
    }
    QStringList notes;
    if (sg::review::SlcOffText(row) == "yes") notes << "SLC off";
    if (row.mark != Mark::None) notes << QString::fromStdString(std::string(sg::review::MarkText(row.mark)));
    if (suggested) notes << "suggested";
    if (!notes.isEmpty()) text += "\n" + notes.join(" \u00b7 ");
    return text;
}

} // namespace

TimelineChart::TimelineChart() {
    // The file writer renders right after filling the chart, with no event loop to play an
    // animation to its end.
    setAnimationOptions(QChart::NoAnimation);
    legend()->setAlignment(Qt::AlignBottom);
    setMargins(QMargins(8, 8, 8, 8));
    // The theme's fonts, which every scale is taken from.
    titleFont_ = titleFont();
    legendFont_ = legend()->font();
    // The chart has no axes until SetScenes makes them, so a throwaway one lends its default
    // fonts.
    QValueAxis probe;
    labelsFont_ = probe.labelsFont();
    axisTitleFont_ = probe.titleFont();
}

namespace {

// A QFont is sized in points or in pixels, and the unit not in use reads as -1. Pixel sizes are
// whole and must stay above zero, hence the rounding and the floor of 1: 13 pixels at 1.5 become
// 20.
QFont Scaled(QFont font, qreal scale) {
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
    return font;
}

} // namespace

void TimelineChart::SetTextScale(qreal scale) {
    if (scale == textScale_) return;
    textScale_ = scale;
    ApplyTextScale();
}

// Starts from the stored fonts, never from the current ones, so scales do not pile up: 10 points
// at 1.5 and then at 2 end at 20, not 30.
void TimelineChart::ApplyTextScale() {
    setTitleFont(Scaled(titleFont_, textScale_));
    legend()->setFont(Scaled(legendFont_, textScale_));
    for (QAbstractAxis* axis : axes()) {
        axis->setLabelsFont(Scaled(labelsFont_, textScale_));
        axis->setTitleFont(Scaled(axisTitleFont_, textScale_));
    }
}

qreal TimelineChart::PlotHeightNeeded() const {
    const QList<QAbstractAxis*> vertical = axes(Qt::Vertical);
    // Before the first SetScenes there is no axis and so nothing to make room for.
    if (vertical.isEmpty()) return 0;
    const auto* y = qobject_cast<const QValueAxis*>(vertical.first());
    const QFontMetricsF labels(Scaled(labelsFont_, textScale_));
    const QFontMetricsF title(Scaled(axisTitleFont_, textScale_));
    // The title runs along the axis, with the chart's text margins at its ends;
    // each label keeps clear of the next (a label that would touch the one
    // below it is not drawn).
    const qreal titleLength = title.horizontalAdvance(vertical.first()->titleText()) + 2 * kTextMargin + 2;
    // Six ticks leave five gaps; with labels 15 high that asks for 5 * (15 + 4 + 2) = 105. The
    // fallback of 5 matches the tick count SetScenes sets.
    const int gaps = y ? std::max(1, y->tickCount() - 1) : 5;
    const qreal labelsLength = gaps * (labels.height() + 2 * kTextMargin + 2);
    return std::max(titleLength, labelsLength);
}

// Measures by really laying the chart out at the asked scale, then puts the old scale and geometry
// back, so the caller sees no lasting change.
qreal TimelineChart::HeightNeeded(qreal width, qreal scale) {
    // Laid out tall, nothing is cut: what is not the plot area is what the
    // title, the legend and the x axis take.
    constexpr qreal kTall = 4000;
    const QRectF before = geometry();
    const qreal scaleBefore = textScale_;
    SetTextScale(scale);
    setGeometry(QRectF(before.topLeft(), QSizeF(std::max<qreal>(width, 100), kTall)));
    // If the plot area gets 3850 of the 4000, the surroundings take 150; a plot that needs 105
    // then makes 255 in all.
    const qreal around = kTall - plotArea().height();
    const qreal needed = around + PlotHeightNeeded();
    SetTextScale(scaleBefore);
    setGeometry(before);
    return std::ceil(needed);
}

// The mark drawn at each point: a disc, a ring or a star of `colour`.
static QImage MarkerImage(const QColor& colour, TimelineChart::MarkerKind kind, qreal size) {
    const int side = static_cast<int>(std::ceil(size)) * 2;  // drawn at twice the size, for a sharp mark
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = side;
    if (kind == TimelineChart::MarkerKind::Star) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The
            // first points straight up, since y grows downwards.
            const qreal r = (i % 2 == 0 ? 0.48 : 0.2) * w, a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(w / 2 + r * std::cos(a), w / 2 + r * std::sin(a));
        }
        painter.setPen(QPen(colour.darker(160), w / 16));
        painter.setBrush(colour);
        painter.drawPolygon(star);
    } else {
        const bool ring = kind == TimelineChart::MarkerKind::Ring;
        painter.setPen(QPen(ring ? colour : colour.darker(130), w / 8));
        painter.setBrush(ring ? QBrush(Qt::NoBrush) : QBrush(colour));
        // The inset equals the pen width, so half the stroke outside the ellipse still ends w / 16
        // short of the image's edge and is not cut.
        painter.drawEllipse(QRectF(w / 8, w / 8, w * 3 / 4, w * 3 / 4));
    }
    return image;
}

// The series is not yet part of the chart: SetScenes fills it first, then adds it, which passes
// ownership to the chart, and attaches the axes.
QXYSeries* TimelineChart::AddMarks(const QString& name, const QColor& colour, MarkerKind kind, qreal size) {
    // A line series with only its points drawn, as images: painted in one
    // go, where a scatter series makes an item of every point.
    auto* series = new QLineSeries;
    series->setName(name);
    series->setColor(colour);
    QPen noLine(colour);  // its colour is what the legend shows
    noLine.setStyle(Qt::NoPen);
    series->setPen(noLine);
    series->setPointsVisible(true);
    series->setMarkerSize(size);
    series->setLightMarker(MarkerImage(colour, kind, size));
    // DrawnHollow looks the kind up by this pointer, so the entry must not outlive the series.
    kinds_[series] = kind;
    return series;
}

void TimelineChart::SetScenes(const sg::review::SceneCatalogue& catalogue, const std::set<int>& suggested,
                              TimelineMetric metric) {
    metric_ = metric;
    // Deletes the series, so pointers handed out earlier by SeriesOf become invalid and the maps
    // that hold such pointers are cleared below.
    removeAllSeries();
    for (QAbstractAxis* axis : axes()) {
        removeAxis(axis);
        // removeAxis gives the axis back to the caller, who has to delete it.
        delete axis;
    }
    placed_.clear();
    descriptions_.clear();
    kinds_.clear();

    // Filled: measured scenes by their mark; hollow: those without figures.
    const Mark marks[] = {Mark::Keep, Mark::Reject, Mark::None};
    // Same order as `marks`; the choice of `m` for each row below counts on it: 0 kept, 1
    // rejected, 2 unmarked.
    const QString names[] = {"kept", "rejected", "unmarked"};
    QXYSeries* filled[3];
    QXYSeries* hollow[3];
    for (int m = 0; m < 3; ++m) {
        filled[m] = AddMarks(names[m], MarkColour(marks[m]), MarkerKind::Disc, kMarkerSize);
        hollow[m] = AddMarks(names[m] + ", no figures", MarkColour(marks[m]), MarkerKind::Ring, kMarkerSize);
    }
    QXYSeries* stars = AddMarks("suggested", QColor(240, 180, 0), MarkerKind::Star, kStarSize);

    // Points are gathered here and given to each series in one replace, sparing the chart an
    // update for every point.
    std::map<QXYSeries*, QList<QPointF>> points;
    qint64 first = 0, last = 0;
    bool any = false;
    for (const SceneRow& row : catalogue.rows) {
        qint64 ms = 0;
        if (!TimeOf(row, ms)) continue;
        const std::optional<double> usable = sg::review::UsableShare(row);
        const bool measured = usable.has_value();
        // Rows without figures sit on the zero line under either metric. The bright share is read
        // through `facts`, which must be set whenever UsableShare has a value.
        const double y = !measured ? 0.0 : metric == TimelineMetric::Usable ? *usable : row.facts->brightShare;
        const int m = row.mark == Mark::Keep ? 0 : row.mark == Mark::Reject ? 1 : 2;
        QXYSeries* series = measured ? filled[m] : hollow[m];
        const QPointF value(static_cast<qreal>(ms), y);
        // The list's size before the append is the index this point is about to get, so this line
        // has to come first.
        placed_[row.index] = Placed{series, static_cast<int>(points[series].size()), value};
        points[series].append(value);
        const bool isSuggested = suggested.count(row.index) != 0;
        if (isSuggested) {
            // The star is an extra point on top of the scene's own mark; `placed_` keeps naming
            // the disc or ring.
            points[stars].append(value);
        }
        descriptions_[row.index] = Description(row, isSuggested);
        // The first dated row sets both ends; comparing with the initial 0 would stretch the axis
        // back to 1970.
        first = any ? std::min(first, ms) : ms;
        last = any ? std::max(last, ms) : ms;
        any = true;
    }
    for (auto& [series, list] : points) series->replace(list);

    // The axes: a day and a fiftieth of the span on each side of the scenes
    // (the first and the last drawn whole), at least a month in all.
    const qint64 middle = first / 2 + last / 2;
    // Scenes spanning 100 days get 50 + 2 + 1 = 53 days on each side of the middle; a single scene
    // gets the minimum of 15.
    const qint64 half = std::max((last - first) / 2 + (last - first) / 50 + kDayMs, 15 * kDayMs);
    const qint64 from = any ? middle - half : 0, to = any ? middle + half : 30 * kDayMs;
    auto* xAxis = new QDateTimeAxis;
    // Labels as fine as the span needs: a few months of scenes are told apart by their days.
    const qint64 span = to - from;
    // The span includes the margins: scenes over 360 days make an axis of about 376, which is
    // already labelled by month.
    xAxis->setFormat(span > 20 * 365 * kDayMs ? "yyyy" : span > 365 * kDayMs ? "yyyy-MM" : "yyyy-MM-dd");
    xAxis->setTitleText("Acquisition time (UTC)");
    xAxis->setRange(QDateTime::fromMSecsSinceEpoch(from, Qt::UTC), QDateTime::fromMSecsSinceEpoch(to, Qt::UTC));
    xAxis->setTickCount(8);
    auto* yAxis = new QValueAxis;
    yAxis->setRange(0.0, 1.0);
    yAxis->setTickCount(6);
    yAxis->setLabelFormat("%.1f");
    yAxis->setTitleText(metric == TimelineMetric::Usable ? "Usable share" : "Bright share");
    addAxis(xAxis, Qt::AlignBottom);
    addAxis(yAxis, Qt::AlignLeft);
    // The new axes carry default fonts, and ApplyTextScale reaches them only once they have been
    // added.
    ApplyTextScale();

    // The scan line corrector's failure: every Landsat-7 scene from then on has gaps.
    const QDateTime slcOff = QDateTime::fromString(QString::fromLatin1(sg::review::kSlcOffSince.data(),
                                                                       static_cast<qsizetype>(sg::review::kSlcOffSince.size())),
                                                   Qt::ISODate);
    // Only the date counts, so the shading starts at midnight UTC.
    const qint64 slcOffMs = QDateTime(slcOff.date(), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    if (to > slcOffMs) {
        // An era that began before the axis does is clipped to its left edge.
        const qreal start = static_cast<qreal>(std::max(from, slcOffMs)), end = static_cast<qreal>(to);
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append({{start, 1.0}, {end, 1.0}});
        lower->append({{start, 0.0}, {end, 0.0}});
        auto* era = new QAreaSeries(upper, lower);
        era->setName("SLC off (from 2003-05-31)");
        era->setColor(QColor(255, 170, 60, 60));
        era->setBorderColor(QColor(255, 170, 60, 0));
        // Added before the marks so that it lies behind them. A series can be attached to an axis
        // only after both belong to the chart.
        addSeries(era);
        era->attachAxis(xAxis);
        era->attachAxis(yAxis);
    }
    for (int m = 0; m < 3; ++m) {
        for (QXYSeries* series : {filled[m], hollow[m]}) {
            addSeries(series);
            series->attachAxis(xAxis);
            series->attachAxis(yAxis);
        }
    }
    // Last, so the stars are painted over the discs and rings.
    addSeries(stars);
    stars->attachAxis(xAxis);
    stars->attachAxis(yAxis);
    // One legend entry for the hollow marks, whatever their colour.
    for (int m = 0; m < 2; ++m) {
        // Legend markers exist only once a series has been added, so this cannot move up.
        for (QLegendMarker* marker : legend()->markers(hollow[m])) marker->setVisible(false);
    }
    // The unmarked hollow series keeps its entry and speaks for all three.
    hollow[2]->setName("missing or not measured (hollow)");
    setTitle(any ? QString("%1 scenes by acquisition time").arg(placed_.size())
                 : QString("No scene has an acquisition time"));
}

// False also for a scene that is not on the timeline, so false alone does not mean it has figures.
bool TimelineChart::DrawnHollow(int index) const {
    const auto it = placed_.find(index);
    if (it == placed_.end()) return false;
    const auto kind = kinds_.find(it->second.series);
    return kind != kinds_.end() && kind->second == MarkerKind::Ring;
}

// `value` is written only when the scene is found. The pointer holds until the next SetScenes.
QXYSeries* TimelineChart::SeriesOf(int index, QPointF* value) const {
    const auto it = placed_.find(index);
    if (it == placed_.end()) return nullptr;
    if (value) *value = it->second.value;
    return it->second.series;
}

std::vector<int> TimelineChart::Scenes() const {
    std::vector<int> indexes;
    for (const auto& entry : placed_) indexes.push_back(entry.first);
    return indexes;
}

QString TimelineChart::Describe(int index) const {
    const auto it = descriptions_.find(index);
    return it == descriptions_.end() ? QString() : it->second;
}

void WriteTimeline(const std::string& path, const sg::review::SceneCatalogue& catalogue,
                   const std::set<int>& suggested, TimelineMetric metric) {
    TimelineFormat format;
    // Checked before anything is drawn, so a wrong ending costs no work.
    if (!TimelineFormatOf(path, &format)) {
        throw sg::StepError("The timeline must end in .png, .svg or .pdf: " + path);
    }
    QGraphicsScene scene;
    auto* chart = new TimelineChart;  // the scene owns it
    scene.addItem(chart);
    chart->SetScenes(catalogue, suggested, metric);
    chart->setGeometry(QRectF(0, 0, kFileWidth, kFileHeight));
    const QRectF source(0, 0, kFileWidth, kFileHeight);

    // Everything is drawn into memory first; a failed drawing throws before the file at `path` is
    // touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = true;
    switch (format) {
    case TimelineFormat::Png: {
        QImage image(kFileWidth, kFileHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(image.rect()), source);
        // Painting has to end before the image is encoded.
        painter.end();
        drawn = image.save(&buffer, "PNG");
        break;
    }
    case TimelineFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(kFileWidth, kFileHeight));
        svg.setViewBox(QRect(0, 0, kFileWidth, kFileHeight));
        svg.setTitle("Scenegrab timeline");
        QPainter painter;
        drawn = painter.begin(&svg);
        if (drawn) {
            scene.render(&painter, source, source);
            // Ending the painter completes the SVG text in the buffer.
            painter.end();
        }
        break;
    }
    case TimelineFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setTitle("Scenegrab timeline");
        pdf.setCreator("Scenegrab");
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        QPainter painter;
        drawn = painter.begin(&pdf);
        if (drawn) {
            painter.setRenderHint(QPainter::Antialiasing);
            const QRect page = painter.viewport();
            QSizeF fitted = source.size();
            // Keeps 16:9: within A4 landscape less its margins, 277 by 190 mm, the width decides
            // and the chart is about 156 mm high, placed at the top.
            fitted.scale(page.size(), Qt::KeepAspectRatio);
            scene.render(&painter, QRectF(QPointF(0, 0), fitted), source);
            painter.end();
        }
        break;
    }
    }
    buffer.close();
    // The size is checked too, for a device that reports no failure but wrote nothing.
    if (!drawn || bytes.isEmpty()) throw sg::StepError("Drawing the timeline failed: " + path);
    sg::ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    sg::ReplaceOptions::NamedByUser());
}

} // namespace sg::timeline
