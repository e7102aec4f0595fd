#include "platform/ScanRender.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtMath>

#include <atomic>
#include <vector>

namespace ScanRender {

namespace {

constexpr int Frac = 32; // fixed-point fraction bits of level coordinates
constexpr qint64 One = qint64(1) << Frac;
constexpr qint64 Half = One / 2;

// Runs body(first, last) over row bands, on the pool's idle threads as well when the job is big enough
// to pay for it. The calling thread takes bands too and waits only for helpers that are already
// running: a job on a pool thread that shares its rows out over the same pool cannot wait forever
// for a thread that it occupies itself (a one-thread pool on a two-core machine).
template <typename Body> void forRows(QThreadPool *pool, int rows, qint64 pixelsPerRow, Body body) {
    const qint64 total = qint64(rows) * pixelsPerRow;
    const int bands = total < 65536 ? 1 : qMin(rows, 64);
    if (bands <= 1) {
        body(0, rows);
        return;
    }
    if (!pool)
        pool = QThreadPool::globalInstance();
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next.fetch_add(1); i < bands; i = next.fetch_add(1))
            body(int(qint64(rows) * i / bands), int(qint64(rows) * (i + 1) / bands));
    };
    QSemaphore done;
    int helpers = 0;
    while (helpers < bands - 1 && next.load() < bands && pool->tryStart([&] {
        work();
        done.release();
    }))
        ++helpers;
    work();
    done.acquire(helpers);
}

struct Row {
    qint64 u, v, du, dv; // fixed point, sample point = pixel centre
    qint64 limU, limV;   // the picture is 0 <= u < limU, 0 <= v < limV
};

inline quint32 lerpPacked(quint32 a, quint32 b, int f) {
    // Two 8-bit channels at once: 0x00RR00BB and 0x00AA00GG.
    const quint32 rb = (((a & 0x00FF00FF) * (256 - f) + (b & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
    const quint32 ag = ((((a >> 8) & 0x00FF00FF) * (256 - f) + ((b >> 8) & 0x00FF00FF) * f)) & 0xFF00FF00;
    return rb | ag;
}

template <bool Smooth> void rowGrey(const QImage &level, const Row &r, uchar *out, int n, uchar flip) {
    const uchar *bits = level.constBits();
    const qsizetype bpl = level.bytesPerLine();
    const int wl = level.width(), hl = level.height();
    const qint64 maxU = qint64(wl - 1) << Frac, maxV = qint64(hl - 1) << Frac;
    qint64 u = r.u, v = r.v;
    for (int i = 0; i < n; ++i, u += r.du, v += r.dv) {
        if (u < 0 || v < 0 || u >= r.limU || v >= r.limV) {
            out[i] = 255 ^ flip;
            continue;
        }
        if constexpr (Smooth) {
            const qint64 su = qBound<qint64>(0, u - Half, maxU), sv = qBound<qint64>(0, v - Half, maxV);
            const int ix = int(su >> Frac), iy = int(sv >> Frac);
            const int fx = int(su >> (Frac - 8)) & 255, fy = int(sv >> (Frac - 8)) & 255;
            const int ix1 = ix + (ix < wl - 1);
            const uchar *r0 = bits + iy * bpl;
            const uchar *r1 = r0 + (iy < hl - 1 ? bpl : 0);
            const int top = r0[ix] * 256 + (r0[ix1] - r0[ix]) * fx;
            const int bottom = r1[ix] * 256 + (r1[ix1] - r1[ix]) * fx;
            out[i] = uchar(((top * 256 + (bottom - top) * fy + 32768) >> 16) ^ flip);
        } else {
            const int ix = qMin(int(u >> Frac), wl - 1), iy = qMin(int(v >> Frac), hl - 1);
            out[i] = bits[iy * bpl + ix] ^ flip;
        }
    }
}

template <bool Smooth> void rowRgb(const QImage &level, const Row &r, quint32 *out, int n, quint32 flip) {
    const uchar *bits = level.constBits();
    const qsizetype bpl = level.bytesPerLine();
    const int wl = level.width(), hl = level.height();
    const qint64 maxU = qint64(wl - 1) << Frac, maxV = qint64(hl - 1) << Frac;
    qint64 u = r.u, v = r.v;
    for (int i = 0; i < n; ++i, u += r.du, v += r.dv) {
        if (u < 0 || v < 0 || u >= r.limU || v >= r.limV) {
            out[i] = 0xFFFFFFFF ^ flip;
            continue;
        }
        if constexpr (Smooth) {
            const qint64 su = qBound<qint64>(0, u - Half, maxU), sv = qBound<qint64>(0, v - Half, maxV);
            const int ix = int(su >> Frac), iy = int(sv >> Frac);
            const int fx = int(su >> (Frac - 8)) & 255, fy = int(sv >> (Frac - 8)) & 255;
            const int ix1 = ix + (ix < wl - 1);
            const quint32 *r0 = reinterpret_cast<const quint32 *>(bits + iy * bpl);
            const quint32 *r1 = reinterpret_cast<const quint32 *>(bits + (iy < hl - 1 ? iy + 1 : iy) * bpl);
            const quint32 top = lerpPacked(r0[ix], r0[ix1], fx);
            const quint32 bottom = lerpPacked(r1[ix], r1[ix1], fx);
            out[i] = (lerpPacked(top, bottom, fy) | 0xFF000000) ^ flip;
        } else {
            const int ix = qMin(int(u >> Frac), wl - 1), iy = qMin(int(v >> Frac), hl - 1);
            out[i] = (reinterpret_cast<const quint32 *>(bits + iy * bpl)[ix] | 0xFF000000) ^ flip;
        }
    }
}

inline qint64 fixed(double x) {
    return qint64(std::llround(x * double(One)));
}

} // namespace

QSize displaySize(const QSize &image, double zoom) {
    if (image.isEmpty() || zoom <= 0)
        return QSize();
    return QSize(qMax(1, qRound(image.width() * zoom)), qMax(1, qRound(image.height() * zoom)));
}

SampleMap sampleMap(const Look &look, int shift) {
    const double w = look.imageSize.width(), h = look.imageSize.height();
    const double z = look.zoom > 0 ? look.zoom : 1.0;
    const double s = std::ldexp(1.0, -shift);
    const double a = qDegreesToRadians(look.degrees);
    const double c = std::cos(a), sn = std::sin(a);
    // Display pixel (X, Y) has its centre at image point px = a0 + ax X, py = b0 + Y / z (mirrored
    // about the vertical centre line when asked); turning it back by the angle about the centre
    // finds the picture point shown there.
    const double ax = look.mirror ? -1.0 / z : 1.0 / z;
    const double a0 = look.mirror ? w - 0.5 / z : 0.5 / z;
    const double b0 = 0.5 / z;
    SampleMap m;
    m.u0 = s * (w / 2 + (a0 - w / 2) * c - (b0 - h / 2) * sn);
    m.v0 = s * (h / 2 + (a0 - w / 2) * sn + (b0 - h / 2) * c);
    m.duX = s * ax * c;
    m.dvX = s * ax * sn;
    m.duY = -s * sn / z;
    m.dvY = s * c / z;
    m.width = w * s;
    m.height = h * s;
    return m;
}

int levelShift(double zoom, bool antiAlias) {
    if (!antiAlias || zoom >= 1.0 || zoom <= 0)
        return 0;
    int shift = 0;
    while (shift < 12 && std::ldexp(1.0, -(shift + 1)) >= zoom)
        ++shift;
    return shift;
}

QImage boxDownscale(const QImage &picture, int shift, QThreadPool *pool) {
    if (shift <= 0 || picture.isNull())
        return picture;
    const int f = 1 << shift;
    const int w = picture.width(), h = picture.height();
    const int ow = (w + f - 1) >> shift, oh = (h + f - 1) >> shift;
    QImage out(ow, oh, picture.format());
    if (out.isNull())
        return out;
    out.setDotsPerMeterX(picture.dotsPerMeterX() / f);
    out.setDotsPerMeterY(picture.dotsPerMeterY() / f);
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    forRows(pool, oh, qint64(w) * f, [&](int first, int last) {
        std::vector<quint32> sum(size_t(ow) * (grey ? 1 : 3));
        for (int oy = first; oy < last; ++oy) {
            std::fill(sum.begin(), sum.end(), 0u);
            const int y0 = oy << shift, y1 = qMin(h, y0 + f);
            for (int y = y0; y < y1; ++y) {
                const uchar *line = picture.constScanLine(y);
                if (grey) {
                    for (int x = 0; x < w; ++x)
                        sum[x >> shift] += line[x];
                } else {
                    const quint32 *px = reinterpret_cast<const quint32 *>(line);
                    for (int x = 0; x < w; ++x) {
                        quint32 *s = &sum[size_t(x >> shift) * 3];
                        s[0] += (px[x] >> 16) & 255;
                        s[1] += (px[x] >> 8) & 255;
                        s[2] += px[x] & 255;
                    }
                }
            }
            uchar *o = out.scanLine(oy);
            for (int ox = 0; ox < ow; ++ox) {
                const quint32 n = quint32(qMin(w, (ox + 1) << shift) - (ox << shift)) * quint32(y1 - y0);
                if (grey) {
                    o[ox] = uchar((sum[ox] + n / 2) / n);
                } else {
                    const quint32 *s = &sum[size_t(ox) * 3];
                    reinterpret_cast<quint32 *>(o)[ox] = 0xFF000000 | ((s[0] + n / 2) / n) << 16 |
                                                         ((s[1] + n / 2) / n) << 8 | ((s[2] + n / 2) / n);
                }
            }
        }
    });
    return out;
}

QImage render(const QImage &level, int shift, const Look &look, const QRect &rect, QThreadPool *pool) {
    if (level.isNull() || rect.isEmpty())
        return QImage();
    QImage out(rect.size(), level.format());
    if (out.isNull())
        return out;
    const SampleMap m = sampleMap(look, shift);
    const bool grey = level.format() == QImage::Format_Grayscale8;
    const qint64 limU = fixed(m.width), limV = fixed(m.height);
    const qint64 du = fixed(m.duX), dv = fixed(m.dvX);
    forRows(pool, rect.height(), rect.width(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const double X = rect.left(), Y = rect.top() + y;
            const Row r{
                fixed(m.u0 + m.duX * X + m.duY * Y), fixed(m.v0 + m.dvX * X + m.dvY * Y), du, dv, limU, limV};
            uchar *o = out.scanLine(y);
            if (grey) {
                const uchar flip = look.negate ? 0xFF : 0;
                look.smooth ? rowGrey<true>(level, r, o, rect.width(), flip)
                            : rowGrey<false>(level, r, o, rect.width(), flip);
            } else {
                quint32 *p = reinterpret_cast<quint32 *>(o);
                const quint32 flip = look.negate ? 0x00FFFFFF : 0;
                look.smooth ? rowRgb<true>(level, r, p, rect.width(), flip)
                            : rowRgb<false>(level, r, p, rect.width(), flip);
            }
        }
    });
    return out;
}

} // namespace ScanRender
