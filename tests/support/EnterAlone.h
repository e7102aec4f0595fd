#pragma once

// Calibration confirmed with ENTER alone on one page, in the whole window with the real page reader,
// as a user who takes every proposal would: each stage's proposal must name the entry printed there
// and stand within a tenth of a line of it, and after the last stage every entry the scan shows must
// be within a quarter of a line; the proposals announced as found are each looked at for how far off
// they stand. Shared by the ENTER-alone test's small set and the bench that measures every kind of
// scan (they compile SamplePages.cpp in).

#include "SamplePages.h"
#include "SampleRun.h"

#include "geometry/LineProposals.h"
#include "pagereading/TesseractReader.h"
#include "platform/ImageView.h"
#include "state/RunState.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace EnterAlone {

// How long a page may take to be opened, its lines found and a part's column tops read: a busy
// machine (a sanitizer run on two cores) needs many times what an idle one does, and a wait ends as
// soon as the answer is there.
constexpr int AnswerWaitMs = 120000;

// With the real page reader, which tells the tops of a part's columns.
struct Run : SampleRun {
    Run(const QString &storePath, const SampleLayout &layout) : SampleRun(storePath, layout) {
        readers = TesseractReader::factory();
        lineUp = false; // the stages' proposals are what is measured
    }
};

// How far, in lines, the box stands from the true place of row (down; across). Down, from the place
// the box can reach: it is kept on the scan, so under a line at the scan's very foot (a scan of the top
// of a page cut just below its print) it stands as low as it can.
inline double offDown(const RunState &s, const SamplePages::TruthRow &row) {
    const double k = s.im->ZoomFactor() * s.twips.PerPixelY;
    const double lowest = s.H() - s.box.Height - 20;
    return std::abs(s.calib.PosnTop - std::max(70.0, std::min(row.y * k, lowest))) / (row.pitch * k);
}
inline double offAcross(const RunState &s, const SamplePages::TruthRow &row) {
    const double k = s.im->ZoomFactor() * s.twips.PerPixelX;
    return std::abs(s.calib.PosnLeft - row.x * k) / (row.pitch * k);
}

inline QList<SamplePages::TruthRow> columnRows(const QList<SamplePages::TruthRow> &rows, int column) {
    QList<SamplePages::TruthRow> out;
    for (const SamplePages::TruthRow &r : rows)
        if (r.column == column)
            out << r;
    return out;
}

// One scan to calibrate: its files, where its entries are, the layout to choose, and what to call it.
struct Page {
    QString kind;
    QString scanPath, transcriptionPath;
    QList<SamplePages::TruthRow> rows;
    SampleLayout layout;
};

struct Outcome {
    bool started = false;        // the page opened and its calibration began
    QString wrong;               // the first thing that was wrong; empty when all was right
    bool proposalsRight = false; // every stage was right
    // Of the proposals announced as found: the lines from its entry of the worst (-1 none), and those
    // more than half a line off or in another column.
    double worstAnnounced = -1;
    QStringList farAnnounced;
};

// A scan of a half or a third of a page: its transcription is of the whole page, and which entries
// its column pieces start with is told by reading their names, which stays silent where the print
// does not read surely and leaves the layout's guess.
inline bool partOfAPage(const SampleLayout &layout) {
    return layout.scanType >= 21 && layout.scanType <= 33;
}

// One page calibrated with ENTER alone, at the starting zoom or fully zoomed in.
inline Outcome calibrateWithEnter(const Page &page, bool zoomedIn) {
    using SamplePages::TruthRow;
    Outcome out;
    QTemporaryDir dir;
    Run r(dir.filePath(QStringLiteral("settings.ini")), page.layout);
    r.app->openFiles(page.scanPath, page.transcriptionPath);
    RunState &s = r.s();
    if (!QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs)) {
        out.wrong = QStringLiteral("calibration did not start");
        return out;
    }
    out.started = true;
    const SampleLayout &layout = page.layout;
    if (s.layout.NumColumns != layout.numColumns || s.layout.ScanType != layout.scanType ||
        s.layout.SurnameOwnLine != layout.surnameOwnLine)
        r.key(Qt::Key_C);
    // A user going by ENTER alone presses it once the box has settled: after the finder's answer
    // (without one, the proposals are the page geometry's own).
    if (!QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, AnswerWaitMs))
        qInfo("%s (%s): the finder did not answer", qPrintable(QFileInfo(page.scanPath).fileName()),
              qPrintable(page.kind));
    // On a part of a page, and after the reading of its columns' tops.
    if (LineProposals::isPart(s.layout) &&
        !QTest::qWaitFor([&] { return s.found.topsFor == LineProposals::topsKey(s.model, s.layout); },
                         AnswerWaitMs))
        qInfo("%s (%s): the tops were not read", qPrintable(QFileInfo(page.scanPath).fileName()),
              qPrintable(page.kind));
    // A note saying the scan looks like another layout is followed as it says: C, and that layout.
    // This user reads "one page of N columns" only (the kind of scan the note is for).
    for (const QString &note : s.notes.NoteLines) {
        static const QRegularExpression onePage(QStringLiteral("looks like one page of (\\d) column"));
        const QRegularExpressionMatch said = onePage.match(note);
        if (!said.hasMatch() || !note.contains(QStringLiteral("press the C key")))
            continue;
        const int n = said.captured(1).toInt();
        r.scanTypes.answers.clear();
        r.answerScanTypes(SampleLayout{1, n, layout.surnameOwnLine, n, 1}.choice());
        r.key(Qt::Key_C);
        break;
    }
    if (zoomedIn)
        while (r.tryClick("ZoomIn")) {
        }
    QHash<int, TruthRow> byLine;
    for (const TruthRow &row : page.rows)
        byLine.insert(row.line, row);
    const QList<TruthRow> col1 = columnRows(page.rows, 1);
    for (int stage = 1; stage <= s.layout.NumColumns + 1; ++stage) {
        if (s.found.proposed) {
            const auto named = byLine.constFind(s.model.CurrentLine);
            if (named == byLine.constEnd()) {
                out.farAnnounced << QStringLiteral("stage %1 announces line %2, which the scan does not show")
                                        .arg(stage)
                                        .arg(s.model.CurrentLine);
            } else {
                const double down = offDown(s, *named), across = offAcross(s, *named);
                out.worstAnnounced = std::max(out.worstAnnounced, down);
                if (down > 0.5 || across > 2.0)
                    out.farAnnounced << QStringLiteral("stage %1 announces line %2 %3 lines off, %4 across")
                                            .arg(stage)
                                            .arg(s.model.CurrentLine)
                                            .arg(down, 0, 'f', 2)
                                            .arg(across, 0, 'f', 2);
            }
        }
        const TruthRow target = stage == 1   ? col1.value(0)
                                : stage == 2 ? col1.value(9)
                                             : columnRows(page.rows, stage - 1).value(0);
        if (s.model.CurrentLine != target.line) {
            out.wrong = QStringLiteral("stage %1 proposes line %2, printed there is line %3")
                            .arg(stage)
                            .arg(s.model.CurrentLine)
                            .arg(target.line);
            return out;
        }
        if (offDown(s, target) > 0.1 || offAcross(s, target) > 2.0) {
            out.wrong = QStringLiteral("stage %1 proposal %2 lines off, %3 across")
                            .arg(stage)
                            .arg(offDown(s, target), 0, 'f', 2)
                            .arg(offAcross(s, target), 0, 'f', 2);
            return out;
        }
        r.key(Qt::Key_Return);
    }
    if (s.calib.CalibStage != 0) {
        out.wrong = QStringLiteral("calibration did not end");
        return out;
    }
    out.proposalsRight = true;
    const QList<TruthRow> &rows = page.rows;
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            r.key(rows[i].column != rows[i - 1].column ? Qt::Key_PageDown : Qt::Key_Return);
        if (s.model.CurrentLine != rows[i].line) {
            out.wrong = QStringLiteral("entry %1 not reached").arg(rows[i].entry);
            return out;
        }
        if (offDown(s, rows[i]) > 0.25 || offAcross(s, rows[i]) > 2.0) {
            out.wrong = QStringLiteral("entry %1 (column %2) %3 lines off")
                            .arg(rows[i].entry)
                            .arg(rows[i].column)
                            .arg(offDown(s, rows[i]), 0, 'f', 2);
            return out;
        }
    }
    return out;
}

// A small page drawn into folder, at the sample's own resolution or 150 dpi; false, with why, where
// it cannot be made.
inline bool drawSmall(const SamplePages::Sample &sample, const QString &folder, SamplePages::Result *made,
                      QString *error) {
    SamplePages::Options options;
    options.small = true;
    options.dpi = 150;
    return SamplePages::makeSample(sample, options, folder, made, error);
}

// The same into sub of dir, warning of a page that cannot be made.
inline SamplePages::Result drawn(const SamplePages::Sample &sample, const QTemporaryDir &dir,
                                 const QString &sub) {
    SamplePages::Result made;
    QString error;
    if (!drawSmall(sample, dir.filePath(sub), &made, &error))
        qWarning("%s", qPrintable(error));
    return made;
}

// A drawn page, made where it is measured.
inline Outcome measureDrawn(const QString &kind, const SamplePages::Sample &sample, bool zoomedIn) {
    QTemporaryDir dir;
    SamplePages::Result made;
    Outcome out;
    if (!drawSmall(sample, dir.path(), &made, &out.wrong))
        return out;
    Page page{kind, made.scanPath, made.transcriptionPath, SamplePages::readTruth(made.truthPath).rows,
              layoutOf(sample)};
    return calibrateWithEnter(page, zoomedIn);
}

// The sample in a few words, for the lines that say what went wrong.
inline QString describe(const SamplePages::Sample &s) {
    return QStringLiteral("%1 %2 dpi, skew %3, blur %4, stains %5")
        .arg(s.base)
        .arg(s.dpi > 0 ? s.dpi : 150)
        .arg(s.skewDegrees, 0, 'f', 2)
        .arg(s.blurRadius)
        .arg(s.stains);
}

} // namespace EnterAlone
