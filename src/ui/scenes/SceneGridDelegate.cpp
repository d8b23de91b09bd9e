/*
 * Draws the cells of the scene grid and works out how large a cell is. All facts of a scene come
 * through the roles of the model index, while the decoded image and the reason for a refusal come
 * from the ThumbnailLoader, keyed by scene index. The side and the sort order are set from
 * outside, and both must be followed by a repaint, since the setters only store them. CellSize and
 * paint share the padding and the two text lines, so a change to the layout in one has to be made
 * in the other.
 */
#include "ui/scenes/SceneGridDelegate.h"

#include <QApplication>
#include <algorithm>
#include <QFontMetrics>
#include <QPainter>

#include "review/SceneRow.h"
#include "ui/scenes/SceneListModel.h"
#include "ui/scenes/ThumbnailLoader.h"

namespace sg::ui {
namespace {

constexpr int kPad = 4;

QColor MarkColour(sg::review::Mark mark) {
    return mark == sg::review::Mark::Keep ? QColor(0, 160, 70) : QColor(210, 40, 40);
}

// Lays the badge flush in a corner of `box`. QRect::right() is the last pixel inside, hence the +
// 1: a box from 0 to 159 and a badge 40 wide give a left edge of 120. The painter keeps the white
// pen afterwards, so callers set their own before drawing on.
void DrawBadge(QPainter* painter, const QRect& box, const QString& text, const QColor& colour, bool right,
               bool bottom = false) {
    const QFontMetrics metrics(painter->font());
    const int width = metrics.horizontalAdvance(text) + 8, height = metrics.height() + 2;
    const QRect badge(right ? box.right() - width + 1 : box.left(), bottom ? box.bottom() - height + 1 : box.top(),
                      width, height);
    painter->fillRect(badge, colour);
    painter->setPen(Qt::white);
    painter->drawText(badge, Qt::AlignCenter, text);
}

} // namespace

// Tries the texts from longest to shortest and returns the first that fits. Sorted by bright
// share, scene 12 with 0.073 gives "#12 · bright 0.07", then "#12 · 0.07", then "0.07"; otherwise
// "#12 · gap 0.07", then "#12". An unmeasured scene shows its index alone, and only the last
// resort is elided.
QString SceneGridDelegate::SecondLine(const QModelIndex& index, const QFontMetrics& metrics, int width) const {
    const int scene = index.data(SceneIndexRole).toInt();
    // The figure sorted by, else the gap share.
    const char* name = "gap";
    int role = SceneGapRole;
    if (sort_ == SceneSort::Bright) {
        name = "bright";
        role = SceneBrightRole;
    } else if (sort_ == SceneSort::Usable) {
        name = "usable";
        role = SceneUsableRole;
    }
    const QVariant value = index.data(role);
    const QString number = QString("#%1").arg(scene);
    if (!value.isValid()) return metrics.elidedText(number, Qt::ElideRight, width);
    const QString figure = QString::number(value.toDouble(), 'f', 2);
    // Whole words or none: the name goes first when the cell is narrow, then the index.
    const bool sortedByFigure = sort_ == SceneSort::Bright || sort_ == SceneSort::Usable;
    QStringList tries{QString("#%1 \u00b7 %2 %3").arg(scene).arg(name, figure)};
    if (sortedByFigure) tries << QString("#%1 \u00b7 %2").arg(scene).arg(figure) << figure;
    else tries << number;
    for (const QString& text : tries) {
        if (metrics.horizontalAdvance(text) <= width) return text;
    }
    return metrics.elidedText(tries.back(), Qt::ElideRight, width);
}

SceneGridDelegate::SceneGridDelegate(ThumbnailLoader& loader, QObject* parent)
    : QStyledItemDelegate(parent), loader_(loader) {}

QSize SceneGridDelegate::CellSize() const {
    const QFontMetrics metrics(QApplication::font());
    // As wide as the date and time, so that the label is never cut.
    const int label = metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00"));
    // With a side of 160 and a font 16 high the height is 160 + 8 + 32 + 2 = 202.
    return QSize(std::max(side_, label) + 2 * kPad, side_ + 2 * kPad + 2 * metrics.height() + 2);
}

QSize SceneGridDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return CellSize(); }

void SceneGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(cell, option.palette.highlight());
    // The thumbnail's square in the middle of the cell's width.
    const QRect box(cell.left() + (cell.width() - side_) / 2, cell.top() + kPad, side_, side_);

    const int scene = index.data(SceneIndexRole).toInt();
    const auto mark = static_cast<sg::review::Mark>(index.data(SceneMarkRole).toInt());
    const bool missing = index.data(SceneMissingRole).toBool();
    // A missing scene is never looked up, so an image still held from before its file went cannot
    // be shown.
    const QImage* image = missing ? nullptr : loader_.Find(scene);
    if (image && !image->isNull()) {
        QSize size = image->size();
        // Fits the image in the square without distorting it: 400 x 200 in a side of 160 becomes
        // 160 x 80, set 40 down.
        size.scale(box.size(), Qt::KeepAspectRatio);
        const QRect target(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
                           size.width(), size.height());
        painter->setRenderHint(QPainter::SmoothPixmapTransform, size != image->size());
        painter->drawImage(target, *image);
        if (mark == sg::review::Mark::Reject) painter->fillRect(target, QColor(255, 255, 255, 120));
    } else {
        const bool unreadable = !missing && loader_.Unreadable(scene);
        const QString refusal = unreadable ? loader_.Refusal(scene) : QString();
        // The order of the cases matters: a refusal is more exact than plain "unreadable", and the
        // ellipsis is left for an image still to come.
        const QString text = missing             ? QString("missing")
                             : !refusal.isEmpty() ? "refused: " + refusal
                             : unreadable         ? QString("unreadable")
                                                  : QString("\u2026");
        painter->setBrush(missing ? QColor(225, 225, 225) : QColor(240, 240, 240));
        QPen pen(QColor(140, 140, 140));
        pen.setStyle(missing ? Qt::DashLine : Qt::SolidLine);
        painter->setPen(pen);
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->setPen(QColor(90, 90, 90));
        painter->drawText(box.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    if (mark != sg::review::Mark::None) {
        QPen pen(MarkColour(mark));
        pen.setWidth(3);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // The 3 pixel pen is centred on the outline, so the rectangle is drawn inwards to keep the
        // frame inside the square.
        painter->drawRect(box.adjusted(1, 1, -2, -2));
        DrawBadge(painter, box, mark == sg::review::Mark::Keep ? "K" : "R", MarkColour(mark), false);
    }
    // Each badge has a corner of its own, so a scene can carry all of them: mark top left, failure
    // top right, SLC off bottom left, star bottom right.
    if (index.data(SceneFailedRole).toBool()) DrawBadge(painter, box, "failed", QColor(200, 90, 0), true);
    if (index.data(SceneSlcOffRole).toBool()) DrawBadge(painter, box, "SLC off", QColor(120, 70, 160), false, true);
    if (index.data(SceneSuggestedRole).toBool()) {
        DrawBadge(painter, box, QString::fromUtf8("\u2605"), QColor(225, 160, 0), true, true);  // a star
    }

    const QFontMetrics metrics(painter->font());
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text));
    QRect line(cell.left() + kPad, box.bottom() + 2, cell.width() - 2 * kPad, metrics.height());
    painter->drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, line.width()));
    line.translate(0, metrics.height());
    painter->drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, SecondLine(index, metrics, line.width()));
    painter->restore();
}

} // namespace sg::ui
