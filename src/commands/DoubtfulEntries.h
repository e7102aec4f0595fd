#pragma once

#include <QString>

struct RunState;

// Stepping through the entries whose print the page reading found at odds with the typing, so that
// only those need a second look.
namespace DoubtfulEntries {

// The box to the next (direction +1) or previous (-1) doubtful entry from the current one, round
// from the last to the first, as if the user had stepped there. Nothing while calibrating; a note
// when there is none.
void Step(RunState &s, int direction);
void NextDoubtfulEntry(RunState &s);
void PreviousDoubtfulEntry(RunState &s);

QString noneNote();                      // no doubtful entry to go to
QString positionNote(int index, int of); // "Doubtful entry 2 of 5"

} // namespace DoubtfulEntries
