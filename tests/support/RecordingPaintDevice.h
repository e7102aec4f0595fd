#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QVector>

#include <climits>

// A paint device that keeps every text drawn on it, with its font and where it stands, so a test can
// read a page as it was drawn. Page breaks are counted by the test's newPage (nextPage()).
class RecordingPaintDevice : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        bool underlined = false;
        QString family;
        double pointSize = 0;
        QPointF at;
        int page = 1;
    };

    // A page of the given size in pixels at dpi dots an inch.
    RecordingPaintDevice(int width, int height, int dpi) : w_(width), h_(height), dpi_(dpi), engine_(*this) {}
    ~RecordingPaintDevice() override = default;

    QPaintEngine *paintEngine() const override { return &engine_; }
    void nextPage() { ++page_; }
    int pages() const { return page_; }

    QVector<Drawn> drawn;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return w_;
        case PdmHeight:
            return h_;
        case PdmWidthMM:
            return qRound(w_ * 25.4 / dpi_);
        case PdmHeightMM:
            return qRound(h_ * 25.4 / dpi_);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingPaintDevice &device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // The underlines come as lines; the base engine would turn them into polygons and back.
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override {
            const QFont f = item.font();
            device_.drawn.append({item.text(), f.underline(), f.family(), f.pointSizeF(),
                                  painter()->transform().map(p), device_.page_});
        }
        Type type() const override { return User; }

    private:
        RecordingPaintDevice &device_;
    };

    int w_, h_, dpi_;
    int page_ = 1;
    mutable Engine engine_;
};
