#include "pagelines/InkStrips.h"

#include "threads/ShareOut.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace PageLines {

namespace {

// The paper's brightness over the picture, tile by tile: a bright share of each tile's pixels,
// smoothed over its neighbours above and below. Tiles are a few lines of print tall, so each holds
// paper between the lines however dense the print, and narrow, so the dip of a fold's shadow or
// the edge of a border is followed across.
struct Background {
    int tileW = 0, tileH = 0, cols = 0, rows = 0;
    std::vector<float> level;      // paper brightness per tile, row-major
    std::vector<std::uint8_t> off; // the tile lies off the page: a border or the dark beyond it
    float paper = 0;               // the page's usual paper brightness

    float at(int tx, int ty) const { return level[size_t(ty) * size_t(cols) + size_t(tx)]; }
    bool offAt(int tx, int ty) const { return off[size_t(ty) * size_t(cols) + size_t(tx)] != 0; }
};

constexpr int Samples = 160; // per tile

Background estimateBackground(const QImage &grey, std::vector<float> *ratios) {
    Background bg;
    const int w = grey.width(), h = grey.height();
    const int t = std::max(12, std::min(w, h) / 70);
    bg.tileW = std::max(4, t / 3);
    bg.tileH = 2 * t;
    bg.cols = (w + bg.tileW - 1) / bg.tileW;
    bg.rows = (h + bg.tileH - 1) / bg.tileH;
    const int strideX = std::max(1, bg.tileW / 4);
    const int strideY = std::max(1, bg.tileW * bg.tileH / (strideX * Samples));
    std::vector<float> raw(size_t(bg.cols) * size_t(bg.rows), 0.f);
    // A row of tiles a thread, gone through a picture row at a time: tile by tile, each sample
    // row lay a page of memory from the last, and the walk waited on the memory more than it worked.
    ShareOut::each(bg.rows, [&](int ty) {
        std::vector<std::vector<std::uint8_t>> v(static_cast<size_t>(bg.cols));
        const int y1 = std::min(h, (ty + 1) * bg.tileH);
        for (int y = ty * bg.tileH; y < y1; y += strideY) {
            const uchar *row = grey.constScanLine(y);
            for (int tx = 0; tx < bg.cols; ++tx) {
                const int x1 = std::min(w, (tx + 1) * bg.tileW);
                for (int x = tx * bg.tileW; x < x1; x += strideX)
                    v[size_t(tx)].push_back(row[x]);
            }
        }
        for (int tx = 0; tx < bg.cols; ++tx) {
            std::vector<std::uint8_t> &tile = v[size_t(tx)];
            auto k = tile.begin() + long(tile.size() * 4 / 5);
            std::nth_element(tile.begin(), k, tile.end());
            raw[size_t(ty) * size_t(bg.cols) + size_t(tx)] = *k;
        }
    });
    // A median over the tiles above and below: a tile filled by a large heading or a blot takes
    // its neighbours' paper.
    bg.level.assign(raw.size(), 0.f);
    for (int ty = 0; ty < bg.rows; ++ty)
        for (int tx = 0; tx < bg.cols; ++tx) {
            std::array<float, 5> n{};
            for (int k = 0; k < 5; ++k)
                n[size_t(k)] =
                    raw[size_t(std::clamp(ty + k - 2, 0, bg.rows - 1)) * size_t(bg.cols) + size_t(tx)];
            std::nth_element(n.begin(), n.begin() + 2, n.end());
            bg.level[size_t(ty) * size_t(bg.cols) + size_t(tx)] = n[2];
        }
    std::vector<float> sorted = bg.level;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    bg.paper = sorted[sorted.size() / 2];
    // Off the page: far darker than the paper. A tile more all round, where the page's edge and
    // the border share a tile.
    std::vector<std::uint8_t> dark(bg.level.size(), 0);
    for (size_t i = 0; i < dark.size(); ++i)
        dark[i] = bg.level[i] < 0.5f * bg.paper ? 1 : 0;
    bg.off.assign(dark.size(), 0);
    for (int ty = 0; ty < bg.rows; ++ty)
        for (int tx = 0; tx < bg.cols; ++tx) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -2; dx <= 2 && !any; ++dx) {
                    const int x = tx + dx, y = ty + dy;
                    any = x >= 0 && y >= 0 && x < bg.cols && y < bg.rows &&
                          dark[size_t(y) * size_t(bg.cols) + size_t(x)];
                }
            bg.off[size_t(ty) * size_t(bg.cols) + size_t(tx)] = any ? 1 : 0;
        }
    // The pixels against their paper, from the same sample, for the ink threshold: a row of tiles
    // a thread, a picture row at a time (only the values count, not their order).
    std::vector<std::vector<float>> byRow(size_t(bg.rows));
    ShareOut::each(bg.rows, [&](int ty) {
        std::vector<float> &out = byRow[size_t(ty)];
        const int y1 = std::min(h, (ty + 1) * bg.tileH);
        for (int y = ty * bg.tileH + strideY / 2; y < y1; y += 2 * strideY) {
            const uchar *row = grey.constScanLine(y);
            for (int tx = 0; tx < bg.cols; ++tx) {
                const float level = bg.at(tx, ty);
                if (bg.offAt(tx, ty) || level <= 0)
                    continue;
                const int x1 = std::min(w, (tx + 1) * bg.tileW);
                for (int x = tx * bg.tileW + strideX / 2; x < x1; x += 2 * strideX)
                    out.push_back(row[x] / level);
            }
        }
    });
    ratios->clear();
    for (const std::vector<float> &row : byRow)
        ratios->insert(ratios->end(), row.begin(), row.end());
    return bg;
}

float quantile(std::vector<float> &v, double q) {
    auto k = v.begin() + long(std::clamp(q, 0.0, 1.0) * double(v.size() - 1));
    std::nth_element(v.begin(), k, v.end());
    return *k;
}

// The same of v's first `first` values, where v was last split at a later quantile: every value
// below that split lies among them, so the search need not go over the rest.
float quantileBelow(std::vector<float> &v, double q, std::vector<float>::iterator first) {
    auto k = v.begin() + long(std::clamp(q, 0.0, 1.0) * double(v.size() - 1));
    std::nth_element(v.begin(), k, first);
    return *k;
}

// The share of its paper's brightness below which a pixel is ink: halfway from the paper to the
// darkest print, and well clear of the paper's grain. 0 when nothing stands `clear` times the grain
// out of it: the grain's own darkest pixels stand less than three times out. When the very darkest
// pixels lie far below the darker tenth of what stands out, they are no print but a scanner's
// border reaching into the page's tiles, and blurred print there has no black at all.
float inkRatio(std::vector<float> &ratios, float clear) {
    if (ratios.size() < 1000)
        return 0;
    const float median = quantile(ratios, 0.5);
    const auto middle = ratios.begin() + long(0.5 * double(ratios.size() - 1));
    const float quarter = quantileBelow(ratios, 0.25, middle);
    const float darkest =
        quantileBelow(ratios, 0.005, ratios.begin() + long(0.25 * double(ratios.size() - 1)));
    const float grain = std::max(0.005f, (median - quarter) / 0.674f);
    if (darkest > median - clear * grain)
        return 0;
    // All below the median lie before its place.
    std::vector<float> dark;
    std::copy_if(ratios.begin(), middle, std::back_inserter(dark),
                 [cut = median - 4 * grain](float r) { return r < cut; });
    const float cores = dark.empty() ? darkest : quantile(dark, 0.1);
    const float print = cores - darkest > 0.25f ? cores : darkest;
    const float t = std::min((median + print) / 2, median - 3 * grain);
    const double share = double(std::count_if(ratios.begin(), ratios.end(), [t](float r) { return r < t; })) /
                         double(ratios.size());
    if (share < 0.002 || share > 0.4)
        return 0;
    return t;
}

// What stands upright in a strip over several lines of print is no print: a rule between columns,
// the shadow of a fold or the edge of a scanner's border. Letters of a line end above the next.
// Strips are gone down a cache line's worth side by side, not one by one a row apart.
void clearUprights(Strips *s) {
    const int tall = std::max(8, s->rows / 40);
    constexpr int Together = 32;
    ShareOut::each((s->blocks + Together - 1) / Together, [s, tall](int group) {
        const int b0 = group * Together, b1 = std::min(s->blocks, b0 + Together);
        std::array<int, Together> start{};
        for (int y = 0; y <= s->rows; ++y) {
            const std::uint16_t *row = y < s->rows ? &s->ink[size_t(y) * size_t(s->blocks)] : nullptr;
            for (int b = b0; b < b1; ++b) {
                if (row && row[b] > 0)
                    continue;
                int &from = start[size_t(b - b0)];
                if (y - from >= tall)
                    for (int k = from; k < y; ++k)
                        s->ink[size_t(k) * size_t(s->blocks) + size_t(b)] = 0;
                from = y + 1;
            }
        }
    });
}

// A box mean of radius r: on a grainy scan the pixels of a stroke scatter as widely as the paper's,
// but their means over a few pixels do not; strokes are wider than that.
QImage boxMean(const QImage &grey, int r) {
    const int w = grey.width(), h = grey.height(), n = 2 * r + 1;
    QImage across(w, h, QImage::Format_Grayscale8), out(w, h, QImage::Format_Grayscale8);
    uchar *acrossBits = across.bits(), *outBits = out.bits();
    const qsizetype stride = across.bytesPerLine(), outStride = out.bytesPerLine();
    ShareOut::each(h, [&](int y) {
        const uchar *in = grey.constScanLine(y);
        uchar *o = acrossBits + y * stride;
        int sum = 0;
        for (int x = -r; x <= r; ++x)
            sum += in[std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            o[x] = uchar(sum / n);
            sum += in[std::min(w - 1, x + r + 1)] - in[std::max(0, x - r)];
        }
    });
    ShareOut::each((w + 63) / 64, [&](int c) {
        const int x0 = c * 64, x1 = std::min(w, x0 + 64);
        std::vector<int> sum(size_t(x1 - x0), 0);
        auto row = [&](int y) { return acrossBits + std::clamp(y, 0, h - 1) * stride; };
        for (int y = -r; y <= r; ++y)
            for (int x = x0; x < x1; ++x)
                sum[size_t(x - x0)] += row(y)[x];
        for (int y = 0; y < h; ++y) {
            uchar *o = outBits + y * outStride;
            const uchar *add = row(y + r + 1), *drop = row(y - r);
            for (int x = x0; x < x1; ++x) {
                o[x] = uchar(sum[size_t(x - x0)] / n / n);
                sum[size_t(x - x0)] += add[x] - drop[x];
            }
        }
    });
    return out;
}

} // namespace

Strips countInk(const QImage &picture, int blocks) {
    Strips s;
    if (picture.isNull() || blocks < 1 || picture.format() != QImage::Format_Grayscale8)
        return s;
    std::vector<float> ratios;
    QImage grey = picture;
    Background bg = estimateBackground(grey, &ratios);
    if (bg.paper < 60)
        return s; // a dark picture: no paper to find ink on
    float ratio = inkRatio(ratios, 6);
    // Grain as strong as the print: the print stands out of the means over a few pixels, whose
    // grain is smoothed too, though less than a blank page's would be (a scan's grain is coarse).
    for (int r = 1; ratio <= 0 && r <= 2; ++r) {
        grey = boxMean(picture, r);
        bg = estimateBackground(grey, &ratios);
        ratio = inkRatio(ratios, 4.5);
    }
    if (ratio <= 0)
        return s;

    const int w = grey.width(), h = grey.height();
    s.rows = h;
    s.blocks = blocks;
    s.blockWidth = double(w) / blocks;
    s.ink.resize(size_t(s.rows) * size_t(s.blocks)); // every row written below
    std::vector<int> edges(static_cast<size_t>(blocks) + 1);
    for (int b = 0; b <= blocks; ++b)
        edges[size_t(b)] = int(std::lround(b * s.blockWidth));
    // Each strip reads the paper between the two tile columns nearest its centre.
    std::vector<int> tx0(static_cast<size_t>(blocks));
    std::vector<float> fx(static_cast<size_t>(blocks));
    for (int b = 0; b < blocks; ++b) {
        const double g = ((b + 0.5) * s.blockWidth) / bg.tileW - 0.5;
        const int i = std::clamp(int(std::floor(g)), 0, bg.cols - 1);
        tx0[size_t(b)] = i;
        fx[size_t(b)] = float(std::clamp(g - i, 0.0, 1.0));
    }
    // On large pictures every other pixel, and every other row, is enough: strokes are several
    // pixels wide there and lines many rows apart.
    const int step = w > 4000 ? 2 : 1;
    const int rowStep = h > 8000 ? 2 : 1;
    constexpr int Band = 64;
    ShareOut::each((h + Band - 1) / Band, [&](int band) {
        std::vector<std::uint8_t> limit(static_cast<size_t>(blocks));
        // The paper across the strips on the tile rows above and below, kept while those stay the
        // same (a tile is many rows tall); off the page: NaN.
        std::vector<float> top(static_cast<size_t>(blocks)), bottom(static_cast<size_t>(blocks));
        int tilesAt = -1;
        for (int y = band * Band; y < std::min(h, (band + 1) * Band); ++y) {
            if (y % rowStep != 0) { // the row above stands for it
                std::copy_n(&s.ink[size_t(y - 1) * size_t(blocks)], blocks,
                            &s.ink[size_t(y) * size_t(blocks)]);
                continue;
            }
            const double g = double(y) / bg.tileH - 0.5;
            const int ty0 = std::clamp(int(std::floor(g)), 0, bg.rows - 1);
            const int ty1 = std::min(bg.rows - 1, ty0 + 1);
            const float fy = float(std::clamp(g - ty0, 0.0, 1.0));
            if (ty0 != tilesAt) {
                tilesAt = ty0;
                for (int b = 0; b < blocks; ++b) {
                    const int a = tx0[size_t(b)], c = std::min(bg.cols - 1, a + 1);
                    const float f = fx[size_t(b)];
                    const bool off =
                        bg.offAt(a, ty0) || bg.offAt(c, ty0) || bg.offAt(a, ty1) || bg.offAt(c, ty1);
                    top[size_t(b)] = off ? NAN : bg.at(a, ty0) * (1 - f) + bg.at(c, ty0) * f;
                    bottom[size_t(b)] = bg.at(a, ty1) * (1 - f) + bg.at(c, ty1) * f;
                }
            }
            for (int b = 0; b < blocks; ++b) {
                if (std::isnan(top[size_t(b)])) {
                    limit[size_t(b)] = 0;
                    continue;
                }
                // Rounded half away from zero, as lround does, without its call: the value is
                // never negative but for a rounding that the clamp takes to 0.
                const float v = (top[size_t(b)] * (1 - fy) + bottom[size_t(b)] * fy) * ratio;
                limit[size_t(b)] = std::uint8_t(std::clamp(v < 0.5f ? 0 : int(double(v) + 0.5), 0, 255));
            }
            const uchar *row = grey.constScanLine(y);
            std::uint16_t *out = &s.ink[size_t(y) * size_t(blocks)];
            for (int b = 0; b < blocks; ++b) {
                const std::uint8_t t = limit[size_t(b)];
                unsigned count = 0;
                for (int x = edges[size_t(b)]; x < edges[size_t(b) + 1]; x += step)
                    count += row[x] < t ? 1u : 0u;
                out[b] = std::uint16_t(count);
            }
        }
    });
    clearUprights(&s);
    return s;
}

} // namespace PageLines
