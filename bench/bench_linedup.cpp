// Pages lined up from their print, with no key pressed, in the whole window with the real page
// reader, their transcriptions typed with slips (3 in a hundred entries): the standard samples, the
// varied set, one page of every other period and the measuring set of every kind of whole-page scan
// (parts of a page are lined up stage by stage, their tops told by a reading of their own). Per
// kind: the share of pages that open lined up with no key pressed, the share lined up once the scan
// type is chosen with C where the file name's guess is not the page's layout, and of those lined
// up, the share with every entry, stepped with ENTER from the first to the last, within a quarter
// of a line of its print. A wrong calibration taken without a key is worse than none: that last
// share must stay 100 %. And the check's margin: each lined-up page's columns put an entry up or
// down, read again; the share of those the check lets pass must stay 0.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_linedup
// BENCH_QUICK=1: the three standard pages. BENCH_ONLY=1996M-1414: the pages of that name alone.
#include "BenchSupport.h"
#include "EnterAlone.h"

#include "desktop/ScanView.h"
#include "flow/LineUpFromPrint.h"
#include "flow/WindowJobs.h"
#include "threads/JobRunner.h"
#include "transcription/PeriodPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <cstdio>

using Bench::figure;
using namespace EnterAlone;

namespace {

constexpr int SlipsPer100 = 3;

struct Lined {
    bool linedUp = false;     // with no key pressed
    bool afterChoice = false; // once the scan type was chosen with C
    bool allWithin = false;   // every entry within a quarter of a line, stepped with ENTER
    QString wrong;
    QString why; // lined up only once the scan type was chosen: why not before
    // Of the columns lined up, each put an entry up or down instead: how many, and how many of them
    // the first-entries check let pass.
    int offColumns = 0, offPassed = 0;
};

struct Tally {
    int pages = 0, linedUp = 0, afterChoice = 0, within = 0, offColumns = 0, offPassed = 0;
    void add(const Lined &o) {
        ++pages;
        offColumns += o.offColumns;
        offPassed += o.offPassed;
        linedUp += o.linedUp ? 1 : 0;
        afterChoice += o.linedUp || o.afterChoice ? 1 : 0;
        within += (o.linedUp || o.afterChoice) && o.allWithin ? 1 : 0;
    }
};

// Decided: the lines found and, where they proposed the first stage, the lining up tried and landed.
bool decided(SampleRun &r) {
    const RunState &s = r.s();
    if (!s.found.ready || s.found.scan != s.model.ScanFile)
        return false;
    if (s.calib.CalibStage == 0)
        return true;
    return !r.app->jobs().busy(WindowJobs::LiningUp) &&
           (!s.found.proposed || s.found.linedUpFor.startsWith(s.model.ScanFile + QLatin1Char('|')));
}

// The margin of the first-entries check: the page's calibration with every column's first entry
// taken as the one below it (the box an entry up) or the one above (an entry down, from column 2),
// its heads read again by the real reader. Each column that passes so would line a page up wrong.
void offByAnEntry(SampleRun &r, Lined &out) {
    const RunState &s = r.s();
    const auto *view = r.window()->findChild<ScanView *>();
    if (!view)
        return;
    for (int step : {1, -1}) {
        Calibration c = s.calib;
        QList<int> shifted;
        for (int k = 1; k <= s.layout.NumColumns && k <= 6; ++k) {
            const int line = step > 0 ? PeriodPrint::NextPrintedEntry(s.model, int(c.ColFirst[k]))
                                      : PeriodPrint::PreviousPrintedEntry(s.model, int(c.ColFirst[k]));
            if (line >= 1 && line <= s.model.LineCount && (step > 0 || k > 1)) {
                c.ColFirst[k] = line;
                shifted << k;
            }
        }
        const LineUpFromPrint::HeadsCheck heads = LineUpFromPrint::headsCheck(s, view->image(), c, s.layout);
        const QList<bool> agree = LineUpFromPrint::columnsAgree(heads, r.readers);
        for (int k : shifted) {
            ++out.offColumns;
            out.offPassed += agree.value(k - 1) ? 1 : 0;
        }
    }
}

Lined measure(const SamplePages::Sample &base) {
    Lined out;
    SamplePages::Sample sample = base;
    sample.typingErrorsPer100 = SlipsPer100;
    QTemporaryDir dir;
    SamplePages::Options options;
    options.small = true;
    options.dpi = 150;
    SamplePages::Result made;
    if (!SamplePages::makeSample(sample, options, dir.path(), &made, &out.wrong))
        return out;
    const QList<SamplePages::TruthRow> rows = SamplePages::readTruth(made.truthPath).rows;
    const SampleLayout layout = layoutOf(sample);
    Run r(dir.filePath(QStringLiteral("settings.ini")), layout);
    r.lineUp = true;
    r.app->openFiles(made.scanPath, made.transcriptionPath);
    RunState &s = r.s();
    if (!QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage >= 1; }, AnswerWaitMs) ||
        !QTest::qWaitFor([&] { return decided(r); }, AnswerWaitMs)) {
        out.wrong = QStringLiteral("not decided");
        return out;
    }
    out.linedUp = s.calib.CalibStage == 0;
    if (!out.linedUp && (s.layout.NumColumns != layout.numColumns || s.layout.ScanType != layout.scanType)) {
        // Why not with no key: the scan type asked (or remembered), the page not plainly showing
        // another layout, or not lined up in the one it shows.
        out.why = s.layout.ScanTypeChosen ? QStringLiteral("the scan type was asked")
                  : LineProposals::layoutNote(s).isEmpty()
                      ? QStringLiteral("the page's own layout not told")
                      : QStringLiteral("not lined up in the layout the page shows");
        r.key(Qt::Key_C);
        if (!QTest::qWaitFor([&] { return decided(r); }, AnswerWaitMs))
            out.wrong = QStringLiteral("not decided once the scan type was chosen");
        out.afterChoice = s.calib.CalibStage == 0;
    }
    if (!out.linedUp && !out.afterChoice) {
        // Why not: the lines found proposed no first stage, or not every stage, or the first
        // entries were not read as typed.
        out.wrong = !s.found.proposed ? QStringLiteral("not lined up: no first stage proposed")
                    : !LineUpFromPrint::proposed(s)
                        ? QStringLiteral("not lined up: a later stage not proposed")
                        : QStringLiteral("not lined up: first entries not read surely");
        return out;
    }
    offByAnEntry(r, out);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            r.key(Qt::Key_Return);
        if (s.model.CurrentLine != rows[i].line || offDown(s, rows[i]) > 0.25 ||
            offAcross(s, rows[i]) > 2.0) {
            out.wrong = QStringLiteral("entry %1 (column %2, line %3 shown for %4) %5 lines off")
                            .arg(rows[i].entry)
                            .arg(rows[i].column)
                            .arg(s.model.CurrentLine)
                            .arg(rows[i].line)
                            .arg(offDown(s, rows[i]), 0, 'f', 2);
            return out;
        }
    }
    out.allWithin = true;
    return out;
}

double share(int n, int of) {
    return of > 0 ? double(n) / of : 0.0;
}

void line(const QString &kind, const Tally &t) {
    std::printf("%-24s %3d pages  lined up with no key %5.1f %%  once the scan type chosen %5.1f %%  "
                "of those, every entry within a quarter line %5.1f %%\n",
                qPrintable(kind), t.pages, 100 * share(t.linedUp, t.pages),
                100 * share(t.afterChoice, t.pages), 100 * share(t.within, t.afterChoice));
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    Bench::setting("bench_linedup");
    QString why;
    if (!TesseractReader::available(&why)) {
        std::fprintf(stderr, "bench_linedup: %s; no page can be lined up from its print\n", qPrintable(why));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    QStringList kinds;
    QHash<QString, Tally> byKind;
    Tally all;
    const QString only = qEnvironmentVariable("BENCH_ONLY"); // one page's base name: that page alone
    const auto page = [&](const QString &kind, const SamplePages::Sample &s) {
        if (partOfAPage(layoutOf(s)) || (!only.isEmpty() && s.base != only))
            return;
        const Lined o = measure(s);
        if (!byKind.contains(kind))
            kinds << kind;
        byKind[kind].add(o);
        all.add(o);
        if (!o.wrong.isEmpty())
            std::printf("  %s (%s): %s\n", qPrintable(describe(s)), qPrintable(kind), qPrintable(o.wrong));
        else if (o.afterChoice)
            std::printf("  %s (%s): lined up once the scan type was chosen; with no key, %s\n",
                        qPrintable(describe(s)), qPrintable(kind), qPrintable(o.why));
    };
    for (const SamplePages::Sample &s : SamplePages::standardSamples())
        page(QStringLiteral("standard"), s);
    if (!Bench::quick()) {
        for (const SamplePages::Sample &s : SamplePages::variedSamples(16))
            page(QStringLiteral("varied"), s);
        for (const SamplePages::Sample &s : SamplePages::periodSamples())
            page(QStringLiteral("other periods"), s);
        for (const SamplePages::Sample &s : SamplePages::pageKinds())
            page(s.kind, s);
    }
    for (const QString &kind : kinds)
        line(kind, byKind[kind]);
    line(QStringLiteral("all whole pages"), all);
    std::printf("columns put an entry up or down: %d, of which the first-entries check passed %d\n",
                all.offColumns, all.offPassed);
    // Goals: nine pages in ten lined up once their layout is known, and never one wrong.
    const Bench::Measured how{"the window's own; the first entries read on the reading's threads",
                              "the pages measured, in this run"};
    figure("pages not lined up with no key pressed, share", 1 - share(all.linedUp, all.pages), 0.1, how);
    figure("pages not lined up once the scan type is chosen, share", 1 - share(all.afterChoice, all.pages),
           0.1, how);
    figure("lined-up pages with an entry over a quarter line off, share",
           1 - share(all.within, all.afterChoice), 0, {how.threads, "the pages lined up, in this run"});
    figure("columns an entry off that the first-entries check passes, share",
           share(all.offPassed, all.offColumns), 0,
           {how.threads, "the lined-up pages' columns each put an entry up and down, in this run"});
    std::fprintf(stderr, "bench_linedup: %.0f s\n", clock.elapsed() / 1000.0);
    return 0;
}
