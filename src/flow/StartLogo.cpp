#include "flow/StartLogo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace StartLogo {

QPixmap draw() {
    QPixmap pm(216, 128);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // A sheet of index entries: short surname strokes, longer forename strokes and a district column.
    const QRectF sheet(8, 8, 150, 112);
    p.setPen(QPen(QColor(150, 140, 120), 1));
    p.setBrush(QColor(250, 246, 232));
    p.drawRoundedRect(sheet, 4, 4);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 9; ++row) {
        const qreal y = 18 + row * 11;
        const int seed = (row * 37) % 17;
        p.setBrush(QColor(60, 60, 70));
        p.drawRect(QRectF(16, y, 22 + seed % 9, 3));
        p.setBrush(QColor(110, 110, 120));
        p.drawRect(QRectF(46 + seed % 5, y, 30 + seed, 3));
        p.drawRect(QRectF(112, y, 20 + (seed * 3) % 14, 3));
    }
    // The record box under one line, in the box's own orange.
    p.setBrush(QColor(255, 192, 128, 210));
    p.drawRect(QRectF(14, 18 + 4 * 11 + 5, 136, 7));

    // The magnifier: a ring with a tinted lens, and a handle down to the right.
    const QPointF centre(150, 56);
    const qreal r = 34;
    QPen handle(QColor(70, 45, 25), 12, Qt::SolidLine, Qt::RoundCap);
    p.setPen(handle);
    p.drawLine(centre + QPointF(r * 0.72, r * 0.72), centre + QPointF(r * 1.75, r * 1.75));
    QRadialGradient lens(centre - QPointF(10, 10), r * 1.3);
    lens.setColorAt(0, QColor(255, 255, 255, 120));
    lens.setColorAt(1, QColor(135, 181, 207, 120));
    p.setBrush(lens);
    p.setPen(QPen(QColor(40, 60, 90), 6));
    p.drawEllipse(centre, r, r);
    // A highlight on the glass.
    p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - r + 8, centre.y() - r + 8, 2 * r - 16, 2 * r - 16), 100 * 16, 60 * 16);
    return pm;
}

} // namespace StartLogo
