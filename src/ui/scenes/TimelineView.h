#pragma once
// The timeline of the Scenes window: the folder's scenes by acquisition time
// (TimelineChart) in a chart view. A click on a scene's mark asks for it to
// be selected in the grid; a hover shows its name and figures. Its texts
// shrink before any of them would be cut: the view asks for the height its
// texts need at their own size and takes no less than what they need shrunk.
#include <QChartView>
#include <map>

#include "timeline/TimelineChart.h"

namespace sg::ui {

class TimelineView : public QChartView {
    Q_OBJECT
public:
    explicit TimelineView(QWidget* parent = nullptr);

    sg::timeline::TimelineChart& Chart() const { return *chart_; }
    // Where the view draws a scene, in the viewport's coordinates; false for
    // a scene not on the timeline.
    bool ScenePosition(int index, QPoint& position) const;
    // The scene whose mark is drawn nearest to `position` (viewport
    // coordinates) and no further than kPickRadius from it; 0 for none.
    int SceneNear(const QPoint& position) const;
    static constexpr int kPickRadius = 8;

    // Its height at the texts' own size, and at the smallest they shrink to.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The texts' size now, as a share of their own.
    qreal TextScale() const { return chart_->TextScale(); }
    static constexpr qreal kSmallestTextScale = 0.7;

    // The chart shows other scenes: the heights it needs are measured anew.
    void ScenesChanged();

signals:
    void sceneClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The height needed at `scale` for the present width, measured once per width.
    int Needed(qreal scale) const;
    void FitTexts();
    void KeepLeastHeight();

    sg::timeline::TimelineChart* chart_;
    int hovered_ = 0;
    mutable int measuredWidth_ = -1;
    mutable std::map<int, int> needed_;  // by scale in hundredths
};

} // namespace sg::ui
