/*
 * Sends a report either to the default printer or to a PDF file, with both ways sharing drawPages
 * and the same margins. Each sets up its device, begins a painter, draws, ends the painter and
 * only then judges the result, since ending can itself bring out an error. Failures come back as
 * an Outcome with a text for the user.
 */
#include "desktop/QtReportPrinter.h"

#include "platform/ReportDrawing.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace {
// Draws the report on a paged device whose painter has already begun.
bool drawPages(QPainter &painter, QPagedPaintDevice &device, const QVector<ReportLine> &lines) {
    // The size is in the device's own units, so the same drawing code serves any resolution. A
    // result of zero or less counts as failure.
    return ReportDrawing::draw(painter, device.width(), device.height(), lines,
                               [&device] { return device.newPage(); }) > 0;
}
} // namespace

ReportPrinter::Outcome QtReportPrinter::print(const QVector<ReportLine> &lines, const QString &title) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return {Outcome::NoPrinter, QString()};
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(title);
    // Margins must be set before the painter begins, as they decide the area of the first page.
    printer.setPageMargins(ReportDrawing::pageMargins(), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer))
        return {Outcome::Failed,
                QStringLiteral("The printer %1 did not accept the report.").arg(info.printerName())};
    const bool drawn = drawPages(painter, printer, lines);
    painter.end();
    if (!drawn || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return {Outcome::Failed,
                QStringLiteral("The printer %1 did not accept the report.").arg(info.printerName())};
    return {};
}

ReportPrinter::Outcome QtReportPrinter::savePdf(const QVector<ReportLine> &lines, const QString &title,
                                                const QString &path) {
    // Written beside the target and put in its place only when complete, so a full disk or a
    // broken write never leaves half a file, nor spoils one that was there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {Outcome::Failed, file.errorString()};
    // The inner block destroys the painter, then the writer, before the file is checked, so
    // nothing is still writing to it when it is committed or cancelled.
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Scanproof"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(ReportDrawing::pageMargins(), QPageLayout::Millimeter);
        QPainter painter;
        if (painter.begin(&writer)) {
            drawn = drawPages(painter, writer, lines);
            // end() stands first so that it runs even when drawing failed; the other order would
            // skip it.
            drawn = painter.end() && drawn;
        }
    }
    if (!drawn || file.error() != QFileDevice::NoError) {
        // A file error, such as a full disk, is the more telling cause and is preferred to the
        // general text.
        const QString error = file.error() != QFileDevice::NoError
                                  ? file.errorString()
                                  : QStringLiteral("the pages could not be drawn");
        file.cancelWriting();
        return {Outcome::Failed, error};
    }
    // Only commit() puts the new file in the target's place, and it can still fail after every
    // page was drawn.
    if (!file.commit())
        return {Outcome::Failed, file.errorString()};
    return {};
}
