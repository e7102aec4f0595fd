#pragma once

struct RunState;

// Moving the current line from entry to entry, and showing the entry in the record box.
namespace Stepping {

// Forward to the next entry line (LineCount + 1 when none), then empty the notes.
void NextEntry(RunState &s);
// StepBackEntry, then empty the notes.
void PrevEntry(RunState &s);
// Back to the previous entry line (0 when none); the notes are left alone.
void StepBackEntry(RunState &s);

// direction -1, 0 or +1: steps, fills NameBox, DistBox, NotesBox and FootLabel, and returns the
// number of printed scan lines the box has to move (0: it stays).
int ShowRecord(RunState &s, int direction);

} // namespace Stepping
