/*
 * Prints the statistics report, or saves it as a PDF when printing fails. PrintStats() asks for
 * the scope, has ComposeReport() build the lines, appends the page reading's section and the date
 * line, and hands the list to the printer. If the job is not done and the user agrees, saveAsPdf()
 * gets the same list and title and goes back to the file dialog until the report is saved or the
 * user gives up. Nothing is kept between calls: prompt, printer and file dialog come in through
 * Services.
 */
#include "statistics/PrintStats.h"

#include "checks/ReportLines.h"
#include "pagereading/ReadingReport.h"
#include "platform/FileChooser.h"
#include "platform/Prompt.h"
#include "platform/ReportPrinter.h"
#include "presentation/PageTitle.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace PrintStats {

namespace {

// Tells whether two paths lead to the same file. An empty path matches nothing, so a transcription
// without a scan file rules out no name.
bool samePath(const QString &a, const QString &b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    // Canonical paths see through symbolic links, but Qt gives an empty one for a missing file, so
    // two missing files would compare as equal; hence both must exist.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    // At least one file is missing here, as with a new report name, so only the cleaned absolute
    // paths can be compared.
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// The name a report is written under: always a PDF, so a slip in the dialog cannot make it replace
// a file of another kind (a transcription, a scan).
QString asPdfName(const QString &path) {
    // "page.csv" becomes "page.csv.pdf", while "page.PDF" stays as it is.
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
}

Result saveAsPdf(const Transcription &m, const QVector<ReportLine> &lines, const QString &title,
                 const Services &services) {
    FileChooser::Request request;
    request.mode = FileChooser::Mode::Save;
    request.title = QStringLiteral("Save the report as a PDF file");
    request.filters = {QStringLiteral("PDF Files (*.pdf)")};
    const QFileInfo suggested(suggestedPdfPath(m.TransFile));
    request.folder = suggested.absolutePath();
    request.fileName = suggested.fileName();
    // Each turn returns or shows the dialog again with the request as it then stands; only a
    // failed save changes the suggested folder and name.
    for (;;) {
        const QString chosen = services.chooser.choose(request).trimmed();
        if (chosen.isEmpty())
            return Result::NotSaved;
        const QString path = asPdfName(chosen);
        // Compared with the .pdf ending already added, since that is the name that would be
        // written.
        if (samePath(path, m.TransFile) || samePath(path, m.ScanFile)) {
            services.prompt.tell(
                QStringLiteral("The report cannot be saved as %1: that is the file it is made "
                               "from.\rPlease choose another name.")
                    .arg(QDir::toNativeSeparators(path)));
            continue;
        }
        const ReportPrinter::Outcome saved = services.printer.savePdf(lines, title, path);
        if (saved.status == ReportPrinter::Outcome::Done) {
            services.prompt.tell(
                QStringLiteral("The report was saved as %1").arg(QDir::toNativeSeparators(path)));
            return Result::Saved;
        }
        const Prompt::Answer again = services.prompt.ask(
            QStringLiteral("The report could not be saved as %1: %2\rDo you want to save it somewhere else?")
                .arg(QDir::toNativeSeparators(path), saved.error),
            Prompt::Buttons::YesNo, Prompt::Answer::Yes);
        if (again != Prompt::Answer::Yes)
            return Result::NotSaved;
        // The next dialog starts from the path just tried, not from the first suggestion.
        const QFileInfo tried(path);
        request.folder = tried.absolutePath();
        request.fileName = tried.fileName();
    }
}

} // namespace

QString question() {
    return QStringLiteral("Do you want a print of all the VRX records ?");
}

QString dateTimeText(const QDateTime &now) {
    const QLocale locale;
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

QString documentTitle(const Transcription &m) {
    const QString pageTitle = PageTitle(m);
    return pageTitle.isEmpty() ? QStringLiteral("Scanproof Report")
                               : QStringLiteral("Scanproof Report for ") + pageTitle;
}

QString suggestedPdfPath(const QString &transFile) {
    const QFileInfo info(transFile);
    // completeBaseName() drops only the last suffix, so "a.b.csv" suggests "a.b.pdf". It is empty
    // for a name such as ".csv", which then gets the fixed name.
    const QString base =
        info.completeBaseName().isEmpty() ? QStringLiteral("Scanproof report") : info.completeBaseName();
    return QDir(info.absolutePath()).filePath(base + QStringLiteral(".pdf"));
}

Result PrintStats(const Transcription &m, const PeriodLayout &layout, Services services, const QDateTime &now,
                  const QStringList &readingLines) {
    const Prompt::Answer answer =
        services.prompt.ask(question(), Prompt::Buttons::YesNoCancel, Prompt::Answer::Yes);
    if (answer == Prompt::Answer::Cancel)
        return Result::Cancelled;
    // No is not a refusal: it still prints, with the file header lines in place of all the
    // records.
    QVector<ReportLine> lines = ComposeReport(
        m, layout, answer == Prompt::Answer::Yes ? ReportScope::AllRecords : ReportScope::FileHeader);
    if (!readingLines.isEmpty())
        AppendSection(lines, ReadingReport::heading(), readingLines);
    // Added after the reading's section so that it closes the report; a PDF saved further down
    // carries this same time.
    lines << PrintedLine(dateTimeText(now));
    const QString title = documentTitle(m);

    const ReportPrinter::Outcome printed = services.printer.print(lines, title);
    if (printed.status == ReportPrinter::Outcome::Done)
        return Result::Printed;
    const QString why = printed.status == ReportPrinter::Outcome::NoPrinter
                            ? QStringLiteral("There is no printer to print the report on.")
                            : QStringLiteral("The report could not be printed: %1").arg(printed.error);
    const Prompt::Answer save = services.prompt.ask(
        why + QStringLiteral("\rDo you want to save the same report as a PDF file instead?"),
        Prompt::Buttons::YesNo, Prompt::Answer::Yes);
    if (save != Prompt::Answer::Yes)
        return Result::NotSaved;
    return saveAsPdf(m, lines, title, services);
}

} // namespace PrintStats
