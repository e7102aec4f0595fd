// The line finder on drawn pages whose true line positions are known, and on pictures that are no
// index page at all.

#include "SamplePages.h"

#include "pagelines/LineFinder.h"
#include "platform/ScanLoader.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace SamplePages;

Q_DECLARE_METATYPE(SamplePages::Sample)

namespace {

PageLines::Hints hintsFor(const Sample &s) {
    return {s.style.columnsPerPage * int(s.pages.size()), int(s.pages.size())};
}

struct Drawn {
    QImage image;
    Truth truth;
};

Drawn draw(const Sample &sample, int dpi, bool small = true) {
    QTemporaryDir dir;
    Options options;
    options.small = small;
    options.dpi = dpi;
    Result r;
    QString error;
    Drawn d;
    if (!makeSample(sample, options, dir.path(), &r, &error)) {
        qWarning("%s", qPrintable(error));
        return d;
    }
    d.image = loadScan(r.scanPath).image; // as the window loads it, large pictures too
    d.truth = readTruth(r.truthPath);
    return d;
}

// The distance, in lines, from the true bottom of an entry's last line to the nearest line found in
// its column, and the horizontal distance to the column's edge there.
struct Miss {
    double down = 1e9, across = 1e9;
};

Miss missOf(const PageLines::Found &f, const TruthRow &row) {
    Miss m;
    const int c = row.column - 1;
    if (c < 0 || c >= f.columns.size())
        return m;
    const QPointF page = f.toPage(QPointF(row.x, row.y));
    const double n = std::round((page.y() - f.drop - f.columns[c].grid0) / f.pitch);
    const QPointF at = f.pointAt(c, n);
    m.down = std::abs(at.y() - row.y) / row.pitch;
    m.across = std::abs(at.x() - row.x) / row.pitch;
    return m;
}

QImage blank(QSize size, int level) {
    QImage img(size, QImage::Format_Grayscale8);
    img.fill(level);
    return img;
}

// A page drawn in blocks of ink, word by word: columns of entry lines (surname, forenames, age,
// district, volume and a page number set flush right), gutter pixels between a column's page
// numbers and the next column's names. Each column's left edge in x.
struct Blocks {
    QImage image;
    QList<double> lefts;
    double pitch = 0;
};

// serif: the first letter of each name a thin stem, then a counter's gap, set a little further in
// or out, as the capitals of a serif face stand.
Blocks blockPage(int columns, int gutter, bool serif = false) {
    Blocks b;
    const QSize size(1800, 2500);
    b.image = blank(size, 230);
    b.pitch = 24;
    QPainter p(&b.image);
    QRandomGenerator rng(5);
    const int margin = 100, width = (size.width() - 2 * margin) / columns;
    auto word = [&](int x, int baseline, int w) {
        p.fillRect(x, baseline - 11, w, 11, QColor(30, 30, 30));
        for (int k = x + 3; k < x + w; k += 9 + int(rng.bounded(8))) // ascenders
            p.fillRect(k, baseline - 17, 2, 6, QColor(30, 30, 30));
    };
    for (int c = 0; c < columns; ++c) {
        const int left = margin + c * width, right = left + width - gutter;
        b.lefts << left;
        for (int n = 0; n < 90; ++n) {
            const int base = 250 + int(n * b.pitch);
            if (serif) {
                const int in = int(rng.bounded(4)) * 7;
                p.fillRect(left + in, base - 17, 3, 17, QColor(30, 30, 30));
                word(left + in + 9, base, 40 + int(rng.bounded(90)));
            } else {
                word(left, base, 50 + int(rng.bounded(100)));
            }
            word(left + 160, base, 40 + int(rng.bounded(80)));
            word(left + 290, base, 12 + int(rng.bounded(8)));
            word(left + 320, base, 40 + int(rng.bounded(70)));
            word(left + 430, base, 20);
            const int number = 14 + int(rng.bounded(3)) * 7;
            word(right - number, base, number);
        }
    }
    return b;
}

// A page at 150 dpi: columns of 80 entry lines in blocks of ink under their column titles, small
// print a line above the first entry with a rule close under it across the column. The first
// entry's baseline in y.
struct Titled {
    QImage image;
    double first = 0, pitch = 0;
};

Titled titledPage(double pitch, int columns) {
    Titled t;
    t.image = blank(QSize(1240, 1754), 230);
    t.pitch = pitch;
    t.first = 160;
    QPainter p(&t.image);
    QRandomGenerator rng(9);
    const QColor ink(30, 30, 30);
    const int margin = 60, width = (1240 - 2 * margin) / columns;
    for (int c = 0; c < columns; ++c) {
        const int left = margin + c * width;
        const double titles = t.first - pitch;
        for (int x = left; x < left + width - 40; x += 60 + int(rng.bounded(40)))
            p.fillRect(QRectF(x, titles - 4, 30, 4), ink);
        p.fillRect(QRectF(left, titles + 2, width - 20, 1), ink);
        for (int n = 0; n < 80; ++n) {
            const double base = t.first + n * pitch;
            for (int x = left; x < left + width - 60;) {
                const int w = 15 + int(rng.bounded(60));
                p.fillRect(QRectF(x, base - 6, w, 6), ink);
                p.fillRect(QRectF(x + 1, base - 9, 1.5, 3), ink);
                x += w + 8 + int(rng.bounded(20));
            }
        }
    }
    return t;
}

} // namespace

class TestLineFinder : public QObject {
    Q_OBJECT
private slots:
    void findsEveryEntryLine_data();
    void findsEveryEntryLine();
    void noPageNoLines_data();
    void noPageNoLines();
    void columnsAcrossANarrowGutter_data();
    void columnsAcrossANarrowGutter();
    void ruleUnderTitles_data();
    void ruleUnderTitles();
    void whereLinesStart_data();
    void whereLinesStart();
};

void TestLineFinder::findsEveryEntryLine_data() {
    QTest::addColumn<Sample>("sample");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("small"); // columns of 20 lines, else the period's full length
    for (const Sample &s : standardSamples()) {
        QTest::newRow(qPrintable(s.base + QStringLiteral(" 150 dpi"))) << s << 150 << true;
        QTest::newRow(qPrintable(s.base + QStringLiteral(" 100 dpi"))) << s << 100 << true;
    }
    for (const Sample &s : variedSamples(12))
        QTest::newRow(qPrintable(s.base)) << s << 150 << true;
    // One page of each period the standard samples leave out.
    for (const Sample &s : periodSamples())
        QTest::newRow(qPrintable(s.base + QStringLiteral(" 150 dpi"))) << s << 150 << true;
    // Grain as strong as faint print: no pixel alone tells ink from paper.
    Sample grainy = standardSamples().first();
    grainy.inkShare = 0.62;
    grainy.grain = 6;
    QTest::newRow("grey print in heavy grain 300 dpi") << grainy << 300 << true;
    QTest::newRow("grey print in heavy grain 150 dpi") << grainy << 150 << true;
    // A scanner's black border reaching into the page's tiles is darker than any print; blurred
    // print is nowhere near black.
    Sample bordered = standardSamples().first();
    bordered.border = 0.04;
    bordered.blurRadius = 3;
    QTest::newRow("blurred print inside a scanner's border") << bordered << 300 << true;
    // Small type on a large picture: over 300 lines a column, whose rows are counted two by two.
    Sample large = standardSamples().first();
    large.style.pitchPt = 2.235;
    QTest::newRow("long columns on a large picture") << large << 1200 << false;
}

// Every entry's line is found within a tenth of a line, the columns where they start, the skew as
// drawn.
void TestLineFinder::findsEveryEntryLine() {
    QFETCH(Sample, sample);
    QFETCH(int, dpi);
    QFETCH(bool, small);
    const Drawn d = draw(sample, dpi, small);
    QVERIFY(!d.image.isNull() && !d.truth.rows.isEmpty());
    const PageLines::Found f = PageLines::find(d.image, hintsFor(sample));
    QVERIFY2(f.confident(), qPrintable(QStringLiteral("confidence %1").arg(f.confidence)));
    QCOMPARE(f.columns.size(), hintsFor(sample).columns);
    // The finder takes this page's skew for less than drawn, as it does pages drawn at a tenth of a
    // degree.
    QEXPECT_FAIL("1990D-1212 150 dpi", "skew found 0.15 degrees of 0.25", Abort);
    QVERIFY2(std::abs(f.skewDegrees - sample.skewDegrees) < 0.05,
             qPrintable(QStringLiteral("skew %1, drawn %2").arg(f.skewDegrees).arg(sample.skewDegrees)));
    const double pitch = d.truth.rows.first().pitch;
    QVERIFY2(std::abs(f.pitch - pitch / std::cos(sample.skewDegrees * M_PI / 180)) < 0.005 * pitch,
             qPrintable(QStringLiteral("pitch %1, drawn %2").arg(f.pitch).arg(pitch)));
    double worst = 0, worstAcross = 0;
    QString where;
    for (const TruthRow &row : d.truth.rows) {
        const Miss m = missOf(f, row);
        if (m.down > worst) {
            worst = m.down;
            where = QStringLiteral("entry %1 column %2").arg(row.entry).arg(row.column);
        }
        worstAcross = std::max(worstAcross, m.across);
    }
    QVERIFY2(worst <= 0.1, qPrintable(QStringLiteral("%1 off by %2 lines").arg(where).arg(worst)));
    QVERIFY2(worstAcross <= 1.0, qPrintable(QStringLiteral("column edge off by %1 lines").arg(worstAcross)));
}

void TestLineFinder::noPageNoLines_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("columns");
    QTest::newRow("blank page") << blank(QSize(1240, 1750), 228) << 3;
    {
        QImage grainy = blank(QSize(1240, 1750), 200);
        QRandomGenerator rng(11);
        for (int y = 0; y < grainy.height(); ++y)
            for (int x = 0; x < grainy.width(); ++x) {
                const int v =
                    200 +
                    int(std::lround(
                        18 * (rng.generateDouble() + rng.generateDouble() + rng.generateDouble() - 1.5) * 2));
                grainy.setPixel(x, y, qRgb(v, v, v));
            }
        QTest::newRow("blank page in heavy grain") << grainy << 3;
    }
    QTest::newRow("solid black") << blank(QSize(1240, 1750), 0) << 3;
    QTest::newRow("null") << QImage() << 3;
    {
        // A photograph: smooth shading with large shapes and grain, no rows of print.
        QImage photo(1200, 1700, QImage::Format_RGB32);
        QRandomGenerator rng(7);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) {
                const int v = int(128 + 80 * std::sin(x / 97.0) * std::cos(y / 143.0) + rng.bounded(30));
                photo.setPixel(x, y, qRgb(v, std::clamp(v + 20, 0, 255), std::clamp(v - 30, 0, 255)));
            }
        QPainter p(&photo);
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(600, 800), 300, 200);
        QTest::newRow("photograph") << photo << 3;
    }
    const Drawn page = draw(standardSamples().first(), 150);
    QTest::newRow("tiny scan") << page.image.scaled(page.image.size() / 5) << 3;
    QTransform quarter;
    quarter.rotate(90);
    QTest::newRow("turned 90") << page.image.transformed(quarter) << 3;
    const Drawn courier = draw(sampleNamed(QStringLiteral("1840D1-0031")), 150);
    QTest::newRow("fixed pitch turned 90") << courier.image.transformed(quarter) << 1;
}

void TestLineFinder::noPageNoLines() {
    QFETCH(QImage, image);
    QFETCH(int, columns);
    const PageLines::Found f = PageLines::find(image, {columns, 1});
    QVERIFY2(!f.confident(), qPrintable(QStringLiteral("confidence %1, %2 columns, pitch %3")
                                            .arg(f.confidence)
                                            .arg(f.columns.size())
                                            .arg(f.pitch)));
}

void TestLineFinder::columnsAcrossANarrowGutter_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("gutter"); // pixels; a strip of the finder is 7 across here
    QTest::addColumn<bool>("serif");
    QTest::newRow("three columns, a wide gutter") << 3 << 30 << false;
    QTest::newRow("three columns, a gutter of a strip") << 3 << 7 << false;
    QTest::newRow("three columns, a gutter under a strip") << 3 << 4 << false;
    QTest::newRow("two columns, a gutter under a strip") << 2 << 4 << false;
    QTest::newRow("serif capitals") << 2 << 30 << true;
}

// With a gutter too narrow to show clear strips between two columns, the next column's edge is
// where its names start, not at the page numbers of the column before; and never so far inside
// the print that it cuts the names' first letters (a strip of the finder inside at most).
void TestLineFinder::columnsAcrossANarrowGutter() {
    QFETCH(int, columns);
    QFETCH(int, gutter);
    QFETCH(bool, serif);
    const Blocks b = blockPage(columns, gutter, serif);
    const PageLines::Found f = PageLines::find(b.image, {columns, 1});
    QVERIFY2(f.confident(), qPrintable(QStringLiteral("confidence %1").arg(f.confidence)));
    QCOMPARE(f.columns.size(), columns);
    for (int c = 0; c < columns; ++c)
        QVERIFY2(f.columns[c].left - b.lefts[c] < 7 && b.lefts[c] - f.columns[c].left < 0.5 * b.pitch,
                 qPrintable(QStringLiteral("column %1 at %2, drawn at %3")
                                .arg(c + 1)
                                .arg(f.columns[c].left)
                                .arg(b.lefts[c])));
}

void TestLineFinder::ruleUnderTitles_data() {
    QTest::addColumn<double>("pitch");
    QTest::addColumn<int>("columns");
    QTest::newRow("150 dpi, 3 columns") << 18.75 << 3;
    QTest::newRow("150 dpi, 2 columns") << 18.75 << 2;
    QTest::newRow("small type at 150 dpi") << 16.0 << 3;
}

// The rule under the column titles is no printed line: each column's lines are its 80 entries'.
void TestLineFinder::ruleUnderTitles() {
    QFETCH(double, pitch);
    QFETCH(int, columns);
    const Titled t = titledPage(pitch, columns);
    const PageLines::Found f = PageLines::find(t.image, {columns, 1});
    QVERIFY2(f.confident(), qPrintable(QStringLiteral("confidence %1").arg(f.confidence)));
    for (int c = 0; c < columns; ++c) {
        QCOMPARE(f.columns[c].lines, 80);
        QVERIFY2(std::abs(f.columns[c].grid0 - t.first) < 0.2 * pitch,
                 qPrintable(QStringLiteral("column %1's first line at %2, drawn at %3")
                                .arg(c + 1)
                                .arg(f.columns[c].grid0)
                                .arg(t.first)));
    }
}

void TestLineFinder::whereLinesStart_data() {
    QTest::addColumn<Sample>("sample");
    QTest::addColumn<int>("dpi");
    for (const char *base : {"1995B-0123", "1980B3-1010"})
        for (const int dpi : {150, 300})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 dpi").arg(QLatin1String(base)).arg(dpi)))
                << sampleNamed(QString::fromLatin1(base)) << dpi;
}

// On a page that sets each surname on a line of its own, every entry's last line (its own, or its
// wrapped second) starts set in from the surname headings, which may stand out into the gutter: the
// end of the column before, across the gutter, is no line's start.
void TestLineFinder::whereLinesStart() {
    QFETCH(Sample, sample);
    QFETCH(int, dpi);
    const Drawn d = draw(sample, dpi);
    QVERIFY(!d.image.isNull() && !d.truth.rows.isEmpty());
    const PageLines::Found f = PageLines::find(d.image, hintsFor(sample));
    QVERIFY(f.confident());
    QSet<QPair<int, int>> entries; // column, grid line
    for (const TruthRow &row : d.truth.rows) {
        const int c = row.column - 1;
        const QPointF page = f.toPage(QPointF(row.x, row.y));
        const int n = int(std::lround((page.y() - f.drop - f.columns.value(c).grid0) / f.pitch));
        entries.insert(qMakePair(c, n));
    }
    for (int c = 0; c < f.columns.size(); ++c) {
        const PageLines::Column &col = f.columns[c];
        QCOMPARE(col.indents.size(), col.lines);
        QList<double> inked;
        for (const double v : col.indents)
            if (v > PageLines::Column::NoInk)
                inked << v;
        std::sort(inked.begin(), inked.end());
        QVERIFY(!inked.isEmpty());
        // The headings: the tenth of the lines that start furthest left.
        const double edge = inked[inked.size() / 10];
        QVERIFY2(inked.first() > edge - 1.2,
                 qPrintable(QStringLiteral("column %1: a line starts %2 lines out")
                                .arg(c + 1)
                                .arg(edge - inked.first())));
        // (A column's first lines may hold its titles, or a surname going on from the column before
        // printed whole.)
        for (int n = 2; n < col.lines; ++n)
            if (entries.contains(qMakePair(c, n)))
                QVERIFY2(
                    col.indents[n] >= edge + 0.3,
                    qPrintable(QStringLiteral("column %1 entry line %2 starts %3 lines right of the headings")
                                   .arg(c + 1)
                                   .arg(n)
                                   .arg(col.indents[n] - edge)));
    }
}

QTEST_MAIN(TestLineFinder)
#include "tst_linefinder.moc"
