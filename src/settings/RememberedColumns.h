#pragma once

struct ScanRecord;
struct Transcription;

// A scan's remembered calibration checked against its transcription as it is now. The record
// keeps each column's first entry by its line number and by its text (EntryMark); lines added or
// removed above it in the editor move the number, never the text.
namespace RememberedColumns {

// Each calibrated column of r whose first entry the record names: First stays where that line
// still holds the entry, follows it to the line that holds it now (EntryMarks::find), or, where its
// text is gone, becomes -1 so that the column is not taken as calibrated and is asked for again.
// The column's place on the scan stays: the print did not move. Records written before the entries
// were kept are left as they are. Returns how many columns lost their entry.
int follow(ScanRecord &r, const Transcription &m);

} // namespace RememberedColumns
