#include "platform/ScanRender.h"

#include "threads/ShareOut.h"

#include <QThread>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ScanRender {

namespace {

constexpr int Frac = 32; // fixed-point fraction bits of level coordinates
constexpr qint64 One = qint64(1) << Frac;
constexpr qint64 Half = One / 2;

// Runs body(first, last) over row bands, on the pool's idle threads as well when the job is big enough
// to pay for them: a helper for each WorkPerThread of work (a sample drawn is one), and no more
// threads than there are cores, since waking a thread costs about as much as a tenth of a
// millisecond of work. The calling thread takes bands too, and waits for the bands to be done rather
// than for its helpers (ShareOut), so a frame does not wait for a thread that has yet to be given a
// core (nor a job on a pool thread, sharing its rows over the same pool, for a thread that it
// occupies itself). While hold is above 0 (a frame is being painted) no further band is begun; a job
// that can be held has a band a row, so that it gives way within a row.
constexpr qint64 WorkPerThread = 131072;
template <typename Body>
void forRows(QThreadPool *pool, const std::atomic<int> *hold, int rows, qint64 workPerRow, Body body) {
    const qint64 total = qint64(rows) * workPerRow;
    const int bands = total < WorkPerThread ? 1 : hold ? rows : qMin(rows, 64);
    const int threads = int(qMin<qint64>(qMin(bands, QThread::idealThreadCount()), total / WorkPerThread));
    if (bands <= 1 || threads <= 1) {
        body(0, rows);
        return;
    }
    ShareOut::each(
        bands,
        [&](int i) {
            while (hold && hold->load(std::memory_order_relaxed) > 0)
                QThread::usleep(200);
            body(int(qint64(rows) * i / bands), int(qint64(rows) * (i + 1) / bands));
        },
        threads, pool);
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

// Bilinear grey samples: out[k] from the two pixels at bits + off[k] and the two below them, weighted
// fx[k] across and fy[k] down (0 to 255), or *fy down for all when Level. The same integer as
// Grey::blend, eight at a time where the processor can: the four products are summed exactly,
// whichever way round.
template <bool Level>
void blendGrey(const uchar *bits, qsizetype bpl, const qint32 *off, const quint16 *fx, const quint16 *fy,
               uchar *out, int n, uchar flip) {
    int k = 0;
#if defined(__SSE2__)
    const auto pair = [](const uchar *p) {
        quint16 two;
        std::memcpy(&two, p, 2);
        return short(two);
    };
    const __m128i low = _mm_set1_epi16(0xFF), full = _mm_set1_epi16(256), half = _mm_set1_epi32(32768);
    const __m128i flips = _mm_set1_epi8(char(flip));
    const __m128i level = _mm_set1_epi16(short(*fy));
    const uchar *below = bits + bpl;
    for (; k + 8 <= n; k += 8) {
        const qint32 *o = off + k;
        const __m128i top =
            _mm_set_epi16(pair(bits + o[7]), pair(bits + o[6]), pair(bits + o[5]), pair(bits + o[4]),
                          pair(bits + o[3]), pair(bits + o[2]), pair(bits + o[1]), pair(bits + o[0]));
        const __m128i bottom =
            _mm_set_epi16(pair(below + o[7]), pair(below + o[6]), pair(below + o[5]), pair(below + o[4]),
                          pair(below + o[3]), pair(below + o[2]), pair(below + o[1]), pair(below + o[0]));
        const __m128i y1 = Level ? level : _mm_loadu_si128(reinterpret_cast<const __m128i *>(fy + k));
        const __m128i y0 = _mm_sub_epi16(full, y1);
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(fx + k)),
                      x0 = _mm_sub_epi16(full, x1);
        // Each column's two lines (at most 255 x 256, so 16 bits hold it), then the two columns.
        const __m128i left = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(top, low), y0),
                                           _mm_mullo_epi16(_mm_and_si128(bottom, low), y1));
        const __m128i right = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(top, 8), y0),
                                            _mm_mullo_epi16(_mm_srli_epi16(bottom, 8), y1));
        const __m128i l0 = _mm_mullo_epi16(left, x0), h0 = _mm_mulhi_epu16(left, x0);
        const __m128i l1 = _mm_mullo_epi16(right, x1), h1 = _mm_mulhi_epu16(right, x1);
        const __m128i first = _mm_srli_epi32(
            _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(l0, h0), _mm_unpacklo_epi16(l1, h1)), half), 16);
        const __m128i second = _mm_srli_epi32(
            _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(l0, h0), _mm_unpackhi_epi16(l1, h1)), half), 16);
        const __m128i words = _mm_packs_epi32(first, second);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + k),
                         _mm_xor_si128(_mm_packus_epi16(words, words), flips));
    }
#endif
    for (; k < n; ++k) {
        const uchar *r0 = bits + off[k], *r1 = r0 + bpl;
        const int y1 = Level ? *fy : fy[k], y0 = 256 - y1, x1 = fx[k];
        const int left = y0 * r0[0] + y1 * r1[0], right = y0 * r0[1] + y1 * r1[1];
        out[k] = uchar(((256 - x1) * left + x1 * right + 32768) >> 16) ^ flip;
    }
}

// Where n samples from (u, v) on in steps of (du, dv) fall on a grey level with bpl bytes a line: the
// offset of each one's top-left pixel, and its weights across and down. On an SSE2 processor eight
// at a time, each coordinate kept as its whole 256ths and the rest below them, which is exact
// (places past n in the last eight are worked out too, and never used). The eight at a time need a
// small level: lines, columns and bytes a line below 32768, as every picture the view accepts has.
void places(qint64 u, qint64 v, qint64 du, qint64 dv, qsizetype bpl, bool small, qint32 *off, quint16 *fx,
            quint16 *fy, int n) {
    int k = 0;
#if defined(__SSE2__)
    if (small) {
        constexpr int Bits = Frac - 8;
        constexpr qint64 Rest = (qint64(1) << Bits) - 1;
        alignas(16) qint32 start[4][8];
        for (int j = 0; j < 8; ++j) {
            const qint64 x = u + j * du, y = v + j * dv;
            start[0][j] = qint32(x >> Bits);
            start[1][j] = qint32(x & Rest);
            start[2][j] = qint32(y >> Bits);
            start[3][j] = qint32(y & Rest);
        }
        const auto load = [](const qint32 *p) {
            return _mm_load_si128(reinterpret_cast<const __m128i *>(p));
        };
        const qint64 su = 8 * du, sv = 8 * dv;
        const __m128i stepWholeU = _mm_set1_epi32(qint32(su >> Bits)),
                      stepRestU = _mm_set1_epi32(qint32(su & Rest));
        const __m128i stepWholeV = _mm_set1_epi32(qint32(sv >> Bits)),
                      stepRestV = _mm_set1_epi32(qint32(sv & Rest));
        const __m128i rest = _mm_set1_epi32(qint32(Rest)), weight = _mm_set1_epi32(255);
        // A line and a column in one 32-bit lane each, so that one multiply-add makes line x bpl + column.
        const __m128i line = _mm_set1_epi32(qint32(bpl) | (1 << 16));
        const auto offsets = [&](__m128i wu, __m128i wv) {
            return _mm_madd_epi16(
                _mm_or_si128(_mm_srli_epi32(wv, 8), _mm_slli_epi32(_mm_srli_epi32(wu, 8), 16)), line);
        };
        const auto advance = [&](__m128i &whole, __m128i &part, __m128i stepWhole, __m128i stepRest) {
            part = _mm_add_epi32(part, stepRest);
            whole = _mm_add_epi32(_mm_add_epi32(whole, stepWhole), _mm_srli_epi32(part, Bits));
            part = _mm_and_si128(part, rest);
        };
        __m128i wu0 = load(start[0]), wu1 = load(start[0] + 4), ru0 = load(start[1]),
                ru1 = load(start[1] + 4);
        __m128i wv0 = load(start[2]), wv1 = load(start[2] + 4), rv0 = load(start[3]),
                rv1 = load(start[3] + 4);
        for (; k < n; k += 8) {
            _mm_store_si128(reinterpret_cast<__m128i *>(off + k), offsets(wu0, wv0));
            _mm_store_si128(reinterpret_cast<__m128i *>(off + k + 4), offsets(wu1, wv1));
            _mm_store_si128(reinterpret_cast<__m128i *>(fx + k),
                            _mm_packs_epi32(_mm_and_si128(wu0, weight), _mm_and_si128(wu1, weight)));
            _mm_store_si128(reinterpret_cast<__m128i *>(fy + k),
                            _mm_packs_epi32(_mm_and_si128(wv0, weight), _mm_and_si128(wv1, weight)));
            advance(wu0, ru0, stepWholeU, stepRestU);
            advance(wu1, ru1, stepWholeU, stepRestU);
            advance(wv0, rv0, stepWholeV, stepRestV);
            advance(wv1, rv1, stepWholeV, stepRestV);
        }
        return;
    }
#endif
    for (; k < n; ++k, u += du, v += dv) {
        off[k] = qint32(qsizetype(v >> Frac) * bpl + qsizetype(u >> Frac));
        fx[k] = quint16((u >> (Frac - 8)) & 255);
        fy[k] = quint16((v >> (Frac - 8)) & 255);
    }
}

// n grey samples from (u, v) on in steps of (du, dv), the sample points already moved back half a
// pixel, each with its 2 x 2 pixels inside the level.
void greySpan(const uchar *bits, qsizetype bpl, bool small, qint64 u, qint64 v, qint64 du, qint64 dv,
              uchar *out, int n, uchar flip) {
    if (dv == 0) {
        // Unturned: the rows of a frame differ in v only, so the columns and weights across found for
        // one row serve the next.
        struct Columns {
            qint64 u = -1, du = 0;
            int n = 0;
            std::vector<qint32> off;
            std::vector<quint16> fx;
        };
        thread_local Columns c;
        if (c.u != u || c.du != du || c.n != n) {
            c.u = u;
            c.du = du;
            c.n = n;
            c.off.resize(size_t(n));
            c.fx.resize(size_t(n));
            for (int k = 0; k < n; ++k, u += du) {
                c.off[size_t(k)] = qint32(u >> Frac);
                c.fx[size_t(k)] = quint16((u >> (Frac - 8)) & 255);
            }
        }
        const quint16 fy = quint16((v >> (Frac - 8)) & 255);
        blendGrey<true>(bits + qsizetype(v >> Frac) * bpl, bpl, c.off.data(), c.fx.data(), &fy, out, n, flip);
        return;
    }
    // Turned: the places are worked out a stretch at a time, then blended. When the samples lie far
    // apart the processor cannot foresee their lines, so those of the next stretch are asked for
    // while this one is blended.
    constexpr int Stretch = 256;
    struct Places {
        alignas(16) qint32 off[Stretch];
        alignas(16) quint16 fx[Stretch], fy[Stretch];
    } stretch[2];
    const bool farApart = qAbs(du) + qAbs(dv) > 3 * One;
    const auto find = [&](Places &p, int from) {
        const int m = qMin(Stretch, n - from);
        places(u + from * du, v + from * dv, du, dv, bpl, small, p.off, p.fx, p.fy, m);
#if defined(__GNUC__)
        if (farApart)
            for (int k = 0; k < m; k += 4) {
                __builtin_prefetch(bits + p.off[k]);
                __builtin_prefetch(bits + p.off[k] + bpl);
            }
#endif
    };
    find(stretch[0], 0);
    for (int s = 0, i = 0; s < n; s += Stretch, i ^= 1) {
        if (s + Stretch < n)
            find(stretch[i ^ 1], s + Stretch);
        blendGrey<false>(bits, bpl, stretch[i].off, stretch[i].fx, stretch[i].fy, out + s,
                         qMin(Stretch, n - s), flip);
    }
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
        if constexpr (std::is_same_v<Px, Grey>) {
            if (a < b)
                greySpan(bits, bpl, wl < 32768 && hl < 32768 && bpl < 32768, u, v, r.du, r.dv, out + a, b - a,
                         flip);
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
    std::vector<QImage> copy = boxDownscales(picture, shift, shift, pool, hold);
    return copy.empty() ? QImage() : copy.front();
}

std::vector<QImage> boxDownscales(const QImage &picture, int first, int last, QThreadPool *pool,
                                  const std::atomic<int> *hold) {
    std::vector<QImage> out;
    if (first < 1 || last < first || picture.isNull())
        return out;
    const int w = picture.width(), h = picture.height();
    for (int shift = first; shift <= last; ++shift) {
        const int f = 1 << shift;
        QImage level((w + f - 1) >> shift, (h + f - 1) >> shift, picture.format());
        if (level.isNull())
            return {};
        level.setDotsPerMeterX(picture.dotsPerMeterX() / f);
        level.setDotsPerMeterY(picture.dotsPerMeterY() / f);
        out.push_back(level);
    }
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    const size_t channels = grey ? 1 : 3;
    const int copies = int(out.size());
    // Each copy's pixels and stride, taken here once: the non-const scanLine() may detach and counts
    // every call in the picture it is asked of, so it is no call for several threads at once.
    std::vector<uchar *> bits;
    std::vector<qsizetype> stride;
    for (QImage &copy : out) {
        bits.push_back(copy.bits());
        stride.push_back(copy.bytesPerLine());
    }
    // A band makes whole rows of the coarsest copy, and so of every copy. The finest copy's rows are
    // summed from the picture; each coarser copy's sums are those of the two rows and two columns
    // of the copy below it, the very sums that the picture's pixels would give.
    forRows(pool, hold, out.back().height(), qint64(w) << last, [&](int firstRow, int lastRow) {
        const size_t count = size_t(copies);
        std::vector<std::vector<quint32>> sums(count);
        std::vector<int> lines(count, 0); // picture lines in each copy's row so far
        for (int i = 0; i < copies; ++i)
            sums[size_t(i)].assign(size_t(out[size_t(i)].width()) * channels, 0u);
        const auto write = [&](int i, int row) {
            const int shift = first + i;
            const std::vector<quint32> &sum = sums[size_t(i)];
            uchar *o = bits[size_t(i)] + qsizetype(row) * stride[size_t(i)];
            for (int ox = 0; ox < out[size_t(i)].width(); ++ox) {
                const quint32 n =
                    quint32(qMin(w, (ox + 1) << shift) - (ox << shift)) * quint32(lines[size_t(i)]);
                if (grey) {
                    o[ox] = uchar((sum[size_t(ox)] + n / 2) / n);
                } else {
                    const quint32 *c = &sum[size_t(ox) * 3];
                    reinterpret_cast<quint32 *>(o)[ox] = 0xFF000000 | ((c[0] + n / 2) / n) << 16 |
                                                         ((c[1] + n / 2) / n) << 8 | ((c[2] + n / 2) / n);
                }
            }
        };
        for (int oy = firstRow; oy < lastRow; ++oy) {
            const int top = oy << last, bottom = qMin(h, top + (1 << last));
            for (int y0 = top; y0 < bottom; y0 += 1 << first) {
                const int y1 = qMin(bottom, y0 + (1 << first));
                std::vector<quint32> &sum = sums[0];
                for (int y = y0; y < y1; ++y) {
                    const uchar *line = picture.constScanLine(y);
                    if (grey) {
                        for (int x = 0; x < w; ++x)
                            sum[size_t(x >> first)] += line[x];
                    } else {
                        const quint32 *px = reinterpret_cast<const quint32 *>(line);
                        for (int x = 0; x < w; ++x) {
                            quint32 *c = &sum[size_t(x >> first) * 3];
                            c[0] += (px[x] >> 16) & 255;
                            c[1] += (px[x] >> 8) & 255;
                            c[2] += px[x] & 255;
                        }
                    }
                }
                lines[0] = y1 - y0;
                // The row just summed is written, and handed to the next copy; when that ends a row of
                // the next copy too, so is that one.
                for (int i = 0;; ++i) {
                    const int shift = first + i;
                    write(i, (y1 - 1) >> shift);
                    std::vector<quint32> &done = sums[size_t(i)];
                    if (i + 1 < copies) {
                        std::vector<quint32> &up = sums[size_t(i) + 1];
                        for (size_t x = 0; x < done.size() / channels; ++x)
                            for (size_t c = 0; c < channels; ++c)
                                up[(x >> 1) * channels + c] += done[x * channels + c];
                        lines[size_t(i) + 1] += lines[size_t(i)];
                    }
                    std::fill(done.begin(), done.end(), 0u);
                    lines[size_t(i)] = 0;
                    if (i + 1 == copies || (y1 != bottom && ((y1 - top) & ((2 << shift) - 1)) != 0))
                        break;
                }
            }
        }
    });
    return out;
}

namespace {

// Grey pixels as opaque RGB32, the grey in all three channels.
void widenGrey(const uchar *grey, quint32 *out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 16 <= n; i += 16) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i *>(grey + i));
        const __m128i lo = _mm_unpacklo_epi8(g, g), hi = _mm_unpackhi_epi8(g, g);
        __m128i *o = reinterpret_cast<__m128i *>(out + i);
        _mm_storeu_si128(o, _mm_or_si128(_mm_unpacklo_epi16(lo, lo), opaque));
        _mm_storeu_si128(o + 1, _mm_or_si128(_mm_unpackhi_epi16(lo, lo), opaque));
        _mm_storeu_si128(o + 2, _mm_or_si128(_mm_unpacklo_epi16(hi, hi), opaque));
        _mm_storeu_si128(o + 3, _mm_or_si128(_mm_unpackhi_epi16(hi, hi), opaque));
    }
#endif
    for (; i < n; ++i)
        out[i] = 0xFF000000u | quint32(grey[i]) * 0x010101u;
}

// Grey pixels as opaque RGB32 through a table of the 256 greys shown.
void widenGreyThrough(const uchar *grey, const quint32 *table, quint32 *out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = table[grey[i]];
}

// Pixels of a row already drawn, each channel through the table of greys shown.
void adjustGrey(uchar *p, const uchar *table, int n) {
    for (int i = 0; i < n; ++i)
        p[i] = table[p[i]];
}
void adjustRgb(quint32 *p, const uchar *table, int n) {
    for (int i = 0; i < n; ++i) {
        const quint32 c = p[i];
        p[i] = 0xFF000000u | quint32(table[(c >> 16) & 255]) << 16 | quint32(table[(c >> 8) & 255]) << 8 |
               table[c & 255];
    }
}

// Draws the display pixels of rect into the top-left rect.size() of out (the level's format, or RGB32).
void draw(QImage &out, const QImage &level, int shift, const Look &look, const QRect &rect, QThreadPool *pool,
          const std::atomic<int> *hold) {
    const SampleMap m = sampleMap(look, shift);
    const bool grey = level.format() == QImage::Format_Grayscale8;
    const bool widen = grey && out.format() == QImage::Format_RGB32;
    const qint64 limU = fixed(m.width), limV = fixed(m.height);
    const qint64 du = fixed(m.duX), dv = fixed(m.dvX);
    const int n = rect.width();
    uchar *const bits = out.bits(); // once, not a scanLine() on every thread (see boxDownscales)
    const qsizetype stride = out.bytesPerLine();
    // The adjustments cost one table look-up a pixel on the row just drawn, while it is in the cache;
    // the widening to the screen's pixels takes its greys from the table at no more cost than that.
    const bool adjusted = !look.adjust.isNone();
    const ImageAdjusting::ToneTable tone =
        adjusted ? ImageAdjusting::toneTable(look.adjust, look.range, look.negate)
                 : ImageAdjusting::ToneTable{};
    std::array<quint32, 256> toneWide{};
    if (adjusted && widen)
        for (size_t g = 0; g < tone.size(); ++g)
            toneWide[g] = 0xFF000000u | quint32(tone[g]) * 0x010101u;
    forRows(pool, hold, rect.height(), n, [&](int first, int last) {
        std::vector<uchar> line(widen ? size_t(n) : 0);
        for (int y = first; y < last; ++y) {
            const double X = rect.left(), Y = rect.top() + y;
            const Row r{
                fixed(m.u0 + m.duX * X + m.duY * Y), fixed(m.v0 + m.dvX * X + m.dvY * Y), du, dv, limU, limV};
            uchar *o = bits + qsizetype(y) * stride;
            if (grey) {
                uchar *g = widen ? line.data() : o;
                const uchar flip = look.negate ? 0xFF : 0;
                look.smooth ? drawRow<Grey, true>(level, r, g, n, flip)
                            : drawRow<Grey, false>(level, r, g, n, flip);
                if (widen && adjusted)
                    widenGreyThrough(g, toneWide.data(), reinterpret_cast<quint32 *>(o), n);
                else if (widen)
                    widenGrey(g, reinterpret_cast<quint32 *>(o), n);
                else if (adjusted)
                    adjustGrey(g, tone.data(), n);
            } else {
                quint32 *p = reinterpret_cast<quint32 *>(o);
                const quint32 flip = look.negate ? 0x00FFFFFF : 0;
                look.smooth ? drawRow<Rgb, true>(level, r, p, n, flip)
                            : drawRow<Rgb, false>(level, r, p, n, flip);
                if (adjusted)
                    adjustRgb(p, tone.data(), n);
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

namespace {
// The frame handed back when it can take size (RGB32, large enough and not shared), or else a new one.
QImage screenFrame(QImage frame, const QSize &size) {
    if (frame.format() != QImage::Format_RGB32 || frame.width() < size.width() ||
        frame.height() < size.height() || !frame.isDetached())
        frame = QImage(size, QImage::Format_RGB32);
    return frame;
}
} // namespace

QImage renderForScreen(const QImage &level, int shift, const Look &look, const QRect &rect, QImage frame,
                       QThreadPool *pool) {
    if (level.isNull() || rect.isEmpty())
        return QImage();
    frame = screenFrame(std::move(frame), rect.size());
    if (!frame.isNull())
        draw(frame, level, shift, look, rect, pool, nullptr);
    return frame;
}

QImage copyForScreen(const QImage &copy, const QRect &part, QImage frame, QThreadPool *pool) {
    if (copy.format() != QImage::Format_Grayscale8 || part.isEmpty() || !copy.rect().contains(part))
        return QImage();
    frame = screenFrame(std::move(frame), part.size());
    if (frame.isNull())
        return frame;
    // Little work a pixel, but a ready copy has mostly left the caches by the time it is shown: its
    // memory is the cost, and threads fetch it together sooner (half the time on two cores).
    uchar *const bits = frame.bits(); // once, not a scanLine() on every thread (see boxDownscales)
    const qsizetype stride = frame.bytesPerLine();
    forRows(pool, nullptr, part.height(), part.width(), [&](int first, int last) {
        for (int y = first; y < last; ++y)
            widenGrey(copy.constScanLine(part.top() + y) + part.left(),
                      reinterpret_cast<quint32 *>(bits + qsizetype(y) * stride), part.width());
    });
    return frame;
}

bool widenInto(const QImage &copy, const QPoint &from, QImage &target) {
    const QImage::Format f = target.format();
    if (copy.format() != QImage::Format_Grayscale8 || target.isNull() ||
        (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
         f != QImage::Format_ARGB32_Premultiplied) ||
        !copy.rect().contains(QRect(from, target.size())))
        return false;
    uchar *const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (int y = 0; y < target.height(); ++y)
        widenGrey(copy.constScanLine(from.y() + y) + from.x(),
                  reinterpret_cast<quint32 *>(bits + qsizetype(y) * stride), target.width());
    return true;
}

} // namespace ScanRender
