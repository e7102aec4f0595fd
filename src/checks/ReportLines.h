#pragma once

#include "checks/Finding.h"
#include "platform/ReportLine.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QString>
#include <QVector>

// What the report lists after the summary: every line of the file, or only its header section.
enum class ReportScope { AllRecords, FileHeader };

// The report from its first blank line to the blank after the last section, without the
// "Printed ..." line, listing the findings of every check (FindAll).
QVector<ReportLine> ComposeReport(const Transcription &m, const Findings &findings, ReportScope scope);
// The same, running every check first.
QVector<ReportLine> ComposeReport(const Transcription &m, const PeriodLayout &layout, ReportScope scope);

// A further section at the report's end (before its closing blank line): its heading, a blank,
// its lines, a blank. The reading of the page's print comes this way.
void AppendSection(QVector<ReportLine> &report, const QString &heading, const QStringList &lines);

// The closing line, given the current date and time already written out.
ReportLine PrintedLine(const QString &dateTimeText);

// The lines joined by "\n", headings as plain lines.
QString ReportPlainText(const QVector<ReportLine> &lines);
