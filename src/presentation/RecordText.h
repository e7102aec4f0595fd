#pragma once

#include <QString>

struct Calibration;
struct Notes;
struct PeriodLayout;
struct RunState;
struct Transcription;
struct TransLine;

// The texts of the record box for the current entry, laid out like the printed line of its period
// and fitted to the box's width with the real font.
namespace RecordText {

// The notes that come with showing entry line m.CurrentLine: the flag note, and the comment lines
// that follow it.
void noteEntry(const Transcription &m, Notes &notes);
// The note at the start (atStart) or the end of the records.
void noteLimit(Notes &notes, bool atStart, bool calibrating);
// Takes out the notes noteLimit leaves while calibrating.
void clearLimitNotes(Notes &notes);

// Builds the name and district texts of the current entry, fits them to the box and sets
// NameBox/DistBox captions and widths and FootLabel; at the start or end of the records empties them
// (the name stays while calibrating). When a field had to be cut to fit, WholeEntry is the whole
// entry and FootLabel's second line shows it where the footer has room; else WholeEntry is empty.
void FitRecord(RunState &s);

// The two texts of entry line m.CurrentLine before fitting (exposed for tests). A surname repeated
// from previousEntryLine (the entry line before, 0 when none) is written as dashes, except with
// showRepeats, while calibrating (c.CalibStage) and at the top of a calibrated column.
QString nameText(const Transcription &m, const PeriodLayout &layout, const Calibration &c, bool showRepeats,
                 int previousEntryLine);
QString districtText(const Transcription &m, const PeriodLayout &layout);
// The entry's fields as typed, none cut or folded, two spaces apart: "GARDNER, Sarah  Dewsbury  9b  673".
QString wholeEntry(const TransLine &line);

} // namespace RecordText
