/*
 * Reads a picture from disk on the calling thread and paints it at the viewport's top-left corner.
 * setFileName replaces the image and error code held in Private, queues a repaint and then emits
 * loadFinished; paintEvent later draws whatever image is held. Positions and sizes cross the
 * interface in twips, converted through tppX and tppY.
 */
#include "platform/ScanView.h"

#include <QImageReader>
#include <QScrollBar>
#include <QPainter>

// Placeholder until the real view lands: loads synchronously and paints unscaled.
struct ScanView::Private {
    QString fileName;
    QImage image;
    int error = 0;
    double zoom = 1.0;
    // Must stay non-zero, since Place divides by them.
    double tppX = 15, tppY = 15;
    double rotation = 0;
};

ScanView::ScanView(QWidget *parent) : QAbstractScrollArea(parent), d(new Private) {}
ScanView::~ScanView() { delete d; }
void ScanView::setTwipsPerPixel(double x, double y) {
    d->tppX = x;
    d->tppY = y;
}
qint32 ScanView::Left() const { return qRound(x() * d->tppX); }
qint32 ScanView::Top() const { return qRound(y() * d->tppY); }
qint32 ScanView::Width() const { return qRound(width() * d->tppX); }
qint32 ScanView::Height() const { return qRound(height() * d->tppY); }
void ScanView::Place(qint32 left, qint32 top, qint32 w, qint32 h) {
    // Rounds to whole pixels, so twips may not read back unchanged: at 15 per pixel, left 100
    // becomes pixel 7 and Left() then gives 105.
    setGeometry(qRound(left / d->tppX), qRound(top / d->tppY), qRound(w / d->tppX), qRound(h / d->tppY));
}
void ScanView::setFileName(const QString &path) {
    d->fileName = path;
    QImageReader reader(path);
    d->image = reader.read();
    // A failed read returns a null image, which also drops the previous picture.
    d->error = d->image.isNull() ? -2 : 0;
    viewport()->update();
    // Emitted after failure too, so receivers need ErrorCode() to tell the outcome; image and
    // error are already set by then.
    emit loadFinished();
}
QString ScanView::FileName() const { return d->fileName; }
bool ScanView::LoadComplete() const { return true; }
int ScanView::ErrorCode() const { return d->error; }
QString ScanView::errorText() const { return d->error ? QStringLiteral("not a picture") : QString(); }
// Leaves zoom out: 800 pixels at 15 give 12000 whatever the zoom, and a null image gives 0.
qint32 ScanView::ImageWidth() const { return qRound(d->image.width() * d->tppX); }
qint32 ScanView::ImageHeight() const { return qRound(d->image.height() * d->tppY); }
double ScanView::ZoomFactor() const { return d->zoom; }
void ScanView::SetZoom(double factor) { d->zoom = factor; }
int ScanView::ScrollX() const { return horizontalScrollBar()->value(); }
int ScanView::ScrollY() const { return verticalScrollBar()->value(); }
void ScanView::SetScroll(int, int) {}
double ScanView::Rotation() const { return d->rotation; }
void ScanView::SetRotation(double degrees) { d->rotation = degrees; }
void ScanView::Mirror() {}
void ScanView::Negate() {}
void ScanView::SetAntiAlias(bool) {}
void ScanView::SetSmoothing(bool) {}
void ScanView::SetMagnifier(bool) {}
const QImage &ScanView::image() const { return d->image; }
void ScanView::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    p.drawImage(0, 0, d->image);
    emit Painted();
}
