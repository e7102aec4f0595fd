#pragma once

#include "state/EntryLayout.h"

#include <QList>

#include <array>
#include <cstdint>

struct PeriodLayout;
struct Transcription;

// The entries of a scan laid down the columns of printed lines found on it, by the print's own
// rules: a column's first entry at its top (under its surname's own line, above a wrapped second
// line), each next entry its line jump further down, and an entry whose first printed line would
// fall below a column's last line at the top of the next column. Lines are grid lines of the
// columns, 0 the first printed line found; entries are lines of the transcription.
//
// A short surname heading at a column's top may be too faint to be sure of: the first entry of such
// a column stands under its own place or, under its own surname heading, one line higher; the
// placement is the first whose entries fill the columns as printed, unshifted columns tried first.
//
// A surname mistyped within its group makes the typing start groups where the print carries one
// on: when the entries do not fill the lines as typed, the fewest such slips that make them fill
// them are taken, as long as they are few for the entries and leave no column's top in doubt; a
// placement whose columns end on their last lines found is taken before one with fewer slips that
// sets a wrapped entry's second line below a column's last (where the finder may miss the faint
// end of a name), as a slip left out can take the place of that line.
//
// Where the finder told where each line's ink starts (and the print sets some lines in), the entries
// are aligned to the lines by those kinds instead (EntryAlignment): a count of lines alone lets
// another page's entries fit, and cannot tell a wrap lost or an entry left out from another page.
namespace EntryPlacement {

// What the finder found of a column: its printed lines, first to last, the lines among them that
// carry no ink (the blank line between two groups), and whether a short line too faint to be sure
// of stands right above the first (a surname heading the column, or grain).
struct Found {
    int lines = 0;
    bool faintAbove = false;
    QList<int> blank;
    // Per line, how far right of the column's edge its ink starts, in lines (-100 or less: no ink);
    // empty when not known. With it the entries are aligned to the lines by their kinds (EntryAlignment) when
    // they do not fill them as typed.
    QList<double> indents;
};

struct Start {
    int column = 0;      // 0-based column of the entry
    int line = 0;        // the entry's line in the transcription
    int gridLine = 0;    // the grid line the box stands under for it (its last printed line)...
    bool placed = false; // ...when the user placed it there; else it stands at its column's top
};

struct Column {
    int first = 0;    // the transcription line of its first entry
    int gridLine = 0; // the grid line of the box under that entry
};

struct Placement {
    QList<Column> columns; // from the start's column on
    // The entries fill the columns as printed: every column used, none left over, no line of an
    // entry on a blank line, and the last entry on the last column's last line (or one below, the
    // faint end of a wrapped name); with corrections, of entries standing otherwise than typed.
    bool fits = false;
    // Entries laid down without the surname heading their typing gives them (a surname mistyped
    // where its group continues).
    int corrections = 0;
    // Those entries' lines in the transcription, in order: the page reader finds their print a line
    // higher than the typing puts it, with no heading.
    QList<int> withoutHeading;
    // Where the print's lines were aligned with the entries by their kinds: every entry the print
    // sets down otherwise than typed (the structure slips among them counted in corrections).
    QList<EntryLayout> printedAs;
    bool aligned = false;
    // Not fitting for a later column's top the lines leave in doubt (a slip in a run of one surname
    // across a column's foot may stand on either side of it), the entries otherwise laid down the
    // lines cheaply and the start's column's top told: then columns holds that one column.
    bool firstTold = false;
};

// colFirst: the columns already calibrated (their tops start the counts of ten again), as the line
// jumps take them.
Placement Place(const Transcription &m, const PeriodLayout &layout, const QList<Found> &columns, Start start,
                std::array<std::int32_t, 7> colFirst);

// Two surnames a typing slip apart: one letter changed, dropped or added, or two neighbours swapped.
bool SlipApart(const QString &a, const QString &b);

} // namespace EntryPlacement
