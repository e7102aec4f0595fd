#pragma once

#include "platform/ReportPrinter.h"

#include <QList>

// A ReportPrinter for tests: it keeps what it was given and answers with the outcomes set.
class RecordingReportPrinter : public ReportPrinter {
public:
    struct Job {
        QVector<ReportLine> lines;
        QString title;
        QString path; // empty for the printer
    };

    Outcome print(const QVector<ReportLine> &lines, const QString &title) override {
        printed.append({lines, title, QString()});
        return printOutcome;
    }
    Outcome savePdf(const QVector<ReportLine> &lines, const QString &title, const QString &path) override {
        saved.append({lines, title, path});
        return saveOutcome;
    }

    Outcome printOutcome;
    Outcome saveOutcome;
    QList<Job> printed;
    QList<Job> saved;
};
