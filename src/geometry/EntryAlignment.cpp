#include "geometry/EntryAlignment.h"

#include "geometry/PageGeometry.h"
#include "transcription/PeriodLayout.h"
#include "transcription/PeriodPrint.h"
#include "transcription/Transcription.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace EntryAlignment {

namespace {

using EntryPlacement::Found;
using EntryPlacement::Placement;
using Slip = EntryLayout::Slip;

// A line set in starts at least this far (in lines) right of where the column's lines at its edge
// do; an entry's own lines are the lowest quarter of those set in (wrapped ones are fewer). A line is
// told set in when it starts nearer those than the edge.
constexpr double LeastSetIn = 0.6;
// The lines at the edge start within this of each other (a capital's width, a skew's drift), at least
// this share of the lines with ink.
constexpr double EdgeSpread = 0.5;
constexpr double EdgeShare = 0.05;
// Of a column's lines with ink, at least this share set in for its kinds to tell anything: the print
// of the earlier periods sets every line at the edge.
constexpr double SetInShare = 0.1;
// A wrapped second line is set in this much further than the entries' own lines.
constexpr double FurtherIn = 0.6;
// What an alignment may cost for its entries: a slip or two on any page, one more in this many
// entries; and how much dearer the cheapest that starts a column elsewhere must be.
constexpr double CostPerEntry = 1.0 / 20;
constexpr double Margin = 1.0;
constexpr int MaxSlips = 8;
// Where an entry left out or typed twice might stand in any of several places alike (a run of
// entries of one surname), the earliest is taken: a hair dearer further down.
constexpr double Later = 1e-4;

enum class Kind { Blank, Edge, SetIn, Further, Unknown };

// Where a line carries no ink (as the finder says).
constexpr double NoInk = -100;

// Where a column's lines start: at its edge (the leftmost place EdgeShare of its lines with ink start
// together), and set in (the lowest quarter of those at least LeastSetIn further right); none set in:
// -1.
std::pair<double, double> startsOf(const Found &c) {
    QList<double> inked;
    for (double v : c.indents)
        if (v > NoInk)
            inked << v;
    if (inked.isEmpty())
        return {0, -1};
    std::sort(inked.begin(), inked.end());
    // The leftmost place a share of the lines start at together: a title or a speck further out is
    // one line.
    double edge = inked.first();
    const int together = std::max(2, int(EdgeShare * inked.size()));
    for (int i = 0; i < inked.size(); ++i) {
        int j = i;
        while (j < inked.size() && inked[j] <= inked[i] + EdgeSpread)
            ++j;
        if (j - i >= together) {
            edge = inked[i];
            break;
        }
    }
    QList<double> setIn;
    for (double v : inked)
        if (v >= edge + LeastSetIn)
            setIn << v;
    if (setIn.size() < SetInShare * inked.size())
        return {edge, -1};
    return {edge, setIn[setIn.size() / 4]};
}

QList<Kind> kindsOf(const Found &c) {
    const auto [edge, setIn] = startsOf(c);
    QList<Kind> kinds;
    for (int line = 0; line < c.lines; ++line) {
        const double v = c.indents.value(line, NoInk);
        if (c.blank.contains(line) || v <= NoInk)
            kinds << Kind::Blank;
        else if (v < (edge + setIn) / 2)
            kinds << Kind::Edge;
        else
            kinds << (v >= setIn + FurtherIn ? Kind::Further : Kind::SetIn);
    }
    return kinds;
}

// The cost of a line of this kind where an entry asks for one of that.
double lineCost(Kind wanted, Kind kind) {
    // The end of a wrapped name or third column may be a letter or two, too little ink to be found.
    if (kind == Kind::Blank)
        return wanted == Kind::Further ? 0.25 : 3;
    if (kind == Kind::Unknown)
        return 0.5;
    if (wanted == Kind::Edge)
        return kind == Kind::Edge ? 0 : 1;
    if (kind == Kind::Edge)
        return 1;
    return kind == wanted ? 0 : 1;
}

struct Typed {
    int line = 0;
    bool newSurname = false, heading = false, wraps = false, nearMiss = false, twice = false, gap = false;
    // Typed with the surname of the entry before the one above: back to its group's surname after a
    // slip in the one above.
    bool back = false;
};

// How a step of the alignment went.
enum class Move { None, Place, NotPrinted, Extra, Blank, NextColumn };

struct Cell {
    double cost = std::numeric_limits<double>::infinity();
    int from = -1;
    Move move = Move::None;
    Slip slip = Slip::None;
    bool heading = false, wraps = false;
};

struct Forbid {
    int column = 0, entry = 0, box = 0;
};

struct Grid {
    const QList<Found> &columns;
    const QList<QList<Kind>> &kinds;
    const std::vector<Typed> &typed;
    const PeriodLayout &layout;
    EntryPlacement::Start start;
    int first = 0; // the start's column
    int n = 0;     // entries
    std::vector<int> offset;
    std::vector<Cell> cells;

    int columnsUsed() const { return int(columns.size()) - first; }
    int lines(int c) const { return columns[first + c].lines; }
    // States of column c: entries placed 0..n, line -1..lines+1, whether the column has an entry and
    // whether the entry above was laid going on with the surname above its typing (so the one below,
    // typed with that surname again, goes on with it as typed).
    static constexpr int Ways = 3;
    int index(int c, int i, int l, bool e, bool goesOn = false) const {
        return offset[size_t(c)] + ((l + 1) * (n + 1) + i) * Ways + (e ? (goesOn ? 2 : 1) : 0);
    }
    Kind kind(int c, int l) const {
        if (l < 0 || l >= lines(c))
            return Kind::Unknown;
        return kinds[first + c][l];
    }
    QList<int> tops(int c) const {
        const Found &f = columns[first + c];
        QList<int> t{0};
        if (f.faintAbove)
            t << -1;
        if (!f.blank.isEmpty() && f.blank.first() >= 1 && f.blank.first() <= 2)
            t << f.blank.first() + 1;
        return t;
    }

    void relax(int to, double cost, int from, Move move, Slip slip = Slip::None, bool heading = false,
               bool wraps = false) {
        Cell &cell = cells[size_t(to)];
        if (cost < cell.cost - 1e-9)
            cell = Cell{cost, from, move, slip, heading, wraps};
    }

    // The cheapest alignment's end, or -1.
    // bound: what an alignment may cost at most to count (a dearer one is not followed).
    int run(const QList<Forbid> &forbid, double bound) {
        offset.assign(size_t(columnsUsed() + 1), 0);
        for (int c = 0; c < columnsUsed(); ++c)
            offset[size_t(c + 1)] = offset[size_t(c)] + (lines(c) + 3) * (n + 1) * Ways;
        cells.assign(size_t(offset.back()), Cell());
        if (start.placed) {
            for (int l = std::max(-1, start.gridLine - 3); l <= start.gridLine; ++l)
                cells[size_t(index(0, 0, l, false))].cost = 0;
        } else {
            for (int t : tops(0))
                cells[size_t(index(0, 0, t, false))].cost = 0;
        }
        const bool own = layout.SurnameOwnLine;
        int best = -1;
        for (int c = 0; c < columnsUsed(); ++c) {
            const int L = lines(c);
            for (int l = -1; l <= L + 1; ++l)
                for (int i = 0; i <= n; ++i)
                    for (const int state : {0, 1, 2}) {
                        const bool e = state > 0, goesOn = state == 2;
                        const int at = index(c, i, l, e, goesOn);
                        const double f = cells[size_t(at)].cost;
                        if (!std::isfinite(f) || f > bound)
                            continue;
                        if (l >= L && e) {
                            if (c + 1 < columnsUsed()) {
                                for (int t : tops(c + 1))
                                    relax(index(c + 1, i, t, false), f, at, Move::NextColumn);
                            } else if (i == n && (best < 0 || f < cells[size_t(best)].cost)) {
                                best = at;
                            }
                        }
                        if (l < 0 && e)
                            continue;
                        if (l >= 0 && l < L) {
                            if (kind(c, l) == Kind::Blank)
                                relax(index(c, i, l + 1, e, goesOn),
                                      f + (e && i < n && typed[size_t(i)].gap ? 0 : 0.5), at, Move::Blank);
                            else if (e || l > 0) {
                                // An entry of the print that the typing lacks: one line, or two.
                                const double later = Later * (offset[size_t(c)] / double(Ways) / (n + 1) + l);
                                relax(index(c, i, l + 1, true), f + 1.5 + later, at, Move::Extra);
                                if (l + 1 < L && kind(c, l + 1) != Kind::Blank)
                                    relax(index(c, i, l + 2, true), f + 2 + later, at, Move::Extra);
                            }
                        }
                        if (i >= n || l >= L)
                            continue;
                        const Typed &t = typed[size_t(i)];
                        if (e)
                            relax(index(c, i + 1, l, e), f + (t.twice ? 1.5 : 3) + Later * i, at,
                                  Move::NotPrinted, Slip::NotPrinted);
                        struct Way {
                            bool newSurname;
                            Slip slip;
                            double cost;
                        };
                        std::array<Way, 2> ways{Way{t.newSurname, Slip::None, 0}, Way{}};
                        int count = 1;
                        // Back to the group's surname after a slip in the entry above: typed right.
                        const bool back = t.back && goesOn;
                        if (t.newSurname && e)
                            ways[size_t(count++)] =
                                back ? Way{false, Slip::None, 0}
                                     : Way{false, Slip::ContinuesSurname, t.nearMiss ? 1.0 : 2.0};
                        if (!t.newSurname)
                            ways[size_t(count++)] =
                                e ? Way{true, Slip::StartsSurname, 2} : Way{true, Slip::None, 0};
                        // Under its heading, the entry may stand a line lower: the print's first entry
                        // of the group is one the typing lacks.
                        for (int way = 0; way < count; ++way)
                            for (const int under : {0, 1})
                                for (const bool wraps : {t.wraps, !t.wraps}) {
                                    const Way &w = ways[size_t(way)];
                                    Slip slip = w.slip;
                                    double cost = f + w.cost;
                                    if (wraps != t.wraps) {
                                        if (slip != Slip::None)
                                            continue;
                                        slip = wraps ? Slip::WrapLost : Slip::WrapAdded;
                                        cost += 1;
                                    }
                                    const bool heading = own && w.newSurname;
                                    if (l < 0 && !heading)
                                        continue;
                                    // A surname going on at a column's top printed there again stands
                                    // at the edge: on a line set in, that heading would only take up a
                                    // line of the print the typing lacks, for no slip.
                                    if (heading && !t.newSurname && !e && kind(c, l) != Kind::Edge &&
                                        kind(c, l) != Kind::Unknown)
                                        continue;
                                    // Where surnames have no line of their own, a new surname typed on a
                                    // line the print sets in is the print going on with the one above.
                                    if (!own && w.newSurname && w.slip == Slip::None && e && l >= 0 &&
                                        (kind(c, l) == Kind::SetIn || kind(c, l) == Kind::Further))
                                        continue;
                                    if (under > 0) {
                                        if (!heading || slip != Slip::None || l + 1 >= L ||
                                            kind(c, l + 1) == Kind::Blank)
                                            continue;
                                        slip = Slip::EntryMissing;
                                        cost += 1.5;
                                    }
                                    const int entry = l + (heading ? 1 : 0) + under,
                                              box = entry + (wraps ? 1 : 0);
                                    if (entry >= L || box > L)
                                        continue;
                                    if (start.placed && i == 0 && c == 0 && box != start.gridLine)
                                        continue;
                                    bool forbidden = false;
                                    for (const Forbid &x : forbid)
                                        forbidden = forbidden ||
                                                    (!e && x.column == c && x.entry == i && x.box == box);
                                    if (forbidden)
                                        continue;
                                    if (heading && l >= 0)
                                        cost += lineCost(Kind::Edge, kind(c, l));
                                    cost += lineCost(own || !w.newSurname ? Kind::SetIn : Kind::Edge,
                                                     kind(c, entry));
                                    if (wraps && box < L)
                                        cost += lineCost(Kind::Further, kind(c, box));
                                    relax(index(c, i + 1, box + 1, true, slip == Slip::ContinuesSurname),
                                          cost, at, Move::Place, slip, heading, wraps);
                                }
                    }
        }
        return best;
    }

    // The state a cell came from, with the column it lies in.
    int columnOf(int at) const {
        int c = 0;
        while (c + 1 < int(offset.size()) - 1 && at >= offset[size_t(c + 1)])
            ++c;
        return c;
    }
    void decode(int at, int *c, int *i, int *l) const {
        *c = columnOf(at);
        const int k = (at - offset[size_t(*c)]) / Ways;
        *i = k % (n + 1);
        *l = k / (n + 1) - 1;
    }
};

struct Laid {
    int column = -1, box = 0;
    bool heading = false, wraps = false, missingAbove = false;
    Slip slip = Slip::None;
};

} // namespace

bool Told(const QList<Found> &columns) {
    if (columns.isEmpty())
        return false;
    for (const Found &c : columns)
        if (c.indents.size() != c.lines || startsOf(c).second < 0)
            return false;
    return true;
}

Placement Align(const Transcription &m, const PeriodLayout &layout, const QList<Found> &columns,
                EntryPlacement::Start start, std::array<std::int32_t, 7> colFirst) {
    Placement out;
    if (start.column < 0 || start.column >= columns.size())
        return out;
    if (!Told(columns))
        return out;
    QList<QList<Kind>> kinds;
    for (const Found &c : columns)
        kinds << kindsOf(c);
    std::vector<Typed> typed;
    {
        Transcription jumps = m;
        PageGeometry::CalcLineJump(jumps, layout, colFirst);
        const int before = PageGeometry::PreviousPrintedEntry(m, start.line);
        QString previous = before > 0 ? m.at(before).Surname : QString(), beforePrevious;
        const TransLine *above = before > 0 ? &m.at(before) : nullptr;
        for (int i = start.line; i > 0; i = PageGeometry::NextPrintedEntry(m, i)) {
            const TransLine &e = m.at(i);
            Typed t;
            t.line = i;
            t.newSurname = e.Surname != previous;
            const PeriodPrint::EntryLines own = PeriodPrint::Lines(e, t.newSurname, layout);
            t.heading = own.heading;
            t.wraps = own.wraps;
            t.nearMiss = t.newSurname && EntryPlacement::SlipApart(e.Surname, previous);
            t.back = t.newSurname && !typed.empty() && e.Surname == beforePrevious;
            t.twice = above && above->LineText == e.LineText;
            t.gap = jumps.at(i).LineJump > own.total();
            typed.push_back(t);
            beforePrevious = previous;
            previous = e.Surname;
            above = &e;
        }
    }
    const int n = int(typed.size());
    if (n == 0)
        return out;
    Grid grid{columns, kinds, typed, layout, start, start.column, n, {}, {}};
    const double most = 1.0 + CostPerEntry * n;
    const int end = grid.run({}, most);
    if (end < 0)
        return out;
    const double cost = grid.cells[size_t(end)].cost;
    if (cost > most)
        return out;

    // The path back: where each entry stands.
    std::vector<Laid> laid(static_cast<size_t>(n));
    bool pendingMissing = false;
    QList<int> path;
    for (int at = end; at >= 0; at = grid.cells[size_t(at)].from)
        path.prepend(at);
    for (int k = 1; k < path.size(); ++k) {
        const Cell &cell = grid.cells[size_t(path[k])];
        int c, i, l;
        grid.decode(path[k - 1], &c, &i, &l);
        if (cell.move == Move::Extra)
            pendingMissing = true;
        if (cell.move == Move::NextColumn)
            pendingMissing = false;
        if (cell.move != Move::Place && cell.move != Move::NotPrinted)
            continue;
        Laid &e = laid[size_t(i)];
        int c2, i2, l2;
        grid.decode(path[k], &c2, &i2, &l2);
        e.column = c;
        e.box = l2 - 1;
        e.heading = cell.heading;
        e.wraps = cell.wraps;
        e.slip = cell.slip;
        e.missingAbove = pendingMissing && cell.move == Move::Place;
        if (cell.move == Move::Place)
            pendingMissing = false;
    }
    int slips = 0;
    for (Laid &e : laid) {
        if (e.missingAbove && e.slip == Slip::None)
            e.slip = Slip::EntryMissing;
        slips += e.slip != Slip::None || e.missingAbove ? 1 : 0;
    }
    if (slips > std::min(MaxSlips, 1 + n / 20))
        return out;

    // The columns' tops, and no other alignment about as cheap that starts one elsewhere. Where only
    // a later column's top is in doubt (an entry missing from a run of one surname across a column's
    // foot may be either side of it), the start's column's top is still told.
    QList<Forbid> tops;
    for (int i = 0; i < n; ++i)
        if (laid[size_t(i)].slip != Slip::NotPrinted &&
            (tops.isEmpty() || tops.last().column != laid[size_t(i)].column))
            tops << Forbid{laid[size_t(i)].column, i, laid[size_t(i)].box};
    if (tops.size() != grid.columnsUsed())
        return out;
    for (const Forbid &top : tops) {
        if (start.placed && top.column == 0)
            continue;
        Grid other{columns, kinds, typed, layout, start, start.column, n, {}, {}};
        const int alt = other.run({top}, cost + Margin);
        if (alt >= 0 && other.cells[size_t(alt)].cost < cost + Margin) {
            if (top.column > 0) {
                out.columns << EntryPlacement::Column{typed[size_t(tops.first().entry)].line,
                                                      tops.first().box};
                out.firstTold = true;
            }
            return out;
        }
    }

    for (const Forbid &top : tops) {
        out.columns << EntryPlacement::Column{typed[size_t(top.entry)].line, top.box};
        if (start.column + top.column + 1 <= 6)
            colFirst[size_t(start.column + top.column + 1)] = typed[size_t(top.entry)].line;
    }
    // The entries the print sets down otherwise than typed, against the jumps the box will step once
    // the columns' tops are known.
    Transcription jumps = m;
    PageGeometry::CalcLineJump(jumps, layout, colFirst);
    int previousBox = 0, previousColumn = -1;
    for (int i = 0; i < n; ++i) {
        const Laid &e = laid[size_t(i)];
        const Typed &t = typed[size_t(i)];
        const bool firstInColumn = e.column != previousColumn;
        EntryLayout printed;
        printed.line = t.line;
        printed.slip = e.slip;
        printed.heading = e.heading;
        printed.printedLines = e.slip == Slip::NotPrinted ? 0 : (e.wraps ? 2 : 1);
        printed.jump = firstInColumn ? jumps.at(t.line).LineJump : e.box - previousBox;
        if (e.slip == Slip::NotPrinted) {
            printed.jump = 0;
            printed.heading = false;
        }
        const bool typedHeading = t.heading;
        if (e.slip != Slip::None || printed.heading != typedHeading || e.wraps != t.wraps ||
            printed.jump != jumps.at(t.line).LineJump)
            out.printedAs << printed;
        if (t.heading && !e.heading && e.slip != Slip::NotPrinted)
            out.withoutHeading << t.line;
        if (e.slip != Slip::NotPrinted) {
            previousBox = e.box;
            previousColumn = e.column;
        }
    }
    out.corrections = slips;
    out.aligned = true;
    out.fits = true;
    return out;
}

} // namespace EntryAlignment
