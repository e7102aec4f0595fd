#pragma once

struct Notes;
struct RunState;
struct Transcription;

// Moving the current line from entry to entry, and showing the entry in the record box.
namespace Stepping {

// Forward to the next entry line (LineCount + 1 when none), then empty the notes.
void NextEntry(Transcription &m, Notes &notes);
// StepBackEntry, then empty the notes.
void PrevEntry(Transcription &m, Notes &notes);
// Back to the previous entry line (0 when none); the notes are left alone.
void StepBackEntry(Transcription &m);

// direction -1, 0 or +1: steps, sets the entry's notes, and returns the number of printed scan lines
// the box has to move (0: it stays). The box's texts are fitted when the event ends.
int ShowRecord(RunState &s, int direction);

} // namespace Stepping
