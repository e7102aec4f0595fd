// The memory held over a long day of checking, in the whole window: the sample scan of 1995 with a
// 1000-line transcription, once round everything (so that the caches the view, Qt and the heap keep
// are all there), then 100,000 steps with ENTER with the resident memory read every 2000 steps, and
// twenty rounds of the zoom through every step and back and twenty turns of the scan, read after each.
// Each reading is taken with the view idle. The growth is the least-squares slope over the readings,
// so that the heap's and Qt's caches coming and going (and other programs' pressure on a busy
// machine) average out: a leak of 50 bytes a step would show as 50 bytes a step.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_longsession
// BENCH_QUICK=1: 1000 steps read five times, and two rounds of the zoom and four turns.
#include "BenchSupport.h"
#include "LongSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

using Bench::figure;

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    Bench::setting("bench_longsession");
    QElapsedTimer clock;
    clock.start();

    AppRun r;
    if (!LongSession::open(r) || r.s().calib.CalibStage != 0 || r.s().model.LineCount != 1000) {
        std::fprintf(stderr, "bench_longsession: the scan and its 1000 lines did not open and calibrate\n");
        return 1;
    }
    ScanView *view = r.window()->view();
    bool stuck = false;
    const auto idleMB = [&] {
        stuck = !LongSession::waitIdle(view) || stuck;
        return Bench::residentMB();
    };
    const int turns = Bench::rounds(20, 4);
    LongSession::step(r, 2000);
    LongSession::zoomAll(r);
    LongSession::turnAbout(r, turns);
    const double first = idleMB();
    std::printf("resident memory after the first round: %.1f MB\n", first);

    // The steps.
    const int readings = Bench::rounds(50, 5), stepsEach = Bench::rounds(2000, 200);
    std::vector<double> steps{0}, mb{first};
    for (int i = 1; i <= readings; ++i) {
        LongSession::step(r, stepsEach);
        steps.push_back(double(i) * stepsEach);
        mb.push_back(idleMB());
    }
    const double afterSteps = mb.back();
    const double perStep = Bench::slope(steps, mb) * 1024 * 1024;
    std::printf("after %d steps: %.1f MB (lowest %.1f, highest %.1f)\n", readings * stepsEach, afterSteps,
                *std::min_element(mb.begin(), mb.end()), *std::max_element(mb.begin(), mb.end()));

    // The zoom and the turns.
    const int rounds = Bench::rounds(20, 2);
    std::vector<double> round{0}, roundMB{afterSteps};
    for (int i = 1; i <= rounds; ++i) {
        LongSession::zoomAll(r);
        LongSession::turnAbout(r, turns);
        round.push_back(i);
        roundMB.push_back(idleMB());
    }
    const double end = roundMB.back();
    const double perRound = Bench::slope(round, roundMB) * 1024;
    std::printf("after %d rounds of the zoom and %d turns each: %.1f MB (lowest %.1f, highest %.1f)\n",
                rounds, turns, end, *std::min_element(roundMB.begin(), roundMB.end()),
                *std::max_element(roundMB.begin(), roundMB.end()));

    // Goals: a tenth of the leak that would be worth a look (50 bytes a step, 5 MB a day); a round
    // of the zoom and turns holds nothing new once the first is made.
    const QByteArray threads = "the window's (event loop, view's pools)";
    figure("resident memory growth over the steps, bytes a step", perStep, 5,
           {threads, "none: the slope of the resident memory over the steps"});
    figure("resident memory growth over the zoom and turns, KB a round", perRound, 50,
           {threads, "none: the slope of the resident memory over the rounds"});
    figure("resident memory at the end above the first round, MB", end - first, 5,
           {threads, "the resident memory after the first round, in this run"});
    figure("view's background work unfinished", stuck ? 1 : 0, 0, {threads, "none: 1 when it was"});
    std::fprintf(stderr, "bench_longsession: %.0f s, peak %.0f MB\n", clock.elapsed() / 1000.0,
                 Bench::peakMB());
    return 0;
}
