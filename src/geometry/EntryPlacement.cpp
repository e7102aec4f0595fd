#include "geometry/EntryPlacement.h"

#include "geometry/EntryAlignment.h"

#include "geometry/PageGeometry.h"
#include "transcription/PeriodLayout.h"
#include "transcription/PeriodPrint.h"
#include "transcription/Transcription.h"

#include <set>
#include <tuple>

namespace EntryPlacement {

namespace {

// At most one entry in this many, and never more than this many on a page, may stand otherwise in
// print than typed: a transcription of another page needs more.
constexpr int EntriesPerCorrection = 20;
constexpr int MaxCorrections = 8;

struct Walk {
    const Transcription &m;
    const PeriodLayout &layout;
    const QList<Found> &columns;
    Placement *out;
    bool early = false; // corrections tried before the typing
    // A column's last entry may wrap onto a line below the last the finder found (the faint end of
    // a name, too little ink to be seen as a line).
    bool endBelow = true;
    // The states already found to lead nowhere: a column's first entry, the entry reached, its
    // grid line, whether it wraps in print and the corrections left.
    std::set<std::tuple<int, int, int, int, bool, int>> dead;

    // The grid lines the box may stand under for an entry at the top of column that has its
    // surname's heading above it (heading) and wraps (wraps) in print: its own place first, then
    // the shifts.
    QList<int> topLines(int column, bool heading, bool wraps) const {
        const int at = (heading ? 1 : 0) + (wraps ? 1 : 0);
        QList<int> lines{at};
        if (heading && columns[column].faintAbove)
            lines << at - 1;
        // A line or two of column titles a blank line above the column's first entry.
        const QList<int> &blank = columns[column].blank;
        if (!blank.isEmpty() && blank.first() >= 1 && blank.first() <= 2)
            lines << blank.first() + 1 + at;
        return lines;
    }

    // The lines of an entry whose box stands under grid line at that start at the column's edge
    // carry ink: its own and its surname's heading. A grid whose count of lines happens to match
    // the entries, shifted by a line at a column's top, lays one of them on the blank line between
    // two groups. (A wrapped second line may hold only the end of a name further across: the finder
    // need not have seen it.)
    bool onInk(int column, bool wraps, int at, bool heading) const {
        const Found &c = columns[column];
        const auto blank = [&c](int grid) { return grid >= 0 && grid < c.lines && c.blank.contains(grid); };
        const int own = at - (wraps ? 1 : 0);
        return !blank(own) && !(heading && blank(own - 1));
    }

    // How an entry may stand in print against its typing: as typed; and, for a correction, with no
    // surname heading where the typing starts a new surname (a surname mistyped on an entry that
    // continues its group, and the entry after it).
    struct Printed {
        int shift = 0; // lines against the typing
        bool heading = false, wraps = false;
        int cost = 0;
    };
    // nearMiss: the surname typed is a slip away from the one before (a letter changed, dropped,
    // doubled or two swapped), which the print may carry on without a heading. (A wrap the typing
    // has and the print not, or the other way, is not tolerated: a forename typed a letter long or
    // short, or left out, is not told from an entry of another page, and each such entry allowed
    // would let another page of a line or so more or less fit.)
    QList<Printed> printedAs(bool heading, bool wraps, bool nearMiss, int budget) const {
        QList<Printed> ways;
        if (budget > 0 && heading && nearMiss)
            ways << Printed{-1, false, wraps, 1};
        // As typed first, so that each correction falls as late as it may; or last, as early.
        if (early)
            ways.append(Printed{0, heading, wraps, 0});
        else
            ways.prepend(Printed{0, heading, wraps, 0});
        return ways;
    }

    // Fills column from the entry at line, its box under grid line at (under its surname's heading
    // when it has one), and the columns after it, with at most budget entries standing otherwise in
    // print than typed.
    bool fill(int column, int line, int at, bool heading, bool wraps, std::array<std::int32_t, 7> colFirst,
              int budget) {
        if (!onInk(column, wraps, at, heading))
            return false;
        out->columns << Column{line, at};
        if (column + 1 <= 6)
            colFirst[size_t(column + 1)] = line;
        // The jumps as the box will step them once the column top is known: a column's top starts
        // a new count of ten.
        Transcription jumps = m;
        PageGeometry::CalcLineJump(jumps, layout, colFirst);
        if (rest(column, line, jumps, line, at, wraps, colFirst, budget))
            return true;
        out->columns.removeLast();
        return false;
    }

    // The entries after previous, whose box stands under grid line at, down the rest of column
    // (whose first entry is at line first) and the columns after it.
    bool rest(int column, int first, const Transcription &jumps, int previous, int at, bool previousWraps,
              const std::array<std::int32_t, 7> &colFirst, int budget) {
        const int i = PageGeometry::NextPrintedEntry(m, previous);
        const int last = columns[column].lines - 1;
        if (i <= 0)
            return column == columns.size() - 1 &&
                   (at == last || (endBelow && at == last + 1 && previousWraps));
        const auto state = std::make_tuple(column, first, previous, at, previousWraps, budget);
        if (dead.count(state))
            return false;
        const TransLine &e = jumps.at(i);
        const bool newSurname = e.Surname != m.at(previous).Surname;
        const PeriodPrint::EntryLines typed = PeriodPrint::Lines(e, newSurname, layout);
        const bool nearMiss = newSurname && SlipApart(e.Surname, m.at(previous).Surname);
        for (const Printed &p : printedAs(typed.heading, typed.wraps, nearMiss, budget)) {
            const int next = at + e.LineJump + p.shift;
            if (p.cost > 0)
                out->withoutHeading << i;
            if (next - (p.wraps ? 1 : 0) <= last) {
                if (onInk(column, p.wraps, next, p.heading) &&
                    rest(column, first, jumps, i, next, p.wraps, colFirst, budget - p.cost))
                    return true;
            } else if (column + 1 < columns.size() && (early || p.cost == 0) && (endBelow || at <= last)) {
                // At the top of the next column; a surname carried on there has no heading. Its box
                // is what the lines propose: taken as typed but when the corrections go first.
                const bool heading = typed.heading && (p.heading || p.shift >= 0);
                for (int top : topLines(column + 1, heading, p.wraps))
                    if (fill(column + 1, i, top, heading, p.wraps, colFirst, budget - p.cost))
                        return true;
            }
            if (p.cost > 0)
                out->withoutHeading.removeLast();
        }
        dead.insert(state);
        return false; // more entries than the columns found hold, or fewer
    }
};

} // namespace

Placement Place(const Transcription &m, const PeriodLayout &layout, const QList<Found> &columns, Start start,
                std::array<std::int32_t, 7> colFirst) {
    Placement p;
    if (start.column < 0 || start.column >= columns.size() || !PageGeometry::PrintedEntry(m.at(start.line)))
        return p;
    // Where the finder told each line's kind, the entries are aligned to the lines by them: a count
    // of lines alone lets another page's entries fit as well as their own.
    if (EntryAlignment::Told(columns))
        return EntryAlignment::Align(m, layout, columns, start, colFirst);
    // A few entries may stand otherwise in print than typed; the fewest that lay the entries down
    // the columns as printed are taken.
    int entries = 0;
    for (int i = start.line; i > 0; i = PageGeometry::NextPrintedEntry(m, i))
        ++entries;
    const int most = std::min(MaxCorrections, entries / EntriesPerCorrection);
    // The first entry stands at its column's top, which starts a run of its surname.
    const PeriodPrint::EntryLines first = PeriodPrint::Lines(m.at(start.line), true, layout);
    const auto walked = [&](int budget, bool early, bool endBelow) {
        Placement out;
        Walk walk{m, layout, columns, &out, early, endBelow, {}};
        for (const Walk::Printed &way :
             walk.printedAs(first.heading, first.wraps, false, early ? budget : 0)) {
            const QList<int> tops = start.placed ? QList<int>{start.gridLine}
                                                 : walk.topLines(start.column, way.heading, way.wraps);
            for (int top : tops)
                if ((out.fits = walk.fill(start.column, start.line, top, way.heading, way.wraps, colFirst,
                                          budget - way.cost)))
                    return out;
        }
        return out;
    };
    const auto tops = [](const Placement &p) {
        QList<std::pair<int, int>> t;
        for (const Column &c : p.columns)
            t << std::make_pair(c.first, c.gridLine);
        return t;
    };
    // Columns that end on their last lines found first: a slip left out can stand in for the line
    // below a column's last that a wrapped entry would take, and lay the entries between it and the
    // column's foot a line low.
    bool inDoubt = false; // the walk leaves a column's top in doubt
    for (const bool endBelow : {false, true})
        for (int budget = 0; budget <= most && !inDoubt; ++budget) {
            p = walked(budget, false, endBelow);
            p.corrections = budget;
            if (!p.fits)
                continue;
            // The corrections are taken as late as they may go, none at a column's top; placed as
            // early as they may go, a column's top included, they must start the columns alike:
            // else a column's top is not told by the lines (the line above its first entry may be
            // its surname's heading or the last of the column before).
            if (budget == 0 || tops(walked(budget, true, endBelow)) == tops(p))
                return p;
            inDoubt = true;
        }
    return p;
}

bool SlipApart(const QString &a, const QString &b) {
    if (a == b || std::abs(a.size() - b.size()) > 1)
        return false;
    if (a.size() == b.size()) {
        QList<int> differ;
        for (int k = 0; k < a.size(); ++k)
            if (a[k] != b[k])
                differ << k;
        return differ.size() == 1 || (differ.size() == 2 && differ[1] == differ[0] + 1 &&
                                      a[differ[0]] == b[differ[1]] && a[differ[1]] == b[differ[0]]);
    }
    const QString &longer = a.size() > b.size() ? a : b, &shorter = a.size() > b.size() ? b : a;
    for (int k = 0; k < longer.size(); ++k)
        if (QString(longer).remove(k, 1) == shorter)
            return true;
    return false;
}

} // namespace EntryPlacement
