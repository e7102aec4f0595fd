#include "flow/StartLogo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace StartLogo {

namespace {

// The logo in a painter's own coordinates: a sheet of index entries at sheet, the record box under
// its fifth line and the magnifier's ring around centre with radius r.
void paint(QPainter &p, const QRectF &sheet, const QPointF &centre, qreal r) {
    p.setRenderHint(QPainter::Antialiasing);

    // Short surname strokes, longer forename strokes and a district column.
    p.setPen(QPen(QColor(150, 140, 120), 1));
    p.setBrush(QColor(250, 246, 232));
    p.drawRoundedRect(sheet, 4, 4);
    p.setPen(Qt::NoPen);
    const qreal unit = sheet.width() / 150;
    const qreal x0 = sheet.left();
    for (int row = 0; row < 9; ++row) {
        const qreal y = sheet.top() + 10 + row * 11;
        const int seed = (row * 37) % 17;
        p.setBrush(QColor(60, 60, 70));
        p.drawRect(QRectF(x0 + 8 * unit, y, (22 + seed % 9) * unit, 3));
        p.setBrush(QColor(110, 110, 120));
        p.drawRect(QRectF(x0 + (38 + seed % 5) * unit, y, (30 + seed) * unit, 3));
        p.drawRect(QRectF(x0 + 104 * unit, y, (20 + (seed * 3) % 14) * unit, 3));
    }
    // The record box under one line, in the box's own orange.
    p.setBrush(QColor(255, 192, 128, 210));
    p.drawRect(QRectF(x0 + 6 * unit, sheet.top() + 10 + 4 * 11 + 5, 136 * unit, 7));

    // The magnifier: a ring with a tinted lens, and a handle down to the right.
    QPen handle(QColor(70, 45, 25), r * 12 / 34, Qt::SolidLine, Qt::RoundCap);
    p.setPen(handle);
    p.drawLine(centre + QPointF(r * 0.72, r * 0.72), centre + QPointF(r * 1.75, r * 1.75));
    QRadialGradient lens(centre - QPointF(r * 10 / 34, r * 10 / 34), r * 1.3);
    lens.setColorAt(0, QColor(255, 255, 255, 120));
    lens.setColorAt(1, QColor(135, 181, 207, 120));
    p.setBrush(lens);
    p.setPen(QPen(QColor(40, 60, 90), r * 6 / 34));
    p.drawEllipse(centre, r, r);
    // A highlight on the glass.
    const qreal in = r * 8 / 34;
    p.setPen(QPen(QColor(255, 255, 255, 200), r * 3 / 34, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - r + in, centre.y() - r + in, 2 * (r - in), 2 * (r - in)), 100 * 16,
              60 * 16);
}

} // namespace

QPixmap draw() {
    QPixmap pm(216, 128);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, QRectF(8, 8, 150, 112), QPointF(150, 56), 34);
    return pm;
}

QImage icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Drawn on a 128 x 128 square: a narrower sheet and the magnifier over its right half.
    p.scale(size / 128.0, size / 128.0);
    paint(p, QRectF(4, 6, 100, 112), QPointF(74, 50), 30);
    return image;
}

} // namespace StartLogo
