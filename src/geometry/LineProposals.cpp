#include "geometry/LineProposals.h"

#include "geometry/EntryPlacement.h"
#include "platform/ImageView.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"
#include "transcription/ScanTypes.h"

#include <cmath>

namespace LineProposals {

namespace {

constexpr double Pi = 3.14159265358979323846;
// How near a found line a box must be dropped to be taken onto it, in lines.
constexpr double SnapReach = 0.3;

// How the picture the finder read is shown: the view's zoom, the screen's twips, the total turn.
struct Display {
    const ImageView &im;
    const Twips &twips;
    float rotation; // degrees, anticlockwise positive
    QSize size;     // of the picture read, pixels
};

Display displayOf(const RunState &s) {
    return Display{*s.im, s.twips, s.RotationAngle, s.found.reading.size};
}

// Image pixels to twips on the zoomed scan as displayed: the view turns the picture by the total
// rotation (anticlockwise positive) about its centre, within its own size.
QPointF toDisplay(const Display &d, QPointF px) {
    const double a = d.rotation * Pi / 180.0, c = std::cos(a), sn = std::sin(a);
    const double xc = d.size.width() / 2.0, yc = d.size.height() / 2.0;
    const double x = px.x() - xc, y = px.y() - yc;
    const QPointF turned(xc + x * c + y * sn, yc - x * sn + y * c);
    const double zoom = d.im.ZoomFactor();
    return QPointF(turned.x() * zoom * d.twips.PerPixelX, turned.y() * zoom * d.twips.PerPixelY);
}

QPointF fromDisplay(const Display &d, QPointF twips) {
    const double zoom = d.im.ZoomFactor();
    const double a = d.rotation * Pi / 180.0, c = std::cos(a), sn = std::sin(a);
    const double xc = d.size.width() / 2.0, yc = d.size.height() / 2.0;
    const double x = twips.x() / (zoom * d.twips.PerPixelX) - xc,
                 y = twips.y() / (zoom * d.twips.PerPixelY) - yc;
    return QPointF(xc + x * c - y * sn, yc + x * sn + y * c);
}

// The finder has read the picture shown for this scan (scan, at the view's size), and nothing else
// rules its lines out: a mirrored view, a remembered scan (history entry 1..10).
bool trusted(const FoundLines &f, const ImageView *im, const Twips &twips, const QString &scan, bool mirrored,
             int remembered) {
    if (!f.ready || !im || f.scan != scan || mirrored)
        return false;
    if (remembered >= 1 && remembered <= 10)
        return false;
    return std::abs(f.reading.size.width() * twips.PerPixelX - im->ImageWidth()) < 1 &&
           std::abs(f.reading.size.height() * twips.PerPixelY - im->ImageHeight()) < 1;
}

QList<EntryPlacement::Found> columnsOf(const PageLines::Found &f) {
    QList<EntryPlacement::Found> columns;
    for (const PageLines::Column &c : f.columns) {
        EntryPlacement::Found found{c.lines, c.faintAbove, {}, c.indents};
        for (int line = 0, k = 0; line < c.lines; ++line) {
            while (k < c.printed.size() && c.printed[k] < line)
                ++k;
            if (k >= c.printed.size() || c.printed[k] != line)
                found.blank << line;
        }
        columns << found;
    }
    return columns;
}

// The transcription's entries from line first, at the top of column 1, fill the columns found as
// the period prints them.
EntryPlacement::Placement placeFrom(const Transcription &m, const PeriodLayout &layout,
                                    const PageLines::Found &f, int first) {
    if (!f.confident() || first < 1 || first > m.LineCount || m.at(first).EntryNo < 1)
        return EntryPlacement::Placement();
    std::array<std::int32_t, 7> none;
    none.fill(-1);
    return EntryPlacement::Place(m, layout, columnsOf(f), {0, first, 0, false}, none);
}

// The line the scan's entries start from: the entry shown at the first stage, then the one
// confirmed there.
int firstLine(const Calibration &k, const Transcription &m) {
    return k.CalibStage >= 2 ? k.ColFirst[1] : m.CurrentLine;
}

// Column c (1-based), grid line n, as the box's top-left corner.
void place(Calibration &k, const Display &d, const PageLines::Found &f, int c, double n) {
    const QPointF at = toDisplay(d, f.pointAt(c - 1, n));
    k.PosnTop = Numeric::round32(at.y());
    k.PosnLeft = Numeric::round32(at.x());
}

struct Nearest {
    int column = 0; // 1-based; 0 none
    int line = 0;
    double off = 1e9;    // lines from the grid line, down positive
    double across = 1e9; // lines right of the column's edge
};

// The grid line nearest a box position, in the column whose edge is nearest to its left; shifts: per
// column, where its printed lines stand against its grid (lines, none: on it).
Nearest nearest(const Display &d, const PageLines::Found &f, std::int32_t top, std::int32_t left,
                const QList<double> &shifts = {}) {
    Nearest best;
    const QPointF page = f.toPage(fromDisplay(d, QPointF(left, top)));
    for (int c = 0; c < f.columns.size(); ++c) {
        const PageLines::Column &col = f.columns[c];
        const double across = (page.x() - col.left) / f.pitch;
        if (best.column != 0 && std::abs(across) >= std::abs(best.across))
            continue;
        const double t = (page.y() - f.drop - col.grid0) / f.pitch - shifts.value(c);
        best.column = c + 1;
        best.line = int(std::lround(t));
        best.off = t - best.line;
        best.across = across;
    }
    return best;
}

// The lines of a two-page reading that belong to one of its pages.
PageLines::Found onePage(PageLines::Found f, int page, int perPage) {
    if (!f.confident() || f.columns.size() != 2 * perPage)
        return PageLines::Found();
    f.columns = f.columns.mid(page * perPage, perPage);
    f.pages = 1;
    return f;
}

// The reading that the chosen scan type reads its part of.
bool isChosen(const PeriodLayout &layout, const PageLines::Found &f) {
    const int n = layout.NumColumns;
    switch (layout.ScanType) {
    case ScanTypes::TwoPages:
        return f.pages == 2 && f.pages * f.perPage == n;
    case ScanTypes::LeftPage:
    case ScanTypes::RightPage:
        return f.pages == 2 && f.perPage == n;
    default:
        return f.pages == 1 && f.perPage == n;
    }
}

QString layoutName(const PageLines::Found &f) {
    PeriodLayout layout;
    layout.ScanType = f.pages == 1 ? ScanTypes::WholePage : ScanTypes::TwoPages;
    layout.NumColumns = static_cast<qint16>(f.pages * f.perPage);
    return ScanTypes::describe(layout);
}

} // namespace

PageLines::Found partRead(const PageLines::Reading &r, const PeriodLayout &layout) {
    const int n = layout.NumColumns;
    switch (layout.ScanType) {
    case ScanTypes::WholePage:
        return r.layout(n, 1);
    case ScanTypes::TwoPages:
        return r.layout(n, 2);
    case ScanTypes::LeftPage:
        return onePage(r.layout(2 * n, 2), 0, n);
    case ScanTypes::RightPage:
        return onePage(r.layout(2 * n, 2), 1, n);
    default:
        // A half or a third of a page: its columns hold pieces of the page's columns.
        return r.layout(n, 1);
    }
}

bool isPart(const PeriodLayout &layout) {
    switch (layout.ScanType) {
    case ScanTypes::TopHalf:
    case ScanTypes::BottomHalf:
    case ScanTypes::TopThird:
    case ScanTypes::MiddleThird:
    case ScanTypes::BottomThird:
        return true;
    default:
        return false;
    }
}

QString topsKey(const Transcription &m, const PeriodLayout &layout) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(m.ScanFile, m.TransFile)
        .arg(m.LineCount)
        .arg(layout.ScanType)
        .arg(layout.NumColumns);
}

bool topsWanted(const RunState &s) {
    return isPart(s.layout) && s.calib.CalibStage >= 1 &&
           trusted(s.found, s.im, s.twips, s.model.ScanFile, s.form.MenuMirrorChecked, s.history.current()) &&
           s.found.topsFor != topsKey(s.model, s.layout) &&
           partRead(s.found.reading, s.layout).columns.size() == s.layout.NumColumns;
}

namespace {
// The tops of the part's columns told for this scan and layout; null when they were not read.
const QList<PieceTop> *topsOf(const RunState &s) {
    if (!isPart(s.layout) || s.found.topsFor != topsKey(s.model, s.layout) ||
        s.found.tops.size() != s.layout.NumColumns)
        return nullptr;
    return &s.found.tops;
}

// Where each column's printed lines stand against its grid near the top told (none: on it).
QList<double> shiftsOf(const RunState &s) {
    QList<double> shifts;
    if (const QList<PieceTop> *tops = topsOf(s))
        for (const PieceTop &t : *tops)
            shifts << t.shift;
    return shifts;
}

// The gate every proposal passes: it reads the lines found, the view and the history (trusted),
// and the transcription and layout: the entries fit, or on a part of a page, the scan's entries
// start from the one told at the top of its first column.
// firstOnly: for the first entry of the first column alone, whose top the entries may tell where a
// later column's they leave in doubt (EntryPlacement::Placement::firstTold).
bool usableFrom(const RunState &s, int first, bool firstOnly = false) {
    if (!trusted(s.found, s.im, s.twips, s.model.ScanFile, s.form.MenuMirrorChecked, s.history.current()))
        return false;
    const PageLines::Found f = partRead(s.found.reading, s.layout);
    if (f.columns.size() != s.layout.NumColumns || !f.confident())
        return false;
    if (isPart(s.layout)) {
        const QList<PieceTop> *tops = topsOf(s);
        return tops && tops->first().line >= 1 && tops->first().line == first;
    }
    const EntryPlacement::Placement p = placeFrom(s.model, s.layout, f, first);
    return p.fits || (firstOnly && p.firstTold);
}
} // namespace

QList<EntryPlacement::Found> foundColumns(const PageLines::Found &f) {
    return columnsOf(f);
}

bool usable(const RunState &s) {
    return usableFrom(s, firstLine(s.calib, s.model));
}

bool proposeFirstOfColumn1(RunState &s) {
    // On a part of a page, the entry told at the top of the first piece.
    const QList<PieceTop> *tops = topsOf(s);
    const int line = isPart(s.layout) ? (tops ? tops->first().line : 0) : s.model.CurrentLine;
    if (line < 1 || line > s.model.LineCount || s.model.at(line).EntryNo < 1 || !usableFrom(s, line, true))
        return false;
    s.model.CurrentLine = static_cast<qint16>(line);
    const PageLines::Found f = partRead(s.found.reading, s.layout);
    const double gridLine = tops ? tops->first().gridLine + tops->first().shift
                                 : placeFrom(s.model, s.layout, f, line).columns.value(0).gridLine;
    place(s.calib, displayOf(s), f, 1, gridLine);
    s.found.proposed = true;
    return true;
}

// The printed lines from the first entry of column 1 to the tenth where the entries aligned to the
// lines found stand otherwise than typed between them (a wrap, an entry left out or typed twice, a
// surname the print goes on with): the box goes under the tenth's print and the line pitch is taken
// over the print's lines. The typing's count where they stand as typed, or the column ends first.
int printedLinesToTenth(const RunState &s, const PageLines::Found &f) {
    const Transcription &m = s.model;
    const int typed = s.calib.LinesTo10th;
    if (isPart(s.layout))
        return typed;
    const EntryPlacement::Placement p = placeFrom(m, s.layout, f, s.calib.ColFirst[1]);
    if (!p.fits || !p.aligned || p.printedAs.isEmpty())
        return typed;
    const int upTo = std::min<int>(m.CurrentLine, m.LineCount);
    if (p.columns.size() > 1 && p.columns[1].first <= upTo)
        return typed;
    int lines = 0, typedLines = 0;
    for (int i = s.calib.ColFirst[1] + 1; i <= upTo; ++i) {
        const EntryLayout *printed = EntryLayouts::of(p.printedAs, i);
        lines += printed ? printed->jump : m.at(i).LineJump;
        typedLines += m.at(i).LineJump;
    }
    // The typing's count taken as the calibration's own: only a difference the alignment explains.
    return typedLines == typed && lines > 0 ? lines : typed;
}

bool proposeTenth(RunState &s) {
    if (s.calib.ColTop[1] < 0 || !usableFrom(s, s.calib.ColFirst[1]))
        return false;
    const PageLines::Found f = partRead(s.found.reading, s.layout);
    s.calib.LinesTo10th = static_cast<std::int16_t>(printedLinesToTenth(s, f));
    const Display d = displayOf(s);
    const QList<double> shifts = shiftsOf(s);
    const Nearest n = nearest(d, f, s.calib.ColTop[1], s.calib.ColLeft[1], shifts);
    if (n.column != 1 || std::abs(n.off) > SnapReach || std::abs(n.across) > 2)
        return false;
    const QList<PieceTop> *tops = topsOf(s);
    const double pitch = tops ? tops->first().pitch : 1.0;
    place(s.calib, d, f, 1, n.line + shifts.value(0) + s.calib.LinesTo10th * pitch);
    s.found.proposed = true;
    return true;
}

bool proposeColumnTop(RunState &s, int c) {
    if (c < 2 || c > s.layout.NumColumns || !usableFrom(s, s.calib.ColFirst[1]))
        return false;
    const Calibration &k = s.calib;
    const int before = c - 1;
    if (k.ColTop[before] < 0 || k.ColFirst[before] < 1)
        return false;
    const PageLines::Found f = partRead(s.found.reading, s.layout);
    const Display d = displayOf(s);
    const Nearest n = nearest(d, f, k.ColTop[before], k.ColLeft[before], shiftsOf(s));
    if (n.column != before || std::abs(n.off) > SnapReach || std::abs(n.across) > 2)
        return false;
    if (isPart(s.layout)) {
        // Each piece's top was told on its own; the one before confirmed as told.
        const QList<PieceTop> &tops = *topsOf(s);
        const PieceTop &top = tops[c - 1];
        if (top.line < 1 || k.ColFirst[before] != tops[before - 1].line)
            return false;
        s.model.CurrentLine = static_cast<qint16>(top.line);
        place(s.calib, d, f, c, top.gridLine + top.shift);
        s.found.proposed = true;
        return true;
    }
    // The columns confirmed so far restart the counts of ten; later ones are not known yet.
    std::array<std::int32_t, 7> colFirst = k.ColFirst;
    for (int j = before; j <= 6; ++j)
        colFirst[size_t(j)] = -1;
    const EntryPlacement::Placement p = EntryPlacement::Place(
        s.model, s.layout, columnsOf(f), {before - 1, int(k.ColFirst[before]), n.line, true}, colFirst);
    if (!p.fits || p.columns.size() < 2)
        return false;
    s.model.CurrentLine = static_cast<qint16>(p.columns[1].first);
    place(s.calib, d, f, c, p.columns[1].gridLine);
    s.found.proposed = true;
    return true;
}

bool snapDrop(RunState &s) {
    if (s.calib.CalibStage < 1 || !usable(s))
        return false;
    const PageLines::Found f = partRead(s.found.reading, s.layout);
    const Display d = displayOf(s);
    const QList<double> shifts = shiftsOf(s);
    const Nearest n = nearest(d, f, s.calib.PosnTop, s.calib.PosnLeft, shifts);
    // A piece's grid was followed beyond the stretch the finder saw.
    const int lines = f.columns.value(n.column - 1).lines;
    const bool onGrid = isPart(s.layout) || (n.line >= -1 && n.line <= lines);
    if (n.column == 0 || std::abs(n.off) > SnapReach || std::abs(n.across) > 2 || !onGrid)
        return false;
    place(s.calib, d, f, n.column, n.line + shifts.value(n.column - 1));
    return true;
}

bool snapNudge(RunState &s, std::int32_t oldTop, std::int32_t step) {
    if (s.calib.CalibStage < 1 || !usable(s) || step <= 0)
        return false;
    const PageLines::Found f = partRead(s.found.reading, s.layout);
    const Display d = displayOf(s);
    const QList<double> shifts = shiftsOf(s);
    const Nearest n = nearest(d, f, s.calib.PosnTop, s.calib.PosnLeft, shifts);
    if (n.column == 0 || std::abs(n.across) > 2)
        return false;
    const std::int32_t top = s.calib.PosnTop, left = s.calib.PosnLeft;
    place(s.calib, d, f, n.column, n.line + shifts.value(n.column - 1));
    const std::int32_t lineTop = s.calib.PosnTop;
    const bool near = std::abs(lineTop - top) * 2 <= step;
    const bool leaving = std::abs(lineTop - oldTop) <= 1; // the box stood on this line before
    if (near && !leaving) {
        s.calib.PosnLeft = left; // a nudge moves the box up or down only
        return true;
    }
    s.calib.PosnTop = top;
    s.calib.PosnLeft = left;
    return false;
}

QList<int> printedWithoutHeading(const RunState &s) {
    return printedPlacement(s).withoutHeading;
}

EntryPlacement::Placement printedPlacement(const RunState &s) {
    const Calibration &k = s.calib;
    if (isPart(s.layout) ||
        !trusted(s.found, s.im, s.twips, s.model.ScanFile, s.form.MenuMirrorChecked, s.history.current()))
        return EntryPlacement::Placement();
    const PageLines::Found f = partRead(s.found.reading, s.layout);
    if (f.columns.size() != s.layout.NumColumns)
        return EntryPlacement::Placement();
    const EntryPlacement::Placement p = placeFrom(s.model, s.layout, f, k.ColFirst[1]);
    if (!p.fits || p.columns.size() != s.layout.NumColumns)
        return EntryPlacement::Placement();
    const Display d = displayOf(s);
    for (int c = 1; c <= s.layout.NumColumns; ++c) {
        const Nearest n = nearest(d, f, k.ColTop[c], k.ColLeft[c]);
        if (k.ColFirst[c] != p.columns[c - 1].first || n.column != c || n.line != p.columns[c - 1].gridLine ||
            std::abs(n.off) > SnapReach || std::abs(n.across) > 2)
            return EntryPlacement::Placement();
    }
    return p;
}

QString skewNote(const FoundLines &found, float rotation, bool mirrored) {
    if (!found.ready || mirrored)
        return QString();
    bool read = false;
    for (const PageLines::Found &f : found.reading.layouts)
        read = read || f.confident();
    if (!read)
        return QString();
    const double shown = found.reading.skewDegrees - rotation; // clockwise as displayed
    if (std::abs(shown) <= 0.4)
        return QString();
    return QStringLiteral("The scan is turned %1 by about %2 degrees: the %3 rotation button straightens it")
        .arg(shown > 0 ? QStringLiteral("clockwise") : QStringLiteral("anticlockwise"))
        .arg(std::abs(shown), 0, 'f', 1)
        .arg(shown > 0 ? QStringLiteral("L") : QStringLiteral("R"));
}

namespace {
// The layout the page plainly shows instead of the chosen one: its entries fill that layout's lines
// and not the chosen one's.
const PageLines::Found *otherLayout(const RunState &s, Fit fit) {
    if (s.calib.CalibStage != 1 ||
        !trusted(s.found, s.im, s.twips, s.model.ScanFile, s.form.MenuMirrorChecked, s.history.current()) ||
        usable(s))
        return nullptr;
    const int first = firstLine(s.calib, s.model);
    const PageLines::Found *aligned = nullptr;
    int fitting = 0;
    for (const PageLines::Found &f : s.found.reading.layouts) {
        if (isChosen(s.layout, f))
            continue;
        // Only entries that fill that layout's lines as typed: typing slips tolerated there would
        // make a layout of about as many lines seem to fit.
        const EntryPlacement::Placement p = placeFrom(s.model, s.layout, f, first);
        if (p.fits && p.corrections == 0 && !p.aligned)
            return &f;
        if (p.fits && p.corrections == 0) {
            aligned = &f;
            ++fitting;
        }
    }
    return fit == Fit::Aligned && fitting == 1 ? aligned : nullptr;
}
} // namespace

QString layoutNote(const RunState &s) {
    const PageLines::Found *f = otherLayout(s, Fit::AsTyped);
    return f ? QStringLiteral("This scan looks like %1: if it is, press the C key to choose the type of scan")
                   .arg(layoutName(*f))
             : QString();
}

std::optional<ShownLayout> shownLayout(const RunState &s, Fit fit) {
    const PageLines::Found *f = otherLayout(s, fit);
    if (!f)
        return std::nullopt;
    ShownLayout shown;
    shown.scanType = f->pages == 2 ? ScanTypes::TwoPages : ScanTypes::WholePage;
    shown.numColumns = f->pages * f->perPage;
    shown.why = QStringLiteral("Chosen from the page: it shows %1, and its entries fill those lines; they do "
                               "not fit the layout its file name suggests.")
                    .arg(layoutName(*f));
    return shown;
}

QString foundNote() {
    return QStringLiteral("This place was found on the page: press ENTER if the box is under this entry");
}

} // namespace LineProposals
