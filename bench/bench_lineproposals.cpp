// Calibration confirmed with ENTER alone, page after page, in the whole window with the real page
// reader: the standard samples, the varied set, one page of every other period and the measuring set
// of every kind of scan (later-period print, low contrast, fold shadow, scanner border, short last
// column, parts of a page, one page of two, a lone page), and the folders named in SCANPROOF_PAGE_DIRS
// (colon-separated; each one scan, its .SCA and a *.truth.json). Once at the starting zoom and once
// fully zoomed in; per kind, the share of pages whose every proposal was right and whose every entry
// was then right, and the worst of the proposals announced as found. Scans of a half or a third of a
// page are counted apart (their columns' tops are told by reading the print, which stays silent on
// print it cannot read surely). The drawn pages are measured twice: typed as printed, and typed with
// slips at 4 in a hundred entries of every kind, those that change the typing's layout included (a
// surname typed a letter off where the print goes on with it, a wrap left out, an entry left out or
// typed twice). About four minutes on two cores.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_lineproposals
// BENCH_QUICK=1: one standard page and one of a kind of scan, at the starting zoom.
#include "BenchSupport.h"
#include "EnterAlone.h"
#include "PageFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

using Bench::figure;
using namespace EnterAlone;

namespace {

struct Tally {
    int pages = 0, proposalsRight = 0, allRight = 0, farAnnounced = 0;
    double worstAnnounced = -1;
    void add(const Outcome &o) {
        ++pages;
        farAnnounced += int(o.farAnnounced.size());
        proposalsRight += o.proposalsRight ? 1 : 0;
        allRight += o.wrong.isEmpty() ? 1 : 0;
        worstAnnounced = std::max(worstAnnounced, o.worstAnnounced);
    }
    double share(int n) const { return pages > 0 ? double(n) / pages : 0.0; }
    double wrongShare(int right) const { return pages > 0 ? 1 - double(right) / pages : 0.0; }
};

// Every page measured once at a zoom, kinds in the order met.
struct Measure {
    QStringList kinds;
    QHash<QString, Tally> byKind;
    Tally all, parts;
    QStringList farAnnounced;
    void record(const QString &kind, const QString &what, const Outcome &o, const SampleLayout &layout) {
        if (!byKind.contains(kind))
            kinds << kind;
        byKind[kind].add(o);
        (partOfAPage(layout) ? parts : all).add(o);
        for (const QString &far : o.farAnnounced)
            farAnnounced << QStringLiteral("%1 (%2): %3").arg(what, kind, far);
        if (!o.wrong.isEmpty())
            std::printf("  %s (%s): %s\n", qPrintable(what), qPrintable(kind), qPrintable(o.wrong));
    }
};

void line(const QString &kind, const Tally &t) {
    const QString worst = t.worstAnnounced < 0
                              ? QStringLiteral("none announced")
                              : QStringLiteral("%1 lines down, %2 far off (over half a line or a column)")
                                    .arg(t.worstAnnounced, 0, 'f', 2)
                                    .arg(t.farAnnounced);
    std::printf("%-24s %3d pages  proposals right %5.1f %%  every entry right %5.1f %%  worst announced %s\n",
                qPrintable(kind), t.pages, 100 * t.share(t.proposalsRight), 100 * t.share(t.allRight),
                qPrintable(worst));
}

// Typing slips in a hundred entries, where the drawn pages are typed with them.
constexpr int SlipsPer100 = 4;

Measure measure(bool zoomedIn, bool slips) {
    Measure m;
    const bool quick = Bench::quick();
    const auto drawn = [&](const QString &kind, const SamplePages::Sample &base) {
        SamplePages::Sample s = base;
        if (slips) {
            s.typingErrorsPer100 = SlipsPer100;
            s.layoutSlips = true;
        }
        m.record(kind, describe(s), measureDrawn(kind, s, zoomedIn), layoutOf(s));
    };
    if (quick) {
        drawn(QStringLiteral("standard"), SamplePages::standardSamples().first());
        const SamplePages::Sample k = SamplePages::pageKinds().first();
        drawn(k.kind, k);
        return m;
    }
    for (const SamplePages::Sample &s : SamplePages::standardSamples())
        drawn(QStringLiteral("standard"), s);
    for (const SamplePages::Sample &s : SamplePages::variedSamples(16))
        drawn(QStringLiteral("varied"), s);
    for (const SamplePages::Sample &s : SamplePages::periodSamples())
        drawn(QStringLiteral("other periods"), s);
    for (const SamplePages::Sample &s : SamplePages::pageKinds())
        drawn(s.kind, s);
    const QStringList folders =
        qEnvironmentVariable("SCANPROOF_PAGE_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : slips ? QStringList() : folders) {
        const QString name = QDir(path).dirName();
        const PageFolder f = readPageFolder(path);
        Outcome o;
        if (f.error.isEmpty())
            o = calibrateWithEnter(Page{name, f.scanPath, f.transcriptionPath, f.rows, f.layout}, zoomedIn);
        else
            o.wrong = f.error;
        m.record(name, path, o, f.layout);
    }
    return m;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    Bench::setting("bench_lineproposals");
    QString why;
    if (!TesseractReader::available(&why))
        std::fprintf(stderr, "bench_lineproposals: %s; the tops of a part's columns are not read\n",
                     qPrintable(why));
    QElapsedTimer clock;
    clock.start();
    for (const bool slips : {false, true})
        for (const bool zoomedIn : {false, true}) {
            if (zoomedIn && Bench::quick())
                break;
            std::printf("%s%s:\n", zoomedIn ? "Fully zoomed in" : "At the starting zoom",
                        slips ? ", typed with slips" : "");
            const Measure m = measure(zoomedIn, slips);
            const char *zoom = zoomedIn ? (slips ? "zoomed in, typed with slips" : "zoomed in")
                                        : (slips ? "starting zoom, typed with slips" : "starting zoom");
            for (const QString &kind : m.kinds)
                line(kind, m.byKind[kind]);
            line(QStringLiteral("all but parts of a page"), m.all);
            line(QStringLiteral("parts of a page"), m.parts);
            for (const QString &far : m.farAnnounced)
                std::printf("  far off: %s\n", qPrintable(far));
            const QByteArray tag = QByteArray(", ") + zoom;
            // Shares and lines, not times: the window's threads only say how the pages were found.
            const QByteArray threads =
                "the window's (line finder " + QByteArray::number(QThread::idealThreadCount()) + ")";
            const Bench::Measured ofWhole{threads, "the whole pages drawn"},
                ofParts{threads, "the parts of pages drawn"};
            // Goals: right on 95 % of whole pages; on a part, whatever the reading could tell; nothing
            // announced that is not where it says, anywhere.
            figure("pages with a proposal wrong, all but parts of a page" + tag,
                   m.all.wrongShare(m.all.proposalsRight), 0.05, ofWhole);
            figure("pages with an entry wrong, all but parts of a page" + tag,
                   m.all.wrongShare(m.all.allRight), 0.05, ofWhole);
            figure("pages with an entry wrong, parts of a page" + tag, m.parts.wrongShare(m.parts.allRight),
                   0.1, ofParts);
            figure("proposals announced far off" + tag, m.all.farAnnounced + m.parts.farAnnounced, 0,
                   {threads, "none: proposals"});
            figure("worst announced proposal, lines off" + tag,
                   std::max(0.0, std::max(m.all.worstAnnounced, m.parts.worstAnnounced)), 0.5,
                   {threads, "none: printed lines"});
        }
    std::fprintf(stderr, "bench_lineproposals: %.0f s\n", clock.elapsed() / 1000.0);
    return 0;
}
