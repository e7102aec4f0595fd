// Speed of the line finder on a page-sized grey scan (10000 x 14000 pixels, 140 megapixels), as a
// ratio to a bare read of the same file measured in the same run. The finder works on a thread for
// every core the process may run on, the bare read on one (the decoder's own): for one core's or
// two cores' figures run it under `taskset -c 0` or `taskset -c 0,1`.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_linefinder
// BENCH_QUICK=1: a quarter of the page's width and height, once.
#include "BenchSupport.h"
#include "pagelines/LineFinder.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// The processor time of the whole process so far, every thread's, in milliseconds.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

using Bench::figure;
using Bench::median;

const int ScanW = Bench::quick() ? 2500 : 10000, ScanH = Bench::quick() ? 3500 : 14000;

// Three columns of printed lines, 150 pixels apart, turned by half a degree, on mottled paper.
QImage makeScan() {
    QImage img(ScanW, ScanH, QImage::Format_Grayscale8);
    quint32 seed = 4242;
    const double t = std::tan(0.5 * M_PI / 180.0);
    for (int y = 0; y < ScanH; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < ScanW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uchar v = uchar(225 + (seed >> 28));
            const double yy = y - (x - ScanW / 2.0) * t;
            const int row = int(std::floor(yy / 150.0));
            const double inRow = yy - row * 150.0;
            const int col = x * 3 / ScanW;
            const int cx = x - col * ScanW / 3;
            const bool body = row >= 8 && row < 88 && cx > 600 && cx < 600 + 1500 + (row * 37 % 900);
            if (body && inRow > 70 && inRow < 130 && ((cx / 21 + row) % 4 != 0))
                v = uchar(30 + (seed >> 27));
            line[x] = v;
        }
    }
    return img;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Bench::setting("bench_linefinder");
    QImageReader::setAllocationLimit(600);
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("scan.jpg"));
    QImageWriter(jpeg, "jpeg").write(makeScan());

    std::vector<double> reads, finds, cpu;
    PageLines::Found found;
    for (int i = 0; i < Bench::rounds(3, 1); ++i) {
        QElapsedTimer t;
        t.start();
        const QImage image = QImageReader(jpeg).read();
        reads.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const double cpuBefore = cpuMs();
        found = PageLines::find(image, {3, 1});
        finds.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs() - cpuBefore);
    }
    std::printf(
        "bare read of the %.0f MP JPEG: %.0f ms; finder: %.0f ms (%d columns, skew %.2f, pitch %.1f, %s)\n",
        ScanW * double(ScanH) / 1e6, median(reads), median(finds), int(found.columns.size()),
        found.skewDegrees, found.pitch, found.confident() ? "confident" : "not confident");
    const Bench::Measured how{"finder " + QByteArray::number(QThread::idealThreadCount()) +
                                  " (one a core), bare read 1",
                              "a bare read of the same JPEG, in this run"};
    // The goal is one second, said as a multiple of this machine's bare read.
    figure("finder_over_bare_read", median(finds) / median(reads),
           std::round(1000.0 / median(reads) * 100) / 100, how);
    figure("finder_seconds_140mp", median(finds) / 1000.0, 1.0,
           {how.threads.left(how.threads.indexOf(',')), "none: seconds"});
    // The work itself, less bent by other programs on a busy machine than the time it took, and how
    // many cores it kept busy on average: near one where its serial parts rule.
    figure(
        "finder_cpu_seconds_140mp", median(cpu) / 1000.0, NAN,
        {how.threads.left(how.threads.indexOf(',')), "none: the process's processor time, every thread's"});
    figure("finder_cores_busy", median(cpu) / std::max(1e-3, median(finds)), NAN,
           {how.threads.left(how.threads.indexOf(',')), "the finder's own time: its processor time over it"});
    return 0;
}
