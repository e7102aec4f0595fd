#include "pagelines/LineFinder.h"

#include "pagelines/InkStrips.h"

#include "threads/ShareOut.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace PageLines {

namespace {

constexpr double Pi = 3.14159265358979323846;

constexpr int StripsPerPage = 256; // fine enough that the gutter before a column spans a few
constexpr int MinSide = 400;       // pixels; a smaller picture is no page to read

// The ink of each row summed over a few wide strips, with the strips' centres: the skew search
// shifts these rows, so it need not go over every strip for every angle tried.
struct Groups {
    int rows = 0, count = 0;
    int together = 1; // picture rows to a row here
    std::vector<double> centre;
    std::vector<std::uint32_t> ink; // row-major, count per row
};

Groups groupStrips(const Strips &s, int groups, int rowsTogether = 1) {
    Groups g;
    g.together = rowsTogether;
    g.rows = (s.rows + rowsTogether - 1) / rowsTogether;
    const int per = std::max(1, s.blocks / groups);
    g.count = (s.blocks + per - 1) / per;
    for (int k = 0; k < g.count; ++k)
        g.centre.push_back((k * per + std::min(s.blocks, k * per + per)) / 2.0 * s.blockWidth);
    g.ink.assign(size_t(g.rows) * size_t(g.count), 0);
    // A band of rows here a thread, each writing its own.
    constexpr int Band = 256;
    ShareOut::each((g.rows + Band - 1) / Band, [&](int band) {
        for (int y = band * Band * rowsTogether; y < std::min(s.rows, (band + 1) * Band * rowsTogether);
             ++y) {
            const std::uint16_t *row = &s.ink[size_t(y) * size_t(s.blocks)];
            std::uint32_t *out = &g.ink[size_t(y / rowsTogether) * size_t(g.count)];
            for (int b = 0; b < s.blocks; ++b)
                out[b / per] += row[b];
        }
    });
    return g;
}

// How sharply the rows of ink stand out when the print is taken as turned by this angle: the sum
// of squares of the row profiles of a few bands of strips across the page. Each band is narrower
// than a column, so columns whose lines do not line up with their neighbours' (a later-period
// page's columns start at their own heights) do not pull the angle towards a slant that lines
// them up with each other.
double levelScore(const Groups &g, double width, int binRows, double degrees) {
    constexpr int Bands = 4;
    const double t = std::tan(degrees * Pi / 180.0);
    const int bins = g.rows / binRows + 1;
    std::vector<double> profile(static_cast<size_t>(bins));
    const double xc = width / 2;
    double score = 0;
    for (int band = 0; band < Bands; ++band) {
        std::fill(profile.begin(), profile.end(), 0.0);
        for (int k = band * g.count / Bands; k < (band + 1) * g.count / Bands; ++k) {
            const int shift = int(std::lround((g.centre[size_t(k)] - xc) * t / g.together));
            const int y0 = std::max(0, -shift), y1 = std::min(g.rows, g.rows - shift);
            int bin = y0 / binRows, inBin = y0 % binRows;
            const std::uint32_t *ink = &g.ink[size_t(y0 + shift) * size_t(g.count) + size_t(k)];
            for (int y = y0; y < y1; ++y, ink += g.count) {
                profile[size_t(bin)] += *ink;
                if (++inBin == binRows) {
                    inBin = 0;
                    ++bin;
                }
            }
        }
        for (double v : profile)
            score += v * v;
    }
    return score;
}

double findSkew(const Strips &s) {
    const int binRows = std::max(1, s.rows / 2500);
    const double width = s.blocks * s.blockWidth;
    // The coarse search over the rows taken a bin at a time (its tenth of a degree moves a strip's
    // ink by several bins across the page), the fine one row by row.
    const Groups coarseGroups = groupStrips(s, 24, binRows), fineGroups = groupStrips(s, 48);
    // The angles are tried on every thread the machine has.
    auto scoresOf = [&](const Groups &g, const std::vector<double> &angles) {
        return ShareOut::mapped(
            angles, [&](double a) { return levelScore(g, width, std::max(1, binRows / g.together), a); });
    };
    std::vector<double> angles;
    for (int i = -20; i <= 20; ++i)
        angles.push_back(i * 0.1);
    const std::vector<double> coarseScores = scoresOf(coarseGroups, angles);
    const double coarse =
        angles[size_t(std::max_element(coarseScores.begin(), coarseScores.end()) - coarseScores.begin())];
    angles.clear();
    for (int i = -10; i <= 10; ++i)
        angles.push_back(coarse + i * 0.01);
    const std::vector<double> scores = scoresOf(fineGroups, angles);
    const int k = int(std::max_element(scores.begin(), scores.end()) - scores.begin());
    double a = coarse + (k - 10) * 0.01;
    if (k > 0 && k + 1 < int(scores.size())) {
        const double l = scores[k - 1], m = scores[k], r = scores[k + 1];
        const double den = l - 2 * m + r;
        if (den < 0)
            a += 0.01 * 0.5 * (l - r) / den;
    }
    return a;
}

// The strips resampled in page space: row v, strip u of the print turned level.
Strips level(const Strips &s, double degrees, int width) {
    Strips d;
    d.rows = s.rows;
    d.blocks = s.blocks;
    d.blockWidth = s.blockWidth;
    d.ink.resize(s.ink.size()); // every one written below
    const double a = degrees * Pi / 180.0, c = std::cos(a), sn = std::sin(a);
    const double xc = width / 2.0, yc = s.rows / 2.0;
    constexpr int Band = 64;
    ShareOut::each((d.rows + Band - 1) / Band, [&](int band) {
        for (int v = band * Band; v < std::min(d.rows, (band + 1) * Band); ++v) {
            std::uint16_t *out = &d.ink[size_t(v) * size_t(d.blocks)];
            for (int u = 0; u < d.blocks; ++u) {
                const double uc = (u + 0.5) * d.blockWidth - xc, vc = v - yc;
                const double x = xc + uc * c - vc * sn, y = yc + uc * sn + vc * c;
                // floor() and lround() without their calls: below 0 and -0.5 they fall off the
                // strips either way, and above them truncation does the same.
                const double strip = x / s.blockWidth;
                const int b = strip < 0 ? -1 : int(strip);
                const int row = y < 0.5 ? (y > -0.5 ? 0 : -1) : int(y + 0.5);
                out[u] = b < 0 || b >= s.blocks || row < 0 || row >= s.rows ? 0 : s.at(row, b);
            }
        }
    });
    return d;
}

// How often a word begins in each strip: ink in it and the two after it, none in the two before
// (wordStarts), or none in the three before (gapStarts: where a column may begin). A run of ink
// one or two strips wide, such as a rule between columns, counts as paper.
void wordStartsIn(const Strips &d, int from, int to, std::vector<double> *any,
                  std::vector<double> *afterGap) {
    any->assign(size_t(d.blocks), 0.0);
    afterGap->assign(size_t(d.blocks), 0.0);
    std::vector<std::uint8_t> inked(size_t(d.blocks));
    for (int v = from; v < to; ++v) {
        const std::uint16_t *row = &d.ink[size_t(v) * size_t(d.blocks)];
        for (int b = 0; b < d.blocks; ++b)
            inked[b] = row[b] ? 1 : 0;
        for (int b = 0; b < d.blocks;) {
            if (!inked[b]) {
                ++b;
                continue;
            }
            int e = b;
            while (e < d.blocks && inked[e])
                ++e;
            if (e - b <= 2)
                std::fill(inked.begin() + b, inked.begin() + e, 0);
            b = e;
        }
        int blank = 3;
        for (int b = 0; b < d.blocks; ++b) {
            if (!inked[b]) {
                ++blank;
                continue;
            }
            if (blank >= 2)
                (*any)[b] += 1;
            if (blank >= 3)
                (*afterGap)[b] += 1;
            blank = 0;
        }
    }
}

// Counted a band of rows a thread, the bands' counts then summed (whole numbers, so in any order).
void wordStarts(const Strips &d, std::vector<double> *any, std::vector<double> *afterGap) {
    constexpr int Band = 512;
    const int bands = (d.rows + Band - 1) / Band;
    std::vector<std::vector<double>> anyOf(static_cast<size_t>(bands)),
        afterGapOf(static_cast<size_t>(bands));
    ShareOut::each(bands, [&](int band) {
        wordStartsIn(d, band * Band, std::min(d.rows, (band + 1) * Band), &anyOf[size_t(band)],
                     &afterGapOf[size_t(band)]);
    });
    any->assign(size_t(d.blocks), 0.0);
    afterGap->assign(size_t(d.blocks), 0.0);
    for (int band = 0; band < bands; ++band)
        for (int b = 0; b < d.blocks; ++b) {
            (*any)[size_t(b)] += anyOf[size_t(band)][size_t(b)];
            (*afterGap)[size_t(b)] += afterGapOf[size_t(band)][size_t(b)];
        }
}

// The first and last strip of [from, to) where words often start; false when none do.
bool printSpan(const std::vector<double> &e, int from, int to, int *first, int *last) {
    *first = *last = -1;
    if (to - from < 8)
        return false;
    const double peak = *std::max_element(e.begin() + from, e.begin() + to);
    if (peak <= 0)
        return false;
    for (int b = from; b < to; ++b)
        if (e[b] >= 0.2 * peak) {
            if (*first < 0)
                *first = b;
            *last = b;
        }
    return *first >= 0;
}

// The spacing of the columns in strips, n columns to a page, every page of the scan laid out alike:
// the autocorrelation of the word starts summed over the pages, smoothed so that a column edge
// split between two strips counts in full. 0 for a single column.
double columnPeriod(const std::vector<double> &e, int blocks, int pages, int n) {
    if (n < 2)
        return 0;
    std::vector<double> smooth(e.size(), 0.0);
    for (size_t b = 0; b < e.size(); ++b)
        smooth[b] = 2 * e[b] + (b > 0 ? e[b - 1] : 0) + (b + 1 < e.size() ? e[b + 1] : 0);
    double guess = 0;
    int counted = 0;
    for (int p = 0; p < pages; ++p) {
        int first = 0, last = 0;
        if (printSpan(e, blocks * p / pages, blocks * (p + 1) / pages, &first, &last)) {
            guess += (last - first) / (n - 1 + 0.85);
            ++counted;
        }
    }
    if (counted == 0)
        return 0;
    guess /= counted;
    double best = -1, period = 0;
    for (int lag = std::max(4, int(guess * 0.6)); lag <= int(guess * 1.4) + 1; ++lag) {
        double sum = 0;
        for (int p = 0; p < pages; ++p) {
            const int from = blocks * p / pages, to = blocks * (p + 1) / pages;
            for (int b = from; b + lag < to; ++b)
                sum += smooth[size_t(b)] * smooth[size_t(b + lag)];
        }
        if (sum > best) {
            best = sum;
            period = lag;
        }
    }
    return period;
}

// How many rows carry ink in each strip, counted a band of rows a thread.
std::vector<double> inkedRows(const Strips &d) {
    constexpr int Band = 512;
    const int bands = (d.rows + Band - 1) / Band;
    std::vector<std::vector<int>> of(size_t(bands), std::vector<int>(size_t(d.blocks), 0));
    ShareOut::each(bands, [&](int band) {
        std::vector<int> &inked = of[size_t(band)];
        for (int v = band * Band; v < std::min(d.rows, (band + 1) * Band); ++v) {
            const std::uint16_t *row = &d.ink[size_t(v) * size_t(d.blocks)];
            for (int b = 0; b < d.blocks; ++b)
                inked[size_t(b)] += row[b] ? 1 : 0;
        }
    });
    std::vector<double> inked(size_t(d.blocks), 0.0);
    for (const std::vector<int> &band : of)
        for (int b = 0; b < d.blocks; ++b)
            inked[size_t(b)] += band[size_t(b)];
    return inked;
}

// How alike the print stands across from strip a and from strip b, over width strips: the columns
// of a page are set alike, field for field, so a column's edge is where the print to its right
// repeats the column before's (Pearson's correlation of the inked rows, -1..1).
double alike(const std::vector<double> &inked, int a, int b, int width, int to) {
    width = std::min(width, to - b);
    if (width < 4)
        return -1;
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int k = 0; k < width; ++k) {
        const double x = inked[size_t(a + k)], y = inked[size_t(b + k)];
        sa += x;
        sb += y;
        saa += x * x;
        sbb += y * y;
        sab += x * y;
    }
    const double va = saa - sa * sa / width, vb = sbb - sb * sb / width;
    if (va <= 0 || vb <= 0)
        return -1;
    return (sab - sa * sb / width) / std::sqrt(va * vb);
}

// The columns' left edges (strip numbers) within strips [from, to), n columns period apart.
// closeAfter[k]: column k follows the column before across a gutter too narrow to show clear strips.
std::vector<int> columnEdges(const std::vector<double> &e, const std::vector<double> &gap,
                             const std::vector<double> &inked, int from, int to, int n, double period,
                             std::vector<bool> *closeAfter) {
    std::vector<int> edges;
    int first = 0, last = 0;
    if (n < 1 || (n >= 2 && period <= 0) || !printSpan(e, from, to, &first, &last))
        return edges;
    // The strongest start near the left end of the print, and the leftmost start nearly as strong
    // (a heading line may start a little left of the entries).
    auto leftmostStrong = [&](int lo, int hi) {
        lo = std::max(from, lo);
        hi = std::min(to - 1, hi);
        if (lo > hi)
            return -1;
        double m = 0;
        for (int b = lo; b <= hi; ++b)
            m = std::max(m, e[b]);
        if (m <= 0)
            return -1;
        for (int b = lo; b <= hi; ++b)
            if (e[b] >= 0.3 * m)
                return b;
        return -1;
    };
    // Each further column one period on: the strongest start after a gap near there, or a start a
    // little left of it nearly as strong (headings may stand out to the left of the entries).
    auto columnAt = [&](int lo, int hi) {
        lo = std::max(from, lo);
        hi = std::min(to - 1, hi);
        int best = -1;
        for (int b = lo; b <= hi; ++b)
            if (gap[b] > 0 && (best < 0 || gap[b] > gap[best]))
                best = b;
        if (best < 0)
            return -1;
        const int indent = std::max(1, int(period / 20));
        for (int b = std::max(from, best - indent); b < best; ++b)
            if (gap[b] >= 0.2 * gap[best])
                return b;
        return best;
    };
    const int reach = std::max(2, int(period / 10));
    int at = leftmostStrong(first - 2, first + std::max(2, int(period / 6)));
    // The starts of the first column's names split over neighbouring strips where the letters'
    // left sides differ (a serif face's capitals), and the strongest may lie a few strips inside
    // the print: its edge is the leftmost strip near it inked on most rows after bare paper.
    if (at >= 0)
        for (int b = std::max(from + 1, at - 3); b < at; ++b)
            if (inked[size_t(b)] >= 0.5 * inked[size_t(at)] && e[b] >= 0.2 * e[at] &&
                inked[size_t(b - 1)] < 0.1 * inked[size_t(at)]) {
                at = b;
                break;
            }
    // With a gutter narrower than a few strips the next column's names follow the page numbers of
    // the column before with no clear strips between: the start found after a gap is then those
    // page numbers. The print to the right of the true edge repeats the column before's.
    auto likeBefore = [&](int before, int found, bool *close) {
        const int width = int(period) - 1;
        int best = -1;
        double most = -1;
        for (int b = std::max(from, before + int(period) - reach);
             b <= std::min(to - 1, before + int(period) + reach); ++b) {
            const double r = alike(inked, before, b, width, to);
            if (r > most) {
                most = r;
                best = b;
            }
        }
        // A start a little way off may be the edge of headings standing out, or of entries
        // indented under them: the likeness tells the page numbers, several strips off.
        if (found < 0 || best < 0 || std::abs(best - found) <= std::max(2, int(period / 40)))
            return found < 0 ? best : found;
        if (alike(inked, before, found, width, to) >= most - 0.15)
            return found;
        *close = true;
        return best;
    };
    closeAfter->assign(size_t(n), false);
    for (int k = 0; k < n; ++k) {
        if (at < 0)
            return {};
        edges.push_back(at);
        if (k + 1 < n) {
            bool close = false;
            at = likeBefore(at, columnAt(at + int(period) - reach, at + int(period) + reach), &close);
            (*closeAfter)[size_t(k + 1)] = close;
        }
    }
    return edges;
}

struct Candidate {
    double v = 0; // page space baseline
    double strength = 0;
    int index = 0; // grid index
    bool onGrid = false;
    bool solid = false; // as strong as most lines: off the grid it ends a column's body
    bool faint = false; // too weak to be told from grain but for its place
};

// The first clear peak of the profile's autocorrelation: the line pitch, in rows.
double findPitch(const std::vector<std::vector<double>> &profiles, int rows, double *quality) {
    *quality = 0;
    const int bin = std::max(1, rows / 2500);
    const int maxLag = std::max(8, rows / bin / 12);
    std::vector<double> ac(size_t(maxLag) + 1, 0.0);
    double zero = 0;
    for (const auto &full : profiles) {
        std::vector<double> p(size_t(rows / bin + 1), 0.0);
        for (int v = 0; v < rows; ++v)
            p[size_t(v / bin)] += full[size_t(v)];
        // Rows no darker than most rows of print: a page heading in large bold type over a short
        // column would otherwise set the rhythm with its own spacing.
        std::vector<double> inked;
        for (double x : p)
            if (x > 0)
                inked.push_back(x);
        if (!inked.empty()) {
            std::nth_element(inked.begin(), inked.begin() + inked.size() * 4 / 5, inked.end());
            const double cap = inked[inked.size() * 4 / 5];
            for (double &x : p)
                x = std::min(x, cap);
        }
        const double mean = std::accumulate(p.begin(), p.end(), 0.0) / double(p.size());
        for (double &x : p)
            x -= mean;
        for (size_t i = 0; i < p.size(); ++i)
            zero += p[i] * p[i];
        for (int lag = 1; lag <= maxLag; ++lag)
            for (size_t i = 0; i + size_t(lag) < p.size(); ++i)
                ac[size_t(lag)] += p[i] * p[i + size_t(lag)];
    }
    if (zero <= 0)
        return 0;
    for (double &x : ac)
        x /= zero;
    int lag = 1;
    while (lag < maxLag && ac[size_t(lag + 1)] < ac[size_t(lag)])
        ++lag; // down from lag 0 to the first trough
    double top = -1;
    for (int l = lag; l < maxLag; ++l)
        top = std::max(top, ac[size_t(l)]);
    if (top <= 0)
        return 0;
    int found = -1;
    for (int l = std::max(lag, 2); l < maxLag; ++l)
        if (ac[size_t(l)] >= 0.8 * top && ac[size_t(l)] >= ac[size_t(l - 1)] &&
            ac[size_t(l)] >= ac[size_t(l + 1)]) {
            found = l;
            break;
        }
    if (found < 0)
        return 0;
    // A page whose entries often take two lines (a surname line, a wrapped second line) beats
    // strongest at twice its pitch. Its true pitch still stands as a clear peak of its own, where
    // the print of a page of single lines has a trough.
    for (bool again = true; again;) {
        again = false;
        for (int div = 2; div <= 3 && !again; ++div) {
            const int lo = std::max(2, int(std::floor(found / double(div) * 0.9)));
            const int hi = int(std::ceil(found / double(div) * 1.1));
            int best = -1;
            for (int l = lo; l <= hi && l < found; ++l)
                if (ac[size_t(l)] > 0 && ac[size_t(l)] >= 0.3 * ac[size_t(found)] &&
                    ac[size_t(l)] >= ac[size_t(l - 1)] && ac[size_t(l)] >= ac[size_t(l + 1)] &&
                    (best < 0 || ac[size_t(l)] > ac[size_t(best)]))
                    best = l;
            if (best >= 0 && best * bin >= 6) {
                found = best;
                again = true;
            }
        }
    }
    *quality = ac[size_t(found)];
    double shift = 0;
    const double l = ac[size_t(found - 1)], m = ac[size_t(found)], r = ac[size_t(found + 1)];
    if (l - 2 * m + r < 0)
        shift = 0.5 * (l - r) / (l - 2 * m + r);
    return (found + shift) * bin;
}

// Where the ink of a line ends downwards: the sharpest fall of the profile, sub-pixel.
std::vector<Candidate> baselines(const std::vector<double> &r, const std::vector<double> &across,
                                 double pitch) {
    const int k = std::max(1, int(std::lround(0.15 * pitch)));
    const int n = int(r.size());
    std::vector<double> prefix(size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        prefix[size_t(i) + 1] = prefix[size_t(i)] + r[size_t(i)];
    auto sum = [&](int a, int b) { // rows [a, b)
        a = std::clamp(a, 0, n);
        b = std::clamp(b, 0, n);
        return prefix[size_t(b)] - prefix[size_t(a)];
    };
    std::vector<double> fall(size_t(n), 0.0);
    for (int v = 0; v < n; ++v)
        fall[size_t(v)] = (sum(v - k, v) - sum(v + 1, v + 1 + k)) / k;
    const int window = std::max(1, int(0.4 * pitch));
    std::vector<Candidate> out;
    for (int v = 1; v + 1 < n; ++v) {
        const double f = fall[size_t(v)];
        if (f <= 0)
            continue;
        bool peak = true;
        for (int j = std::max(0, v - window); j <= std::min(n - 1, v + window) && peak; ++j)
            if (fall[size_t(j)] > f || (fall[size_t(j)] == f && j < v))
                peak = false;
        if (!peak)
            continue;
        const double l = fall[size_t(v - 1)], rr = fall[size_t(v + 1)];
        double shift = 0;
        if (l - 2 * f + rr < 0)
            shift = 0.5 * (l - rr) / (l - 2 * f + rr);
        Candidate c;
        c.v = v + shift;
        // A line of text has ink across its x-height above the fall; a rule or a speck does not.
        // Judged by how many rows carry much of the ink, not by the mean: a short x-height under
        // blur is peaked too, and is still several rows tall.
        const int xTop = int(v - 0.35 * pitch), xBottom = int(v - 0.05 * pitch);
        const double band = sum(xTop, xBottom) / std::max(1, xBottom - xTop);
        double densest = 0;
        for (int j = std::max(0, int(v - 0.5 * pitch)); j <= v; ++j)
            densest = std::max(densest, r[size_t(j)]);
        int tall = 0, dense = 0;
        double widest = 0;
        for (int j = std::max(0, int(v - 0.5 * pitch)); j <= v; ++j) {
            tall += r[size_t(j)] >= 0.25 * densest ? 1 : 0;
            dense += r[size_t(j)] >= 0.5 * densest ? 1 : 0;
            widest = std::max(widest, across[size_t(j)]);
        }
        // The ink stands in a row or two: a rule; or most of it does, right across the column: a
        // rule under the small print of column headings.
        if (band <= 0 || tall <= std::max(2.0, 0.15 * pitch) ||
            (dense <= std::max(3.0, 0.2 * pitch) && widest >= 0.7))
            continue;
        // A rule close under it, right across the column, denser than its print: the column's
        // titles, underlined as no entry is. (At a low resolution the rule may stand too near them
        // to make a fall of its own.)
        bool underlined = false;
        for (int j = v + 1; j <= std::min(n - 1, int(v + 0.35 * pitch)) && !underlined; ++j)
            underlined = across[size_t(j)] >= 0.8 && r[size_t(j)] >= 1.5 * band;
        if (underlined)
            continue;
        c.strength = std::min(f, band);
        out.push_back(c);
    }
    if (out.empty())
        return out;
    std::vector<double> s;
    for (const Candidate &c : out)
        s.push_back(c.strength);
    std::sort(s.begin(), s.end());
    const double strong = s[s.size() * 3 / 4];
    std::vector<Candidate> kept;
    for (Candidate &c : out) {
        c.solid = c.strength >= 0.25 * strong;
        c.faint = c.strength < 0.06 * strong; // a surname on its own line is short, but not this short
        if (c.strength >= 0.02 * strong)
            kept.push_back(c);
    }
    return kept;
}

struct Fit {
    std::vector<double> v;
    std::vector<int> n;
    bool faintAbove = false;
};

// The column's body: the longest run of lines on the grid with no line off the grid among them and
// at most one blank grid line between neighbours, or two between long stretches.
Fit body(std::vector<Candidate> &c, double pitch) {
    Fit best;
    if (c.size() < 3)
        return best;
    // The pitch from neighbouring lines, then the grid by least squares over the lines on it, twice:
    // an estimate taken from the page's first row down would drift by the foot of a column.
    std::vector<double> steps;
    for (size_t i = 1; i < c.size(); ++i) {
        const double d = c[i].v - c[i - 1].v;
        if (d > 0.85 * pitch && d < 1.15 * pitch)
            steps.push_back(d);
    }
    if (steps.size() < 3)
        return best;
    // Their mean, not their median: rows counted two by two on a large picture set the lines a row
    // early or late in turn, and a median then takes one of the two steps, a pixel off, which over a
    // long column puts its foot lines off the grid.
    double step = std::accumulate(steps.begin(), steps.end(), 0.0) / double(steps.size());
    double sx = 0, sy = 0;
    for (const Candidate &x : c)
        if (x.solid) {
            sx += std::cos(2 * Pi * x.v / step);
            sy += std::sin(2 * Pi * x.v / step);
        }
    double origin = std::atan2(sy, sx) / (2 * Pi) * step;
    for (int round = 0; round < 3; ++round) {
        const double reach = round == 0 ? 0.25 : 0.12;
        double sn = 0, sv = 0, snn = 0, snv = 0;
        int count = 0;
        for (Candidate &x : c) {
            const double t = (x.v - origin) / step;
            x.index = int(std::lround(t));
            x.onGrid = std::abs(t - x.index) < reach;
            if (x.onGrid && x.solid) {
                sn += x.index;
                sv += x.v;
                snn += double(x.index) * x.index;
                snv += x.index * x.v;
                ++count;
            }
        }
        const double den = count * snn - sn * sn;
        if (count < 3 || den <= 0)
            return best;
        step = (count * snv - sn * sv) / den;
        origin = (sv - step * sn) / count;
    }
    for (Candidate &x : c) {
        const double t = (x.v - origin) / step;
        x.index = int(std::lround(t));
        x.onGrid = std::abs(t - x.index) < 0.12;
    }
    // Runs with at most one blank grid line inside; then two long runs two blank lines apart are
    // one body (a gap beside the short end of a wrapped name, too faint to find), while a heading
    // of a line or two stays apart from the body below it.
    struct Run {
        Fit fit;
        bool afterOffGrid = false; // a line off the grid ended the run before
    };
    std::vector<Run> runs(1);
    // Faint lines on the grid count between the lines of a run (the short end of a wrapped name),
    // never at its ends, where grain would lengthen the column.
    Fit faint;
    for (size_t i = 0; i < c.size(); ++i) {
        if (c[i].faint) {
            if (c[i].onGrid && !runs.back().fit.n.empty() && c[i].index > runs.back().fit.n.back() &&
                (faint.n.empty() || c[i].index > faint.n.back())) {
                faint.v.push_back(c[i].v);
                faint.n.push_back(c[i].index);
            }
            continue;
        }
        if (!c[i].onGrid) {
            if (c[i].solid && !runs.back().fit.n.empty())
                runs.push_back({Fit(), true});
            faint = Fit();
            continue;
        }
        Fit &run = runs.back().fit;
        if (!run.n.empty() && c[i].index == run.n.back()) {
            runs.push_back({Fit(), false});
        } else if (!run.n.empty()) {
            // The gaps, with the faint lines between, are each of one blank line at most.
            int at = run.n.back();
            bool close = false;
            for (int n : faint.n) {
                if (n >= c[i].index)
                    break;
                close = close || n - at > 2;
                at = n;
            }
            close = close || c[i].index - at > 2;
            if (close) {
                runs.push_back({Fit(), false});
            } else {
                for (size_t k = 0; k < faint.n.size() && faint.n[k] < c[i].index; ++k) {
                    run.v.push_back(faint.v[k]);
                    run.n.push_back(faint.n[k]);
                }
            }
        }
        faint = Fit();
        runs.back().fit.v.push_back(c[i].v);
        runs.back().fit.n.push_back(c[i].index);
    }
    constexpr size_t Long = 6;
    std::vector<Fit> merged;
    for (const Run &r : runs) {
        if (r.fit.n.empty())
            continue;
        Fit *last = merged.empty() ? nullptr : &merged.back();
        if (last && !r.afterOffGrid && last->n.size() >= Long && r.fit.n.size() >= Long &&
            r.fit.n.front() - last->n.back() == 3) {
            last->v.insert(last->v.end(), r.fit.v.begin(), r.fit.v.end());
            last->n.insert(last->n.end(), r.fit.n.begin(), r.fit.n.end());
        } else {
            merged.push_back(r.fit);
        }
    }
    for (const Fit &r : merged)
        if (r.v.size() > best.v.size())
            best = r;
    // A faint line right on the grid straight above the body: the short surname heading a column,
    // or grain. The transcription tells which.
    for (const Candidate &x : c)
        if (x.faint && !best.n.empty() && x.index == best.n.front() - 1 &&
            std::abs((x.v - origin) / step - x.index) < 0.08)
            best.faintAbove = true;
    if (!best.n.empty()) {
        const int first = best.n.front();
        for (int &n : best.n)
            n -= first;
    }
    return best;
}

} // namespace

QPointF Found::toImage(QPointF page) const {
    const double a = skewDegrees * Pi / 180.0, c = std::cos(a), s = std::sin(a);
    const double xc = size.width() / 2.0, yc = size.height() / 2.0;
    const double u = page.x() - xc, v = page.y() - yc;
    return QPointF(xc + u * c - v * s, yc + u * s + v * c);
}

QPointF Found::toPage(QPointF image) const {
    const double a = skewDegrees * Pi / 180.0, c = std::cos(a), s = std::sin(a);
    const double xc = size.width() / 2.0, yc = size.height() / 2.0;
    const double x = image.x() - xc, y = image.y() - yc;
    return QPointF(xc + x * c + y * s, yc - x * s + y * c);
}

QPointF Found::pointAt(int c, double n) const {
    if (c < 0 || c >= columns.size())
        return QPointF();
    const Column &col = columns[c];
    return toImage(QPointF(col.left, col.grid0 + n * pitch + drop));
}

QPointF Found::lineStep() const {
    const double a = skewDegrees * Pi / 180.0;
    return QPointF(-pitch * std::sin(a), pitch * std::cos(a));
}

namespace {

// Two neighbouring strips taken together: the same ink in half as many strips.
Strips halved(const Strips &s) {
    Strips h;
    h.rows = s.rows;
    h.blocks = s.blocks / 2;
    h.blockWidth = s.blockWidth * 2;
    h.ink.resize(size_t(h.rows) * size_t(h.blocks)); // every one written below
    constexpr int Band = 256;
    ShareOut::each((s.rows + Band - 1) / Band, [&](int band) {
        for (int y = band * Band; y < std::min(s.rows, (band + 1) * Band); ++y)
            for (int b = 0; b < h.blocks; ++b)
                h.ink[size_t(y) * size_t(h.blocks) + size_t(b)] =
                    std::uint16_t(std::min(65535, s.at(y, 2 * b) + s.at(y, 2 * b + 1)));
    });
    return h;
}

// The print's own left edge a few strips left of where most of a column's lines start, at, when
// surname headings (or surnames printed on their group's first line only) stand out into the
// gutter: fewer lines start there, but always in the same strip, with the gutter clear before them
// and their ink running on to the column's edge. The ends of the column before, flush right, start
// at many places and stop short of the gutter. lo: the leftmost strip it may be.
int outdented(const Strips &d, int at, int lo) {
    lo = std::max(lo, 3);
    if (at - lo < 1)
        return at;
    // Shares are of the rows where the column's lines start most, at its edge or a little right of
    // it (entries indented under their headings).
    const int right = std::min(d.blocks - 1, at + (at - lo));
    std::vector<int> inked(size_t(at + 1 - (lo - 3)), 0), starting(size_t(right + 1 - at), 0);
    for (int v = 0; v < d.rows; ++v) {
        const std::uint16_t *row = &d.ink[size_t(v) * size_t(d.blocks)];
        for (int b = lo - 3; b <= at; ++b)
            inked[size_t(b - (lo - 3))] += row[b] ? 1 : 0;
        for (int b = at; b <= right; ++b)
            starting[size_t(b - at)] += row[b] && !row[b - 1] && !row[b - 2] ? 1 : 0;
    }
    const int base = *std::max_element(starting.begin(), starting.end());
    // A rule down the gutter is inked in every row: no line starts there.
    const auto rule = [&](int b) { return inked[size_t(b - (lo - 3))] > 2 * base; };
    // Counted in rows, and in lines: runs of rows one after the other (a title across the gutter is
    // one line, however tall).
    std::vector<int> count(size_t(at - lo), 0), before(size_t(at - lo), 0), lines(size_t(at - lo), 0),
        last(size_t(at - lo), -2);
    for (int v = 0; v < d.rows; ++v) {
        const std::uint16_t *row = &d.ink[size_t(v) * size_t(d.blocks)];
        for (int b = lo; b < at; ++b) {
            if (!row[b] || row[b - 1] || row[b - 2] || rule(b))
                continue;
            bool runsOn = true; // no two clear strips running between b and the edge
            for (int k = b + 1; k + 1 <= at && runsOn; ++k)
                runsOn = row[k] || row[k + 1];
            if (runsOn) {
                ++count[size_t(b - lo)];
                lines[size_t(b - lo)] += last[size_t(b - lo)] + 1 < v ? 1 : 0;
                last[size_t(b - lo)] = v;
            }
            for (int k = b + 1; k < std::min(at, b + 4); ++k)
                ++before[size_t(k - lo)]; // a start at b stands before the strips just right of it
        }
    }
    // A heading's edge may fall in either of two strips down the page: a skew of a quarter of a
    // degree moves it by a strip or two from the top of a column to its foot.
    int edge = at;
    for (int b = at - 1; b >= lo; --b) {
        const size_t k = size_t(b - lo), next = size_t(b + 1 < at ? b + 1 - lo : b - lo);
        const int here = count[k] + (next != k ? count[next] : 0);
        const int heads = lines[k] + (next != k ? lines[next] : 0);
        if (heads >= 3 && count[k] >= 0.02 * base && here >= 0.1 * base && before[k] <= 0.02 * base)
            edge = b;
    }
    return edge;
}

// How far right of the column's edge (strip edge) each of its printed lines starts, in lines: the
// first strip inked on a few rows of the line's letters (from its baseline up to a little more than
// the height of a capital), searched from the leftmost strip the column's print may start in (lo: a
// surname heading may stand out left of the edge found) on to the column's end.
QList<double> indentsOf(const Strips &d, const Column &col, double pitch, int edge, int lo, int end) {
    QList<double> out;
    const int from = std::clamp(std::min(lo, edge - 1), 0, d.blocks - 1);
    for (int line = 0; line < col.lines; ++line) {
        if (!col.printed.contains(line)) {
            out << Column::NoInk;
            continue;
        }
        const double base = col.grid0 + line * pitch;
        const int top = std::max(0, int(std::lround(base - 0.6 * pitch)));
        const int bottom = std::min(d.rows - 1, int(std::lround(base)));
        const int least = std::max(2, int(0.12 * pitch));
        const int last = std::min(end, d.blocks);
        std::vector<int> rows(size_t(std::max(0, last - from)), 0);
        for (int b = from; b < last; ++b)
            for (int v = top; v <= bottom; ++v)
                rows[size_t(b - from)] += d.at(v, b) ? 1 : 0;
        // Left of the edge only print that runs on to it (a heading standing out), not the end of
        // the column before across the gutter: no two clear strips between.
        const auto runsOn = [&](int b) {
            for (int k = b + 1; k + 1 <= std::min(edge, last - 1); ++k)
                if (!rows[size_t(k - from)] && !rows[size_t(k + 1 - from)])
                    return false;
            return true;
        };
        double at = Column::NoInk;
        for (int b = from; b < last && at == Column::NoInk; ++b)
            if (rows[size_t(b - from)] >= least && (b >= edge || runsOn(b)))
                at = (b - edge) * d.blockWidth / pitch;
        out << at;
    }
    return out;
}

// The grid of printed lines of a page read as `pages` pages of `perPage` columns each.
// inked: inkedRows(d).
Found gridOf(const Strips &d, const std::vector<double> &starts, const std::vector<double> &gapStarts,
             const std::vector<double> &inked, Found f) {
    const int pages = f.pages, perPage = f.perPage;
    std::vector<int> edges, lows; // each column's left edge, and the leftmost strip its print may start in
    const double period = columnPeriod(starts, d.blocks, pages, perPage);
    for (int p = 0; p < pages; ++p) {
        const int from = d.blocks * p / pages, to = d.blocks * (p + 1) / pages;
        std::vector<bool> close;
        std::vector<int> e = columnEdges(starts, gapStarts, inked, from, to, perPage, period, &close);
        if (int(e.size()) != perPage)
            return f;
        const int reach = std::max(2, int((perPage >= 2 ? period : to - from) / 12));
        for (int c = 0; c < perPage; ++c) {
            // Headings stand out into the gutter on their own rows. A strip inked on most rows
            // beyond the gutter holds the ends of the column before; so does one inked on nearly
            // every row beyond the strip that may hold the first letters cut by the strips' bounds,
            // where the gutter is too narrow to show (its page numbers).
            const int at = e[size_t(c)];
            int lo = std::max(c == 0 ? from : e[size_t(c - 1)] + 1, at - reach);
            const double body = std::max(inked[size_t(at)], inked[size_t(std::min(to - 1, at + 1))]);
            bool gutter = false;
            for (int b = at - 1; b >= lo; --b) {
                gutter = gutter || inked[size_t(b)] < 0.3 * body;
                if (inked[size_t(b)] >= (gutter ? 0.6 : close[size_t(c)] && b < at - 1 ? 0.9 : 2.0) * body) {
                    lo = b + 1;
                    break;
                }
            }
            e[size_t(c)] = outdented(d, at, lo);
            lows.push_back(lo);
        }
        edges.insert(edges.end(), e.begin(), e.end());
    }
    const int n = int(edges.size());

    // The ink profile of each column, from its left edge to a little short of the next column's:
    // the next column's surname headings may stand out to the left of its edge, into the gutter.
    // With it, the share of the column's strips each row has ink in, up to the next column's edge:
    // a rule has ink right across.
    std::vector<std::vector<double>> profiles(size_t(n), std::vector<double>(size_t(d.rows), 0.0));
    std::vector<std::vector<double>> across(size_t(n), std::vector<double>(size_t(d.rows), 0.0));
    const int shortOfNext = std::max(1, int(period / 20));
    for (int c = 0; c < n; ++c) {
        const int page = c / perPage;
        const int pageEnd = d.blocks * (page + 1) / pages;
        const bool last = c + 1 == n || (c + 1) / perPage != page;
        const int end = last ? pageEnd : edges[c + 1] - 1;
        const int inkEnd = last ? pageEnd : std::max(edges[c] + 1, edges[c + 1] - shortOfNext);
        for (int v = 0; v < d.rows; ++v) {
            const std::uint16_t *row = &d.ink[size_t(v) * size_t(d.blocks)];
            double sum = 0;
            int inked = 0;
            for (int b = edges[c]; b < end; ++b) {
                if (b < inkEnd)
                    sum += row[b];
                inked += row[b] ? 1 : 0;
            }
            profiles[c][size_t(v)] = sum;
            across[c][size_t(v)] = double(inked) / std::max(1, end - edges[c]);
        }
    }
    double quality = 0;
    const double roughPitch = findPitch(profiles, d.rows, &quality);
    if (roughPitch < 6 || quality < 0.2)
        return f;

    std::vector<Fit> fits;
    for (int c = 0; c < n; ++c) {
        std::vector<Candidate> lines = baselines(profiles[c], across[c], roughPitch);
        fits.push_back(body(lines, roughPitch));
        if (fits.back().v.size() < 5)
            return f;
    }
    // One pitch for the page, an offset per column: least squares over every line of the bodies.
    double num = 0, den = 0;
    std::vector<double> meanV(static_cast<size_t>(n)), meanN(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        const Fit &fit = fits[c];
        meanV[c] = std::accumulate(fit.v.begin(), fit.v.end(), 0.0) / fit.v.size();
        meanN[c] = std::accumulate(fit.n.begin(), fit.n.end(), 0.0) / fit.n.size();
        for (size_t i = 0; i < fit.v.size(); ++i) {
            num += (fit.n[i] - meanN[c]) * (fit.v[i] - meanV[c]);
            den += (fit.n[i] - meanN[c]) * (fit.n[i] - meanN[c]);
        }
    }
    if (den <= 0)
        return f;
    f.pitch = num / den;
    if (std::abs(f.pitch - roughPitch) > 0.1 * roughPitch)
        return f;
    // Where a column's lines may run to: the next column's edge on its page, else the page's end.
    const auto columnEnd = [&](int c) {
        const int page = c / perPage;
        return c + 1 == n || (c + 1) / perPage != page ? d.blocks * (page + 1) / pages
                                                       : edges[size_t(c + 1)] - 1;
    };
    double squares = 0;
    int count = 0;
    for (int c = 0; c < n; ++c) {
        Column col;
        col.left = (edges[c] + 0.5) * d.blockWidth;
        col.grid0 = meanV[c] - f.pitch * meanN[c];
        col.lines = fits[c].n.back() + 1;
        col.faintAbove = fits[c].faintAbove;
        for (size_t i = 0; i < fits[c].v.size(); ++i) {
            const double r = fits[c].v[i] - col.grid0 - f.pitch * fits[c].n[i];
            squares += r * r;
            ++count;
            col.printed << fits[c].n[i];
        }
        col.indents = indentsOf(d, col, f.pitch, edges[size_t(c)], lows[size_t(c)], columnEnd(c));
        f.columns << col;
    }
    const double rms = std::sqrt(squares / count) / f.pitch;

    // The descenders: the profile of every printed line, lined up on the grid, falls to the paper
    // below them.
    const int reach = int(0.6 * f.pitch);
    std::vector<double> mean(size_t(2 * reach + 1), 0.0);
    for (int c = 0; c < n; ++c)
        for (int line : f.columns[c].printed) {
            const double base = f.columns[c].grid0 + line * f.pitch;
            for (int k = -reach; k <= reach; ++k) {
                const int v = int(std::lround(base)) + k;
                if (v >= 0 && v < d.rows)
                    mean[size_t(k + reach)] += profiles[c][size_t(v)];
            }
        }
    auto meanAt = [&](int k) { return mean[size_t(std::clamp(k, -reach, reach) + reach)]; };
    double band = 0;
    const int b0 = int(-0.35 * f.pitch), b1 = int(-0.1 * f.pitch);
    for (int k = b0; k <= b1; ++k)
        band += meanAt(k);
    band /= std::max(1, b1 - b0 + 1);
    double paper = band;
    for (int k = 0; k <= int(0.5 * f.pitch); ++k)
        paper = std::min(paper, meanAt(k));
    if (band <= 0 || paper > 0.15 * band)
        return f; // no clear paper between the lines: not lines of print
    // Below the baseline, where the box belongs: clear of the descenders, which end about a fifth
    // of a line down in the type faces of every period.
    f.drop = 0.22 * f.pitch;

    f.confidence = std::clamp(1.0 - rms * 5, 0.0, 1.0);
    if (rms > 0.1)
        f.confidence = 0;
    return f;
}

} // namespace

Found Reading::layout(int columns, int pages) const {
    for (const Found &f : layouts)
        if (f.pages == pages && f.perPage * f.pages == columns)
            return f;
    Found none;
    none.size = size;
    none.pages = pages;
    none.perPage = pages > 0 ? columns / pages : 0;
    return none;
}

Reading read(const QImage &image, const std::function<bool()> &cancelled) {
    const auto stop = [&] { return cancelled && cancelled(); };
    Reading r;
    r.size = image.size();
    if (image.isNull() || image.width() < MinSide || image.height() < MinSide)
        return r;
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    // Strips as fine on each page of a two-page scan as on a single page, so the narrow gutter
    // before a column is seen either way; the single page reads them two by two.
    const int fine = std::min(2 * StripsPerPage, grey.width() / 4);
    const Strips two = countInk(grey, fine - fine % 2);
    if (two.rows == 0 || stop())
        return r;
    // A narrow picture has fewer strips than that: the single page keeps as many as it can.
    const Strips one =
        fine == 2 * StripsPerPage ? halved(two) : countInk(grey, std::min(StripsPerPage, fine));
    r.skewDegrees = findSkew(one);
    // Two pages side by side make a picture wider than tall; one page, or a part of one, may be
    // either.
    const int mostPages = grey.width() >= 1.15 * grey.height() ? 2 : 1;
    for (int pages = 1; pages <= mostPages && !stop(); ++pages) {
        const Strips d = level(pages == 1 ? one : two, r.skewDegrees, grey.width());
        std::vector<double> starts, gapStarts;
        wordStarts(d, &starts, &gapStarts);
        const std::vector<double> inked = inkedRows(d);
        std::vector<Found> layouts;
        for (int perPage = 1; perPage <= 3; ++perPage) {
            Found f;
            f.size = r.size;
            f.skewDegrees = r.skewDegrees;
            f.pages = pages;
            f.perPage = perPage;
            layouts.push_back(f);
        }
        for (Found &f : ShareOut::mapped(
                 layouts, [&](const Found &f) { return gridOf(d, starts, gapStarts, inked, f); }))
            r.layouts << std::move(f);
    }
    return r;
}

Found find(const QImage &image, const Hints &hints) {
    const Reading r = read(image);
    const int pages = std::max(1, hints.pages);
    return r.layout(hints.columns > 0 ? hints.columns : pages, pages);
}

} // namespace PageLines
