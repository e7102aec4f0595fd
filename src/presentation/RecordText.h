#pragma once

#include <QString>

struct RunState;

// The texts of the record box for the current entry, laid out like the printed line of its period
// and fitted to the box's width with the real font.
namespace RecordText {

// Builds the name and district texts of entry line s.model.CurrentLine, fits them to the box, sets
// NameBox/DistBox captions and widths, the notes (flag note, following lines) and FootLabel.
// previousEntryLine is the entry line before it (0 when none).
void showEntry(RunState &s, int previousEntryLine);

// The start (atStart) or end of the records: the status note and the emptied labels.
void showLimit(RunState &s, bool atStart);

// Rebuilds NotesBox from the note lists and lays the box labels out again.
void refreshNotes(RunState &s);

// The two texts before fitting (exposed for tests).
QString nameText(const RunState &s, int previousEntryLine);
QString districtText(const RunState &s);

} // namespace RecordText
