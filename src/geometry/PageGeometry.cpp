#include "geometry/PageGeometry.h"

#include "geometry/LineProposals.h"
#include "platform/ImageView.h"
#include "platform/Twips.h"
#include "presentation/BoxLayout.h"
#include "presentation/Stepping.h"
#include "state/RunState.h"
#include "transcription/EntrySearch.h"
#include "transcription/Numeric.h"
#include "transcription/ScanTypes.h"
#include "transcription/TextFolding.h"

#include <algorithm>
#include <cmath>

using Numeric::round16;
using Numeric::round32;

namespace PageGeometry {

namespace {

// The number of the last entry on the page.
int lastEntryOfPage(const PeriodLayout &layout, const Transcription &m) {
    const int expected = ScanTypes::ExpectedEntries(layout);
    return 0.95 * expected <= m.EntryCount ? m.EntryCount : expected;
}

bool isEntryLine(const Transcription &m, int line) {
    return line >= 1 && line <= m.LineCount && m.at(line).EntryNo >= 1;
}

// Entry number at the top of column 1; 0 when column 1 was fixed on a line that is not an entry.
int firstEntryOfColumn1(const Calibration &c, const Transcription &m) {
    const int line = c.ColFirst[1];
    return isEntryLine(m, line) ? m.at(line).EntryNo : 0;
}

// The page number in the scan file's name, -1 when none.
int scanPageNumber(const Transcription &m) {
    return TextFolding::ParseFileName(m.ScanFile).page;
}

int columns(const PeriodLayout &layout) {
    return std::max<int>(1, layout.NumColumns);
}

// Converts a remembered position (twips at the record's zoom) to the present zoom.
double rescaleFromRecord(const ZoomState &zoom, double value, const ScanRecord &rec) {
    return rec.Scale > 0 ? zoom.Scale * value / rec.Scale : value;
}

// Whether the remembered place of column col, brought to the present zoom, lies on the scan. A
// record damaged or written by hand (a zoom of 0, a place far off the page) is not followed. W and H:
// the zoomed scan's size in twips.
bool rememberedPlaceOnScan(const ZoomState &zoom, double W, double H, const ScanRecord &rec, int col) {
    if (rec.Scale <= 0 || col < 1 || col > 6 || rec.Top[col] < 0 || rec.Left[col] < 0)
        return false;
    const double top = rescaleFromRecord(zoom, rec.Top[col], rec);
    const double left = rescaleFromRecord(zoom, rec.Left[col], rec);
    return top < H && left < W;
}

// Whether the record's First of column col may stand for this transcription: the line holds the
// entry the record names (RememberedColumns made it so for the scan's own record), or else, as
// before entries were kept, the line lies within the file it was taken on (a record of another
// scan of the year proposes its line).
bool rememberedFirst(const ScanRecord &rec, int col, const Transcription &m) {
    const int first = rec.First[col];
    if (first < 0)
        return false;
    const EntryMark &entry = rec.FirstEntry[col];
    if (entry.known() && first >= 1 && first <= m.LineCount && m.at(first).LineText == entry.text)
        return true;
    return first < rec.RecNo || rec.RecNo == m.LineCount;
}

void firstOfColumn1(RunState &s, int L, const ScanRecord &rec, int N) {
    Transcription &m = s.model;
    Calibration &c = s.calib;
    const double W = s.W();
    const double H = s.H();
    const int scanType = s.layout.ScanType;

    m.CurrentLine = -1;
    if (c.ColTop[1] >= 0) {
        c.PosnTop = c.ColTop[1];
        c.PosnLeft = c.ColLeft[1];
    } else if (L <= 0 || !rememberedPlaceOnScan(s.zoom, W, H, rec, 1)) {
        if (L > 0 && rec.First[1] > 0)
            m.CurrentLine = round16(rec.First[1]); // the entry is still the one remembered
        c.PosnLeft = scanType == ScanTypes::RightPage ? round32(W / 2 + W / 15) : round32(W / 15);
        switch (scanType) {
        case ScanTypes::WholePage:
        case ScanTypes::TopHalf:
        case ScanTypes::TopThird:
        case ScanTypes::TwoPages:
        case ScanTypes::LeftPage:
        case ScanTypes::RightPage:
            c.PosnTop = round32(H * s.layout.FirstLineDepth);
            break;
        default:
            c.PosnTop = round32(s.box.Height);
            break;
        }
    } else {
        if (rec.First[1] > 0)
            m.CurrentLine = round16(rec.First[1]);
        c.PosnTop = round32(rescaleFromRecord(s.zoom, rec.Top[1], rec));
        c.PosnLeft = round32(rescaleFromRecord(s.zoom, rec.Left[1], rec));
        c.FrameFontSize = rec.FrameFontSize;
        c.BoxPerCent = rec.BoxPerCent;
        double width = W * c.BoxPerCent;
        if (s.im && 0.8 * s.im->Width() < width)
            width = 0.8 * s.im->Width();
        s.box.Width = round32(width);
        BoxLayout::RequestResize(s);
    }
    if (m.CurrentLine >= 0)
        return;
    const bool guessed = c.ColTop[1] < 0 && L <= 0;

    const int n = columns(s.layout);
    switch (scanType) {
    case ScanTypes::BottomHalf:
        m.CurrentLine = static_cast<qint16>(::LineOfEntry(m, round16(double(N) / n / 2)));
        break;
    case ScanTypes::MiddleThird:
        m.CurrentLine = static_cast<qint16>(::LineOfEntry(m, round16(double(N) / n / 3)));
        break;
    case ScanTypes::BottomThird:
        m.CurrentLine = static_cast<qint16>(::LineOfEntry(m, round16(2.0 * N / n / 3)));
        break;
    default: {
        m.CurrentLine = static_cast<qint16>(::LineOfEntry(m, 1));
        const int p = scanPageNumber(m);
        if (m.PageCount >= 2 && p >= 1) {
            int found = 0;
            for (int k = 1; k <= m.PageCount && k < m.PageNo.size(); ++k)
                if (m.PageNo[k] == p)
                    found = k;
            if (found > 0) {
                m.CurrentLine = m.PageLine[found];
                Stepping::NextEntry(m, s.notes);
            }
        }
        break;
    }
    }
    if (guessed)
        LineProposals::proposeFirstOfColumn1(s);
}

// Where the print of a column ends, as a share of the scan's height: about a twentieth above the
// page's foot in every period.
constexpr double PrintFoot = 0.95;

// The first entry that no longer fits in column c (calibrated) when its entries take their line
// jumps from its top to the foot of the print; 0 when the line height is not measured or the
// entries end first.
// H: the zoomed scan's height in twips.
int entryBelowColumn(const Calibration &k, const Transcription &m, double H, int c) {
    if (k.LineIncrTop <= 0 || k.ColTop[c] < 0 || !isEntryLine(m, k.ColFirst[c]))
        return 0;
    const double room = (PrintFoot * H - k.ColTop[c]) / k.LineIncrTop;
    double at = 0;
    for (int i = k.ColFirst[c] + 1; i <= m.LineCount; ++i) {
        if (!isEntryLine(m, i) || m.at(i).LineJump < 1)
            continue;
        at += m.at(i).LineJump;
        if (at > room + 0.5)
            return i;
    }
    return 0;
}

void firstOfColumn(RunState &s, int col, int L, const ScanRecord &rec, int N) {
    Transcription &m = s.model;
    Calibration &c = s.calib;
    const double W = s.W();
    const int scanType = s.layout.ScanType;
    const int n = columns(s.layout);

    if (c.ColTop[col] >= 0) {
        c.PosnTop = c.ColTop[col];
        c.PosnLeft = c.ColLeft[col];
        m.CurrentLine = round16(c.ColFirst[col]);
        return;
    }

    // A record of fewer columns than the scan now has knows nothing of this column.
    if (L >= 1 && rememberedPlaceOnScan(s.zoom, W, s.H(), rec, col)) {
        c.PosnTop = round32(rescaleFromRecord(s.zoom, rec.Top[col], rec));
        c.PosnLeft = round32(rescaleFromRecord(s.zoom, rec.Left[col], rec));
    } else {
        const auto &T = c.ColTop;
        const auto &Lf = c.ColLeft;
        switch (col) {
        case 2:
            c.PosnTop = T[1];
            if (scanType == ScanTypes::LeftPage)
                c.PosnLeft = round32((W - 2.0 * Lf[1]) / 6 + Lf[1]);
            else if (scanType == ScanTypes::RightPage)
                c.PosnLeft = round32((W - Lf[1]) / 3.5 + Lf[1]);
            else
                c.PosnLeft = round32((W - 2.0 * Lf[1]) / n + Lf[1]);
            break;
        case 3:
            c.PosnTop = 2 * T[2] - T[1];
            c.PosnLeft = 2 * Lf[2] - Lf[1];
            break;
        case 4:
            c.PosnTop = 2 * T[3] - T[2];
            c.PosnLeft = round32(W / 2 + W / 15);
            break;
        case 5:
            c.PosnTop = T[3] - T[2] + T[4];
            c.PosnLeft = Lf[3] - Lf[2] + Lf[4];
            break;
        case 6:
            c.PosnTop = 2 * T[5] - T[4];
            c.PosnLeft = 2 * Lf[5] - Lf[4];
            break;
        default:
            break;
        }
    }

    if (L >= 1 && rememberedFirst(rec, col, m)) {
        m.CurrentLine = round16(rec.First[col]);
        return;
    }

    // Estimate the entry from the entries per column.
    float f = 1;
    if (scanType == ScanTypes::BottomHalf)
        f = 1.5f;
    else if (scanType == ScanTypes::MiddleThird)
        f = 1.333f;
    else if (scanType == ScanTypes::BottomThird)
        f = 1.6666f;
    const int first = firstEntryOfColumn1(c, m);
    int last = N;
    const int p = scanPageNumber(m);
    if (m.PageCount >= 2 && scanType != ScanTypes::TwoPages && p >= 1) {
        for (int k = 1; k <= m.PageCount && k < m.PageNo.size(); ++k) {
            if (m.PageNo[k] != p + 1)
                continue;
            m.CurrentLine = m.PageLine[k];
            Stepping::PrevEntry(m, s.notes);
            const int e = m.at(m.CurrentLine).EntryNo;
            if (e > first)
                last = e;
            break;
        }
    }
    const double perColumn = double(last - first + 1) / n + 0.99;
    qint16 target = round16(std::floor(perColumn * f * (col - 1)) + first);
    if (target > m.EntryCount && m.EntryCount >= first) {
        // A page shorter than the period's full one: the estimate over the entries there are.
        const double perColumnHere = double(m.EntryCount - first + 1) / n + 0.99;
        target = std::min<qint16>(round16(std::floor(perColumnHere * f * (col - 1)) + first), m.EntryCount);
    }
    m.CurrentLine = static_cast<qint16>(::LineOfEntry(m, target));
    // A page of fewer entries than the period's full one has columns of another length than the
    // usual, or a short last column. With the line height measured, the column before holds as many
    // entries as its printed lines from its top to the foot of the print take.
    if (L <= 0 && f == 1 && N > m.EntryCount) {
        const int counted = entryBelowColumn(c, m, s.H(), col - 1);
        if (counted > 0)
            m.CurrentLine = static_cast<qint16>(counted);
    }

    // The first column of the second page of a double scan starts after the second "+PAGE" line.
    if (double(n) / 2 + 1 == col && scanType == ScanTypes::TwoPages && m.PageCount == 2) {
        const int g = m.CurrentLine;
        m.CurrentLine = m.PageLine[2];
        Stepping::NextEntry(m, s.notes);
        if (!(0.95 * g <= m.CurrentLine && m.CurrentLine <= 1.05 * g))
            m.CurrentLine = static_cast<qint16>(g);
    }
    if (L <= 0)
        LineProposals::proposeColumnTop(s, col);
}

void tenthOfColumn1(RunState &s, int L, const ScanRecord &rec, int N) {
    Transcription &m = s.model;
    Calibration &c = s.calib;
    const int scanType = s.layout.ScanType;

    int g = 1;
    if (scanType == ScanTypes::TopHalf || scanType == ScanTypes::BottomHalf)
        g = 2;
    else if (scanType == ScanTypes::TopThird || scanType == ScanTypes::MiddleThird ||
             scanType == ScanTypes::BottomThird)
        g = 3;

    const int first = firstEntryOfColumn1(c, m);
    m.CurrentLine = static_cast<qint16>(::LineOfEntry(m, first + 9));
    int lines = 0;
    const int upTo = std::min<int>(m.CurrentLine, m.LineCount); // lines past the table count 0
    for (int i = ::LineOfEntry(m, first + 1); i <= upTo; ++i)
        lines += m.at(i).LineJump;
    c.LinesTo10th = round16(lines);

    if (c.LineIncrTop != -1) {
        c.PosnTop = round32(c.LinesTo10th * double(c.LineIncrTop) + c.ColTop[1]);
        c.PosnLeft = round32(c.LinesTo10th * double(c.LineIncrLeft) + c.ColLeft[1]);
    } else if (L >= 1 && rec.LineIncrTop != -1 && rec.Scale > 0) {
        c.PosnTop =
            round32(rescaleFromRecord(s.zoom, c.LinesTo10th * double(rec.LineIncrTop), rec) + c.ColTop[1]);
        c.PosnLeft =
            round32(rescaleFromRecord(s.zoom, c.LinesTo10th * double(rec.LineIncrLeft), rec) + c.ColLeft[1]);
    } else if (LineProposals::proposeTenth(s)) {
        // found on the page
    } else if (N == 0) {
        c.PosnTop = c.ColTop[1]; // nothing to estimate a line height from
    } else {
        const int n = columns(s.layout);
        int d = round32((s.H() - 2.0 * c.ColTop[1]) / (double(N) / (n * 10)));
        if (m.PageCount >= 2 && n == 1)
            d = m.PageCount * d;
        c.PosnTop = round32(double(g) * d + c.ColTop[1]);
    }
}

} // namespace

void CalcLineJump(Transcription &m, const PeriodLayout &layout, const std::array<std::int32_t, 7> &colFirst) {
    QString kept;
    int r = 0;
    for (int i = 1; i <= m.LineCount; ++i) {
        TransLine &line = m.lines[i];
        if (line.LineJump < 1 || line.LineJump > 3)
            continue;
        if (line.Surname != kept) {
            // The previous entry's gap (or column start) is taken back when the surname changes.
            TransLine *before = m.row(i - 1);
            if (layout.GapEvery10 && i >= 3 && r == 1 && before && before->LineJump >= 1 &&
                m.at(i - 2).Surname == before->Surname)
                before->LineJump = 1;
            const PeriodPrint::EntryLines printed = PeriodPrint::Lines(line, true, layout);
            line.LineJump = qint16(printed.total());
            kept = line.Surname;
            r = printed.lines();
        } else {
            const PeriodPrint::EntryLines printed = PeriodPrint::Lines(line, false, layout);
            line.LineJump = qint16(printed.total());
            r += printed.lines() - 1;
            if (layout.GapEvery10) {
                r += 1;
                for (int k = 1; k <= 6; ++k)
                    if (colFirst[k] == i)
                        r = 1;
                if (r > 10) {
                    r = 1;
                    line.LineJump += 1;
                }
            }
        }
    }
}

void GetFramePosn(Calibration &c, const RecordBox &box, const ImageView &im, const Twips &twips) {
    c.PosnLeft = round32(twips.PerPixelX * im.ScrollX() + box.Left - im.Left());
    c.PosnTop = round32(twips.PerPixelY * im.ScrollY() + box.Top - im.Top());
}

void CalcFramePosn(RunState &s, int target) {
    const bool column = target >= 1 && target <= 6;
    if (!column && target != 10)
        return;
    const int N = lastEntryOfPage(s.layout, s.model);
    const int L = s.history.current();
    const ScanRecord &rec = s.history.currentRecord();
    const int usable = (L >= 1 && L <= 10) ? L : 0;
    s.found.proposed = false;
    if (target == 1)
        firstOfColumn1(s, usable, rec, N);
    else if (column)
        firstOfColumn(s, target, usable, rec, N);
    else
        tenthOfColumn1(s, usable, rec, N);
    s.found.proposedTop = s.calib.PosnTop;
    s.found.proposedLeft = s.calib.PosnLeft;
    s.found.proposedLine = s.model.CurrentLine;
}

namespace {
// The calibrated column whose first entry is on line, 0 when none.
int columnStartingAt(const Calibration &c, const PeriodLayout &layout, int line) {
    for (int k = 1; k <= std::min<int>(layout.NumColumns, 6); ++k)
        if (c.ColFirst[k] == line && c.ColTop[k] >= 0)
            return k;
    return 0;
}

// The calibrated column that holds line: the last whose first entry is at or before it, 0 when none.
int columnHolding(const Calibration &c, const PeriodLayout &layout, int line) {
    int best = 0;
    for (int k = 1; k <= std::min<int>(layout.NumColumns, 6); ++k)
        if (c.ColTop[k] >= 0 && c.ColFirst[k] >= 1 && c.ColFirst[k] <= line &&
            (best == 0 || c.ColFirst[k] > c.ColFirst[best]))
            best = k;
    return best;
}
} // namespace

void LineStep(RunState &s, int direction) {
    const int from = s.model.CurrentLine;
    const int j = Stepping::ShowRecord(s, direction);
    if (j < 1)
        return;
    Calibration &c = s.calib;
    const int to = s.model.CurrentLine;
    // Across the foot of a column the box goes to where the entry is printed in its own column,
    // not a line on from the column it leaves.
    if (direction > 0) {
        if (const int k = columnStartingAt(c, s.layout, to)) {
            c.PosnTop = c.ColTop[k];
            c.PosnLeft = c.ColLeft[k];
            s.pending.keepInView = true;
            return;
        }
    } else if (columnStartingAt(c, s.layout, from) != 0 && c.LineIncrTop > 0) {
        if (const int k = columnHolding(c, s.layout, to)) {
            int lines = 0;
            for (int i = c.ColFirst[k] + 1; i <= to && i <= s.model.LineCount; ++i)
                if (s.model.at(i).EntryNo >= 1)
                    lines += s.model.at(i).LineJump;
            c.PosnTop = round32(c.ColTop[k] + lines * double(c.LineIncrTop));
            c.PosnLeft = round32(c.ColLeft[k] + lines * double(c.LineIncrLeft));
            s.pending.keepInView = true;
            return;
        }
    }
    const double sign = direction < 0 ? -1.0 : 1.0;
    c.PosnTop = round32(c.PosnTop + sign * j * c.LineIncrTop);
    c.PosnLeft = round32(c.PosnLeft + sign * j * c.LineIncrLeft);
    s.pending.keepInView = true;
}

} // namespace PageGeometry
