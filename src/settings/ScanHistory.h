#pragma once

#include "settings/ScanRecord.h"
#include "transcription/FileKind.h"
#include "transcription/PeriodLayouts.h"

#include <QString>

// Matching the scan being checked to the remembered scans, and keeping them most recent first.
namespace ScanHistory {

// The file name of a path: the part after its last "/" (all of it when there is none).
QString fileNamePart(const QString &path);
// The folder of a path up to and including its last "/"; empty when there is none or when the
// file lies directly in a root folder ("/", or a drive's "C:/").
QString folderPart(const QString &path);

// The path the history knows a file by, however it was given (relative to the current folder, through
// "..", a link): its canonical path when the file exists, else the path made absolute and cleaned.
// Empty stays empty. Every comparison with a remembered scan or transcription goes through it.
QString keyPath(const QString &path);

// Whether a scan file name starts with a year 18xx or 19xx and the event letter B, M or D (either
// case): only such names look for a remembered scan of the same year and event.
bool hasYearAndEvent(const QString &name);

} // namespace ScanHistory

// Sets HistIndex to the record remembering this scan's exact image name (of its keyPath), else HistFallback
// to the first record whose name starts with the same year and event letter. Both 0 when none (or when
// scanFile is empty).
void SetScanCurrent(History &history, const QString &scanFile);

// Makes `current` record 1: a record of the same image name is removed first, the others move down
// one place (record 10 is dropped) and HistIndex becomes 1. HistFallback is left as it is.
void RotateHistory(History &history, const ScanRecord &current);

// Whether the transcription remembered in record HistIndex (folder and name) is not transFile, both
// compared by their keyPath; the
// remembered calibration then belongs to another transcription and the caller sets HistIndex 0.
bool rememberedTranscriptionDiffers(const History &history, const QString &transFile);

// The layout the record of the scan being checked remembers; none when there is no record.
std::optional<PeriodLayouts::RememberedLayout> rememberedLayout(const History &history);

// Where a file dialog opens: the scan of record 1, or the transcription of record HistIndex (folder
// of record 1 and no name when HistIndex is 0).
struct DialogStart {
    QString folder;   // empty: the dialog's own choice
    QString fileName; // initial name, no folder
};
DialogStart dialogStart(const History &history, FileKind kind);
