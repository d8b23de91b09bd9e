#pragma once
// The timeline of a folder's scenes: each scene by its acquisition time
// against its bright share (or its usable share), coloured by its mark (kept,
// rejected, unmarked; a scene without figures, missing or not measured, drawn
// hollow on the axis), the era of Landsat 7 with its scan line corrector off
// shaded, the suggested scenes starred. A Qt Charts chart: the Scenes window
// shows it in a view, the headless companion draws it into a file. Scenes
// without an acquisition time have no place on it.
#include <QChart>
#include <QFont>
#include <QString>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "review/SceneCatalogueData.h"
#include "timeline/TimelineFormat.h"

class QXYSeries;

namespace sg::timeline {

enum class TimelineMetric { Bright, Usable };

class TimelineChart : public QChart {
    Q_OBJECT
public:
    TimelineChart();

    // Shows the scenes of `catalogue`; `suggested` are starred.
    void SetScenes(const sg::review::SceneCatalogue& catalogue, const std::set<int>& suggested,
                   TimelineMetric metric);
    TimelineMetric Metric() const { return metric_; }

    // Where a scene is drawn (x: milliseconds since 1970 UTC, y: the share),
    // and the series that draws it; nullptr for a scene not on the timeline.
    QXYSeries* SeriesOf(int index, QPointF* value = nullptr) const;
    // The scenes drawn, in index order.
    std::vector<int> Scenes() const;
    // The name and figures of a scene, as its hover shows them.
    QString Describe(int index) const;
    // Whether a scene is drawn hollow: it has no figures (missing, not measured).
    bool DrawnHollow(int index) const;

    enum class MarkerKind { Disc, Ring, Star };

    // The texts (title, legend, axis labels and titles) at `scale` times
    // their own size; 1 by default.
    void SetTextScale(qreal scale);
    qreal TextScale() const { return textScale_; }
    // The height the chart needs at `width` for every tick label and both
    // axis titles to show in full, with its texts at `scale`.
    qreal HeightNeeded(qreal width, qreal scale);
    // What the plot area must hold at the present text size: the y axis's
    // title along it and its tick labels one above the other.
    qreal PlotHeightNeeded() const;

private:
    struct Placed {
        QXYSeries* series = nullptr;
        int point = 0;
        QPointF value;
    };
    QXYSeries* AddMarks(const QString& name, const QColor& colour, MarkerKind kind, qreal size);
    void ApplyTextScale();

    TimelineMetric metric_ = TimelineMetric::Bright;
    qreal textScale_ = 1.0;
    // The fonts at scale 1, taken from the theme when the chart is made.
    QFont titleFont_, legendFont_, labelsFont_, axisTitleFont_;
    std::map<int, Placed> placed_;                      // by scene index
    std::map<int, QString> descriptions_;
    std::map<QXYSeries*, MarkerKind> kinds_;
};

// Draws the timeline of `catalogue` into `path`: PNG, SVG or PDF by its name,
// written whole through a temporary file. Needs a QApplication (Qt Charts
// draws with Qt Widgets) but no window system. Throws sg::StepError with a
// message for the user: an unknown format or a file that cannot be written.
void WriteTimeline(const std::string& path, const sg::review::SceneCatalogue& catalogue,
                   const std::set<int>& suggested, TimelineMetric metric = TimelineMetric::Bright);

} // namespace sg::timeline
