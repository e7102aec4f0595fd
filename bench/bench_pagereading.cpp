// Speed and memory of the page reader, on two drawn pages calibrated from where their entries are
// printed: 375 entries (three columns of 125 lines at 300 dpi, the print of 1866), and the window
// bench's 140-megapixel page (1200 dpi, about a thousand entries). Each is read as a check from the
// command line reads it (a thread for every core the process may run on) and, where that differs,
// as the window reads it beside itself, then on one thread (the baseline of the ratios); seconds a
// page, and the resident memory before the reading, at its peak and after it ended. Run it as it is
// and under `taskset -c 0,1`:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_pagereading
// BENCH_QUICK=1: the 375-entry page only, read by the command line's threads. BENCH_LARGE=1: the
// 140-megapixel page only, read by the command line's threads. Beside the seconds, the processor
// seconds of the reading's threads, which other work on the machine changes less.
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

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

using Bench::figure;

namespace {

// The processor seconds the process has used, on all its threads: the work of a reading, whatever
// else the machine runs beside it.
double processorSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Page {
    QByteArray name;
    SamplePages::Sample sample;
    SamplePages::Options options;
    double goalSeconds = 0; // the whole page, on two cores
    bool measureCancel = false;
};

Page entries375() {
    Page p;
    p.name = "375-entry page";
    p.sample = SamplePages::sampleNamed(QStringLiteral("1866B3-0244"));
    p.sample.style.pitchPt = 5.95; // 125 lines a column, as the full pages of the period
    p.sample.faultOutOfOrder = false;
    p.sample.faultQuery.clear();
    p.sample.typingErrorsPer100 = 3;
    p.goalSeconds = 5;
    p.measureCancel = true;
    return p;
}

// As bench_mainwindow draws it.
Page megapixels140() {
    Page p;
    p.name = "140 MP page";
    p.sample = SamplePages::sampleNamed(QStringLiteral("1866B3-0244"));
    p.sample.base = QStringLiteral("1866B3-0999");
    p.sample.format = SamplePages::Format::Jpeg;
    p.sample.style.pitchPt = 2.235; // 332 lines a column
    p.sample.faultOutOfOrder = false;
    p.sample.faultQuery.clear();
    p.options.dpi = 1200;
    p.goalSeconds = 10;
    return p;
}

// A reload, a new scan or a turn of the page while it is read: how long the job takes to stop once
// its cancel flag is raised, in the middle of the page.
void cancelStops(const QImage &scan, const Calibrated &c, int cores) {
    std::vector<double> stops;
    for (int round = 0; round < Bench::rounds(5, 1); ++round) {
        PageReading job(PageReadingInput{scan, c.model, c.layout, c.calib, c.view, {}, {}},
                        TesseractReader::factory());
        job.setThreads(cores);
        std::atomic<bool> raised{false};
        std::atomic<qint64> raisedAt{0};
        QElapsedTimer t;
        t.start();
        job.setCancelCheck([&] { return raised.load(); });
        job.setProgress([&](const EntryRead &, int done, int) {
            if (done == 20 + 10 * round && !raised.exchange(true))
                raisedAt = t.nsecsElapsed();
        });
        job.run();
        if (raised)
            stops.push_back((t.nsecsElapsed() - raisedAt) / 1e9);
    }
    if (!stops.empty())
        figure("seconds from a cancel to the reading's end, the slowest",
               *std::max_element(stops.begin(), stops.end()), 0.1,
               {QByteArray::number(cores) + " readers, one a thread", "none: seconds"});
}

bool bench(const Page &page) {
    QTemporaryDir dir;
    SamplePages::Result made;
    QString error;
    if (!SamplePages::makeSample(page.sample, page.options, dir.path(), &made, &error)) {
        std::fprintf(stderr, "bench_pagereading: %s\n", qPrintable(error));
        return false;
    }
    const Calibrated c = calibrate(made, SamplePages::readTruth(made.truthPath), 0.4);
    const QImage scan = QImageReader(made.scanPath).read();
    if (!c.ok || scan.isNull()) {
        std::fprintf(stderr, "bench_pagereading: the %s could not be calibrated\n", page.name.constData());
        return false;
    }
    const int cores = QThread::idealThreadCount();
    struct Run {
        QByteArray name;
        int threads; // 0: the command line's default
        int shown;
    };
    std::vector<Run> runs{{"command line", 0, cores}};
    if (!Bench::quick() && PageReading::besideWindow(cores) != cores)
        runs.push_back(
            {"beside the window", PageReading::besideWindow(cores), PageReading::besideWindow(cores)});
    // The baseline of the ratios: one thread, as a check from the command line read on two cores.
    if (!Bench::quick() && cores > 1 && !qEnvironmentVariableIsSet("BENCH_LARGE"))
        runs.push_back({"one thread", 1, 1});
    double oneThread = 0, commandLine = 0;
    std::printf("%s: %d x %d pixels, %d entries\n", page.name.constData(), made.imageSize.width(),
                made.imageSize.height(), made.entries);
    for (const Run &run : runs) {
        const Bench::Measured how{QByteArray::number(run.shown) + " readers, one a thread (" + run.name + ")",
                                  "none: seconds"};
        const double before = Bench::residentMB();
        const bool peakFromHere = Bench::resetPeak();
        double seconds = 0, processor = 0;
        int entries = 0, doubts = 0;
        {
            PageReading job(PageReadingInput{scan, c.model, c.layout, c.calib, c.view, {}, {}},
                            TesseractReader::factory());
            job.setThreads(run.threads);
            QElapsedTimer t;
            t.start();
            const double processorBefore = processorSeconds();
            const PageReadingResult r = job.run();
            seconds = t.nsecsElapsed() / 1e9;
            processor = processorSeconds() - processorBefore;
            entries = int(r.entries.size());
            doubts = int(r.doubts.size());
        }
        const double peak = Bench::peakMB(), after = Bench::residentMB();
        const QByteArray tag = ", " + page.name + ", " + run.name;
        std::printf("%s: %d entries read, %d doubtful, in %.1f s; resident %.0f MB before, %.0f MB at the "
                    "peak%s, %.0f MB after\n",
                    tag.mid(2).constData(), entries, doubts, seconds, before, peak,
                    peakFromHere ? "" : " (of the whole run: the kernel's mark could not be set back)",
                    after);
        const int n = std::max(1, entries);
        if (run.threads == 0)
            commandLine = seconds;
        else if (run.threads == 1)
            oneThread = seconds;
        figure("seconds the page" + tag, seconds * made.entries / n, page.goalSeconds, how);
        figure("processor seconds the page, all threads" + tag, processor * made.entries / n, NAN,
               {how.threads, "none: seconds of the process's threads"});
        figure("seconds per 100 entries" + tag, seconds * 100.0 / n, page.goalSeconds * 100 / made.entries,
               how);
        figure("resident memory after the reading above before it, MB" + tag, after - before, 20,
               {how.threads, "the resident memory just before the reading"});
        figure("resident memory at the peak over before the reading" + tag, peak / std::max(1.0, before), NAN,
               {how.threads, "the resident memory just before the reading"});
    }
    if (oneThread > 0)
        figure("command line over one thread, " + page.name, commandLine / oneThread, NAN,
               {QByteArray::number(cores) + " readers against 1",
                "the same page read on one thread, in this run"});
    if (page.measureCancel)
        cancelStops(scan, c, cores);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageReader::setAllocationLimit(1024);
    Bench::setting("bench_pagereading");
    QString why;
    if (!TesseractReader::available(&why)) {
        std::fprintf(stderr, "bench_pagereading: %s\n", qPrintable(why));
        return 1;
    }
    for (const Page &page : qEnvironmentVariableIsSet("BENCH_LARGE") ? std::vector<Page>{megapixels140()}
                            : Bench::quick()                         ? std::vector<Page>{entries375()}
                                             : std::vector<Page>{entries375(), megapixels140()})
        if (!bench(page))
            return 1;
    return 0;
}
