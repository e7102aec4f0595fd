#pragma once

#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class FileChooser;
class Prompt;
class ReportPrinter;

// The Statistics window's Print: asks what to list, composes the report and prints it; where there
// is no printer or it refuses the job, offers to save the same report as a PDF file.
namespace PrintStats {

// The question before printing.
QString question();

// The date and time of the "Printed" line: the platform's short date and long time.
QString dateTimeText(const QDateTime &now);

// The document's name: the report's heading.
QString documentTitle(const Transcription &m);

// Where the save dialog starts: the transcription's folder and its name with ".pdf".
QString suggestedPdfPath(const QString &transFile);

struct Services {
    Prompt &prompt;
    ReportPrinter &printer;
    FileChooser &chooser;
};

enum class Result { Cancelled, Printed, Saved, NotSaved };

// readingLines: the page reading's section (ReadingReport::lines); empty: the report has none.
Result PrintStats(const Transcription &m, const PeriodLayout &layout, Services services, const QDateTime &now,
                  const QStringList &readingLines = {});

} // namespace PrintStats
