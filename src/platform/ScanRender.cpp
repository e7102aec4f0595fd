#include "platform/ScanRender.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

namespace ScanRender {

namespace {

constexpr int Frac = 32; // fixed-point fraction bits of level coordinates
constexpr qint64 One = qint64(1) << Frac;
constexpr qint64 Half = One / 2;

// Runs body(first, last) over row bands, on the pool's idle threads as well when the job is big enough
// to pay for it. The calling thread takes bands too and waits only for helpers that are already
// running: a job on a pool thread that shares its rows out over the same pool cannot wait forever
// for a thread that it occupies itself (a one-thread pool on a two-core machine). While hold is
// above 0 (a frame is being painted), no further band is begun.
template <typename Body>
void forRows(QThreadPool *pool, const std::atomic<int> *hold, int rows, qint64 pixelsPerRow, Body body) {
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
        for (int i = next.fetch_add(1); i < bands; i = next.fetch_add(1)) {
            while (hold && hold->load(std::memory_order_relaxed) > 0)
                QThread::usleep(200);
            body(int(qint64(rows) * i / bands), int(qint64(rows) * (i + 1) / bands));
        }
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

// The two kinds of picture: how a pixel is read, blended and made opaque.
struct Grey {
    using Pixel = uchar;
    static constexpr Pixel White = 255;
    static Pixel at(const uchar *line, int x) { return line[x]; }
    static Pixel blend(const uchar *r0, const uchar *r1, int ix, int ix1, int fx, int fy) {
        const int top = r0[ix] * 256 + (r0[ix1] - r0[ix]) * fx;
        const int bottom = r1[ix] * 256 + (r1[ix1] - r1[ix]) * fx;
        return Pixel((top * 256 + (bottom - top) * fy + 32768) >> 16);
    }
    static Pixel opaque(Pixel p) { return p; }
};

struct Rgb {
    using Pixel = quint32;
    static constexpr Pixel White = 0xFFFFFFFF;
    static Pixel at(const uchar *line, int x) { return reinterpret_cast<const quint32 *>(line)[x]; }
    static Pixel blend(const uchar *r0, const uchar *r1, int ix, int ix1, int fx, int fy) {
        const quint32 top = lerpPacked(at(r0, ix), at(r0, ix1), fx);
        const quint32 bottom = lerpPacked(at(r1, ix), at(r1, ix1), fx);
        return lerpPacked(top, bottom, fy) | 0xFF000000;
    }
    static Pixel opaque(Pixel p) { return p | 0xFF000000; }
};

// Narrows [first, last) to the i with lo <= u + i * du < hi: one run, as u + i * du is linear in i.
// The ends are estimated in floating point a little wide, then settled exactly.
void narrow(qint64 u, qint64 du, qint64 lo, qint64 hi, int &first, int &last) {
    if (first >= last)
        return;
    const auto in = [&](qint64 i) {
        const qint64 x = u + i * du;
        return lo <= x && x < hi;
    };
    if (du == 0) {
        if (!in(first))
            last = first;
        return;
    }
    double t0 = (double(lo) - double(u)) / double(du), t1 = (double(hi) - double(u)) / double(du);
    if (t0 > t1)
        std::swap(t0, t1);
    int a = int(std::clamp(std::floor(t0) - 1, double(first), double(last)));
    int b = int(std::clamp(std::ceil(t1) + 1, double(first), double(last)));
    while (a < b && !in(a))
        ++a;
    while (b > a && !in(b - 1))
        --b;
    first = a;
    last = b;
}

// One row of display pixels. Each pixel is what sample() below makes of it; where the row is inside
// the picture and away from its last line and column, the same sums are done without the checks and
// clamps, and with the row's level lines found once when the row runs level (unturned).
template <typename Px, bool Smooth>
void drawRow(const QImage &level, const Row &r, typename Px::Pixel *out, int n, typename Px::Pixel flip) {
    using Pixel = typename Px::Pixel;
    const uchar *bits = level.constBits();
    const qsizetype bpl = level.bytesPerLine();
    const int wl = level.width(), hl = level.height();
    const qint64 maxU = qint64(wl - 1) << Frac, maxV = qint64(hl - 1) << Frac;
    const auto sample = [&](qint64 u, qint64 v) -> Pixel {
        if (u < 0 || v < 0 || u >= r.limU || v >= r.limV)
            return Px::White ^ flip;
        if constexpr (Smooth) {
            const qint64 su = qBound<qint64>(0, u - Half, maxU), sv = qBound<qint64>(0, v - Half, maxV);
            const int ix = int(su >> Frac), iy = int(sv >> Frac);
            const int fx = int(su >> (Frac - 8)) & 255, fy = int(sv >> (Frac - 8)) & 255;
            const uchar *r0 = bits + iy * bpl;
            const uchar *r1 = r0 + (iy < hl - 1 ? bpl : 0);
            return Px::blend(r0, r1, ix, ix + (ix < wl - 1), fx, fy) ^ flip;
        } else {
            const int ix = qMin(int(u >> Frac), wl - 1), iy = qMin(int(v >> Frac), hl - 1);
            return Px::opaque(Px::at(bits + iy * bpl, ix)) ^ flip;
        }
    };
    const auto checked = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            out[i] = sample(r.u + i * r.du, r.v + i * r.dv);
    };

    int first = 0, last = n; // inside the picture
    narrow(r.u, r.du, 0, r.limU, first, last);
    narrow(r.v, r.dv, 0, r.limV, first, last);
    int a = first, b = last; // where no clamp applies
    if constexpr (Smooth) {
        narrow(r.u, r.du, Half, maxU + Half, a, b);
        narrow(r.v, r.dv, Half, maxV + Half, a, b);
    } else {
        narrow(r.u, r.du, 0, qint64(wl) << Frac, a, b);
        narrow(r.v, r.dv, 0, qint64(hl) << Frac, a, b);
    }
    if (a >= b)
        a = b = last;
    std::fill(out, out + first, Pixel(Px::White ^ flip));
    checked(first, a);
    if constexpr (Smooth) {
        qint64 u = r.u + a * r.du - Half, v = r.v + a * r.dv - Half;
        if (r.dv == 0 && std::is_same_v<Px, Grey> && a < b && qAbs(r.du) <= One) {
            // Unturned grey, magnified (no more level columns than display pixels): each column's two lines
            // are blended once, then each pixel blends two columns. The sum is the same integer.
            const uchar *r0 = bits + int(v >> Frac) * bpl, *r1 = r0 + bpl;
            const int fy = int(v >> (Frac - 8)) & 255;
            const qint64 uEnd = u + qint64(b - 1 - a) * r.du;
            const int x0 = int(qMin(u, uEnd) >> Frac), x1 = int(qMax(u, uEnd) >> Frac) + 1;
            thread_local std::vector<quint16> column;
            column.resize(size_t(x1 - x0 + 1));
            quint16 *c = column.data() - x0;
            for (int x = x0; x <= x1; ++x)
                c[x] = quint16((256 - fy) * r0[x] + fy * r1[x]);
            for (int i = a; i < b; ++i, u += r.du) {
                const int ix = int(u >> Frac), fx = int(u >> (Frac - 8)) & 255;
                out[i] = Pixel(((256 - fx) * c[ix] + fx * c[ix + 1] + 32768) >> 16) ^ flip;
            }
        } else if (r.dv == 0) {
            const uchar *r0 = bits + int(v >> Frac) * bpl;
            const int fy = int(v >> (Frac - 8)) & 255;
            for (int i = a; i < b; ++i, u += r.du) {
                const int ix = int(u >> Frac);
                out[i] = Px::blend(r0, r0 + bpl, ix, ix + 1, int(u >> (Frac - 8)) & 255, fy) ^ flip;
            }
        } else {
            // Turned: a row crosses the level's lines at a slant, a few pixels on each, which the
            // processor cannot foresee when the samples lie far apart (a zoomed-out view drawn from
            // the picture itself); then the lines a little ahead are asked for early.
            constexpr int Ahead = 64;
            const bool farApart = qAbs(r.du) + qAbs(r.dv) > 3 * One && b - a > Ahead;
            const qint64 aheadU = farApart ? Ahead * r.du : 0, aheadV = farApart ? Ahead * r.dv : 0;
            const auto turned = [&](int from, int to, bool early) {
                for (int i = from; i < to; ++i, u += r.du, v += r.dv) {
#if defined(__GNUC__)
                    if (early) {
                        const uchar *p = bits + int((v + aheadV) >> Frac) * bpl +
                                         int((u + aheadU) >> Frac) * int(sizeof(Pixel));
                        __builtin_prefetch(p);
                        __builtin_prefetch(p + bpl);
                    }
#endif
                    const int ix = int(u >> Frac);
                    const uchar *r0 = bits + int(v >> Frac) * bpl;
                    out[i] = Px::blend(r0, r0 + bpl, ix, ix + 1, int(u >> (Frac - 8)) & 255,
                                       int(v >> (Frac - 8)) & 255) ^
                             flip;
                }
            };
            turned(a, farApart ? b - Ahead : a, true);
            turned(farApart ? b - Ahead : a, b, false);
        }
    } else {
        qint64 u = r.u + a * r.du, v = r.v + a * r.dv;
        if (r.dv == 0) {
            const uchar *line = bits + int(v >> Frac) * bpl;
            for (int i = a; i < b; ++i, u += r.du)
                out[i] = Px::opaque(Px::at(line, int(u >> Frac))) ^ flip;
        } else {
            for (int i = a; i < b; ++i, u += r.du, v += r.dv)
                out[i] = Px::opaque(Px::at(bits + int(v >> Frac) * bpl, int(u >> Frac))) ^ flip;
        }
    }
    checked(b, last);
    std::fill(out + last, out + n, Pixel(Px::White ^ flip));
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

QImage boxDownscale(const QImage &picture, int shift, QThreadPool *pool, const std::atomic<int> *hold) {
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
    forRows(pool, hold, oh, qint64(w) * f, [&](int first, int last) {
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

namespace {

// Draws the display pixels of rect into the top-left rect.size() of out (the level's format, or RGB32).
void draw(QImage &out, const QImage &level, int shift, const Look &look, const QRect &rect, QThreadPool *pool,
          const std::atomic<int> *hold) {
    const SampleMap m = sampleMap(look, shift);
    const bool grey = level.format() == QImage::Format_Grayscale8;
    const bool widen = grey && out.format() == QImage::Format_RGB32;
    const qint64 limU = fixed(m.width), limV = fixed(m.height);
    const qint64 du = fixed(m.duX), dv = fixed(m.dvX);
    const int n = rect.width();
    forRows(pool, hold, rect.height(), n, [&](int first, int last) {
        std::vector<uchar> line(widen ? size_t(n) : 0);
        for (int y = first; y < last; ++y) {
            const double X = rect.left(), Y = rect.top() + y;
            const Row r{
                fixed(m.u0 + m.duX * X + m.duY * Y), fixed(m.v0 + m.dvX * X + m.dvY * Y), du, dv, limU, limV};
            uchar *o = out.scanLine(y);
            if (grey) {
                uchar *g = widen ? line.data() : o;
                const uchar flip = look.negate ? 0xFF : 0;
                look.smooth ? drawRow<Grey, true>(level, r, g, n, flip)
                            : drawRow<Grey, false>(level, r, g, n, flip);
                if (widen) {
                    quint32 *p = reinterpret_cast<quint32 *>(o);
                    for (int i = 0; i < n; ++i)
                        p[i] = 0xFF000000u | quint32(g[i]) * 0x010101u;
                }
            } else {
                quint32 *p = reinterpret_cast<quint32 *>(o);
                const quint32 flip = look.negate ? 0x00FFFFFF : 0;
                look.smooth ? drawRow<Rgb, true>(level, r, p, n, flip)
                            : drawRow<Rgb, false>(level, r, p, n, flip);
            }
        }
    });
}

} // namespace

QImage render(const QImage &level, int shift, const Look &look, const QRect &rect, QThreadPool *pool,
              const std::atomic<int> *hold) {
    if (level.isNull() || rect.isEmpty())
        return QImage();
    QImage out(rect.size(), level.format());
    if (!out.isNull())
        draw(out, level, shift, look, rect, pool, hold);
    return out;
}

QImage renderForScreen(const QImage &level, int shift, const Look &look, const QRect &rect, QImage frame,
                       QThreadPool *pool) {
    if (level.isNull() || rect.isEmpty())
        return QImage();
    if (frame.format() != QImage::Format_RGB32 || frame.width() < rect.width() ||
        frame.height() < rect.height() || !frame.isDetached())
        frame = QImage(rect.size(), QImage::Format_RGB32);
    if (!frame.isNull())
        draw(frame, level, shift, look, rect, pool, nullptr);
    return frame;
}

} // namespace ScanRender
