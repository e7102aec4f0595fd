/*
 * Keeps its fields independent of one another: placing or zooming leaves the scroll offsets as
 * they were, and no change raises an event. Loading counts as complete and free of errors whatever
 * file name is set, even before one is.
 */
#pragma once

#include "platform/ImageView.h"

// The least image view a box-layout test needs: placement, picture size, zoom and scroll offsets
// held as plain fields. Everything else does nothing.
class StubImageView : public ImageView {
public:
    qint32 left = 0, top = 0, width = 12000, height = 9000;
    // No method here changes the picture size; a test writes these fields directly.
    qint32 imageWidth = 15000, imageHeight = 21000;
    double zoom = 1.0;
    int scrollX = 0, scrollY = 0;

    qint32 Left() const override { return left; }
    qint32 Top() const override { return top; }
    qint32 Width() const override { return width; }
    qint32 Height() const override { return height; }
    void Place(qint32 l, qint32 t, qint32 w, qint32 h) override {
        left = l;
        top = t;
        width = w;
        height = h;
    }
    void setFileName(const QString &path) override { file = path; }
    QString FileName() const override { return file; }
    bool LoadComplete() const override { return true; }
    int ErrorCode() const override { return 0; }
    QString errorText() const override { return QString(); }
    qint32 ImageWidth() const override { return imageWidth; }
    qint32 ImageHeight() const override { return imageHeight; }
    double ZoomFactor() const override { return zoom; }
    // ImageWidth and ImageHeight stay unscaled after this, so a caller multiplies by the zoom
    // itself.
    void SetZoom(double factor) override { zoom = factor; }
    int ScrollX() const override { return scrollX; }
    int ScrollY() const override { return scrollY; }
    void SetScroll(int x, int y) override {
        // Holds only the lower bound: SetScroll(-5, 99999) leaves (0, 99999), however small the
        // picture is.
        scrollX = x < 0 ? 0 : x;
        scrollY = y < 0 ? 0 : y;
    }
    double Rotation() const override { return 0; }
    void SetRotation(double) override {}
    void Mirror() override {}
    void Negate() override {}
    void SetAntiAlias(bool) override {}
    void SetSmoothing(bool) override {}
    void SetMagnifier(bool) override {}

private:
    QString file;
};
