#include "pagereading/LineImage.h"

#include "pagereading/PrintedLines.h"

#include <algorithm>
#include <cmath>

namespace LineImage {

namespace {

// Positions along a strip's row in fixed point: 32 bits of fraction, 16 of them for the weights
// (with 8, a level off here and there is enough to change what the reader reads in small print).
using Fixed = long long;
constexpr int FractionBits = 32;
constexpr Fixed One = Fixed(1) << FractionBits;

inline Fixed fixed(double v) {
    return Fixed(std::llround(v * double(One)));
}

// Bilinear sample at (x, y) of an 8-bit grey picture (bits, bpl bytes a row); paper white outside
// it. Every pixel of every strip comes through here (a billion for a large page), hence whole
// numbers, and the bounds looked at only where the row runs off the picture.
template <bool Checked> inline int sample(const uchar *bits, qsizetype bpl, int w, int h, Fixed x, Fixed y) {
    const int x0 = int(x >> FractionBits), y0 = int(y >> FractionBits);
    const Fixed fx = (x >> (FractionBits - 16)) & 0xffff, fy = (y >> (FractionBits - 16)) & 0xffff;
    Fixed a, b, c, d;
    if (!Checked) {
        const uchar *r = bits + y0 * bpl + x0;
        a = r[0];
        b = r[1];
        c = r[bpl];
        d = r[bpl + 1];
    } else {
        auto px = [&](int xx, int yy) {
            return xx < 0 || yy < 0 || xx >= w || yy >= h ? Fixed(255) : Fixed(bits[yy * bpl + xx]);
        };
        a = px(x0, y0);
        b = px(x0 + 1, y0);
        c = px(x0, y0 + 1);
        d = px(x0 + 1, y0 + 1);
    }
    const Fixed upper = a * (65536 - fx) + b * fx, lower = c * (65536 - fx) + d * fx;
    return int((upper * (65536 - fy) + lower * fy + (Fixed(1) << 31)) >> 32);
}

} // namespace

double scaleFor(double pitch, double most) {
    return std::clamp(56.0 / std::max(1.0, pitch), 1.0, most);
}

Strip cut(const QImage &scan, const PrintedLines::Place &p, int linesUp, double scale, const Strip *levels) {
    Strip s;
    s.scale = scale;
    // From a little above the line's ascenders to a little below its descenders; the line above ends
    // where this one's top begins.
    const double top = -(linesUp + 1.04) * p.pitch, bottom = -(linesUp - 0.1) * p.pitch;
    const int W = std::max(1, int(p.width * 0.985 * scale)), H = std::max(1, int((bottom - top) * scale));
    s.image = QImage(W, H, QImage::Format_Grayscale8);
    const QPointF origin = p.foot + p.down * top;
    int histogram[256] = {};
    const uchar *bits = scan.constBits();
    const qsizetype bpl = scan.bytesPerLine();
    const int sw = scan.width(), sh = scan.height();
    const Fixed stepX = fixed(p.along.x() / scale), stepY = fixed(p.along.y() / scale);
    auto inside = [&](Fixed x, Fixed y) {
        const Fixed xi = x >> FractionBits, yi = y >> FractionBits;
        return xi >= 0 && yi >= 0 && xi + 1 < sw && yi + 1 < sh;
    };
    for (int y = 0; y < H; ++y) {
        uchar *row = s.image.scanLine(y);
        const QPointF start = origin + p.down * (y / scale);
        const Fixed x0 = fixed(start.x()), y0 = fixed(start.y());
        // The row is straight: inside the picture at both ends, inside it all along.
        if (inside(x0, y0) && inside(x0 + stepX * (W - 1), y0 + stepY * (W - 1))) {
            Fixed fx = x0, fy = y0;
            for (int x = 0; x < W; ++x, fx += stepX, fy += stepY) {
                const int v = sample<false>(bits, bpl, sw, sh, fx, fy);
                row[x] = uchar(v);
                ++histogram[v];
            }
        } else {
            Fixed fx = x0, fy = y0;
            for (int x = 0; x < W; ++x, fx += stepX, fy += stepY) {
                const int v = sample<true>(bits, bpl, sw, sh, fx, fy);
                row[x] = uchar(v);
                ++histogram[v];
            }
        }
    }
    // The paper's level and the ink's, from the strip's own brightness.
    const int total = W * H;
    auto percentile = [&](double share) {
        int seen = 0;
        for (int v = 0; v < 256; ++v) {
            seen += histogram[v];
            if (seen >= share * total)
                return v;
        }
        return 255;
    };
    const bool given = levels && levels->threshold > 0;
    const int paper = given ? levels->paper : percentile(0.7),
              dark = given ? levels->dark : percentile(0.004);
    s.ink.fill(0, W);
    if (paper - dark < 40)
        return s;
    s.threshold = (paper + dark) / 2;
    s.paper = paper;
    s.dark = dark;
    for (int y = 0; y < H; ++y) {
        const uchar *row = s.image.constScanLine(y);
        for (int x = 0; x < W; ++x)
            if (row[x] < s.threshold)
                ++s.ink[x];
    }
    // A rule between columns runs through the whole line: not print of the line.
    for (int x = 0; x < W; ++x)
        if (s.ink[x] > 0.8 * H)
            for (int k = std::max(0, x - 2); k <= std::min(W - 1, x + 2); ++k)
                s.ink[k] = 0;
    const int least = std::max(2, int(0.06 * H));
    for (int x = 0; x < W; ++x)
        if (s.ink[x] >= least) {
            if (s.left < 0)
                s.left = x;
            s.right = x;
        }
    return s;
}

QImage field(const Strip &s, int x0, int x1) {
    x0 = std::max(0, x0);
    x1 = std::min(int(s.ink.size()), x1);
    // The runs of columns with ink; at either end, a speck (grain, a dust mark) apart from the print
    // is left out, or the reader takes it for a letter or a stop and the field's confidence falls.
    struct Run {
        int from, to, most;
    };
    QVector<Run> runs;
    for (int x = x0; x < x1; ++x) {
        if (s.ink[x] == 0)
            continue;
        if (runs.isEmpty() || x > runs.last().to + 1)
            runs << Run{x, x, 0};
        runs.last().to = x;
        runs.last().most = std::max(runs.last().most, s.ink[x]);
    }
    const int lineHeight = s.image.height(), speck = std::max(2, lineHeight / 8),
              apart = std::max(2, lineHeight / 6);
    auto isSpeck = [&](const Run &r) { return r.to - r.from < speck && r.most < speck; };
    while (runs.size() > 1 && isSpeck(runs.last()) && runs.last().from - runs[runs.size() - 2].to > apart)
        runs.removeLast();
    while (runs.size() > 1 && isSpeck(runs.first()) && runs[1].from - runs.first().to > apart)
        runs.removeFirst();
    const int a = runs.isEmpty() ? -1 : runs.first().from, b = runs.isEmpty() ? -1 : runs.last().to;
    if (a < 0 || s.threshold == 0)
        return QImage();
    // Rows with ink of this field.
    const int H = s.image.height();
    int t = -1, u = -1;
    for (int y = 0; y < H; ++y) {
        const uchar *row = s.image.constScanLine(y);
        for (int x = a; x <= b; ++x)
            if (row[x] < s.threshold) {
                if (t < 0)
                    t = y;
                u = y;
                break;
            }
    }
    if (t < 0 || (b - a) < 2 || (u - t) < 2)
        return QImage();
    const int margin = std::max(6, H / 5);
    QImage out(b - a + 1 + 2 * margin, u - t + 1 + 2 * margin, QImage::Format_Grayscale8);
    out.fill(255);
    // The paper stretched to white and the ink kept as it is, so the reader sees the print and not
    // the paper's shade (stretching the ink to black as well thickens worn type); grey paper goes to
    // white too.
    const int paperLevel = std::max(1, std::min({255, s.threshold + (255 - s.threshold) / 2, s.paper}));
    // Pale ink on grey paper is darkened too, to the black of ordinary print.
    const int inkLevel = s.paper - s.dark < 110 ? s.dark : 0;
    const int range = std::max(1, paperLevel - inkLevel);
    for (int y = t; y <= u; ++y) {
        const uchar *src = s.image.constScanLine(y);
        uchar *dst = out.scanLine(y - t + margin) + margin;
        for (int x = a; x <= b; ++x)
            dst[x - a] = uchar(std::clamp((src[x] - inkLevel) * 255 / range, 0, 255));
    }
    return out;
}

int snapToGap(const Strip &s, int x, int reach, int minGap) {
    const int W = int(s.ink.size());
    if (W == 0)
        return x;
    // Every white run that reaches into [x - reach, x + reach], taken whole.
    int best = x, bestDistance = reach + 1, bestWidth = 0;
    int i = std::clamp(x - reach, 0, W - 1);
    while (i > 0 && s.ink[i] == 0)
        --i;
    while (i < W && i <= x + reach) {
        if (s.ink[i] != 0) {
            ++i;
            continue;
        }
        const int from = i;
        while (i < W && s.ink[i] == 0)
            ++i;
        const int to = i - 1, width = to - from + 1;
        if (width < minGap)
            continue;
        const int distance = x < from ? from - x : x > to ? x - to : 0;
        if (distance < bestDistance || (distance == bestDistance && width > bestWidth)) {
            bestDistance = distance;
            bestWidth = width;
            best = (from + to) / 2;
        }
    }
    return best;
}

} // namespace LineImage
