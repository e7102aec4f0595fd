#pragma once

#include <QDateTime>
#include <QStringList>

class QTextStream;
class ReportPrinter;

// `scanproof --check FILE...`: reads each transcription without a window and writes the report
// that the statistics' Print button gives for it (without the full listing and without the
// "Printed" line) to out; what would have been a message goes to err as "FILE: text".
namespace CheckCommand {

enum ExitStatus { Clean = 0, Findings = 1, Unreadable = 2, PdfNotWritten = 3 };

int run(const QStringList &files, QTextStream &out, QTextStream &err);

// `--check --pdf PATH FILE`: the same, and the report of the one file, with its "Printed" line, into
// the PDF file path. Nothing is written when the file cannot be read.
struct PdfOutput {
    QString path;
    ReportPrinter *printer = nullptr;
    QDateTime now;
};
int run(const QStringList &files, QTextStream &out, QTextStream &err, const PdfOutput &pdf);

// `--check --scan SCAN FILE`: the same, and the scan's print read and compared with the typing, the
// entries that disagree a section of the report (they count as findings). Lined up by the
// calibration history remembers for the scan (settingsPath: that store; empty: the user's own), else
// by the lines found on the page; the section says which.
struct ScanInput {
    QString scan;
    QString settingsPath;
};
int run(const QStringList &files, QTextStream &out, QTextStream &err, const PdfOutput &pdf,
        const ScanInput &scan);

} // namespace CheckCommand
