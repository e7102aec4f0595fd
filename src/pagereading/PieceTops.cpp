#include "pagereading/PieceTops.h"

#include "pagereading/FieldCompare.h"
#include "pagereading/LineImage.h"
#include "pagereading/PrintedFields.h"
#include "pagereading/PrintedLines.h"
#include "transcription/PeriodLayout.h"
#include "transcription/PeriodPrint.h"
#include "transcription/ScanTypes.h"
#include "transcription/Transcription.h"

#include <algorithm>
#include <cmath>

namespace PieceTops {

namespace {

// Lines read at the top of each piece: enough for a run of names that few other runs share.
constexpr int LinesRead = 7;
// A line agrees with an entry's name when this share of its letters is right, and disagrees below
// the half.
constexpr double Agrees = 0.75;
constexpr double Disagrees = 0.5;
// What the told run must have: lines agreeing, at most one line read surely against it, and a lead
// over any other run of about one more line agreeing; or, where the print reads poorly, two lines
// agreeing and a lead of about three.
constexpr int LeastAgreeing = 3;
constexpr double Lead = 0.6;
constexpr double LongLead = 1.5;
constexpr int SureRead = 50; // the reader's confidence in a line read that tells against a run

using PeriodPrint::NextPrintedEntry;
using PeriodPrint::PreviousPrintedEntry;
using PeriodPrint::PrintedEntry;

// How much of the typed text the read one has right, 0..1.
double likeness(const QString &typed, const QString &read) {
    const int n = int(std::max(FieldCompare::normalised(typed, FieldKind::Name).size(),
                               FieldCompare::normalised(read, FieldKind::Name).size()));
    if (n == 0)
        return 0;
    return std::max(0.0, 1.0 - double(FieldCompare::distance(typed, read, FieldKind::Name)) / n);
}

// What one printed line of a run would read: any of texts (none: the line is not compared). A line
// above the run's top entry holds the rest of the name before it, wrapped: reading like the whole of
// one of the names before tells against the run.
struct Row {
    QStringList texts;
    bool above = false;
};
using Expected = QList<Row>;

// The entries before the top one looked for above it.
constexpr int MostAbove = 3;

struct Hypothesis {
    int line = 0;   // the entry at the top
    int boxRow = 0; // the row of the lines read its box stands under
    double score = 0;
    int agreeing = 0, against = 0;
};

QStringList namesOf(const TransLine &t) {
    // The print gives the surname on every line, or on the first of its run only.
    return {t.Surname + QLatin1Char(' ') + t.Forenames, t.Forenames};
}

// The rows of the lines read as the print would set the entries from top on, the top entry's first
// printed line at row first (-1: its surname heading above the lines read, too faint to be read; 1:
// under the wrapped end of the entry before); returns the row of the top entry's box, -1 when the
// run cannot stand so.
int expect(const Transcription &m, const PeriodLayout &layout, int top, int first, bool faintAbove,
           int rowCount, Expected *rows) {
    rows->clear();
    for (int k = 0; k < rowCount; ++k)
        rows->append(Row());
    const int before = PreviousPrintedEntry(m, top);
    QStringList earlier;
    for (int e = before, k = 0; e > 0 && k < MostAbove; e = PreviousPrintedEntry(m, e), ++k)
        earlier << namesOf(m.at(e));
    for (int r = 0; r < first && r < rowCount; ++r)
        (*rows)[r] = Row{earlier, true};
    QString previous = before > 0 ? m.at(before).Surname : QString();
    int row = first, boxRow = -1;
    for (int e = top; e > 0 && row < rowCount; e = NextPrintedEntry(m, e)) {
        const TransLine &t = m.at(e);
        const PeriodPrint::EntryLines printed = PeriodPrint::Lines(t, t.Surname != previous, layout);
        const bool heading = printed.heading;
        if (e == top && first < 0 && !(heading && faintAbove))
            return -1;
        if (e == top && first > 0 && !(before > 0 && PeriodPrint::Wraps(m.at(before), layout)))
            return -1;
        auto set = [&](int r, const QStringList &texts) {
            if (r >= 0 && r < rowCount)
                (*rows)[r] = Row{texts, false};
        };
        if (heading)
            set(row++, {t.Surname});
        set(row++, namesOf(t));
        if (printed.wraps)
            ++row; // the rest of a long name: not compared
        if (e == top)
            boxRow = row - 1;
        previous = t.Surname;
    }
    return boxRow;
}

double bestLikeness(const QStringList &texts, const QString &read) {
    double best = 0;
    for (const QString &typed : texts)
        if (FieldCompare::normalised(typed, FieldKind::Name).size() >= 2)
            best = std::max(best, likeness(typed, read));
    return best;
}

// nameless: the rows that read like none of the entries near the window, a heading of the page or a
// line the scan cuts: a run set on one of them is most likely out of place.
Hypothesis scored(const Expected &rows, const QList<LineRead> &lines, const QList<bool> &nameless) {
    Hypothesis h;
    for (int r = 0; r < rows.size() && r < lines.size(); ++r) {
        if (rows[r].texts.isEmpty() || lines[r].text.trimmed().isEmpty())
            continue;
        const double best = bestLikeness(rows[r].texts, lines[r].text);
        if (rows[r].above) {
            h.score -= std::max(0.0, best - Disagrees);
            h.against += best >= Agrees ? 1 : 0;
            continue;
        }
        h.score += nameless.value(r) ? -1.0 : best - Disagrees;
        h.agreeing += best >= Agrees ? 1 : 0;
        h.against += best < Disagrees && lines[r].confidence >= SureRead ? 1 : 0;
    }
    return h;
}

// The part of the page's height above the top of the part the scan type names.
double partStart(int scanType) {
    switch (scanType) {
    case ScanTypes::BottomHalf:
        return 0.5;
    case ScanTypes::MiddleThird:
        return 1.0 / 3;
    case ScanTypes::BottomThird:
        return 2.0 / 3;
    default:
        return 0;
    }
}

// Where the name stands on a printed line: from the column's edge to this share of the line.
double nameEnd(const PrintedFields::Table &table) {
    double to = 0;
    for (const PrintedFields::Place &p : table.places) {
        if (p.field != PrintedFields::Field::Surname && p.field != PrintedFields::Field::Forenames &&
            p.field != PrintedFields::Field::Name)
            break;
        to = p.to;
    }
    return to;
}

QPointF unit(QPointF v) {
    const double n = std::hypot(v.x(), v.y());
    return n > 0 ? v / n : QPointF(1, 0);
}

// The printed line at grid line n of column c, as the page reader cuts an entry's line.
PrintedLines::Place placeOf(const PageLines::Found &f, int c, int n) {
    const PageLines::Column &col = f.columns[c];
    PrintedLines::Place p;
    p.column = c + 1;
    p.foot = f.pointAt(c, n);
    const QPointF page = f.toPage(p.foot);
    p.along = unit(f.toImage(page + QPointF(1, 0)) - p.foot);
    // From a little left of the edge found, so that no first letter loses a stroke.
    const double margin = 0.4 * f.pitch;
    p.foot -= p.along * margin;
    p.down = unit(f.lineStep());
    p.pitch = f.pitch;
    // To the next column's edge; the last column as wide as the one before, or to the picture's edge.
    if (c + 1 < f.columns.size())
        p.width = f.columns[c + 1].left - col.left;
    else if (c > 0)
        p.width = col.left - f.columns[c - 1].left;
    else
        p.width = f.size.width() - col.left;
    p.width += margin;
    return p;
}

// The printed line stands whole on the scan: a line the scan's edge cuts through is no entry's top,
// however well the rest of it reads.
bool wholeOnScan(const PrintedLines::Place &p, QSize size) {
    const QRectF scan(QPointF(0, 0), QSizeF(size));
    const QPointF top = p.foot - p.down * p.pitch;
    return scan.contains(top) && scan.contains(top + p.along * p.width);
}

// Where the gaps between printed lines stand against the grid near the grid lines given, in lines
// (0..1, down positive): the shift of the grid at which the least ink lies under the lines' feet,
// over the name's side of the column.
double gapPhase(const QImage &scan, const PageLines::Found &f, int c, const QList<int> &gridLines) {
    if (gridLines.isEmpty())
        return 0;
    constexpr int Steps = 40;
    double best = 0, least = 1e300;
    for (int k = 0; k < Steps; ++k) {
        const double shift = double(k) / Steps;
        double ink = 0;
        for (int n : gridLines) {
            const PrintedLines::Place p = placeOf(f, c, n);
            for (int band = -1; band <= 1; ++band) {
                const QPointF start = p.foot + p.down * (shift * p.pitch + band);
                for (double x = 0; x < 0.5 * p.width; x += 1) {
                    const QPoint at = (start + p.along * x).toPoint();
                    if (scan.rect().contains(at))
                        ink += 255 - scan.constScanLine(at.y())[at.x()];
                }
            }
        }
        if (ink < least) {
            least = ink;
            best = shift;
        }
    }
    return best;
}

// Lines beyond the finder's stretch from which the grid is put right where the print stands, and the
// least span of lines over which the pitch of the print is measured.
constexpr int FarBeyond = 10;
constexpr int MeasuredOver = 20;

double wrapped(double lines) {
    return lines - std::round(lines); // within half a line either way
}

// The grid of column c put right where its print stands from grid line top down: near the top, when
// that is far from the stretch the finder saw, and the printed lines' pitch over the piece.
void putRight(const QImage &scan, const PageLines::Found &f, int c, int top, PieceTop *t) {
    const QList<int> &seen = f.columns[c].printed;
    QList<int> near;
    for (int n = top; n < top + 2 * LinesRead; ++n)
        near << n;
    const double atTop = gapPhase(scan, f, c, near);
    if (seen.value(0) - top >= FarBeyond)
        t->shift = wrapped(atTop - gapPhase(scan, f, c, seen.mid(0, 2 * LinesRead)));
    const QList<int> far = seen.mid(std::max<int>(0, int(seen.size()) - 2 * LinesRead));
    if (far.isEmpty())
        return;
    const double span = (far.first() + far.last()) / 2.0 - (near.first() + near.last()) / 2.0;
    if (span >= MeasuredOver)
        t->pitch = 1 + wrapped(gapPhase(scan, f, c, far) - atTop) / span;
}

// The most a line read at a piece's top is enlarged for the reader.
constexpr double MostScale = 4;

} // namespace

Window windowFor(const Transcription &m, const PeriodLayout &layout, int column) {
    const int n = std::max<int>(1, layout.NumColumns);
    const double perColumn = double(m.EntryCount) / n;
    const int centre = 1 + int(std::lround((column - 1 + partStart(layout.ScanType)) * perColumn));
    const int reach = std::max(6, int(std::lround(perColumn / 3)));
    return Window{std::max(1, centre - reach), std::min<int>(m.EntryCount, centre + reach)};
}

PieceTop match(const Transcription &m, const PeriodLayout &layout, const QList<LineRead> &lines,
               bool faintAbove, Window window) {
    QList<bool> nameless;
    for (const LineRead &l : lines) {
        double best = 0;
        for (int i = 1; i <= m.LineCount && best < Agrees; ++i) {
            const TransLine &t = m.at(i);
            if (PrintedEntry(t) && t.EntryNo >= window.from - LinesRead && t.EntryNo <= window.to + LinesRead)
                best = std::max({best, bestLikeness(namesOf(t), l.text), bestLikeness({t.Surname}, l.text)});
        }
        nameless << (!l.text.trimmed().isEmpty() && best < Disagrees);
    }
    QList<Hypothesis> all;
    Expected rows;
    for (int i = 1; i <= m.LineCount; ++i) {
        const TransLine &t = m.at(i);
        if (!PrintedEntry(t) || t.EntryNo < window.from || t.EntryNo > window.to)
            continue;
        for (int first = -1; first <= 1; ++first) { // the row of its first printed line
            const int boxRow = expect(m, layout, i, first, faintAbove, int(lines.size()), &rows);
            if (boxRow < 0 || boxRow >= lines.size())
                continue;
            Hypothesis h = scored(rows, lines, nameless);
            h.line = i;
            h.boxRow = boxRow;
            all << h;
        }
    }
    std::sort(all.begin(), all.end(),
              [](const Hypothesis &a, const Hypothesis &b) { return a.score > b.score; });
    if (all.isEmpty())
        return PieceTop();
    const Hypothesis &best = all.first();
    double lead = 1e9;
    for (int k = 1; k < all.size(); ++k) {
        const Hypothesis &other = all[k];
        if (other.line == best.line && other.boxRow == best.boxRow)
            continue;
        lead = best.score - other.score;
        break;
    }
    if (lead < Lead)
        return PieceTop(); // another run reads nearly as well
    const bool supported = best.agreeing >= LeastAgreeing || (best.agreeing >= 2 && lead >= LongLead);
    if (!supported || best.against > 1)
        return PieceTop();
    return PieceTop{best.line, lines[best.boxRow].gridLine};
}

QList<PieceTop> identify(const QImage &scanIn, const PageLines::Found &found, const Transcription &m,
                         const PeriodLayout &layout, FieldReader &reader,
                         const std::function<bool()> &cancelled) {
    const auto stop = [&] { return cancelled && cancelled(); };
    QList<PieceTop> tops;
    for (int c = 0; c < found.columns.size(); ++c)
        tops << PieceTop();
    const PrintedFields::Table table = PrintedFields::tableFor(m, layout);
    const double nameTo = nameEnd(table);
    if (!found.confident() || nameTo <= 0 || scanIn.isNull())
        return tops;
    const QImage scan = scanIn.format() == QImage::Format_Grayscale8
                            ? scanIn
                            : scanIn.convertToFormat(QImage::Format_Grayscale8);
    const double scale = LineImage::scaleFor(found.pitch, MostScale);
    const double pitchPx = found.pitch * scale;
    const bool pageTop = partStart(layout.ScanType) == 0;
    double firstLine = 1e18; // page space y of the highest first line found
    for (const PageLines::Column &col : found.columns)
        firstLine = std::min(firstLine, col.grid0 + col.printed.value(0) * found.pitch);
    for (int c = 0; c < found.columns.size() && !stop(); ++c) {
        const PageLines::Column &col = found.columns[c];
        // The finder may have seen only a stretch of the column: its grid is followed up to the
        // topmost line printed whole on the scan, across a blank line between groups; on a part at
        // the top of the page, not above the highest first line of the columns, above which stand
        // the page's headings.
        auto printed = [&](int n) {
            return LineImage::cut(scan, placeOf(found, c, n), 0, 1.0).right > found.pitch;
        };
        int top = col.printed.value(0);
        const int highest =
            pageTop ? int(std::floor((firstLine - col.grid0) / found.pitch + 0.5)) : top - 1000;
        for (int n = top - 1, blank = 0;
             n >= highest && blank < 2 && wholeOnScan(placeOf(found, c, n), scan.size()); --n) {
            if (printed(n)) {
                top = n;
                blank = 0;
            } else {
                ++blank;
            }
        }
        QList<LineImage::Strip> strips;
        QList<int> grid;
        for (int n = top; n < top + 3 * LinesRead && grid.size() < LinesRead; ++n) {
            const PrintedLines::Place p = placeOf(found, c, n);
            if (!wholeOnScan(p, scan.size()) || !printed(n))
                continue;
            grid << n;
            strips << LineImage::cut(scan, p, 0, scale);
        }
        // The line's print ends flush right on most lines: the common end, so that a short line (a
        // surname heading) is cut as the others.
        QList<int> ends;
        for (const LineImage::Strip &s : strips)
            if (s.right > pitchPx)
                ends << s.right;
        if (ends.isEmpty())
            continue;
        std::sort(ends.begin(), ends.end());
        const int end = ends[ends.size() / 2];
        QList<LineRead> lines;
        for (int k = 0; k < strips.size() && !stop(); ++k) {
            const LineImage::Strip &s = strips[k];
            const int reach = int(0.03 * end), minGap = std::max(2, int(pitchPx * 0.16));
            QImage crop = LineImage::field(s, 0, LineImage::snapToGap(s, int(nameTo * end), reach, minGap));
            // What the crop shows, for a reader that answers by it (a scripted one).
            if (!crop.isNull()) {
                crop.setText(QStringLiteral("column"), QString::number(c + 1));
                crop.setText(QStringLiteral("gridLine"), QString::number(grid[k]));
            }
            const FieldText read = crop.isNull() ? FieldText{} : reader.read(crop, FieldKind::Name);
            lines << LineRead{grid[k], read.text, read.confidence};
        }
        tops[c] = match(m, layout, lines, col.faintAbove, windowFor(m, layout, c + 1));
        if (tops[c].line != 0)
            putRight(scan, found, c, top, &tops[c]);
    }
    // The pieces stand in the order of the page's columns.
    int last = 0;
    for (const PieceTop &t : tops) {
        if (t.line == 0)
            continue;
        if (t.line <= last) {
            for (PieceTop &u : tops)
                u = PieceTop();
            break;
        }
        last = t.line;
    }
    return tops;
}

} // namespace PieceTops
