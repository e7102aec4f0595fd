#pragma once

#include "pagelines/LineFinder.h"

#include <QList>
#include <QString>
#include <cstdint>

// The entry standing at the top of one column's piece of a scan of part of a page, told by reading
// the names printed there.
struct PieceTop {
    int line = 0;     // the entry's line in the transcription; 0: not told for sure
    int gridLine = 0; // the grid line of the found column the box stands under for it
    // Where the printed lines stand near the top against the column's grid, in lines (down
    // positive): the grid followed far beyond the stretch the finder saw drifts a little.
    double shift = 0;
    // Grid lines from one printed line to the next down the piece (the grid's pitch a little off).
    double pitch = 1;
};

// What the line finder read on the scan now loaded, and what the calibration took from it.
struct FoundLines {
    PageLines::Reading reading; // every layout the page was read as
    bool ready = false;         // the finder has answered for scan
    QString scan;

    // On a scan of part of a page: the entries at the tops of its columns' pieces (one per column of
    // the layout), read for the scan and layout named by topsFor; empty when none was told.
    QList<PieceTop> tops;
    QString topsFor; // empty: not read (yet)

    // The scan (and its load, and the transcription read) whose lining up from its print was tried:
    // once, on the first stage the lines found propose (LineUpFromPrint).
    QString linedUpFor;

    // The box's present calibration proposal came from the lines found.
    bool proposed = false;
    // Where the last proposal put the box (twips), to tell whether the user has moved it since.
    std::int32_t proposedTop = 0, proposedLeft = 0;
    int proposedLine = 0; // and the entry it showed, to tell whether the user has chosen another
};
