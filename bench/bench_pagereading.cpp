// Speed of the page reader: a drawn page of 375 entries (three columns of 125 lines at 300 dpi, the
// print of 1866) calibrated from where its entries are printed, read on every thread but one, on 8
// and on 2; seconds a page and per 100 entries.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_pagereading
#include "BenchSupport.h"
#include "SamplePages.h"
#include "TruthCalibration.h"

#include "pagereading/PageReading.h"
#include "pagereading/TesseractReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using Bench::figure;

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString why;
    if (!TesseractReader::available(&why)) {
        std::fprintf(stderr, "bench_pagereading: %s\n", qPrintable(why));
        return 1;
    }
    SamplePages::Sample s = SamplePages::sampleNamed(QStringLiteral("1866B3-0244"));
    s.style.pitchPt = 5.95; // 125 lines a column, as the full pages of the period
    s.faultOutOfOrder = false;
    s.faultQuery.clear();
    s.typingErrorsPer100 = 3;
    QTemporaryDir dir;
    SamplePages::Result made;
    QString error;
    if (!SamplePages::makeSample(s, SamplePages::Options{}, dir.path(), &made, &error)) {
        std::fprintf(stderr, "bench_pagereading: %s\n", qPrintable(error));
        return 1;
    }
    const Calibrated c = calibrate(made, SamplePages::readTruth(made.truthPath), 0.4);
    const QImage scan = QImageReader(made.scanPath).read();
    if (!c.ok || scan.isNull()) {
        std::fprintf(stderr, "bench_pagereading: the page could not be calibrated\n");
        return 1;
    }
    const int all = std::max(1, QThread::idealThreadCount() - 1);
    std::printf("entries on the page: %d; threads: %d of %d\n", made.entries, all,
                QThread::idealThreadCount());
    struct Run {
        const char *name;
        int threads;
        double pageGoal; // seconds
    };
    for (const Run &run : {Run{"all threads", all, 3}, Run{"8 threads", 8, 3}, Run{"2 threads", 2, 10}}) {
        if (run.threads > all && run.threads != 2)
            continue;
        PageReading job(PageReadingInput{scan, c.model, c.layout, c.calib, c.view, {}, {}},
                        TesseractReader::factory());
        job.setThreads(run.threads);
        QElapsedTimer t;
        t.start();
        const PageReadingResult r = job.run();
        const double seconds = t.nsecsElapsed() / 1e9;
        const int n = std::max(1, int(r.entries.size()));
        std::printf("%s: %d entries read, %d doubtful\n", run.name, int(r.entries.size()),
                    int(r.doubts.size()));
        figure(QByteArray("seconds a 375-entry page, ") + run.name, seconds * 375.0 / n, run.pageGoal);
        figure(QByteArray("seconds per 100 entries, ") + run.name, seconds * 100.0 / n,
               run.pageGoal * 100 / 375);
    }
    return 0;
}
