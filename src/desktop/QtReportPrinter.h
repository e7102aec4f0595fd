#pragma once

#include "platform/ReportPrinter.h"

// ReportPrinter on Qt's print support: QPrinter on the default printer, QPdfWriter for the file.
class QtReportPrinter : public ReportPrinter {
public:
    Outcome print(const QVector<ReportLine> &lines, const QString &title) override;
    Outcome savePdf(const QVector<ReportLine> &lines, const QString &title, const QString &path) override;
};
