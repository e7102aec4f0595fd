#pragma once

#include "pagelines/LineFinder.h"
#include "pagereading/FieldReader.h"
#include "state/FoundLines.h"
#include "threads/JobRunner.h"

#include <QImage>
#include <QList>
#include <QString>

struct RunState;

// The window's work in the background besides the page reading (PageReadingRun): the line finder
// and, on a scan of part of a page, the entries at its pieces' tops. Each is wanted by a key of what
// it reads; the job copies its input, stops between its stages once cancelled, and lands in
// RunState::found only while its key holds.
namespace WindowJobs {

// The runner's slots.
enum Slot { FindingLines, ReadingTops, ReadingPage, LiningUp };

// The finder's key for the scan shown: its file and the count of its load; empty while it needs no
// finding (no scan, or its lines found).
QString linesWanted(const RunState &s);
QString linesKey(const RunState &s);
// The line finder: PageLines::read, or a test's.
using LineFinder =
    std::function<PageLines::Reading(const QImage &scan, const std::function<bool()> &cancelled)>;
// The page is read once, as every layout it might have, so a scan type chosen later needs no second
// run. The picture is shared, not copied: the view keeps it unchanged while it is shown.
JobRunner::Job<PageLines::Reading> findLines(RunState &s, const QImage &scan, LineFinder finder = {});

// The piece tops' key for the scan, transcription and layout now; empty while none is wanted.
QString topsWanted(const RunState &s);
QString topsKey(const RunState &s);
// No reader (Tesseract's language file missing) or nothing read clearly: no top is told.
JobRunner::Job<QList<PieceTop>> readTops(RunState &s, const QImage &scan, FieldReaderFactory readers,
                                         bool checkTesseract);

} // namespace WindowJobs
