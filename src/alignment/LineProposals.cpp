#include "alignment/LineProposals.h"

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

// Image pixels to twips on the zoomed scan as displayed: the view turns the picture by the total
// rotation (anticlockwise positive) about its centre, within its own size.
QPointF toDisplay(const RunState &s, QPointF px) {
    const QSize size = s.found.page.size;
    const double a = s.RotationAngle * Pi / 180.0, c = std::cos(a), sn = std::sin(a);
    const double xc = size.width() / 2.0, yc = size.height() / 2.0;
    const double x = px.x() - xc, y = px.y() - yc;
    const QPointF turned(xc + x * c + y * sn, yc - x * sn + y * c);
    const double zoom = s.im->ZoomFactor();
    return QPointF(turned.x() * zoom * s.twips.PerPixelX, turned.y() * zoom * s.twips.PerPixelY);
}

QPointF fromDisplay(const RunState &s, QPointF twips) {
    const QSize size = s.found.page.size;
    const double zoom = s.im->ZoomFactor();
    const double a = s.RotationAngle * Pi / 180.0, c = std::cos(a), sn = std::sin(a);
    const double xc = size.width() / 2.0, yc = size.height() / 2.0;
    const double x = twips.x() / (zoom * s.twips.PerPixelX) - xc,
                 y = twips.y() / (zoom * s.twips.PerPixelY) - yc;
    return QPointF(xc + x * c - y * sn, yc + x * sn + y * c);
}

// Column c (1-based), grid line n, as the box's top-left corner.
void place(RunState &s, int c, double n) {
    const QPointF at = toDisplay(s, s.found.page.pointAt(c - 1, n));
    s.calib.PosnTop = Numeric::round32(at.y());
    s.calib.PosnLeft = Numeric::round32(at.x());
}

struct Nearest {
    int column = 0; // 1-based; 0 none
    int line = 0;
    double off = 1e9;    // lines from the grid line, down positive
    double across = 1e9; // lines right of the column's edge
};

// The grid line nearest a box position, in the column whose edge is nearest to its left.
Nearest nearest(const RunState &s, std::int32_t top, std::int32_t left) {
    Nearest best;
    const PageLines::Found &f = s.found.page;
    const QPointF page = f.toPage(fromDisplay(s, QPointF(left, top)));
    for (int c = 0; c < f.columns.size(); ++c) {
        const PageLines::Column &col = f.columns[c];
        const double across = (page.x() - col.left) / f.pitch;
        if (best.column != 0 && std::abs(across) >= std::abs(best.across))
            continue;
        const double t = (page.y() - f.drop - col.grid0) / f.pitch;
        best.column = c + 1;
        best.line = int(std::lround(t));
        best.off = t - best.line;
        best.across = across;
    }
    return best;
}

bool isEntry(const TransLine &l) {
    return l.EntryNo >= 1 && l.LineJump >= 1 && l.LineJump <= 3;
}

// Printed lines of an entry standing at a column's top above the line the box goes under: its
// surname's own line and the second line of a wrapped entry.
int linesAboveAtTop(const RunState &s, int line, bool newSurname) {
    const TransLine &l = s.model.at(line);
    int n = 0;
    if (s.layout.SurnameOwnLine && newSurname)
        ++n;
    if (!(l.ThirdCol.length() < s.layout.ThirdColWrapLen && l.Forenames.length() < s.layout.ForenameWrapLen))
        ++n;
    return n;
}

void proposed(RunState &s) {
    s.found.proposed = true;
}

} // namespace

PageLines::Hints hintsFor(const RunState &s) {
    PageLines::Hints h;
    if (s.layout.ScanType == ScanTypes::WholePage)
        h = {s.layout.NumColumns, 1};
    else if (s.layout.ScanType == ScanTypes::TwoPages)
        h = {s.layout.NumColumns, 2};
    return h;
}

bool usable(const RunState &s) {
    const FoundLines &f = s.found;
    const PageLines::Hints h = hintsFor(s);
    if (!f.ready || !f.page.confident() || !s.im || h.columns < 1)
        return false;
    if (f.hints.columns != h.columns || f.hints.pages != h.pages || f.page.columns.size() != h.columns)
        return false;
    if (f.scan != s.model.ScanFile || s.form.MenuMirrorChecked)
        return false;
    const int L = s.history.current();
    if (L >= 1 && L <= 10)
        return false;
    // The picture the lines were found on is the one shown.
    return std::abs(f.page.size.width() * s.twips.PerPixelX - s.im->ImageWidth()) < 1 &&
           std::abs(f.page.size.height() * s.twips.PerPixelY - s.im->ImageHeight()) < 1;
}

bool proposeFirstOfColumn1(RunState &s) {
    const int line = s.model.CurrentLine;
    if (!usable(s) || line < 1 || line > s.model.LineCount || !isEntry(s.model.at(line)))
        return false;
    place(s, 1, linesAboveAtTop(s, line, true));
    proposed(s);
    return true;
}

bool proposeTenth(RunState &s) {
    if (!usable(s) || s.calib.ColTop[1] < 0)
        return false;
    const Nearest n = nearest(s, s.calib.ColTop[1], s.calib.ColLeft[1]);
    if (n.column != 1 || std::abs(n.off) > SnapReach || std::abs(n.across) > 2)
        return false;
    place(s, 1, n.line + s.calib.LinesTo10th);
    proposed(s);
    return true;
}

bool proposeColumnTop(RunState &s, int c) {
    if (!usable(s) || c < 2 || c > s.found.page.columns.size())
        return false;
    const Calibration &k = s.calib;
    const int before = c - 1;
    if (k.ColTop[before] < 0 || k.ColFirst[before] < 1)
        return false;
    const Nearest n = nearest(s, k.ColTop[before], k.ColLeft[before]);
    if (n.column != before || std::abs(n.off) > SnapReach || std::abs(n.across) > 2)
        return false;
    const int last = s.found.page.columns[before - 1].lines - 1;
    const Transcription &m = s.model;
    int at = n.line;
    int previous = k.ColFirst[before];
    for (int i = k.ColFirst[before] + 1; i <= m.LineCount; ++i) {
        if (!isEntry(m.at(i)))
            continue;
        at += m.at(i).LineJump;
        if (at > last) {
            const bool newSurname = m.at(i).Surname != m.at(previous).Surname;
            s.model.CurrentLine = static_cast<qint16>(i);
            place(s, c, linesAboveAtTop(s, i, newSurname));
            proposed(s);
            return true;
        }
        previous = i;
    }
    return false;
}

bool snapDrop(RunState &s) {
    if (s.calib.CalibStage < 1 || !usable(s))
        return false;
    const Nearest n = nearest(s, s.calib.PosnTop, s.calib.PosnLeft);
    const int lines = s.found.page.columns.value(n.column - 1).lines;
    if (n.column == 0 || std::abs(n.off) > SnapReach || std::abs(n.across) > 2 || n.line < -1 ||
        n.line > lines)
        return false;
    place(s, n.column, n.line);
    return true;
}

bool snapNudge(RunState &s, std::int32_t oldTop, std::int32_t step) {
    if (s.calib.CalibStage < 1 || !usable(s) || step <= 0)
        return false;
    const Nearest n = nearest(s, s.calib.PosnTop, s.calib.PosnLeft);
    if (n.column == 0 || std::abs(n.across) > 2)
        return false;
    const std::int32_t top = s.calib.PosnTop, left = s.calib.PosnLeft;
    place(s, n.column, n.line);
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

QString skewNote(const RunState &s) {
    if (!s.found.ready || !s.found.page.confident() || s.form.MenuMirrorChecked)
        return QString();
    const double shown = s.found.page.skewDegrees - s.RotationAngle; // clockwise as displayed
    if (std::abs(shown) <= 0.4)
        return QString();
    return QStringLiteral("The scan is turned %1 by about %2 degrees: the %3 rotation button straightens it")
        .arg(shown > 0 ? QStringLiteral("clockwise") : QStringLiteral("anticlockwise"))
        .arg(std::abs(shown), 0, 'f', 1)
        .arg(shown > 0 ? QStringLiteral("L") : QStringLiteral("R"));
}

QString foundNote() {
    return QStringLiteral("This place was found on the page: press ENTER if the box is under this entry");
}

} // namespace LineProposals
