// Where the calibrated columns' entries are printed: the room each column's lines have across.

#include "ModelBuilder.h"

#include "pagereading/PrintedLines.h"
#include "state/Calibration.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QtTest>

class TestPrintedLines : public QObject {
    Q_OBJECT
private slots:
    void lastColumnsRoom_data();
    void lastColumnsRoom();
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

QTEST_MAIN(TestPrintedLines)
#include "tst_printedlines.moc"
