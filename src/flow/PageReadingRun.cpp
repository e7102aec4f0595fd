/*
 * Decides whether the printed page can be read now, describes that reading as a background job and
 * puts its answer into s.reading. The order is ask, same, started, job: ask gives what would be
 * read, same tells whether the state already holds it, and started records it for job to build on.
 * While the job runs, its key is compared with the state through keyNow, which asks again.
 * Progress and the result then go through progressed, finished or unavailable, while stopped
 * empties the reading.
 */
#include "flow/PageReadingRun.h"

#include "flow/ScanReading.h"
#include "geometry/LineProposals.h"
#include "geometry/PageGeometry.h"
#include "pagereading/ReadingReport.h"
#include "pagereading/TesseractReader.h"
#include "platform/ImageView.h"
#include "platform/ThreadPriority.h"
#include "presentation/ReadingNote.h"
#include "state/RunState.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace PageReadingRun {

namespace {

// Columns a pixel or two apart after a zoom's rounding are the same columns.
constexpr double SamePlace = 2.0;

// Each axis is tested by itself, the limit included: with by at 2, points 2 pixels apart across
// and 2 down are near, 2.1 across are not.
bool near(QPointF a, QPointF b, double by) {
    return std::abs(a.x() - b.x()) <= by && std::abs(a.y() - b.y()) <= by;
}

} // namespace

std::optional<Ask> ask(const RunState &s, QSize scan, double zoomFactor) {
    const Transcription &m = s.model;
    // A reason left in unavailable refuses every later reading while it stands. The zoom is
    // refused at zero because it becomes a divisor below.
    if (!s.reading.unavailable.isEmpty() || scan.isEmpty() || m.ScanFile.isEmpty() || m.LineCount < 1 ||
        zoomFactor <= 0)
        return std::nullopt;
    Ask a;
    Calibration &c = a.calibration;
    PrintedLines::View &view = a.view;
    view.twipsPerPixelX = s.twips.PerPixelX;
    view.twipsPerPixelY = s.twips.PerPixelY;
    view.rotation = s.RotationAngle;
    view.imageSize = scan;
    // The run's own finished calibration comes first, with the view's present zoom, and the
    // reading begins at the entry the user is on.
    if (s.calib.CalibStage == 0 && !s.calib.CalibIncomplete) {
        c = s.calib;
        view.zoomFactor = zoomFactor;
        // While the columns are being calibrated the record's calibration stands in, if it can be
        // had. No zoom is set in this branch: the division below uses the one in view after the
        // call. Its reading begins at the first entry.
        a.fromLine = std::max<int>(1, m.CurrentLine);
    } else if (s.calib.CalibStage != 0 && s.history.HistIndex >= 1 && s.history.HistIndex <= 10 &&
               ScanReading::rememberedCalibration(s.history.records[s.history.HistIndex], s.layout, m, c,
                                                  view)) {
        // Lined up by its record while the user goes over the columns again: read at once.
        c.CalibStage = 0;
        c.CalibIncomplete = false;
        a.fromLine = 1;
    } else {
        return std::nullopt;
    }
    // Without a positive step down the page, the entries of a column would all fall on one place
    // or run upwards.
    if (c.LineIncrTop <= 0)
        return std::nullopt;
    // Twips to one scan pixel. At 15 twips a pixel and zoom 0.5 that is 7.5, so a column at 1500
    // twips stands at pixel 200; at zoom 1 the same column is at 3000 twips, and 3000 / 15 is 200
    // again.
    const double sx = view.zoomFactor * view.twipsPerPixelX, sy = view.zoomFactor * view.twipsPerPixelY;
    // Columns beyond the layout keep a top of (0, 0), so they compare equal in same; element 0 is
    // not used.
    for (int k = 1; k <= std::min<int>(s.layout.NumColumns, 6); ++k)
        a.tops[size_t(k)] = QPointF(c.ColLeft[k] / sx, c.ColTop[k] / sy);
    a.step = QPointF(c.LineIncrLeft / sx, c.LineIncrTop / sy);
    return a;
}

// To be called after started: withoutHeading and printedAs come from s.reading, and before that
// they would be those of the last reading.
PageReadingInput input(const RunState &s, const Ask &a, const QImage &scan) {
    // A copy of its own, so that the line jumps can be worked out for this calibration without
    // changing the run's table, and the job does not share that table with the window.
    auto model = std::make_shared<Transcription>(s.model);
    // The line jumps of the columns read by (a remembered calibration's may differ from the run's).
    PageGeometry::CalcLineJump(*model, s.layout, a.calibration.ColFirst);
    return PageReadingInput{scan,   std::move(model),         s.layout,           a.calibration,
                            a.view, s.reading.withoutHeading, s.reading.printedAs};
}

// A finished reading counts as well as a running one, so a page already read is not read again
// while nothing it was made for has changed.
bool same(const PrintReading &r, const RunState &s, const Ask &a) {
    // The entries as read, not the file's stamp: a notice of a change takes the new stamp while the
    // table still holds the old typing.
    if (r.phase == PrintReading::Phase::Idle || r.scan != s.model.ScanFile || r.scanLoad != s.ScanLoads ||
        r.transRead != s.TransReads)
        return false;
    const Calibration &c = a.calibration;
    // All six columns are compared, not just those of the layout; their first entries must be
    // equal, while their tops may differ by the rounding of a zoom.
    for (int k = 1; k <= 6; ++k)
        if (r.calib.ColFirst[k] != c.ColFirst[k] || !near(r.tops[size_t(k)], a.tops[size_t(k)], SamePlace))
            return false;
    // A line step a hundredth of a pixel out is a line out a hundred lines down.
    return near(r.step, a.step, 0.01) && r.rotation == a.view.rotation;
}

void started(RunState &s, const Ask &a) {
    PrintReading &r = s.reading;
    // The reason is carried over the reset, since it holds for the run and not for one reading.
    const QString unavailable = r.unavailable;
    r = PrintReading();
    r.unavailable = unavailable;
    r.phase = PrintReading::Phase::Reading;
    r.scan = s.model.ScanFile;
    r.trans = s.TransFileStamp;
    r.scanLoad = s.ScanLoads;
    r.transRead = s.TransReads;
    r.calib = a.calibration;
    r.tops = a.tops;
    r.step = a.step;
    r.rotation = a.view.rotation;
    // Only the run's own calibration may stand on the places found (a remembered one is read as typed).
    if (s.calib.CalibStage == 0 && !s.calib.CalibIncomplete) {
        // The job's input takes these two from here, so they have to be set before job is called.
        const EntryPlacement::Placement p = LineProposals::printedPlacement(s);
        r.withoutHeading = p.withoutHeading;
        r.printedAs = p.printedAs;
    }
    r.status = QStringLiteral("Reading the page ...");
}

// Made from what started stored, so it stays the same text until the reading ends or another
// starts. Once the phase is no longer Reading it is empty.
QString key(const PrintReading &r) {
    if (r.phase != PrintReading::Phase::Reading)
        return QString();
    QString k = QStringLiteral("%1|%2|%3|%4").arg(r.scan).arg(r.scanLoad).arg(r.transRead).arg(r.rotation);
    for (int c = 1; c <= 6; ++c)
        k += QStringLiteral("|%1@%2,%3")
                 .arg(r.calib.ColFirst[c])
                 .arg(r.tops[size_t(c)].x())
                 .arg(r.tops[size_t(c)].y());
    return k + QStringLiteral("|%1,%2").arg(r.step.x()).arg(r.step.y());
}

JobRunner::Job<Answer> job(RunState &s, const Ask &a, const QImage &scan, FieldReaderFactory readers,
                           bool checkTesseract, QThreadPool *pool) {
    JobRunner::Job<Answer> j;
    j.key = key(s.reading);
    j.pool = pool;
    // Gives the stored reading's key, not one made from the fresh ask: a top moved by a zoom's
    // rounding is still the same reading but would be written with other digits. Without a view
    // the zoom is 0, ask gives nothing and the key is empty. It refers to s, which has to outlive
    // the job.
    j.keyNow = [&s, size = scan.size()] {
        const auto now = ask(s, size, s.im ? s.im->ZoomFactor() : 0);
        return now && same(s.reading, s, *now) ? key(s.reading) : QString();
    };
    // Everything the work needs is captured by value, so it does not touch the run state; that is
    // left to progressed and land.
    j.run = [in = input(s, a, scan), from = a.fromLine, readers = std::move(readers),
             checkTesseract](JobRunner::Context &c) {
        lowerThisThreadsPriority();
        Answer answer;
        // Returns with just the reason filled in, by which land tells this case from a result.
        if (checkTesseract && !TesseractReader::available(&answer.unavailable))
            return answer;
        PageReading reading(in, readers);
        reading.setThreads(PageReading::besideWindow(QThread::idealThreadCount()));
        // Begun at entry 120 of 375, the reading goes on to 375 and then takes 1 to 119, so the
        // entries near the user come early.
        reading.setWrapAround(true);
        reading.setCancelCheck([cancel = c.cancel] { return cancel.raised(); });
        reading.setProgress([&c](const EntryRead &, int done, int total) { c.progress(done, total); });
        answer.result = reading.run(from);
        return answer;
    };
    j.progressed = [&s](int done, int total) { progressed(s.reading, done, total); };
    j.land = [&s](Answer &answer) {
        if (!answer.unavailable.isEmpty())
            unavailable(s, answer.unavailable);
        else
            finished(s, answer.result);
    };
    return j;
}

QString progressText(int done, int total) {
    return QStringLiteral("Reading the page: %1 of %2 entries").arg(done).arg(total);
}

QString outcomeText(const PageReadingResult &result) {
    const QString read = ReadingReport::summary(result);
    const int doubtful = int(result.doubts.size());
    // With no doubts but some entries not read, the agreement is claimed just for those read.
    if (doubtful == 0)
        return QStringLiteral("Page read: %1, the print agrees with the typing%2")
            .arg(read, result.notRead.isEmpty() ? QString() : QStringLiteral(" of those read"));
    return QStringLiteral("Page read: %1, %2 doubtful (D: next, SHIFT+D: previous)").arg(read).arg(doubtful);
}

// The phase test drops a report that comes when no reading is running, so it cannot overwrite the
// outcome's status.
void progressed(PrintReading &r, int done, int total) {
    // A job reports before it has counted its entries: "0 of 0" would flash before the count.
    if (r.phase != PrintReading::Phase::Reading || total <= 0)
        return;
    r.done = done;
    r.total = total;
    r.status = progressText(done, total);
}

void finished(RunState &s, const PageReadingResult &result) {
    PrintReading &r = s.reading;
    // Nothing is taken from a cancelled reading: it did not get to the end, and the state may
    // already stand for something else.
    if (result.status == PageReadingResult::Status::Cancelled)
        return;
    r.phase = PrintReading::Phase::Done;
    r.doubts.clear();
    r.notRead.clear();
    // A reading that failed is Done too, with its message as status. It therefore still matches in
    // same and is not started over for an unchanged page.
    if (result.status != PageReadingResult::Status::Read) {
        r.status = result.message;
    } else {
        for (const EntryDoubt &d : result.doubts) {
            PrintReading::Doubt doubt{d.line, {}, d.score};
            for (const FieldDoubt &f : d.fields)
                doubt.fields << PrintReading::Field{PrintedFields::fieldName(f.field, s.model), f.typed,
                                                    f.read, f.confidence};
            r.doubts.insert(d.line, doubt);
        }
        for (const EntryNotRead &e : result.notRead)
            r.notRead.insert(e.line, ReadingReport::whyText(e.why));
        r.status = outcomeText(result);
    }
    r.report = ReadingReport::lines(result, s.model, QStringLiteral("the calibration of this run"));
    // During calibration the doubts are stored but no note is shown. The range test is needed
    // because the current line can stand outside the entries, for example one past the last.
    if (s.calib.CalibStage == 0 && s.model.CurrentLine >= 1 && s.model.CurrentLine <= s.model.LineCount)
        ReadingNote::show(r, s.model.CurrentLine, s.notes);
    s.pending.stats = true;
}

void unavailable(RunState &s, const QString &why) {
    // This comes first because it replaces the whole reading; a reason set before it would
    // survive, but the status and the phase would not be those of this call. The text set below
    // makes ask refuse from then on.
    stopped(s);
    QString text = why;
    // An empty text has no first character to change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    s.reading.unavailable = text;
    s.reading.status = text;
}

void stopped(RunState &s) {
    PrintReading &r = s.reading;
    // Noted before the reset empties both: the statistics need renewing if there was something to
    // take away, and a renewal already pending is kept.
    const bool had = !r.doubts.isEmpty() || !r.report.isEmpty();
    const QString unavailable = r.unavailable;
    r = PrintReading();
    r.unavailable = unavailable;
    r.status = unavailable;
    // Shown from the emptied reading, so that the entry's note does not go on telling of doubts
    // that are gone.
    ReadingNote::show(r, s.model.CurrentLine, s.notes);
    s.pending.stats = s.pending.stats || had;
}

} // namespace PageReadingRun
