#pragma once

#include "platform/ReportLine.h"

#include <QString>
#include <QVector>

// The printer behind an interface, so that a test can stand in for it: the report goes to the
// default printer, or into a PDF file where there is none.
class ReportPrinter {
public:
    struct Outcome {
        enum Status { Done, NoPrinter, Failed } status = Done;
        QString error; // Failed: what went wrong, for the user
    };

    virtual ~ReportPrinter() = default;
    // Prints the lines on the default printer as one document named title.
    virtual Outcome print(const QVector<ReportLine> &lines, const QString &title) = 0;
    // Writes the same pages into the PDF file path; on failure no file is left behind and a file
    // that was there before is unchanged.
    virtual Outcome savePdf(const QVector<ReportLine> &lines, const QString &title, const QString &path) = 0;
};
