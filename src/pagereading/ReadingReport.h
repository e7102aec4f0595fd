#pragma once

#include "pagereading/PageReading.h"

#include <QStringList>

// The report's section of entries whose print and typing disagree, as plain lines under its heading
// (the same for `--check`, the paper and the PDF).
namespace ReadingReport {

QString heading();

// How the page was lined up, then what was read: the doubtful entries, most doubtful first, each
// with its line and, under it, each field as typed and as the print reads it; or why nothing is
// listed.
QStringList lines(const PageReadingResult &result, const Transcription &m, const QString &calibratedBy);

} // namespace ReadingReport
