#pragma once

#include "pagelines/LineFinder.h"

#include <QString>
#include <cstdint>

struct RunState;

// Calibration proposals and snapping from the printed lines the finder found on the scan. Every
// function does nothing (and returns false) when the lines found cannot be trusted for this scan:
// no answer yet, not confident, another number of columns than the layout's, a remembered scan,
// a part-page scan type or a mirrored view. Positions are twips on the zoomed scan as displayed.
namespace LineProposals {

// The finder's hints for the present layout; columns 0 when the scan type is not one it reads.
PageLines::Hints hintsFor(const RunState &s);

bool usable(const RunState &s);

// The box under the first entry of column 1 (CurrentLine already chosen).
bool proposeFirstOfColumn1(RunState &s);
// The box under the tenth entry of column 1, LinesTo10th lines below where column 1 was placed.
bool proposeTenth(RunState &s);
// The entry printed at the top of column c (2..6) and the box under it, counting the printed lines
// of column c - 1 against the line jumps from its first entry.
bool proposeColumnTop(RunState &s, int c);

// A box dropped near a found line takes the line's place.
bool snapDrop(RunState &s);
// A box nudged onto or past a found line by less than half a step stops on it.
bool snapNudge(RunState &s, std::int32_t oldTop, std::int32_t step);

// The status note for a page turned by more than a rotation step; empty when it is not.
QString skewNote(const RunState &s);
QString foundNote();

} // namespace LineProposals
