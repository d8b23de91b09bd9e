#include "ui/scenes/TimelineView.h"

#include <QCursor>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QToolTip>
#include <QXYSeries>
#include <cmath>

namespace sg::ui {
namespace {

// The sizes the texts take, largest first.
constexpr qreal kScales[] = {1.0, 0.9, 0.8, TimelineView::kSmallestTextScale};

} // namespace

TimelineView::TimelineView(QWidget* parent) : QChartView(parent), chart_(new sg::timeline::TimelineChart) {
    setObjectName("chartTimeline");
    setChart(chart_);  // the view owns it
    setRenderHint(QPainter::Antialiasing);
    // Moves without a button pressed come to mouseMoveEvent: the hover.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

int TimelineView::Needed(qreal scale) const {
    const int width = std::max(viewport()->width(), 200);
    if (width != measuredWidth_) {
        needed_.clear();
        measuredWidth_ = width;
    }
    const int key = static_cast<int>(std::lround(scale * 100));
    const auto it = needed_.find(key);
    if (it != needed_.end()) return it->second;
    const int height = static_cast<int>(std::ceil(chart_->HeightNeeded(width, scale)));
    needed_[key] = height;
    return height;
}

QSize TimelineView::sizeHint() const {
    const int frame = 2 * frameWidth();
    return QSize(QChartView::sizeHint().width(), Needed(1.0) + frame);
}

QSize TimelineView::minimumSizeHint() const {
    const int frame = 2 * frameWidth();
    return QSize(QChartView::minimumSizeHint().width(), Needed(kSmallestTextScale) + frame);
}

void TimelineView::KeepLeastHeight() {
    // QChartView sets its minimum size from the chart's at each resize (and
    // never lowers it): the least height is set as the minimum too, so that
    // the layout asks no less of it.
    setMinimumHeight(minimumSizeHint().height());
    updateGeometry();
}

void TimelineView::ScenesChanged() {
    measuredWidth_ = -1;
    needed_.clear();
    FitTexts();
    KeepLeastHeight();
}

void TimelineView::FitTexts() {
    // The largest size at which everything fits the height there is.
    qreal chosen = kSmallestTextScale;
    for (const qreal scale : kScales) {
        if (Needed(scale) <= viewport()->height()) {
            chosen = scale;
            break;
        }
    }
    chart_->SetTextScale(chosen);
}

void TimelineView::resizeEvent(QResizeEvent* event) {
    FitTexts();
    QChartView::resizeEvent(event);  // lays the chart out at the view's size
    // The heights needed depend on the width (the legend's, the x labels'):
    // the layout asks again.
    if (event->size().width() != event->oldSize().width()) KeepLeastHeight();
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

int TimelineView::SceneNear(const QPoint& position) const {
    int best = 0;
    qint64 bestDistance = static_cast<qint64>(kPickRadius) * kPickRadius;
    for (const int index : chart_->Scenes()) {
        QPoint at;
        if (!ScenePosition(index, at)) continue;
        const qint64 dx = at.x() - position.x(), dy = at.y() - position.y();
        const qint64 distance = dx * dx + dy * dy;
        if (distance <= bestDistance && (best == 0 || distance < bestDistance)) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

void TimelineView::mouseMoveEvent(QMouseEvent* event) {
    const int index = SceneNear(event->position().toPoint());
    if (index != hovered_) {
        hovered_ = index;
        if (index) QToolTip::showText(event->globalPosition().toPoint(), chart_->Describe(index), this);
        else QToolTip::hideText();
    }
    QChartView::mouseMoveEvent(event);
}

void TimelineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const int index = SceneNear(event->position().toPoint())) {
            emit sceneClicked(index);
            event->accept();
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

void TimelineView::leaveEvent(QEvent* event) {
    if (hovered_) {
        hovered_ = 0;
        QToolTip::hideText();
    }
    QChartView::leaveEvent(event);
}

} // namespace sg::ui
