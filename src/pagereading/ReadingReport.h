#pragma once

#include "pagereading/PageReading.h"

#include <QStringList>

// The report's section of entries whose print and typing disagree, as plain lines under its heading
// (the same for `--check`, the paper and the PDF).
namespace ReadingReport {

QString heading();

// Why an entry was not read, as the report and the box's note say it: "lined up outside the scan".
QString whyText(EntryNotRead::Why why);

// How many entries were read: "375 entries", or "337 of 375 entries; 38 not read".
QString summary(const PageReadingResult &result);

// The entries not read, by why, as runs of lines with the surnames they run between; nothing when
// every entry was read.
QStringList notReadLines(const PageReadingResult &result, const Transcription &m);

// The fields of the entries read that were not read surely, so not compared, each field with its
// entries as runs of lines; nothing when every field typed was read surely.
QStringList unsureFieldLines(const PageReadingResult &result, const Transcription &m);

// How the page was lined up, then what was read: how many entries, the doubtful ones, most doubtful
// first, each with its line and, under it, each field as typed and as the print reads it, then the
// entries not read and why, and the fields not read surely; or why nothing is listed.
QStringList lines(const PageReadingResult &result, const Transcription &m, const QString &calibratedBy);

// The box's note for an entry the print disagrees with: "Print reads: surname JONES, district
// Preston"; empty when the entry is not doubtful.
QString boxNote(const EntryDoubt &doubt, const Transcription &m);

// The doubtful entry after (direction 1) or before (-1) line in the order of the transcription; 0
// when there is none that way.
int nextDoubtful(const QVector<EntryDoubt> &doubts, int line, int direction);

} // namespace ReadingReport
