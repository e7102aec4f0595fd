// Where the calibrated columns' entries are printed: the room each column's lines have across.

#include "ModelBuilder.h"

#include "geometry/PageGeometry.h"
#include "pagereading/PrintedLines.h"
#include "state/Calibration.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QtTest>

#include <algorithm>

class TestPrintedLines : public QObject {
    Q_OBJECT
private slots:
    void lastColumnsRoom_data();
    void lastColumnsRoom();
    void entriesLeftOut_data();
    void entriesLeftOut();
    void asPrinted_data();
    void asPrinted();
};

void TestPrintedLines::lastColumnsRoom_data() {
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("placesInColumn2");
    QTest::addColumn<double>("room"); // of column 2, pixels
    // Columns 900 pixels apart from x 100, so the last one as wide as the first runs to x 1900.
    QTest::newRow("a wide right margin") << 2000 << 20 << 900.0;
    // The right margin narrower than the gutter: the room ends at the picture's edge.
    QTest::newRow("a narrow right margin") << 1860 << 20 << 880.0; // to a line past the edge
    // The picture cut well inside the column's print: its entries are not on the scan.
    QTest::newRow("a column cut off") << 1400 << 0 << 0.0;
}

// The last column's entries are read where the page's right margin is narrower than its gutter,
// their room ending at the picture's edge.
void TestPrintedLines::lastColumnsRoom() {
    QFETCH(int, pictureWidth);
    QFETCH(int, placesInColumn2);
    QFETCH(double, room);
    Transcription m;
    ModelBuilder b(m);
    for (int i = 0; i < 40; ++i)
        b.entry(QStringLiteral("SMITH,Ann,Leeds,9b,%1").arg(i + 1));
    PeriodLayout layout;
    layout.NumColumns = 2;
    Calibration c;
    const double twips = 15, pitch = 20;
    c.ColFirst[1] = 1;
    c.ColFirst[2] = 21;
    c.ColLeft[1] = int(100 * twips);
    c.ColLeft[2] = int(1000 * twips);
    c.ColTop[1] = c.ColTop[2] = int(200 * twips);
    c.LineIncrTop = float(pitch * twips);
    c.LineIncrLeft = 0;
    PrintedLines::View view;
    view.imageSize = QSizeF(pictureWidth, 1200);
    const QVector<PrintedLines::Place> places = PrintedLines::placesOf(m, layout, c, view);
    int inColumn2 = 0;
    for (const PrintedLines::Place &p : places) {
        if (p.column == 1)
            QCOMPARE(p.width, 900.0);
        if (p.column != 2)
            continue;
        ++inColumn2;
        QCOMPARE(p.width, room);
    }
    QCOMPARE(inColumn2, placesInColumn2);
}

void TestPrintedLines::entriesLeftOut_data() {
    QTest::addColumn<int>("first1"); // the first entries of the two columns
    QTest::addColumn<int>("first2");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QList<int>>("noColumn");
    QTest::addColumn<QList<int>>("offScan");
    auto lines = [](int from, int to) {
        QList<int> out;
        for (int k = from; k <= to; ++k)
            out << k;
        return out;
    };
    // Columns of 20 lines from y 200, a line every 20 pixels, 900 pixels apart from x 100.
    QTest::newRow("every entry placed") << 1 << 21 << QSize(2000, 1200) << QList<int>{} << QList<int>{};
    QTest::newRow("the first entries on no column")
        << 3 << 21 << QSize(2000, 1200) << lines(1, 2) << QList<int>{};
    // The second column's top set five entries late: they run on below the first column's foot.
    QTest::newRow("a column's top lined up late")
        << 1 << 26 << QSize(2000, 620) << QList<int>{} << lines(22, 25);
    QTest::newRow("the scan cut off at the foot")
        << 1 << 21 << QSize(2000, 500) << QList<int>{} << lines(16, 20) + lines(36, 40);
    QTest::newRow("the last column cut off") << 1 << 21 << QSize(1400, 1200) << QList<int>{} << lines(21, 40);
}

// Every entry is either placed on a printed line or left out with why, never dropped unsaid.
void TestPrintedLines::entriesLeftOut() {
    QFETCH(int, first1);
    QFETCH(int, first2);
    QFETCH(QSize, picture);
    QFETCH(QList<int>, noColumn);
    QFETCH(QList<int>, offScan);
    Transcription m;
    ModelBuilder b(m);
    for (int i = 0; i < 40; ++i)
        b.entry(QStringLiteral("SMITH,Ann,Leeds,9b,%1").arg(i + 1));
    PeriodLayout layout;
    layout.NumColumns = 2;
    Calibration c;
    const double twips = 15, pitch = 20;
    c.ColFirst[1] = first1;
    c.ColFirst[2] = first2;
    c.ColLeft[1] = int(100 * twips);
    c.ColLeft[2] = int(1000 * twips);
    c.ColTop[1] = c.ColTop[2] = int(200 * twips);
    c.LineIncrTop = float(pitch * twips);
    c.LineIncrLeft = 0;
    PrintedLines::View view;
    view.imageSize = QSizeF(picture);
    QVector<PrintedLines::LeftOut> left;
    const QVector<PrintedLines::Place> places = PrintedLines::placesOf(m, layout, c, view, {}, {}, &left);
    QList<int> gotNoColumn, gotOffScan, seen;
    for (const PrintedLines::LeftOut &l : left)
        (l.why == PrintedLines::LeftOut::Why::NoColumn ? gotNoColumn : gotOffScan) << l.line;
    QCOMPARE(gotNoColumn, noColumn);
    QCOMPARE(gotOffScan, offScan);
    for (const PrintedLines::Place &p : places)
        seen << p.line;
    seen << gotNoColumn << gotOffScan;
    std::sort(seen.begin(), seen.end());
    QList<int> all;
    for (int k = 1; k <= m.LineCount; ++k)
        if (m.at(k).EntryNo >= 1)
            all << k;
    QCOMPARE(seen, all);
}

void TestPrintedLines::asPrinted_data() {
    // Each entry the print sets down otherwise than typed: line, slip, jump, printed lines, heading.
    QTest::addColumn<QList<int>>("printedAs");
    QTest::addColumn<QList<int>>("lines"); // each entry's box, in lines below the column's top; -1 not read
    QTest::addColumn<QList<int>>("headings");
    const int wrapLost = int(EntryLayout::Slip::WrapLost), notPrinted = int(EntryLayout::Slip::NotPrinted),
              continues = int(EntryLayout::Slip::ContinuesSurname), none = int(EntryLayout::Slip::None);
    // SMITH Ann, SMITH Bob; JONES Cal, JONES Dan, JONES Eve under their headings.
    QTest::newRow("as typed") << QList<int>() << QList<int>{0, 1, 3, 4, 5} << QList<int>{1, 0, 1, 0, 0};
    QTest::newRow("a wrap the typing lacks")
        << QList<int>{3, wrapLost, 3, 2, 1} << QList<int>{0, 1, 4, 5, 6} << QList<int>{1, 0, 1, 0, 0};
    // JONES Cal typed where the print has none: JONES Dan heads the group.
    QTest::newRow("an entry not printed") << QList<int>{3, notPrinted, 0, 0, 0, 4, none, 2, 1, 1}
                                          << QList<int>{0, 1, -1, 3, 4} << QList<int>{1, 0, -1, 1, 0};
    QTest::newRow("a surname the print goes on with")
        << QList<int>{3, continues, 1, 1, 0} << QList<int>{0, 1, 2, 3, 4} << QList<int>{1, 0, 0, 0, 0};
}

// Each entry is read where the columns' alignment to the lines found puts it, whatever its typing
// says: one slip moves the entries below it with it, not a line off.
void TestPrintedLines::asPrinted() {
    QFETCH(QList<int>, printedAs);
    QFETCH(QList<int>, lines);
    QFETCH(QList<int>, headings);
    Transcription m;
    ModelBuilder b(m);
    for (const char *name : {"SMITH,Ann", "SMITH,Bob", "JONES,Cal", "JONES,Dan", "JONES,Eve"})
        b.entry(QStringLiteral("%1,Leeds,9b,1").arg(QLatin1String(name)));
    PeriodLayout layout;
    layout.NumColumns = 1;
    layout.SurnameOwnLine = true;
    Calibration c;
    PageGeometry::CalcLineJump(m, layout, c.ColFirst);
    const double twips = 15, pitch = 20;
    c.ColFirst[1] = 1;
    c.ColLeft[1] = int(100 * twips);
    c.ColTop[1] = int(200 * twips);
    c.LineIncrTop = float(pitch * twips);
    PrintedLines::View view;
    view.imageSize = QSizeF(1000, 1200);
    QList<EntryLayout> as;
    for (int k = 0; k + 4 < printedAs.size(); k += 5)
        as << EntryLayout{printedAs[k], EntryLayout::Slip(printedAs[k + 1]), printedAs[k + 2],
                          printedAs[k + 3], printedAs[k + 4] != 0};
    const QVector<PrintedLines::Place> places = PrintedLines::placesOf(m, layout, c, view, {}, as);
    QList<int> got, heads;
    for (int line = 1; line <= 5; ++line) {
        const auto p =
            std::find_if(places.begin(), places.end(), [&](const auto &q) { return q.line == line; });
        got << (p == places.end() ? -1 : int(std::lround((p->foot.y() - 200) / pitch)));
        heads << (p == places.end() ? -1 : p->heading ? 1 : 0);
    }
    QCOMPARE(got, lines);
    QCOMPARE(heads, headings);
}

QTEST_MAIN(TestPrintedLines)
#include "tst_printedlines.moc"
