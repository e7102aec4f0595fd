#include "alignment/EntryPlacement.h"

#include "alignment/PageGeometry.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <cstdlib>

namespace EntryPlacement {

namespace {

bool isEntry(const TransLine &l) {
    return l.EntryNo >= 1 && l.LineJump >= 1 && l.LineJump <= 3;
}

bool wraps(const TransLine &l, const PeriodLayout &layout) {
    return !(l.ThirdCol.length() < layout.ThirdColWrapLen && l.Forenames.length() < layout.ForenameWrapLen);
}

} // namespace

int TopGridLine(const Transcription &m, const PeriodLayout &layout, int line, bool newSurname,
                bool faintAbove) {
    const bool heading = layout.SurnameOwnLine && newSurname;
    return (heading && !faintAbove ? 1 : 0) + (wraps(m.at(line), layout) ? 1 : 0);
}

int NextEntryLine(const Transcription &m, int line) {
    for (int i = line + 1; i <= m.LineCount; ++i)
        if (isEntry(m.at(i)))
            return i;
    return 0;
}

Placement Place(const Transcription &m, const PeriodLayout &layout, const QList<Found> &columns, Start start,
                std::array<std::int32_t, 7> colFirst) {
    Placement p;
    if (start.column < 0 || start.column >= columns.size() || !isEntry(m.at(start.line)))
        return p;
    // The jumps as the box will step them once each column top is known: a column's top starts a
    // new count of ten.
    Transcription jumps = m;
    int column = start.column, at = start.gridLine, previous = start.line;
    p.columns << Column{start.line, start.gridLine};
    if (column + 1 <= 6)
        colFirst[size_t(column + 1)] = start.line;
    PageGeometry::CalcLineJump(jumps, layout, colFirst);
    for (int i = NextEntryLine(m, start.line); i > 0; i = NextEntryLine(m, i)) {
        const TransLine &e = jumps.at(i);
        const int next = at + e.LineJump;
        if (next - (wraps(e, layout) ? 1 : 0) <= columns[column].lines - 1) {
            at = next;
            previous = i;
            continue;
        }
        if (++column >= columns.size())
            return p; // more entries than the columns found hold
        const bool newSurname = e.Surname != m.at(previous).Surname;
        at = TopGridLine(m, layout, i, newSurname, columns[column].faintAbove);
        previous = i;
        p.columns << Column{i, at};
        if (column + 1 <= 6) {
            colFirst[size_t(column + 1)] = i;
            PageGeometry::CalcLineJump(jumps, layout, colFirst);
        }
    }
    // The last entry ends on the last line found, or one below it when that is the short end of a
    // wrapped name, too faint to find.
    const int last = columns[column].lines - 1;
    p.fits =
        column == columns.size() - 1 && (at == last || (at == last + 1 && wraps(m.at(previous), layout)));
    return p;
}

} // namespace EntryPlacement
