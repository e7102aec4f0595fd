#include "flow/CheckCommand.h"

#include "flow/ConsoleText.h"
#include "flow/MessageText.h"
#include "flow/ScanReading.h"

#include "checks/CheckTable.h"
#include "checks/ReportLines.h"
#include "pagereading/ReadingReport.h"
#include "pagereading/TesseractReader.h"
#include "platform/Prompt.h"
#include "platform/ReportPrinter.h"
#include "presentation/PageTitle.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "statistics/PrintStats.h"
#include "transcription/PeriodLayouts.h"
#include "transcription/TranscriptionReader.h"

#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace CheckCommand {

namespace {

// One line of standard error, "NAME: what": neither the name nor a name within the text can start
// a line of its own or reach the terminal as a control.
void errorLine(QTextStream &err, const QString &name, const QString &text) {
    err << visibleLine(name + QLatin1String(": ") + text) << '\n';
}

// Answers every question as a user carrying on would, and writes the question's text to err.
class ConsolePrompt : public Prompt {
public:
    ConsolePrompt(QTextStream &err, const QString &file, const Transcription &m)
        : err_(err), file_(file), m_(m) {}

    Answer ask(const QString &text, Buttons buttons, Answer defaultAnswer, const QString &) override {
        QString oneLine = text;
        oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
        errorLine(err_, file_, oneLine);
        switch (buttons) {
        case Buttons::OkCancel:
            return Answer::Ok; // a suspect file is read all the same
        case Buttons::YesNo:
            // The only question while reading is the third-column one, asked when field 6 of the first
            // entry disagrees with the index kind: take the line's word for it, so Yes when field 6 is
            // filled, which is exactly when the reader's own guess said "no third column".
            return m_.HasThirdCol ? Answer::No : Answer::Yes;
        default:
            return defaultAnswer;
        }
    }

private:
    QTextStream &err_;
    QString file_;
    const Transcription &m_;
};

// Anything found wrong: a finding of a section that faults (queries, warnings), not the user's flags.
bool hasFindings(const std::vector<Finding> &findings) {
    return std::any_of(findings.begin(), findings.end(), [](const Finding &f) {
        const CheckRow *row = FindCheck(f.kind);
        return row && SectionOf(row->section).faults;
    });
}

// Writes the report as the statistics' Print gives it; false after telling err why not.
bool writePdf(const Transcription &m, QVector<ReportLine> report, const PdfOutput &pdf, QTextStream &err) {
    const QFileInfo target(pdf.path), source(m.TransFile);
    if (target.exists() && target.canonicalFilePath() == source.canonicalFilePath()) {
        errorLine(err, pdf.path, QStringLiteral("is the transcription itself; the report was not written"));
        return false;
    }
    report << PrintedLine(PrintStats::dateTimeText(pdf.now));
    const ReportPrinter::Outcome saved = pdf.printer->savePdf(report, PrintStats::documentTitle(m), pdf.path);
    if (saved.status != ReportPrinter::Outcome::Done) {
        errorLine(err, pdf.path, QStringLiteral("the report could not be written: ") + saved.error);
        return false;
    }
    return true;
}

} // namespace

int run(const QStringList &files, QTextStream &out, QTextStream &err) {
    return run(files, out, err, PdfOutput{});
}

int run(const QStringList &files, QTextStream &out, QTextStream &err, const PdfOutput &pdf) {
    return run(files, out, err, pdf, ScanInput{});
}

namespace {
// The print of the scan read against m: the report's section, and whether it lists doubtful entries.
bool appendReading(const ScanInput &scan, Transcription &m, QVector<ReportLine> &report, QTextStream &err) {
    QString why;
    if (!TesseractReader::available(&why)) {
        errorLine(err, scan.scan, why);
        AppendSection(report, ReadingReport::heading(), {QStringLiteral("    ") + why});
        return false;
    }
    std::unique_ptr<SettingsStore> store = scan.settingsPath.isEmpty()
                                               ? std::make_unique<SettingsStore>()
                                               : std::make_unique<SettingsStore>(scan.settingsPath);
    // The remembered calibration only: a check from the command line leaves the settings as they
    // are, even when they are of another layout (the window empties those).
    History history;
    ReadHistory(*store, history);
    const ScanReading::Outcome o = ScanReading::read(scan.scan, m, history, TesseractReader::factory());
    if (!o.error.isEmpty()) {
        errorLine(err, scan.scan, asClause(o.error));
        AppendSection(report, ReadingReport::heading(),
                      {QStringLiteral("    The print could not be read: ") + asClause(o.error)});
        return false;
    }
    AppendSection(report, ReadingReport::heading(), ReadingReport::lines(o.result, m, o.calibratedBy));
    return !o.result.doubts.isEmpty();
}
} // namespace

int run(const QStringList &files, QTextStream &out, QTextStream &err, const PdfOutput &pdf,
        const ScanInput &scan) {
    int status = Clean;
    bool pdfFailed = false;
    for (const QString &file : files) {
        auto m = std::make_unique<Transcription>();
        m->TransFile = file;
        QString path = file;
        ConsolePrompt prompt(err, file, *m);
        const TranscriptionReader::ReadResult result =
            TranscriptionReader::ReadTranscription(*m, path, prompt, PageTitle);
        if (result.status == TranscriptionReader::ReadResult::CannotOpen ||
            result.status == TranscriptionReader::ReadResult::OverLimit) {
            if (result.status == TranscriptionReader::ReadResult::CannotOpen)
                errorLine(err, file, asClause(result.error));
            status = std::max(status, int(Unreadable));
            continue;
        }
        if (!scan.scan.isEmpty())
            m->ScanFile = scan.scan;
        PeriodLayout layout;
        PeriodLayouts::LookupPeriodLayout(*m, layout);
        const std::vector<Finding> findings = FindAll(*m, layout);
        QVector<ReportLine> report = ComposeReport(*m, findings, ReportScope::FileHeader);
        const bool doubtful = !scan.scan.isEmpty() && appendReading(scan, *m, report, err);
        if (!pdf.path.isEmpty() && pdf.printer && !writePdf(*m, report, pdf, err))
            pdfFailed = true;
        // The report opens with a blank line, which also parts it from the file before; its closing
        // blank would make that two.
        while (!report.isEmpty() && report.last().text.isEmpty())
            report.removeLast();
        // Each line of the report one line on the terminal, though a name in it holds a line end.
        for (ReportLine &line : report)
            line.text = visibleLine(line.text);
        out << ReportPlainText(report) << '\n';
        if (result.warned || hasFindings(findings) || doubtful)
            status = std::max(status, int(Findings));
    }
    out.flush();
    err.flush();
    return pdfFailed ? int(PdfNotWritten) : status;
}

} // namespace CheckCommand
