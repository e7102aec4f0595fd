#pragma once

#include "platform/ImageAdjust.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <cmath>
#include <functional>

class QObject;

// What the program asks of the scan view. Sizes and places on the form are twips; scroll offsets
// are screen pixels of the zoomed image. ImageWidth/ImageHeight are the picture's extent at zoom
// 1.0 (one image pixel per screen pixel) in twips. The real view is ScanView; tests use a fake.
class ImageView {
public:
    virtual ~ImageView() = default;

    // Placement on the main window's client area, twips.
    virtual qint32 Left() const = 0;
    virtual qint32 Top() const = 0;
    virtual qint32 Width() const = 0;
    virtual qint32 Height() const = 0;
    virtual void Place(qint32 left, qint32 top, qint32 width, qint32 height) = 0;

    // Loading. setFileName starts loading; LoadComplete turns true when done (or failed).
    virtual void setFileName(const QString &path) = 0;
    virtual QString FileName() const = 0;
    virtual bool LoadComplete() const = 0;
    // Calls done (within context's lifetime) once LoadComplete has turned true. A view that loads
    // at once calls it straight away.
    virtual void whenLoaded(QObject *context, std::function<void()> done) {
        (void)context;
        done();
    }
    // Calls done once the picture can be shown, perhaps before it is all decoded: its size is known and
    // its top rows are decoded (the rest follows until LoadComplete), or the load has ended.
    virtual void whenShowable(QObject *context, std::function<void()> done) {
        whenLoaded(context, std::move(done));
    }
    virtual int ErrorCode() const = 0;     // 0 success, -2 not a picture, other codes: see errorText
    virtual QString errorText() const = 0; // a sentence for the user when ErrorCode is not 0

    virtual qint32 ImageWidth() const = 0;
    virtual qint32 ImageHeight() const = 0;

    virtual double ZoomFactor() const = 0;
    virtual void SetZoom(double factor) = 0;
    // The picture's extent at the present zoom, twips, to the nearest whole twip (a half to even).
    double ZoomedWidth() const { return std::nearbyint(ZoomFactor() * ImageWidth()); }
    double ZoomedHeight() const { return std::nearbyint(ZoomFactor() * ImageHeight()); }

    virtual int ScrollX() const = 0;
    virtual int ScrollY() const = 0;
    // Writes both offsets (a negative one is taken as 0, and each is held within the scroll range).
    // Raises at most one Scrolled event, none when neither offset changed.
    virtual void SetScroll(int x, int y) = 0;

    virtual double Rotation() const = 0;
    // Shows the picture turned by this total angle from the picture as loaded, about its centre and
    // within its own size (corners turned out are cut, corners turned in are white). Positive turns
    // anticlockwise. The file is not read again.
    virtual void SetRotation(double degrees) = 0;
    virtual void Mirror() = 0; // toggles
    virtual void Negate() = 0; // toggles
    // Brightness, contrast, gamma and auto levels as shown; the view keeps them across loads.
    virtual void SetAdjust(const ImageAdjust &adjust) = 0;
    virtual void SetAntiAlias(bool on) = 0;
    virtual void SetSmoothing(bool on) = 0;
    virtual void SetMagnifier(bool on) = 0;

    // Scroll positions (ScrollX, ScrollY, pixels) that the view may be sent to next, such as where it
    // stands after a jump to a column's top: a view may keep them ready to draw, so that the jump costs
    // no more than a step.
    virtual void PrepareAround(const QList<QPoint> &scrolls) { (void)scrolls; }
};
