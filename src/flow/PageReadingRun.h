#pragma once

#include "pagereading/PageReading.h"
#include "threads/JobRunner.h"

#include <QSize>
#include <optional>

class QThreadPool;

struct PrintReading;
struct RunState;

// The reading of the printed page in the window's run: when it is wanted, what it reads, and its
// answers put into the run state. The job runs through the window's JobRunner, which hands its
// progress and its result back here on the user interface's thread.
namespace PageReadingRun {

struct Answer {
    PageReadingResult result;
    QString unavailable; // no reader can start at all: why
};

// What a reading would be for now: the job's input and where its columns stand in the scan's own
// pixels (so a zoom, which moves the calibration's twips, is the same reading).
struct Ask {
    Calibration calibration;
    PrintedLines::View view;
    int fromLine = 0;
    std::array<QPointF, 7> tops{}; // 1..6: the column tops, scan pixels
    QPointF step;                  // one printed line, scan pixels
};

// The reading wanted for the scan shown (its size in pixels and the view's zoom): after the
// calibration, or at once for a scan lined up by the calibration its record remembers; nothing while
// the columns are not known, or when no page can be read in this run.
std::optional<Ask> ask(const RunState &s, QSize scan, double zoomFactor);
// The job's input for it: copies of what it reads (the picture is shared, not copied).
PageReadingInput input(const RunState &s, const Ask &a, const QImage &scan);

// Whether the reading the state holds (running or done) is the one asked for.
bool same(const PrintReading &r, const RunState &s, const Ask &a);

// A reading starts: the state forgets the last one's doubts and remembers what this one is for,
// with the entries the lines found show without the surname heading their typing gives them when the
// run's columns stand where they were found (the input reads them by it). Those follow from what the
// reading is for (the scan's lines, the transcription, the columns), so they are not asked for at
// every event.
void started(RunState &s, const Ask &a);
// What the reading the state holds is for, as the runner keys its job; empty when none runs.
QString key(const PrintReading &r);
// The job for the reading just started: it reads a copy of the run's input on pool at a low
// priority, from the entry asked round the whole page, and stops between entries once cancelled;
// its answer and progress land in s only while the reading asked for is still the one started
// (scan, transcription, columns). checkTesseract: the reader's language file is looked for first.
JobRunner::Job<Answer> job(RunState &s, const Ask &a, const QImage &scan, FieldReaderFactory readers,
                           bool checkTesseract, QThreadPool *pool);
void progressed(PrintReading &r, int done, int total);
// The answer put into the state; the entry shown gets its note.
void finished(RunState &s, const PageReadingResult &result);
// No page can be read in this run (the reader's language file is missing): said once, in the
// footer, and no reading is tried again.
void unavailable(RunState &s, const QString &why);
// The reading stopped (a reload, a new scan, the columns moved): nothing is known of the page.
void stopped(RunState &s);

QString progressText(int done, int total); // "Reading the page: 120 of 375 entries"
// "Page read: 337 of 375 entries; 38 not read, 12 doubtful (D: next, SHIFT+D: previous)"
QString outcomeText(const PageReadingResult &result);

} // namespace PageReadingRun
