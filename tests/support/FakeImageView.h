#pragma once

#include "platform/ImageView.h"

#include <functional>

// An image view without pixels for the geometry tests. Sizes in twips, scroll offsets in screen
// pixels held within 0 .. (zoomed size - view size) / TwipsPerPixel. SetScroll raises one Scrolled
// (synchronously, through onScrolled) when it changed something, as the real view does.
class FakeImageView : public ImageView {
public:
    FakeImageView(qint32 imageWidth, qint32 imageHeight, qint32 viewWidth, qint32 viewHeight);

    qint32 Left() const override { return left; }
    qint32 Top() const override { return top; }
    qint32 Width() const override { return width; }
    qint32 Height() const override { return height; }
    void Place(qint32 l, qint32 t, qint32 w, qint32 h) override;

    void setFileName(const QString &path) override { fileName = path; }
    QString FileName() const override { return fileName; }
    bool LoadComplete() const override { return true; }
    int ErrorCode() const override { return 0; }
    QString errorText() const override { return QString(); }

    qint32 ImageWidth() const override { return imageWidth; }
    qint32 ImageHeight() const override { return imageHeight; }
    double ZoomFactor() const override { return zoom; }
    void SetZoom(double factor) override;

    int ScrollX() const override { return scrollX; }
    int ScrollY() const override { return scrollY; }
    void SetScroll(int x, int y) override;

    double Rotation() const override { return rotation; }
    void SetRotation(double degrees) override { rotation = degrees; }
    void Mirror() override { mirrored = !mirrored; }
    void Negate() override { negated = !negated; }
    void SetAdjust(const ImageAdjust &a) override { adjust = a; }
    void SetAntiAlias(bool on) override { antiAlias = on; }
    void SetSmoothing(bool on) override { smoothing = on; }
    void SetMagnifier(bool on) override { magnifier = on; }

    // A scroll made by the user with the scroll bars (not counted in setScrollCalls).
    void userScroll(int x, int y);

    // The largest offsets for the present zoom and view size.
    int maxScrollX() const;
    int maxScrollY() const;

    double twipsPerPixel = 15;
    qint32 imageWidth;
    qint32 imageHeight;
    qint32 left = 15;
    qint32 top = 10;
    qint32 width;
    qint32 height;
    double zoom = 1.0;
    int scrollX = 0;
    int scrollY = 0;
    double rotation = 0;
    bool mirrored = false;
    bool negated = false;
    ImageAdjust adjust;
    bool antiAlias = true;
    bool smoothing = true;
    bool magnifier = false;
    QString fileName;

    int setScrollCalls = 0;
    int scrolledEvents = 0;
    std::function<void()> onScrolled; // the Scrolled event, delivered inside SetScroll

private:
    bool moveTo(int x, int y);
};
