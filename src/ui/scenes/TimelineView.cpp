/*
 * Hosts the scene chart in a chart view: a click on a mark is passed on as the view's own signal,
 * and a hover opens or hides a tooltip with the chart's description.
 */
#include "ui/scenes/TimelineView.h"

#include <QCursor>
#include <QToolTip>
#include <QXYSeries>

namespace sg::ui {

TimelineView::TimelineView(QWidget* parent) : QChartView(parent), chart_(new sg::timeline::TimelineChart) {
    setObjectName("chartTimeline");
    setChart(chart_);  // the view owns it
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(180);
    connect(chart_, &sg::timeline::TimelineChart::sceneClicked, this, &TimelineView::sceneClicked);
    connect(chart_, &sg::timeline::TimelineChart::sceneHovered, this, [this](int index, bool on) {
        if (on) QToolTip::showText(QCursor::pos(), chart_->Describe(index), this);
        else QToolTip::hideText();
    });
}

bool TimelineView::ScenePosition(int index, QPoint& position) const {
    QPointF value;
    QXYSeries* series = chart_->SeriesOf(index, &value);
    if (!series) return false;
    // Goes from axis values through chart and scene to viewport pixels, so a result is out of date
    // once the view is resized.
    position = mapFromScene(chart_->mapToScene(chart_->mapToPosition(value, series)));
    return true;
}

} // namespace sg::ui
