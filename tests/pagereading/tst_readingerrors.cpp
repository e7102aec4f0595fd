// The page reader against typing errors put in at known places, on a few small drawn pages: one of
// the serif print, one of a fixed-pitch period and one of the two fixed-pitch columns of the later
// indexes, and one kind of scan that is harder to read, each worn and calibrated from where its
// entries are really printed, at the starting zoom and zoomed in. The errors must be found (the entry
// doubtful, the field named) and rightly typed entries left alone, within floors a little below what
// the reader reaches. The measurement over every period and kind of scan is bench_readingerrors.

#include "ReadingScore.h"

#include <QtTest>

#include <algorithm>

using namespace SamplePages;
using ReadingScore::Score;

Q_DECLARE_METATYPE(SamplePages::Sample)

namespace {

// A small page (twenty-odd lines a column) with more typing errors than the bench's, so that a page
// holds enough of them to tell a found share by.
constexpr int ErrorsPer100 = 10;

Options small() {
    Options o;
    o.small = true;
    return o;
}

// The first page of a period, worn, its columns cut to about sixty entries in all.
Sample pageOf(const QString &base) {
    Sample s = ReadingScore::pagesOf(sampleNamed(base), 1, ErrorsPer100).value(0);
    s.smallLinesPerColumn = 60 / std::max(1, s.style.columnsPerPage * int(s.pages.size()));
    return s;
}

// The first of the measuring set's scans of this kind.
Sample kindNamed(const QString &kind) {
    for (Sample s : pageKinds())
        if (s.kind == kind) {
            s.typingErrorsPer100 = ErrorsPer100;
            return s;
        }
    return {};
}

} // namespace

class TestReadingErrors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        if (!TesseractReader::available(&why))
            QSKIP(qPrintable(why));
    }

    void typingErrorsFound_data() {
        QTest::addColumn<Sample>("sample");
        QTest::addColumn<double>("zoom"); // 0: the starting zoom
        QTest::addColumn<double>("foundFloor");
        QTest::addColumn<double>("falseCeiling");
        const struct {
            const char *name, *base;
        } pages[] = {{"1866 serif", "1866B3-0244"},
                     {"1840 fixed pitch", "1840D1-0031"},
                     {"1930 marriages", "1930M4-0505"}};
        for (const auto &p : pages)
            for (const double zoom : {0.0, 2.0})
                QTest::addRow("%s, %s", p.name, zoom > 0 ? "zoomed in" : "starting zoom")
                    << pageOf(QString::fromLatin1(p.base)) << zoom << 0.85 << 0.03;
        QTest::newRow("fold shadow, starting zoom")
            << kindNamed(QStringLiteral("fold shadow")) << 0.0 << 0.75 << 0.05;
        // A third of a page at 200 dpi: sharp volumes ("8c") the engine reads as nothing at the
        // size the line is enlarged to.
        QTest::newRow("bottom third, starting zoom")
            << kindNamed(QStringLiteral("bottom third")) << 0.0 << 0.9 << 0.03;
    }
    void typingErrorsFound() {
        QFETCH(Sample, sample);
        QFETCH(double, zoom);
        QFETCH(double, foundFloor);
        QFETCH(double, falseCeiling);
        QVERIFY(!sample.base.isEmpty());
        const Score s = ReadingScore::measure(sample, zoom, small());
        qInfo("%s", qPrintable(ReadingScore::summary(s)));
        for (const QString &m : s.missed)
            qInfo("  missed %s", qPrintable(m));
        for (const QString &f : s.falsely)
            qInfo("  marked %s", qPrintable(f));
        QCOMPARE(s.pages, 1);
        QVERIFY(s.errors >= 4);
        QVERIFY(s.foundShare() >= foundFloor);
        QVERIFY(s.falseShare() <= falseCeiling);
    }
};

QTEST_MAIN(TestReadingErrors)
#include "tst_readingerrors.moc"
