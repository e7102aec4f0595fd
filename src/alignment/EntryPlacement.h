#pragma once

#include <QList>

#include <array>
#include <cstdint>

struct PeriodLayout;
struct Transcription;

// The entries of a scan laid down the columns of printed lines found on it, by the print's own
// rules: a column's first entry at its top (under its surname's own line, above a wrapped second
// line), each next entry its line jump further down, and an entry whose first printed line would
// fall below a column's last line at the top of the next column. Lines are grid lines of the
// columns, 0 the first printed line; entries are lines of the transcription.
namespace EntryPlacement {

// What the finder found of a column: its printed lines, first to last, and whether a short line
// too faint to be sure of stands right above the first (a surname heading the column, or grain).
struct Found {
    int lines = 0;
    bool faintAbove = false;
};

struct Start {
    int column = 0;   // 0-based column of the entry
    int line = 0;     // the entry's line in the transcription
    int gridLine = 0; // the grid line the box stands under for it (its last printed line)
};

struct Column {
    int first = 0;    // the transcription line of its first entry
    int gridLine = 0; // the grid line of the box under that entry
};

struct Placement {
    QList<Column> columns; // from the start's column on
    // The entries fill the columns as printed: every column used, none left over, and the last
    // entry on the last column's last line (give or take the faint end of a wrapped name).
    bool fits = false;
};

// colFirst: the columns already calibrated (their tops start the counts of ten again), as the line
// jumps take them.
Placement Place(const Transcription &m, const PeriodLayout &layout, const QList<Found> &columns, Start start,
                std::array<std::int32_t, 7> colFirst);

// The grid line of the box under an entry standing at a column's top: below its surname's own line
// (when it starts a surname; the faint line above the column's first when there is one) and the
// first line of a wrapped entry.
int TopGridLine(const Transcription &m, const PeriodLayout &layout, int line, bool newSurname,
                bool faintAbove);

// The first entry line after line, 0 when none.
int NextEntryLine(const Transcription &m, int line);

} // namespace EntryPlacement
