/*
 * Builds the two background jobs whose results go into RunState::found: the lines found on the
 * scan, then the entries at the pieces' tops, which start from those lines. Each job takes its key
 * when built and recomputes it from the live state through keyNow. The work in run uses captured
 * values, and only land writes to the state, calling CalibrationFlow::LinesFound last.
 */
#include "flow/WindowJobs.h"

#include "commands/CalibrationFlow.h"
#include "geometry/LineProposals.h"
#include "pagereading/PieceTops.h"
#include "pagereading/TesseractReader.h"
#include "platform/ImageView.h"
#include "state/RunState.h"

namespace WindowJobs {

// The load count makes a second load of the same file a different key.
QString linesKey(const RunState &s) {
    return QStringLiteral("%1|%2").arg(s.model.ScanFile).arg(s.ScanLoads);
}

QString linesWanted(const RunState &s) {
    // A finished reading counts only for the file it was made from, so one left from another scan
    // does not stop the search.
    if (!s.im || !s.im->LoadComplete() || s.im->ErrorCode() != 0 || s.model.ScanFile.isEmpty() ||
        (s.found.ready && s.found.scan == s.model.ScanFile))
        return QString();
    return linesKey(s);
}

JobRunner::Job<PageLines::Reading> findLines(RunState &s, const QImage &scan, LineFinder finder) {
    JobRunner::Job<PageLines::Reading> j;
    j.key = linesKey(s);
    j.keyNow = [&s] { return linesKey(s); };
    if (!finder)
        finder = [](const QImage &image, const std::function<bool()> &cancelled) {
            return PageLines::read(image, cancelled);
        };
    j.run = [scan, finder = std::move(finder)](JobRunner::Context &c) {
        return finder(scan, [&c] { return c.cancelled(); });
    };
    j.land = [&s](PageLines::Reading &reading) {
        s.found.reading = reading;
        s.found.scan = s.model.ScanFile;
        s.found.ready = true;
        CalibrationFlow::LinesFound(s);
    };
    return j;
}

QString topsKey(const RunState &s) {
    return LineProposals::topsKey(s.model, s.layout) +
           QStringLiteral("|%1|%2").arg(s.ScanLoads).arg(s.TransReads);
}

QString topsWanted(const RunState &s) {
    return LineProposals::topsWanted(s) ? topsKey(s) : QString();
}

JobRunner::Job<QList<PieceTop>> readTops(RunState &s, const QImage &scan, FieldReaderFactory readers,
                                         bool checkTesseract) {
    JobRunner::Job<QList<PieceTop>> j;
    j.key = topsKey(s);
    j.keyNow = [&s] { return topsKey(s); };
    // Captured by value here, so the lines must already have landed when this job is built.
    j.run = [scan, found = LineProposals::partRead(s.found.reading, s.layout), model = s.model,
             layout = s.layout, readers = std::move(readers), checkTesseract](JobRunner::Context &c) {
        QList<PieceTop> none;
        // With three columns, a run that cannot read still returns three empty tops.
        for (int k = 0; k < found.columns.size(); ++k)
            none << PieceTop();
        if (checkTesseract && !TesseractReader::available(nullptr))
            return none;
        const std::unique_ptr<FieldReader> reader = readers ? readers() : nullptr;
        return reader
                   ? PieceTops::identify(scan, found, model, layout, *reader, [&c] { return c.cancelled(); })
                   : none;
    };
    j.land = [&s](QList<PieceTop> &tops) {
        s.found.tops = tops;
        // Stored without the load and read counts that this file's topsKey appends.
        s.found.topsFor = LineProposals::topsKey(s.model, s.layout);
        CalibrationFlow::LinesFound(s);
    };
    return j;
}

} // namespace WindowJobs
