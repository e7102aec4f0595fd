#pragma once

#include "platform/ImageView.h"
#include "platform/ScanLoader.h"

#include <QAbstractScrollArea>
#include <QImage>

// The scan view: shows one picture (JPG, JPE, JPEG, GIF, TIF, TIFF; the first page or frame), zoomed,
// turned, mirrored and inverted, scrolled in screen pixels of the zoomed picture. Image space is
// picture pixels as loaded; view space is viewport pixels; display space is pixels of the picture as
// shown (see ScanRender.h), and a viewport pixel p shows display pixel p + (ScrollX, ScrollY).
// ImageWidth/ImageHeight report image space in twips at zoom 1.0 (pixels x TwipsPerPixel).
//
// Loading decodes on worker threads; LoadComplete is false until loadFinished. A large picture is shown
// as soon as its header has been checked (showable): the rows its first frame shows are then decoded
// apart, where the coding allows it (JPEG, TIFF: loadScanTop), and shown (firstPartLoaded), while the
// whole is decoded beside them. A view zoomed out to half or less asks first for those rows reduced to
// the level it draws from (a JPEG's: loadScanReducedTop), a fraction of the work; it shows them only at
// a zoom that level serves, the shade at a closer one, and goes on to the whole (or, zoomed in
// meanwhile, to the full top). Until the whole is there the view draws only rows decoded, and a shade
// where the rest will come (everywhere while the picture is turned); image() stays null. Painting draws only
// the exposed part of the viewport, from a copy of the shown picture kept ready for the present zoom
// and angle (built in the background) or, until that is ready, straight from the picture or from a
// downscaled copy of it (those for zoomed-out views are kept once made). A grey copy is widened to the
// screen's 32-bit pixels as it is drawn, straight into the window's own where the painter allows.
// Scrolled is raised by SetScroll (once for both offsets) and by the user's scrolling (scroll bars,
// wheel); a zoom, a load or a resize that brings the offsets back into range does not raise it.
class ScanView : public QAbstractScrollArea, public ImageView {
    Q_OBJECT
public:
    // The mime type of the record box while it is dragged over the view.
    static constexpr const char *BoxMimeType = "application/x-scanproof-box";

    explicit ScanView(QWidget *parent = nullptr);
    ~ScanView() override;

    // The screen's twips per pixel, used for every twips value of the interface (15 at 96 DPI).
    void setTwipsPerPixel(double x, double y);
    void whenLoaded(QObject *context, std::function<void()> done) override;
    void PrepareAround(const QList<QPoint> &scrolls) override;
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

    qint32 Left() const override;
    qint32 Top() const override;
    qint32 Width() const override;
    qint32 Height() const override;
    void Place(qint32 left, qint32 top, qint32 width, qint32 height) override;

    // How the view decodes: the whole picture, and its top rows. loadScan and loadScanTop, unless a
    // test holds a decode back. Taken by the next setFileName.
    struct Decoders {
        std::function<LoadedScan(const QString &)> whole = loadScan;
        std::function<LoadedScan(const QString &, const std::function<int(QSize)> &)> top = loadScanTop;
        std::function<LoadedScan(const QString &, const std::function<int(QSize)> &, int)> reducedTop =
            loadScanReducedTop;
    };
    void setDecoders(Decoders decoders);
    void whenShowable(QObject *context, std::function<void()> done) override;
    // Picture rows decoded and shown while the rest is decoded: 0 when none or once all are.
    int topRows() const;
    // How those rows are shown: 0 at full resolution, else from the reduced top of that shift (see
    // loadScanReducedTop), decoded first for a view zoomed out that far.
    int topShift() const;
    // Whether the last frame showed the loading shade anywhere (a part of the picture not yet decoded).
    bool lastFrameShaded() const;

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
    void SetAdjust(const ImageAdjust &adjust) override;
    void SetAntiAlias(bool on) override;
    void SetSmoothing(bool on) override;
    void SetMagnifier(bool on) override;

    bool isMirrored() const;
    bool isNegated() const;
    ImageAdjust adjust() const;
    GreyRange greyRange() const; // of the picture shown, found as it was loaded
    bool antiAlias() const;
    bool smoothing() const;
    bool magnifier() const;

    // The picture as loaded (Grayscale8 or RGB32), and facts about its file for the properties dialog.
    const QImage &image() const;
    QByteArray imageFormat() const; // "jpeg", "gif", "tiff"; empty when nothing is loaded
    int sourceDepth() const;        // bits a pixel as stored in the file
    qint64 fileSize() const;        // bytes
    QSize displaySize() const;      // the zoomed picture's extent, display pixels

    // True while background work for the present picture, zoom or angle is still running, or is
    // about to start for a frame drawn without its ready copy or for the scroll bars of a new look.
    bool isBusy() const;
    // Whether the last frame came from a ready copy (the view's own, or one kept by PrepareAround)
    // rather than being drawn straight from the picture.
    bool drewFromReadyCopy() const;

signals:
    void Scrolled();             // the scroll position changed
    void Painted();              // after a repaint
    void FocusTaken();           // a click gave the view the keyboard focus
    void DragDrop(QPoint twips); // the record box dropped on the view, twips from its top-left
    void showable();             // the picture's size is known: it is shown as it is decoded
    void firstPartLoaded();      // the top rows are shown while the rest is decoded
    void loadFinished();         // LoadComplete turned true
    void idle();                 // background work finished (see isBusy)

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Private;
    Private *d;

    void lookChanged();
    void updateRanges();
    void ensureLevel();
    void ensureCache();
    void ensureSpares();
    void checkIdle();
    void askTop();
    void askFullTop(int rows);
    void askReducedTop(int rows, int shift);
    void takeFullTop(QImage top, const GreyRange &range);
    void startWhole();
    void paintTop(class QPainter &p, const QRect &shown, const QPoint &scroll);
    QRect loupeRect() const;
    void paintLoupe(class QPainter &p);
};
