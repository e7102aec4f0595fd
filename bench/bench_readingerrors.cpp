// How well the page reader finds typing errors: pages of every period the sample maker draws, worn
// (blur, grain, skew, stains), each with four typing errors in a hundred entries, calibrated from
// where their entries are really printed, once as a user lines them up at the starting zoom (to the
// screen's pixel) and once zoomed in; then the line finder's measuring set of every kind of scan
// likewise, by kind. For each: the share of the errors missed (an error is found when its entry is
// marked doubtful with the field named) and the share of rightly typed entries marked doubtful.
// Each error missed is told by what the reader said of it: on an entry it names as not read, in a
// field it names as not read surely (print too small or worn), or on print it read and passed.
// About twelve minutes on two cores.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_readingerrors
// BENCH_QUICK=1: one small page of one period at the starting zoom, and one of a kind of scan zoomed in.
// BENCH_KINDS="top half,middle third": only those kinds of scan, without the periods (a few minutes
// less when one kind is being looked into); BENCH_ZOOM=start or zoomed: only that zoom.
#include "BenchSupport.h"
#include "ReadingScore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QThread>

#include <cmath>
#include <cstdio>

using Bench::figure;
using ReadingScore::Score;

namespace {

const char *zoomName(double zoom) {
    return zoom > 0 ? "zoomed in" : "starting zoom";
}

// The score's lines and its two figures. The goals: what the reader has reached, less a little.
void report(const QString &what, double zoom, const Score &s, double missedGoal, double markedGoal,
            int examples) {
    const QByteArray name = what.toUtf8() + ", " + zoomName(zoom);
    std::printf("%s: %s\n", name.constData(), qPrintable(ReadingScore::summary(s)));
    for (const QString &m : s.missed.mid(0, examples))
        std::printf("  missed %s\n", qPrintable(m));
    for (const QString &f : s.falsely.mid(0, examples))
        std::printf("  marked %s\n", qPrintable(f));
    // Shares, not times: the threads only say how the pages were read.
    const QByteArray threads =
        "the reading's default, " + QByteArray::number(QThread::idealThreadCount()) + " (one a core)";
    figure("errors missed, " + name, 1 - s.foundShare(), missedGoal, {threads, "the typing errors put in"});
    figure("rightly typed entries marked, " + name, s.falseShare(), markedGoal,
           {threads, "the rightly typed entries"});
    // The goal holds on every page, not only on the whole.
    figure("rightly typed entries marked on the worst page, " + name, s.worstPageShare, 0.03,
           {threads, "the rightly typed entries of " + s.worstPage.toUtf8()});
    // Of the errors missed, those on print the reader says it read surely (the others it names as
    // not read, or not read surely): for comparison.
    const int readAndMissed = s.errors - s.found - s.notRead - s.unsure;
    figure("errors missed on print read surely, " + name, s.errors ? double(readAndMissed) / s.errors : 0.0,
           NAN, {threads, "the typing errors put in"});
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Bench::setting("bench_readingerrors");
    QString why;
    if (!TesseractReader::available(&why)) {
        std::fprintf(stderr, "bench_readingerrors: %s\n", qPrintable(why));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    const bool quick = Bench::quick();
    SamplePages::Options options;
    options.small = quick;
    QStringList onlyKinds;
    for (const QString &k : qEnvironmentVariable("BENCH_KINDS").split(u',', Qt::SkipEmptyParts))
        onlyKinds << k.trimmed();
    const QString onlyZoom = qEnvironmentVariable("BENCH_ZOOM");
    QList<double> zooms = {0.0, 2.0};
    if (onlyZoom == QLatin1String("start"))
        zooms = {0.0};
    else if (onlyZoom == QLatin1String("zoomed"))
        zooms = {2.0};

    struct Period {
        const char *name, *base;
        int pages;
    };
    // Reached: every error found, no rightly typed entry marked, at both zooms (8 to 20 errors a period).
    const QList<Period> periods = {
        {"1866 serif", "1866B3-0244", 2},
        {"1840 fixed pitch", "1840D1-0031", 4},
        {"1995 fixed pitch", "1995B-0123", 3},
        {"1870 two pages", "1870B1-0005", 1},
        // The two fixed-pitch columns from 1910, and the serif deaths with their ages.
        {"1911 births", "1911B1-0101", 2},
        {"1925 births", "1925B2-0202", 2},
        {"1911 deaths", "1911D2-0303", 2},
        {"1938 deaths", "1938D3-0404", 2},
        {"1930 marriages", "1930M4-0505", 2},
        {"1963 births", "1963B3-0606", 2},
        {"1965 deaths", "1965D2-0707", 2},
        {"1968 births", "1968B2-0808", 2},
        {"1970 marriages", "1970M1-0909", 2},
        {"1980 births", "1980B3-1010", 2},
        {"1988 births", "1988B-1111", 2},
        {"1990 deaths", "1990D-1212", 2},
        {"1993 marriages", "1993M-1313", 2},
        {"1996 marriages", "1996M-1414", 2},
        {"1885 deaths", "1885D3-1515", 2},
    };
    Score allPeriods[2];
    for (const Period &p : periods) {
        if (!onlyKinds.isEmpty())
            break;
        for (int z = 0; z < zooms.size(); ++z) {
            if (quick && z > 0)
                break;
            Score total;
            const SamplePages::Sample base = SamplePages::sampleNamed(QString::fromLatin1(p.base));
            for (const SamplePages::Sample &s : ReadingScore::pagesOf(base, quick ? 1 : p.pages))
                total.add(ReadingScore::measure(s, zooms[z], options));
            allPeriods[z].add(total);
            report(QString::fromLatin1(p.name), zooms[z], total, 0.15, 0.03, 8);
        }
        if (quick)
            break;
    }
    for (int z = 0; z < zooms.size() && !quick && onlyKinds.isEmpty(); ++z)
        report(QStringLiteral("all periods"), zooms[z], allPeriods[z], 0.15, 0.03, 0);

    // The kinds of scan (later-period faces, low contrast, fold shadows, scanner borders, short last
    // columns, parts of a page, one page of two). Reached: 80 % found, 1.0 to 1.1 % marked at either
    // zoom; the small print of the scans of a half or a third of a page (letters four or five pixels
    // high) and pale ink are where it falls short.
    for (int z = 0; z < zooms.size(); ++z) {
        if (quick && z == 0 && zooms.size() > 1)
            continue;
        QHash<QString, Score> byKind;
        QStringList kinds;
        for (SamplePages::Sample s : SamplePages::pageKinds()) {
            if (!onlyKinds.isEmpty() && !onlyKinds.contains(s.kind))
                continue;
            s.typingErrorsPer100 = 4;
            // What each page was drawn with, so that its misses can be told by its wear.
            if (!onlyKinds.isEmpty())
                std::printf("page %s (%s): %d dpi, blur %d, grain %.1f, skew %.2f, stains %d\n",
                            qPrintable(s.base), qPrintable(s.kind), s.dpi, s.blurRadius, s.grain,
                            s.skewDegrees, s.stains);
            if (!kinds.contains(s.kind))
                kinds << s.kind;
            byKind[s.kind].add(ReadingScore::measure(s, zooms[z], options));
            if (quick)
                break;
        }
        Score total;
        for (const QString &kind : kinds) {
            const Score &k = byKind[kind];
            total.add(k);
            const QByteArray name = kind.toUtf8() + ", " + zoomName(zooms[z]);
            std::printf("%s: %s\n", name.constData(), qPrintable(ReadingScore::summary(k)));
            // Every one when only a few kinds are measured.
            const int examples = onlyKinds.isEmpty() ? 4 : -1;
            for (const QString &m : k.missed.mid(0, examples))
                std::printf("  missed %s\n", qPrintable(m));
            for (const QString &f : k.falsely.mid(0, examples))
                std::printf("  marked %s\n", qPrintable(f));
        }
        report(QStringLiteral("all kinds of scan"), zooms[z], total, 0.25, 0.02, 0);
    }
    std::fprintf(stderr, "bench_readingerrors: %.0f s\n", clock.elapsed() / 1000.0);
    return 0;
}
