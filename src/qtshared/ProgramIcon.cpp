/*
 * Paints the picture as vector shapes from back to front, later ones covering earlier ones, and
 * builds the icon by painting it anew at each size; QPixmap needs a QGuiApplication to exist
 * first.
 */
#include "qtshared/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace sg::qtshared {

QPixmap ProgramPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 0.25; an integer 64 would make it 0.
    p.scale(size / 64.0, size / 64.0);  // drawn on a 64 x 64 grid
    p.setPen(Qt::NoPen);

    p.setBrush(QColor(0x1d, 0x3f, 0x6e));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);

    p.setBrush(QColor(0x3b, 0x8e, 0xd0));
    p.drawEllipse(QPointF(32, 30), 17, 17);

    QPainterPath land;
    land.moveTo(18, 34);
    land.quadTo(26, 24, 32, 32);
    land.quadTo(39, 40, 46, 28);
    land.lineTo(46, 38);
    land.lineTo(18, 38);
    land.closeSubpath();
    p.setBrush(QColor(0x5f, 0xae, 0x4e));
    p.drawPath(land);

    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    // The shaft ends at y = 51, one unit inside the arrow head that starts at 50, so no seam shows
    // between them.
    p.drawRect(QRectF(29, 40, 6, 11));
    QPainterPath arrow;
    arrow.moveTo(24, 50);
    arrow.lineTo(40, 50);
    arrow.lineTo(32, 58);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(ProgramPicture(size));
    return icon;
}

} // namespace sg::qtshared
