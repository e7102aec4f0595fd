#pragma once

// What every benchmark prints and measures with: the line saying where it runs, the figure lines
// (each with its threads, cores and baseline), the statistics of a series of timings and the trend
// of a series, the process's memory and the least a frame can cost.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace Bench {

// Before the application starts: on the offscreen platform (the default), a screen like a desktop's
// (1920 x 1080) rather than its 800 x 600, described in a file in folder.
inline void desktopScreen(const QString &folder) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    const QString config = QDir(folder).filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
}

// BENCH_QUICK=1: a small page and few rounds, for running the benchmarks under a sanitizer rather
// than for their figures.
inline bool quick() {
    static const bool on = qEnvironmentVariableIsSet("BENCH_QUICK");
    return on;
}
inline int rounds(int full, int few) {
    return quick() ? few : full;
}

// The cores this process may run on (all of the machine's, or those `taskset` gave it), and the
// machine's own.
inline int cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : QThread::idealThreadCount();
}
inline int machineCores() {
    return int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// What a figure was measured with: the threads that did the work, and what it is a share or
// multiple of (measured in the same run, or a fixed amount).
struct Measured {
    QByteArray threads;
    QByteArray baseline;
};

// The first line of every benchmark: where it runs, so that figures of runs on all cores and under
// `taskset -c 0,1` are told apart.
inline void setting(const char *bench) {
    std::printf("%s: on %d of the machine's %d cores%s\n", bench, cores(), machineCores(),
                quick() ? ", quick mode (a small page, few rounds: no figures to go by)" : "");
    std::fflush(stdout);
}

// One figure as `name: value (goal ≤ g) [threads …; cores c of m; baseline …]`, written at once.
// A goal of NaN: a figure given for comparison only, `(no goal)`.
inline void figure(const QByteArray &name, double value, double goal, const Measured &how) {
    const QByteArray aim =
        std::isnan(goal) ? QByteArray("no goal") : "goal \u2264 " + QByteArray::number(goal, 'g', 6);
    std::printf("%s: %.3f (%s) [threads %s; cores %d of %d; baseline %s]\n", name.constData(), value,
                aim.constData(), how.threads.constData(), cores(), machineCores(), how.baseline.constData());
    std::fflush(stdout);
}

// The value at percent p of the sorted series (the nearest rank); 0 for none.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::min(i == 0 ? 0 : i - 1, v.size() - 1)];
}
// The upper middle value, as the first benchmarks took it.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
inline double mean(const std::vector<double> &v) {
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

// The least-squares slope of y over x: how much y grows for each unit of x, the noise of single
// readings averaged out; 0 for fewer than two points or no spread in x.
inline double slope(const std::vector<double> &x, const std::vector<double> &y) {
    const size_t n = std::min(x.size(), y.size());
    if (n < 2)
        return 0;
    const double mx = mean(std::vector<double>(x.begin(), x.begin() + long(n)));
    const double my = mean(std::vector<double>(y.begin(), y.begin() + long(n)));
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    return sxx > 0 ? sxy / sxx : 0;
}

// Resident memory now, and the peak so far, in megabytes (0 where /proc cannot tell).
inline double residentMB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}
// The peak from now on: the kernel's mark of the highest resident memory set back to the present
// (peakMB() then tells the peak since); false where the kernel does not allow it.
inline bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
inline double peakMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A viewport-sized picture drawn onto a widget of that size: the least any frame can cost.
class PlainWidget : public QWidget {
public:
    QImage picture;
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.drawImage(0, 0, picture);
    }
};

} // namespace Bench
