#pragma once
// The map of the Scenes window: the scenes the grid shows over the Earth, as
// the headless --map draws them (sg::map), each present image warped into its
// footprint. Zoom with the wheel or + and −, pan by dragging, 0 or "Fit" to
// frame the footprints again; a click asks for the topmost scene under the
// pointer to be selected in the grid, and the grid's selection is outlined.
// It follows the grid's models: a filter, a mark or a suggestion shows at
// once, and each image as it arrives (the thumbnail loader tells of it).
// The images are small decodes: the loader's thumbnails shrunk, or decoded
// small here, never at full size.
#include <QImage>
#include <QPoint>
#include <QThreadPool>
#include <QWidget>
#include <set>
#include <string>
#include <unordered_map>

#include "map/Basemap.h"
#include "map/MapContent.h"
#include "map/MapGeometry.h"
#include "review/SceneRow.h"

class QAbstractItemModel;
class QItemSelectionModel;
class QTimer;
class QToolButton;

namespace sg::ui {
class SceneListModel;
class ThumbnailLoader;

class MapView : public QWidget {
    Q_OBJECT
public:
    // `shown` is the grid's (filtered) model over `scenes`; `selection` the grid's selection.
    MapView(SceneListModel& scenes, QAbstractItemModel& shown, ThumbnailLoader& thumbnails,
            QItemSelectionModel* selection, QWidget* parent = nullptr,
            const std::string& basemapPath = sg::map::DefaultBasemapPath());
    ~MapView() override;  // waits for the decodes in progress

    // Keys the map does not take (K, R, Space, ...) go to `target` (the grid).
    void SetKeyTarget(QWidget* target) { keyTarget_ = target; }

    const sg::map::MapContent& Content() const { return content_; }
    const sg::map::MapProjection& Projection() const { return projection_; }
    // Where a scene's footprint is drawn (its middle), in the view's coordinates; false when not on the map.
    bool ScenePosition(int index, QPoint& position) const;
    // The topmost scene under a point of the view; 0 for none.
    int SceneAt(const QPoint& position) const;
    // The scene under the pointer, outlined and named; 0 for none.
    int Hovered() const { return hovered_; }
    // Whether the map holds a scene's image (drawn into its footprint).
    bool HasImage(int index) const { return images_.count(index) != 0; }
    int ImagesHeld() const { return static_cast<int>(images_.size()); }
    // Decodes of its own still running.
    int Decoding() const { return static_cast<int>(decoding_.size()); }

    QSize sizeHint() const override { return QSize(520, 400); }

    void Fit();
    // Zooms by `factor` about `around` (view coordinates), which stays in place.
    void ZoomBy(double factor, const QPointF& around);
    void ZoomBy(double factor) { ZoomBy(factor, QRectF(rect()).center()); }

signals:
    void sceneClicked(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnCatalogue();
    void ScheduleRebuild();
    void Rebuild();
    void Invalidate();
    void SetView(double lon, double lat, double scale);
    void RenderImagery();
    void TakeThumbnail(int index);
    void RequestImages();
    void Decode(int index, int side);
    void OnDecoded(int index, int side, unsigned generation, const QImage& image);
    std::set<int> Selected() const;
    const sg::review::SceneRow* Row(int index) const;

    SceneListModel& scenes_;
    QAbstractItemModel& shown_;
    ThumbnailLoader& thumbnails_;
    QItemSelectionModel* selection_;
    QWidget* keyTarget_ = nullptr;
    sg::map::Basemap basemap_;
    std::string basemapPath_;  // until it is loaded
    std::optional<std::array<double, 4>> box_;
    QString boxSource_;

    sg::map::MapContent content_;
    sg::map::MapProjection projection_;
    double lon_ = 0, lat_ = 0, scale_ = 1;
    bool fitted_ = false;       // framed on the content since it last changed folder
    bool userMoved_ = false;    // zoomed or panned since the last fit
    bool rebuildDue_ = true;
    QTimer* rebuildTimer_ = nullptr;
    QTimer* checkTimer_ = nullptr;

    QImage imagery_;
    bool imageryDue_ = true;

    struct Held {
        QImage image;
        int side = 0;
    };
    std::unordered_map<int, Held> images_;
    std::set<int> stale_;       // the file changed; the held image is the old one
    std::set<int> decoding_;
    std::set<int> measuredLately_;
    QThreadPool pool_;
    unsigned generation_ = 0;

    int hovered_ = 0;
    bool dragging_ = false, moved_ = false;
    QPoint pressedAt_, lastAt_;
    QToolButton* zoomIn_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QToolButton* fit_ = nullptr;
};

} // namespace sg::ui
