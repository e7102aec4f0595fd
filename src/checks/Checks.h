#pragma once

#include "checks/Finding.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QString>

// The checks of the check table handed out one report line per call, as the statistics window
// pulls them. The cursor lives here between calls; a run takes its findings from the model and
// the layout when it starts, so they may change between runs.
class Checks {
public:
    Checks(const Transcription &model, const PeriodLayout &layout) : m_(model), layout_(layout) {}

    // Next result of a run of `kind`, the kind of a row of the check table. A call with a kind other
    // than the run in progress starts a new run and gets the kind's heading in title (empty on later
    // calls). Returns true with the report line in line; false with line empty when the run is
    // over, and the cursor is reset so that the next call starts again. A kind without a check
    // returns false at once.
    bool RunChecks(int kind, QString &title, QString &line);

    // The heading of kind, empty when there is no such check.
    static QString heading(int kind);
    static QString reportLine(int n, const QString &lineText) { return NumberedLine(n, lineText); }

    // The check cursor.
    qint16 CheckKind = -1;
    qint16 CheckPos = 0;       // a line number, or for file names 1 the scan and 2 the transcription
    bool CheckPending = false; // the second line of an out-of-order pair is still to come

private:
    void reset();

    const Transcription &m_;
    const PeriodLayout &layout_;
    Findings run_; // the findings of the run in progress
    int runKind_ = -1;
};
