#include "geometry/EntryPlacement.h"

#include "geometry/PageGeometry.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

namespace EntryPlacement {

namespace {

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
        // A line or two of column titles a blank line above the column's first entry.
        const QList<int> &blank = columns[column].blank;
        if (!blank.isEmpty() && blank.first() >= 1 && blank.first() <= 2)
            lines << blank.first() + 1 + at;
        return lines;
    }

    // The lines of the entry e whose box stands under grid line at that start at the column's edge
    // carry ink: its own and its surname's heading. A grid whose count of lines happens to match
    // the entries, shifted by a line at a column's top, lays one of them on the blank line between
    // two groups. (A wrapped second line may hold only the end of a name further across: the finder
    // need not have seen it.)
    bool onInk(int column, const TransLine &e, int at, bool heading) const {
        const Found &c = columns[column];
        const auto blank = [&c](int grid) { return grid >= 0 && grid < c.lines && c.blank.contains(grid); };
        const bool wraps = PageGeometry::Wraps(e, layout);
        const int own = at - (wraps ? 1 : 0);
        return !blank(own) && !(heading && blank(own - 1));
    }

    // Fills column from the entry at line, its box under grid line at (under its surname's heading
    // when it has one), and the columns after it.
    bool fill(int column, int line, int at, bool heading, std::array<std::int32_t, 7> colFirst) {
        if (!onInk(column, m.at(line), at, heading))
            return false;
        out->columns << Column{line, at};
        if (column + 1 <= 6)
            colFirst[size_t(column + 1)] = line;
        // The jumps as the box will step them once the column top is known: a column's top starts
        // a new count of ten.
        Transcription jumps = m;
        PageGeometry::CalcLineJump(jumps, layout, colFirst);
        const int last = columns[column].lines - 1;
        int previous = line;
        for (int i = PageGeometry::NextPrintedEntry(m, line); i > 0;
             i = PageGeometry::NextPrintedEntry(m, i)) {
            const TransLine &e = jumps.at(i);
            const int next = at + e.LineJump;
            if (next - (PageGeometry::Wraps(e, layout) ? 1 : 0) <= last) {
                if (!onInk(column, e, next, layout.SurnameOwnLine && e.Surname != m.at(previous).Surname)) {
                    out->columns.removeLast();
                    return false;
                }
                at = next;
                previous = i;
                continue;
            }
            if (column + 1 < columns.size()) {
                const bool newSurname = e.Surname != m.at(previous).Surname;
                for (int top : topLines(column + 1, i, newSurname))
                    if (fill(column + 1, i, top, layout.SurnameOwnLine && newSurname, colFirst))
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
    if (start.column < 0 || start.column >= columns.size() || !PageGeometry::PrintedEntry(m.at(start.line)))
        return p;
    Walk walk{m, layout, columns, &p};
    const QList<int> tops =
        start.placed ? QList<int>{start.gridLine} : walk.topLines(start.column, start.line, true);
    for (int top : tops)
        if ((p.fits = walk.fill(start.column, start.line, top, layout.SurnameOwnLine, colFirst)))
            break;
    return p;
}

} // namespace EntryPlacement
