#pragma once

#include <QString>

struct RunState;

// Stepping through the entries the last reload added or altered, so that only the corrections need
// checking.
namespace ChangedEntries {

// The box to the next changed entry after the current one (after the last, the first again), by the
// column tops and the line steps, as if the user had stepped there. Nothing while calibrating; a
// note when the last reload changed nothing.
void NextChangedEntry(RunState &s);
// The box to the entry on line target, from the top of its column by the line steps.
void GoToEntry(RunState &s, int target);

QString noneNote();                      // no changed entry to go to
QString positionNote(int index, int of); // "Changed entry 2 of 5"

} // namespace ChangedEntries
