#pragma once

#include "platform/ImageView.h"

#include <QAbstractScrollArea>
#include <QImage>

// The scan view: shows one picture (JPG, JPE, JPEG, GIF, TIF, TIFF; the first page or frame), zoomed,
// turned, mirrored and inverted, scrolled in screen pixels of the zoomed picture. Image space is
// picture pixels as loaded; view space is viewport pixels; ImageWidth/ImageHeight report image space
// in twips at zoom 1.0 (pixels x TwipsPerPixel).
class ScanView : public QAbstractScrollArea, public ImageView {
    Q_OBJECT
public:
    explicit ScanView(QWidget *parent = nullptr);
    ~ScanView() override;

    // The screen's twips per pixel, used for every twips value of the interface (15 at 96 DPI).
    void setTwipsPerPixel(double x, double y);

    qint32 Left() const override;
    qint32 Top() const override;
    qint32 Width() const override;
    qint32 Height() const override;
    void Place(qint32 left, qint32 top, qint32 width, qint32 height) override;

    void setFileName(const QString &path) override;
    QString FileName() const override;
    bool LoadComplete() const override;
    int ErrorCode() const override;
    QString errorText() const override;

    qint32 ImageWidth() const override;
    qint32 ImageHeight() const override;
    double ZoomFactor() const override;
    void SetZoom(double factor) override;
    int ScrollX() const override;
    int ScrollY() const override;
    void SetScroll(int x, int y) override;
    double Rotation() const override;
    void SetRotation(double degrees) override;
    void Mirror() override;
    void Negate() override;
    void SetAntiAlias(bool on) override;
    void SetSmoothing(bool on) override;
    void SetMagnifier(bool on) override;

    // The picture as loaded (for the image-properties dialog and tests).
    const QImage &image() const;

signals:
    void Scrolled();            // the scroll position changed
    void Painted();             // after a repaint
    void FocusTaken();          // a click gave the view the keyboard focus
    void DragDrop(QPoint twips); // something dropped on the view, twips from its top-left
    void loadFinished();        // LoadComplete turned true

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Private;
    Private *d;
};
