#pragma once

#include "platform/FileStamp.h"
#include "state/Calibration.h"
#include "state/EntryLayout.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// What the reading of the printed page found, for the scan and the version of the transcription it
// read: the entries whose print and typing seem to disagree, by their transcription line. Filled at
// the end of the events that hand the reader's answers over; the box's notes, the D keys, the
// Statistics window and the report show it.
struct PrintReading {
    struct Field {
        QString name;  // "forenames", "page" ...
        QString typed; // as the transcription has it
        QString read;  // what the print seems to say
        int confidence = 0;
    };
    struct Doubt {
        int line = 0;
        QVector<Field> fields;
        double score = 0; // the higher, the surer the print disagrees
    };

    enum class Phase {
        Idle,    // nothing asked yet for this scan and transcription
        Reading, // a reading runs
        Done,    // its answer is in (doubts, or why there are none)
    };
    Phase phase = Phase::Idle;

    // What the reading belongs to: a scan, the transcription's version and the columns read by.
    QString scan;
    FileStamp trans;
    int scanLoad = 0, transRead = 0; // RunState's counts when it started
    Calibration calib;
    std::array<QPointF, 7> tops{}; // 1..6: the column tops in the scan's own pixels
    QPointF step;                  // one printed line, in the scan's pixels
    double rotation = 0;
    QList<int> withoutHeading;    // the entries read as printed without the heading typed for them
    QList<EntryLayout> printedAs; // the entries read as the print sets them down, otherwise than typed

    int done = 0, total = 0;
    QString status;          // the footer's status line: the progress, the outcome, or why nothing
    QMap<int, Doubt> doubts; // by transcription line
    QMap<int, QString>
        notRead;         // the entries whose print was not read, by line: why ("lined up outside the scan")
    QStringList report;  // the report's section, when a reading ended
    QString unavailable; // why no page can be read in this run (told once); empty: a reader works
};
