#include "geometry/EntryPlacement.h"

#include "geometry/PageGeometry.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

namespace EntryPlacement {

namespace {

bool isEntry(const TransLine &l) {
    return l.EntryNo >= 1 && l.LineJump >= 1 && l.LineJump <= 3;
}

// The first entry line after line, 0 when none.
int NextEntryLine(const Transcription &m, int line) {
    for (int i = line + 1; i <= m.LineCount; ++i)
        if (isEntry(m.at(i)))
            return i;
    return 0;
}

struct Walk {
    const Transcription &m;
    const PeriodLayout &layout;
    const QList<Found> &columns;
    Placement *out;

    // The grid lines the box may stand under for the entry at line standing at the top of column:
    // its own place first, then the shifts.
    QList<int> topLines(int column, int line, bool newSurname) const {
        const bool heading = layout.SurnameOwnLine && newSurname;
        const int at = (heading ? 1 : 0) + (PageGeometry::Wraps(m.at(line), layout) ? 1 : 0);
        QList<int> lines{at};
        if (heading && columns[column].faintAbove)
            lines << at - 1;
        return lines;
    }

    // Fills column from the entry at line, its box under grid line at, and the columns after it.
    bool fill(int column, int line, int at, std::array<std::int32_t, 7> colFirst) {
        out->columns << Column{line, at};
        if (column + 1 <= 6)
            colFirst[size_t(column + 1)] = line;
        // The jumps as the box will step them once the column top is known: a column's top starts
        // a new count of ten.
        Transcription jumps = m;
        PageGeometry::CalcLineJump(jumps, layout, colFirst);
        const int last = columns[column].lines - 1;
        int previous = line;
        for (int i = NextEntryLine(m, line); i > 0; i = NextEntryLine(m, i)) {
            const TransLine &e = jumps.at(i);
            const int next = at + e.LineJump;
            if (next - (PageGeometry::Wraps(e, layout) ? 1 : 0) <= last) {
                at = next;
                previous = i;
                continue;
            }
            if (column + 1 < columns.size()) {
                const bool newSurname = e.Surname != m.at(previous).Surname;
                for (int top : topLines(column + 1, i, newSurname))
                    if (fill(column + 1, i, top, colFirst))
                        return true;
            }
            out->columns.removeLast();
            return false; // more entries than the columns found hold
        }
        const bool ends = column == columns.size() - 1 &&
                          (at == last || (at == last + 1 && PageGeometry::Wraps(m.at(previous), layout)));
        if (!ends)
            out->columns.removeLast();
        return ends;
    }
};

} // namespace

Placement Place(const Transcription &m, const PeriodLayout &layout, const QList<Found> &columns, Start start,
                std::array<std::int32_t, 7> colFirst) {
    Placement p;
    if (start.column < 0 || start.column >= columns.size() || !isEntry(m.at(start.line)))
        return p;
    Walk walk{m, layout, columns, &p};
    const QList<int> tops =
        start.placed ? QList<int>{start.gridLine} : walk.topLines(start.column, start.line, true);
    for (int top : tops)
        if ((p.fits = walk.fill(start.column, start.line, top, colFirst)))
            break;
    return p;
}

} // namespace EntryPlacement
