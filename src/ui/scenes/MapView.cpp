/*
 * Draws scene footprints with their images over a base map, and turns mouse and keys into zoom,
 * pan and scene clicks. Model changes reach Rebuild through a short timer, and Rebuild makes
 * content_ anew; SetView and Fit set the projection. Both paths mark the cached imagery as due,
 * and painting renders it again when needed, then lays selection and hover on top. Images come
 * from the thumbnail loader or from decodes on pool_ threads; those tasks queue their results to
 * the window's thread and never touch images_, stale_ or decoding_ themselves.
 */
#include "ui/scenes/MapView.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "contactsheet/ThumbnailImage.h"
#include "map/MapPainter.h"
#include "map/QueryBox.h"
#include "review/Thumbnail.h"
#include "ui/scenes/SceneListModel.h"
#include "ui/scenes/ThumbnailLoader.h"

namespace sg::ui {
namespace {

// The side the map keeps each image at; larger ones are decoded for the
// few scenes that a close view shows large.
constexpr int kBaseSide = 96;
// Must ascend: DetailSide takes the first entry that is large enough, and RequestImages uses the
// second as its cap when many scenes are in view.
constexpr int kDetailSides[] = {192, 384, 640};
constexpr int kMostDetailed = 64;   // scenes in view at most, for larger decodes
constexpr int kMostFinest = 8;      // scenes in view at most, for the largest
constexpr double kMostScale = 20000;  // pixels a degree

// The smallest listed side that covers `pixels`: 200 gives 384, and anything above 640 gives 640.
int DetailSide(double pixels) {
    for (int side : kDetailSides) {
        if (pixels <= side) return side;
    }
    return kDetailSides[std::size(kDetailSides) - 1];
}

} // namespace

MapView::MapView(SceneListModel& scenes, QAbstractItemModel& shown, ThumbnailLoader& thumbnails,
                 QItemSelectionModel* selection, QWidget* parent, const std::string& basemapPath)
    : QWidget(parent), scenes_(scenes), shown_(shown), thumbnails_(thumbnails), selection_(selection) {
    setObjectName("mapScenes");
    setMinimumSize(320, 220);
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    // Each paint covers the whole widget with imagery_, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip("Wheel or + and \u2212 to zoom, drag to pan, 0 to fit; click a footprint to select its scene");
    basemapPath_ = basemapPath;  // loaded when first shown
    pool_.setMaxThreadCount(2);

    zoomIn_ = new QToolButton(this);
    zoomIn_->setObjectName("cmdMapZoomIn");
    zoomIn_->setText("+");
    zoomIn_->setToolTip("Zoom in (+)");
    zoomOut_ = new QToolButton(this);
    zoomOut_->setObjectName("cmdMapZoomOut");
    zoomOut_->setText("\u2212");
    zoomOut_->setToolTip("Zoom out (\u2212)");
    fit_ = new QToolButton(this);
    fit_->setObjectName("cmdMapFit");
    fit_->setText("Fit");
    fit_->setToolTip("Frame the footprints (0)");
    // A click on a button leaves the keyboard focus where it was, so the map's keys go on working.
    for (QToolButton* button : {zoomIn_, zoomOut_, fit_}) button->setFocusPolicy(Qt::NoFocus);
    connect(zoomIn_, &QToolButton::clicked, this, [this] { ZoomBy(1.5); });
    connect(zoomOut_, &QToolButton::clicked, this, [this] { ZoomBy(1 / 1.5); });
    connect(fit_, &QToolButton::clicked, this, &MapView::Fit);

    rebuildTimer_ = new QTimer(this);
    rebuildTimer_->setSingleShot(true);
    rebuildTimer_->setInterval(100);  // marks and facts come in bursts
    connect(rebuildTimer_, &QTimer::timeout, this, &MapView::Rebuild);
    checkTimer_ = new QTimer(this);
    checkTimer_->setSingleShot(true);
    // Each start() begins the wait anew, so a run of wheel steps or measured scenes leads to one
    // check, 50 ms after the last.
    checkTimer_->setInterval(50);
    connect(checkTimer_, &QTimer::timeout, this, &MapView::RequestImages);

    connect(&scenes_, &QAbstractItemModel::modelReset, this, &MapView::OnCatalogue);
    connect(&scenes_, &QAbstractItemModel::dataChanged, this, &MapView::ScheduleRebuild);
    connect(&shown_, &QAbstractItemModel::modelReset, this, &MapView::ScheduleRebuild);
    connect(&shown_, &QAbstractItemModel::layoutChanged, this, &MapView::ScheduleRebuild);
    connect(&shown_, &QAbstractItemModel::rowsInserted, this, &MapView::ScheduleRebuild);
    connect(&shown_, &QAbstractItemModel::rowsRemoved, this, &MapView::ScheduleRebuild);
    if (selection_) {
        connect(selection_, &QItemSelectionModel::selectionChanged, this, qOverload<>(&QWidget::update));
        connect(selection_, &QItemSelectionModel::currentChanged, this, qOverload<>(&QWidget::update));
    }
    connect(&thumbnails_, &ThumbnailLoader::thumbnailReady, this, &MapView::TakeThumbnail);
    // A scene measured: its thumbnail came with it, or was not kept; the
    // check after a moment decodes what the map still lacks.
    connect(&thumbnails_, &ThumbnailLoader::measured, checkTimer_, qOverload<>(&QTimer::start));
    // Starts from what the model holds now, without waiting for a reset.
    OnCatalogue();
}

// Decodes not yet begun are dropped and running ones waited for, because their tasks use `this` to
// post the result. A result already posted is discarded by Qt along with its receiver.
MapView::~MapView() {
    pool_.clear();
    pool_.waitForDone();
}

const sg::review::SceneRow* MapView::Row(int index) const { return scenes_.Row(index); }

// Scene indexes may mean other scenes in a new catalogue, so nothing held by index survives. Old
// decodes may still be running; the raised generation makes OnDecoded ignore them. Clearing
// fitted_ makes the next Rebuild frame the new footprints, even if the user had moved the view.
void MapView::OnCatalogue() {
    ++generation_;
    images_.clear();
    stale_.clear();
    decoding_.clear();
    const std::optional<sg::map::FolderBox> box = sg::map::SearchBoxOfFolder(scenes_.Catalogue());
    box_ = box ? std::optional(box->box) : std::nullopt;
    boxSource_ = box ? QString::fromStdString(box->source) : QString();
    fitted_ = false;
    ScheduleRebuild();
}

void MapView::ScheduleRebuild() {
    rebuildDue_ = true;
    // A running timer is left alone, so a steady stream of changes still gets its rebuild and does
    // not put it off. While hidden only the flag is set, and showEvent acts on it.
    if (isVisible() && !rebuildTimer_->isActive()) rebuildTimer_->start();
}

void MapView::Rebuild() {
    if (!isVisible()) return;  // built when shown
    rebuildDue_ = false;
    std::vector<int> shown;
    shown.reserve(static_cast<std::size_t>(shown_.rowCount()));
    for (int row = 0; row < shown_.rowCount(); ++row) shown.push_back(shown_.index(row, 0).data(SceneIndexRole).toInt());
    content_ = sg::map::BuildMapContent(scenes_.Catalogue(), scenes_.Suggested(), &shown, box_, boxSource_);
    // Fit reads content_.frame, so it must follow the build; RequestImages below needs both the
    // content and the projection.
    if (!fitted_) Fit();
    Invalidate();
    RequestImages();
}

void MapView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loaded at the first show only; the emptied path marks it as done.
    if (!basemapPath_.empty()) {
        basemap_ = sg::map::Basemap::Load(basemapPath_);
        basemapPath_.clear();
    }
    if (rebuildDue_) Rebuild();
}

// For changes to the map picture itself. Hover and selection call update() alone, which keeps the
// cached imagery and redraws just the overlay.
void MapView::Invalidate() {
    imageryDue_ = true;
    update();
}

void MapView::SetView(double lon, double lat, double scale) {
    // Half the scale at which the whole world fits: a 720x360 view gives min(2, 2) / 2 = 1 pixel a
    // degree. The 1e-3 below keeps the scale above zero for a view without size, as other methods
    // divide by it.
    const double least = std::min(width() / 360.0, height() / 180.0) / 2;
    scale_ = std::clamp(scale, std::max(least, 1e-3), kMostScale);
    lat_ = std::clamp(lat, -90.0, 90.0);
    lon_ = lon;
    projection_ = sg::map::MapProjection::Centred(lon_, lat_, scale_, QRectF(rect()));
    Invalidate();
}

// The projection chooses centre and scale here, and they are read back so that the next zoom or
// pan starts from the framed view. Clearing userMoved_ lets a resize frame the footprints again.
void MapView::Fit() {
    projection_ = sg::map::MapProjection::Fit(content_.frame, QRectF(rect()));
    const sg::map::LonLat centre = projection_.Centre();
    lon_ = centre[0];
    lat_ = centre[1];
    scale_ = projection_.PixelsPerDegree();
    fitted_ = true;
    userMoved_ = false;
    Invalidate();
}

// Zooms about the middle first, so that SetView settles the clamped scale, then shifts the centre
// to bring the place under `around` back there. At 10 pixels a degree with the centre at longitude
// 0, a pointer 100 pixels to the right is over 10 degrees; after a factor of 2 the centre becomes
// 10 - 100 / 20 = 5, and 10 degrees is again 100 pixels to the right.
void MapView::ZoomBy(double factor, const QPointF& around) {
    const sg::map::LonLat under = projection_.ToLonLat(around);
    const double before = scale_;
    userMoved_ = true;
    SetView(lon_, lat_, scale_ * factor);
    // At a limit of the scale nothing was zoomed, so the centre must not shift either.
    if (scale_ == before) return;
    const QPointF centre = QRectF(rect()).center();
    // The signs differ because y grows downwards while latitude grows upwards.
    SetView(under[0] - (around.x() - centre.x()) / scale_, under[1] + (around.y() - centre.y()) / scale_, scale_);
    checkTimer_->start();  // a closer look may want larger images
}

void MapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The buttons are placed from the bottom right corner leftwards, 8 pixels from the edges and 4
    // apart, each at least as wide as it is high.
    const int side = zoomIn_->sizeHint().height();
    int x = width() - 8;
    for (QToolButton* button : {fit_, zoomIn_, zoomOut_}) {
        const int w = std::max(side, button->sizeHint().width());
        x -= w;
        button->setGeometry(x, height() - side - 8, w, side);
        x -= 4;
    }
    // A view the user has not moved stays framed on the footprints.
    if (fitted_ && !userMoved_) Fit();
    else SetView(lon_, lat_, scale_);
}

// Renders in device pixels: a 500x400 view at ratio 2 gets a 1000x800 image, while drawing stays
// in view coordinates because the image carries the ratio. For a scene without an image the lookup
// gives nullptr.
void MapView::RenderImagery() {
    const qreal ratio = devicePixelRatioF();
    imagery_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    imagery_.setDevicePixelRatio(ratio);
    imagery_.fill(Qt::black);
    QPainter painter(&imagery_);
    sg::map::DrawImagery(painter, content_, projection_, basemap_, [this](int index) -> const QImage* {
        const auto it = images_.find(index);
        return it == images_.end() ? nullptr : &it->second.image;
    });
    imageryDue_ = false;
}

void MapView::paintEvent(QPaintEvent*) {
    // The size is compared as well, since the device pixel ratio can change, as on a move to
    // another screen, without a call to Invalidate.
    if (imageryDue_ || imagery_.size() != (QSizeF(size()) * devicePixelRatioF()).toSize()) RenderImagery();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), imagery_);
    sg::map::OverlayOptions options;
    options.selected = Selected();
    options.hovered = hovered_;
    if (!basemap_.Present()) options.notes.push_back(basemap_.AbsentNote());
    sg::map::DrawOverlay(painter, content_, projection_, options);
}

std::set<int> MapView::Selected() const {
    std::set<int> selected;
    if (!selection_) return selected;
    for (const QModelIndex& at : selection_->selectedIndexes()) selected.insert(at.data(SceneIndexRole).toInt());
    // With nothing selected, the current item counts as the selection, so it is outlined too.
    if (selected.empty() && selection_->currentIndex().isValid()) {
        selected.insert(selection_->currentIndex().data(SceneIndexRole).toInt());
    }
    return selected;
}

void MapView::TakeThumbnail(int index) {
    if (!isVisible()) return;  // what the map lacks is decoded when it is shown
    const sg::review::SceneRow* row = Row(index);
    if (!row) return;
    const QImage* image = thumbnails_.Find(index);
    if (!image) {
        // The file came, went or changed: its new thumbnail follows.
        if (row->state == sg::review::FileState::Missing) {
            if (images_.erase(index)) Invalidate();
        } else {
            // The old image stays on the map until its successor arrives, while RequestImages
            // treats the scene as lacking one.
            stale_.insert(index);
        }
        return;
    }
    const auto held = images_.find(index);
    // Held images were asked for at kBaseSide or more, so a thumbnail shrunk to that side could
    // not improve one that is not stale.
    if (held != images_.end() && !stale_.count(index)) return;
    // The longer side becomes 96: 300x200 turns into 96x64. A smaller thumbnail is taken as it is.
    QImage small = image->width() > kBaseSide || image->height() > kBaseSide
                       ? image->scaled(kBaseSide, kBaseSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : *image;
    // The side noted is the one asked for, not the image's real size, so a small original is not
    // decoded again for that same side.
    images_[index] = Held{std::move(small), kBaseSide};
    stale_.erase(index);
    Invalidate();
}

// One pass finds scenes without a current image, in view or not, and decodes them at the base
// side. It also gathers the scenes in view that look too coarse; their decodes wait until after
// the loop because the limits depend on the final inView.
void MapView::RequestImages() {
    if (!isVisible()) return;
    const QRectF view(rect());
    std::vector<std::pair<int, int>> detail;  // scene, side
    int inView = 0;
    for (const sg::map::MapScene& scene : content_.scenes) {
        if (!scene.present) continue;
        const sg::review::SceneRow* row = Row(scene.index);
        if (!row || row->state != sg::review::FileState::Present) continue;
        const auto held = images_.find(scene.index);
        if (held == images_.end() || stale_.count(scene.index)) {
            // The loader's first decode brings a thumbnail; once the scene is
            // measured, whatever did not come is decoded here.
            if (row->facts && !thumbnails_.Unreadable(scene.index) && !decoding_.count(scene.index)) {
                Decode(scene.index, kBaseSide);
            }
            continue;
        }
        const QRectF bounds = projection_.ToPixels(scene.ring).boundingRect();
        if (!bounds.intersects(view)) continue;
        ++inView;
        const int side = DetailSide(std::max(bounds.width(), bounds.height()) * devicePixelRatioF());
        // Each step up the list passes (192 > 96 * 1.4 = 134.4, and 640 > 384 * 1.4 = 537.6); the
        // same side or a smaller one does not.
        if (side > held->second.side * 1.4) detail.emplace_back(scene.index, side);
    }
    if (inView > kMostDetailed) return;
    for (const auto& [index, wanted] : detail) {
        // With 9 to 64 scenes in view a wanted 640 is cut to 384, so the side is compared with the
        // held one again below: a scene held at 384 needs no new decode.
        const int side = inView > kMostFinest ? std::min(wanted, kDetailSides[1]) : wanted;
        const auto held = images_.find(index);
        if (!decoding_.count(index) && held != images_.end() && side > held->second.side) Decode(index, side);
    }
}

void MapView::Decode(int index, int side) {
    const sg::review::SceneRow* row = Row(index);
    if (!row) return;
    const std::string path = scenes_.Catalogue().ImagePath(*row);
    if (path.empty()) return;
    // Stays marked until OnDecoded, which keeps RequestImages from starting the same scene twice.
    decoding_.insert(index);
    const unsigned generation = generation_;
    // The task gets copies of the path and the generation, because the catalogue may be replaced
    // while it runs.
    pool_.start([this, index, side, path, generation] {
        const sg::review::ThumbnailResult result = sg::review::DecodeThumbnail(path, side);
        const QImage image = result.ok ? sg::contactsheet::ThumbnailImage(result.thumbnail, QSize(side, side)) : QImage();
        // On the window thread; dropped with the view if it has gone.
        QMetaObject::invokeMethod(this, [=, this] { OnDecoded(index, side, generation, image); }, Qt::QueuedConnection);
    });
}

void MapView::OnDecoded(int index, int side, unsigned generation, const QImage& image) {
    // Must come before the erase: after a change of catalogue the same index may be marked again
    // for a newer decode, and an old result must not clear that mark.
    if (generation != generation_) return;
    decoding_.erase(index);
    if (image.isNull()) return;
    const auto held = images_.find(index);
    // A late, smaller result does not replace a larger image, unless that image is stale.
    if (held != images_.end() && held->second.side >= side && !stale_.count(index)) return;
    images_[index] = Held{image, side};
    stale_.erase(index);
    Invalidate();
}

// The middle is the mean of the ring's points. For a scene on the map but outside the view the
// result is false, yet `position` is set.
bool MapView::ScenePosition(int index, QPoint& position) const {
    for (const sg::map::MapScene& scene : content_.scenes) {
        if (scene.index != index) continue;
        const QPolygonF polygon = projection_.ToPixels(scene.ring);
        QPointF centre(0, 0);
        for (const QPointF& p : polygon) centre += p;
        centre /= static_cast<double>(polygon.size());
        position = centre.toPoint();
        return rect().contains(position);
    }
    return false;
}

int MapView::SceneAt(const QPoint& position) const {
    // The half pixel moves the test from the pixel's corner to its middle.
    return sg::map::SceneAt(content_, projection_, QPointF(position) + QPointF(0.5, 0.5));
}

bool MapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = SceneAt(help->pos());
        const auto it = std::find_if(content_.scenes.begin(), content_.scenes.end(),
                                     [index](const sg::map::MapScene& scene) { return scene.index == index; });
        // Over a scene the tip gives its details, elsewhere the general help set in the
        // constructor.
        if (it != content_.scenes.end()) QToolTip::showText(help->globalPos(), it->details, this);
        else QToolTip::showText(help->globalPos(), toolTip(), this);
        return true;
    }
    return QWidget::event(event);
}

void MapView::wheelEvent(QWheelEvent* event) {
    // One notch of a common wheel is 120, so it zooms by 1.25; two notches back give 1.25^-2 =
    // 0.64. Finer devices give fractions of a step, and purely sideways scrolling gives 0.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) ZoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    moved_ = false;
    pressedAt_ = lastAt_ = event->position().toPoint();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (dragging_) {
        // Less than 4 pixels of movement still counts as a click. lastAt_ stays at the press until
        // then, so the first real move covers the whole distance and the map does not lag behind
        // the pointer.
        if (!moved_ && (at - pressedAt_).manhattanLength() < 4) return;
        moved_ = true;
        userMoved_ = true;
        const QPoint delta = at - lastAt_;
        lastAt_ = at;
        // The ground follows the pointer: 50 pixels to the right at 10 pixels a degree move the
        // centre 5 degrees west.
        SetView(lon_ - delta.x() / scale_, lat_ + delta.y() / scale_, scale_);
        return;
    }
    const int index = SceneAt(at);
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    // A drag selects nothing. Scenes newly in view may want larger images, which is checked here
    // once, not on each move.
    if (moved_) {
        checkTimer_->start();
        return;
    }
    if (const int index = SceneAt(event->position().toPoint())) emit sceneClicked(index);
}

void MapView::keyPressEvent(QKeyEvent* event) {
    // An arrow key moves by a sixth of the view: 600 pixels wide at 10 pixels a degree gives 10
    // degrees.
    const double stepX = width() / 6.0 / scale_, stepY = height() / 6.0 / scale_;
    switch (event->key()) {
    case Qt::Key_Plus:
    // On a US keyboard = shares its key with +, and _ with −, so zooming works with or without
    // Shift.
    case Qt::Key_Equal: ZoomBy(1.5); return;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: ZoomBy(1 / 1.5); return;
    case Qt::Key_0: Fit(); return;
    case Qt::Key_Left: userMoved_ = true; SetView(lon_ - stepX, lat_, scale_); return;
    case Qt::Key_Right: userMoved_ = true; SetView(lon_ + stepX, lat_, scale_); return;
    case Qt::Key_Up: userMoved_ = true; SetView(lon_, lat_ + stepY, scale_); return;
    case Qt::Key_Down: userMoved_ = true; SetView(lon_, lat_ - stepY, scale_); return;
    default: break;
    }
    // The keys of judging (K, R, Space) work on the grid's selection from here too.
    if (keyTarget_) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
        // sendEvent delivers before it returns and does not take ownership, so a copy on the stack
        // is enough.
        QCoreApplication::sendEvent(keyTarget_, &copy);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MapView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hovered_ != 0) {
        hovered_ = 0;
        update();
    }
}

} // namespace sg::ui
