#pragma once

#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QString>

// The checks behind the statistics warnings and the report: each run of one kind hands out its
// report lines one call at a time. The cursor lives here between calls; the model and the layout
// are read when a call is made, so they may change between runs.
class Checks {
public:
    enum Kind {
        Queries = 1,
        OutOfSequence = 2,
        SuspectAge = 3,
        FlaggedRecords = 4,
        MissingSurnames = 5,
        FileNames = 6
    };

    Checks(const Transcription &model, const PeriodLayout &layout) : m_(model), layout_(layout) {}

    // Next result of a run of `kind`. A call with a kind other than the run in progress starts a
    // new run and gets the kind's heading in title (empty on later calls). Returns true with the
    // report line in line; false with line empty when the run is over, and the cursor is reset so
    // that the next call starts again. A kind outside 1..6 returns false at once.
    bool RunChecks(int kind, QString &title, QString &line);

    static QString heading(int kind);
    // "nnn text": n right-aligned in three characters (line 1000 shows as "000"), a blank, text.
    static QString reportLine(int n, const QString &lineText);

    // The check cursor.
    qint16 CheckKind = -1;
    qint16 CheckPos = 0;       // a line number, or for file names 1 the scan and 2 the transcription
    bool CheckPending = false; // the second line of an out-of-order pair is still to come

private:
    bool matches(int kind, int n) const;
    bool outOfOrder(int n) const;
    QString fileNameWarning(int pos) const;
    void reset();

    const Transcription &m_;
    const PeriodLayout &layout_;
};
