#pragma once
// The timeline of the Scenes window: the folder's scenes by acquisition time
// (TimelineChart) in a chart view. A click on a scene's mark asks for it to
// be selected in the grid; a hover shows its name and figures.
#include <QChartView>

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

signals:
    void sceneClicked(int index);

private:
    sg::timeline::TimelineChart* chart_;
};

} // namespace sg::ui
