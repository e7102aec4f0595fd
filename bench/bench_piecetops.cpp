// The tops of the column pieces of scans of a half or a third of a page, found from the scan alone:
// the line finder's columns and grid, then the entries at their tops told by reading the print
// (PieceTops), against where the page maker printed them. Every part-page kind of the measuring set
// of kinds of scan, each drawn as it is and worn twice more (other grain, skew and blur). A column's
// top is right when the entry told is the one printed there and the grid line it is told on stands
// within a quarter of a line of that entry's print; a top left untold is not wrong, but not found.
// About two minutes on two cores.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_piecetops
// BENCH_QUICK=1: one page of one kind.
#include "BenchSupport.h"
#include "TruthCalibration.h"

#include "pagelines/LineFinder.h"
#include "pagereading/PieceTops.h"
#include "pagereading/TesseractReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using Bench::figure;
using namespace SamplePages;

namespace {

struct Tally {
    int pages = 0, pagesRight = 0, columns = 0, right = 0, untold = 0, wrong = 0;
    double worst = 0; // lines, of the tops told with the right entry
    void add(const Tally &o) {
        pages += o.pages;
        pagesRight += o.pagesRight;
        columns += o.columns;
        right += o.right;
        untold += o.untold;
        wrong += o.wrong;
        worst = std::max(worst, o.worst);
    }
};

// The sample as drawn (i = 0) and worn otherwise (1, 2).
Sample worn(Sample s, int i) {
    if (i == 0)
        return s;
    s.seed += 101u * quint32(i);
    s.skewDegrees = (i % 2 ? -1 : 1) * (0.15 + 0.3 * i);
    s.blurRadius = i == 2 ? 1 : 0;
    s.grain = 1.0 + 0.5 * i;
    return s;
}

Tally measure(const Sample &s, FieldReader &reader, QStringList &wrong, QStringList &untold) {
    Tally t;
    QTemporaryDir dir;
    Result made;
    QString error;
    if (!makeSample(s, Options{}, dir.path(), &made, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return t;
    }
    const Truth truth = readTruth(made.truthPath);
    Calibrated c = calibrate(made, truth, 1);
    if (!c.ok) {
        std::fprintf(stderr, "%s: the page could not be calibrated\n", qPrintable(s.base));
        return t;
    }
    c.layout.ScanType = qint16(s.part);
    c.layout.NumColumns = qint16(s.style.columnsPerPage);
    const QImage scan = QImageReader(made.scanPath).read();
    const PageLines::Found found = PageLines::read(scan).layout(c.layout.NumColumns, 1);
    const QList<PieceTop> tops = PieceTops::identify(scan, found, *c.model, c.layout, reader);
    t.pages = 1;
    bool all = int(found.columns.size()) == c.layout.NumColumns;
    for (int col = 1; col <= c.layout.NumColumns; ++col) {
        const TruthRow *first = nullptr;
        for (const TruthRow &r : truth.rows)
            if (r.column == col) {
                first = &r;
                break;
            }
        if (!first)
            continue;
        ++t.columns;
        const PieceTop top = tops.value(col - 1);
        if (top.line == 0 || col > int(found.columns.size())) {
            ++t.untold;
            all = false;
            untold << QStringLiteral("%1 (%2, %3 dpi, blur %4) column %5")
                          .arg(s.base, s.kind)
                          .arg(s.dpi)
                          .arg(s.blurRadius)
                          .arg(col);
            continue;
        }
        const double off =
            top.line == first->line
                ? std::abs(found.pointAt(col - 1, top.gridLine + top.shift).y() - first->y) / first->pitch
                : -1;
        if (off >= 0 && off <= 0.25) {
            ++t.right;
            t.worst = std::max(t.worst, off);
            continue;
        }
        ++t.wrong;
        all = false;
        wrong << (off < 0 ? QStringLiteral("%1 (%2) column %3: told line %4, printed there is line %5")
                                .arg(s.base, s.kind)
                                .arg(col)
                                .arg(top.line)
                                .arg(first->line)
                          : QStringLiteral("%1 (%2) column %3: line %4 told %5 lines from its print")
                                .arg(s.base, s.kind)
                                .arg(col)
                                .arg(top.line)
                                .arg(off, 0, 'f', 2));
    }
    t.pagesRight = all ? 1 : 0;
    return t;
}

void line(const QString &kind, const Tally &t) {
    std::printf(
        "%-14s %3d pages, every top right %5.1f %%; %3d columns: right %d, untold %d, wrong %d; worst "
        "right %.2f lines\n",
        qPrintable(kind), t.pages, t.pages ? 100.0 * t.pagesRight / t.pages : 0.0, t.columns, t.right,
        t.untold, t.wrong, t.worst);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Bench::setting("bench_piecetops");
    QString why;
    if (!TesseractReader::available(&why)) {
        std::fprintf(stderr, "bench_piecetops: %s\n", qPrintable(why));
        return 1;
    }
    auto reader = TesseractReader::factory()();
    QElapsedTimer clock;
    clock.start();
    QStringList kinds, wrong, untold;
    QHash<QString, Tally> byKind;
    Tally total;
    for (const Sample &k : pageKinds()) {
        if (k.part < 21)
            continue;
        for (int i = 0; i < (Bench::quick() ? 1 : 3); ++i) {
            const Tally t = measure(worn(k, i), *reader, wrong, untold);
            if (!kinds.contains(k.kind))
                kinds << k.kind;
            byKind[k.kind].add(t);
            total.add(t);
        }
        if (Bench::quick())
            break;
    }
    for (const QString &kind : kinds)
        line(kind, byKind[kind]);
    line(QStringLiteral("all parts"), total);
    for (const QString &w : wrong)
        std::printf("  wrong: %s\n", qPrintable(w));
    for (const QString &u : untold)
        std::printf("  untold: %s\n", qPrintable(u));
    // Shares of the pages and columns drawn; the goals: every page lined up but one in twenty, and
    // no top told wrong (one untold is asked of the user, one wrong misleads).
    const Bench::Measured ofPages{"one (one engine)", "the part pages drawn"},
        ofColumns{"one (one engine)", "the columns of the part pages drawn"};
    figure("part pages with a column top not found right",
           total.pages ? 1 - double(total.pagesRight) / total.pages : 0, 0.05, ofPages);
    figure("column tops left untold", total.columns ? double(total.untold) / total.columns : 0, NAN,
           ofColumns);
    figure("column tops told wrong", total.columns ? double(total.wrong) / total.columns : 0, 0, ofColumns);
    std::fprintf(stderr, "bench_piecetops: %.0f s\n", clock.elapsed() / 1000.0);
    return 0;
}
