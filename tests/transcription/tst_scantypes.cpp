/*
 * Checks two functions on a PeriodLayout: the number of entries expected for a column count and
 * scan type, and what SetScanTypes does to the layout for a chosen column count and page option.
 * Two tests are table-driven: Qt Test runs them once for each row of their _data slot, and QFETCH
 * picks up the row's values by column name. The last test takes a single layout through several
 * calls, so its checks depend on their order.
 */
#include "transcription/ScanTypes.h"

#include <QtTest>

using namespace ScanTypes;

class TestScanTypes : public QObject {
    Q_OBJECT
private slots:
    void expectedEntries_data();
    void expectedEntries();
    void setScanTypes_data();
    void setScanTypes();
    void surnameOwnLineChange();
};

void TestScanTypes::expectedEntries_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("entries");
    QTest::newRow("1 column") << 1 << 1 << 40;
    // The same two columns expect 80 entries at scan type 40 but 160 at 1 or 41, so the scan type
    // decides as well as the column count.
    QTest::newRow("2 columns, two one-column pages") << 2 << 40 << 80;
    QTest::newRow("2 columns, one page") << 2 << 1 << 160;
    QTest::newRow("2 columns, left page") << 2 << 41 << 160;
    QTest::newRow("3 columns") << 3 << 1 << 375;
    QTest::newRow("4 columns") << 4 << 40 << 320;
    // A column count without a figure of its own gives 0, as 0 columns do below.
    QTest::newRow("5 columns") << 5 << 40 << 0;
    QTest::newRow("6 columns") << 6 << 40 << 750;
    QTest::newRow("0 columns") << 0 << 1 << 0;
}

void TestScanTypes::expectedEntries() {
    QFETCH(int, columns);
    QFETCH(int, scanType);
    QFETCH(int, entries);
    PeriodLayout l;
    l.NumColumns = static_cast<qint16>(columns);
    l.ScanType = static_cast<qint16>(scanType);
    QCOMPARE(ExpectedEntries(l), entries);
}

void TestScanTypes::setScanTypes_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("numColumns");
    // The layout starts at scan type 33 with 5 columns, values no option gives.
    QTest::newRow("whole page") << 2 << 1 << 1 << 2;
    QTest::newRow("bottom half") << 2 << 3 << 22 << 2;
    QTest::newRow("middle third") << 2 << 5 << 32 << 2;
    QTest::newRow("two pages, 2 columns") << 2 << 7 << 40 << 2;
    QTest::newRow("two pages, 6 columns") << 6 << 7 << 40 << 6;
    // One page of a two-page spread takes half the chosen columns: 6 become 3 here, and 2 become 1
    // in the next row.
    QTest::newRow("left page of 6 columns") << 6 << 8 << 41 << 3;
    QTest::newRow("right page of 2 columns") << 2 << 9 << 42 << 1;
    QTest::newRow("right page of 4 columns") << 4 << 9 << 42 << 2;
    // Page option 0, like the out-of-range 10 below, leaves both start values alone even though 2
    // columns is a valid choice.
    QTest::newRow("no page option") << 2 << 0 << 33 << 5;
    QTest::newRow("page out of range") << 2 << 10 << 33 << 5;
    QTest::newRow("no column option") << 0 << 1 << 1 << 5;
    // The two options act separately: page 9 still sets scan type 42, while the 5 columns stay as
    // they were and are not halved.
    QTest::newRow("no column option, right page") << 0 << 9 << 42 << 5;
    QTest::newRow("too many columns") << 7 << 2 << 21 << 5;
}

void TestScanTypes::setScanTypes() {
    QFETCH(int, columns);
    QFETCH(int, page);
    QFETCH(int, scanType);
    QFETCH(int, numColumns);
    PeriodLayout l;
    l.ScanType = 33;
    l.NumColumns = 5;
    // The result is false even in rows that change scan type and columns; surnameOwnLineChange
    // shows that it reports a change of the surname flag.
    QVERIFY(!SetScanTypes(l, columns, page, false));
    QCOMPARE(int(l.ScanType), scanType);
    QCOMPARE(int(l.NumColumns), numColumns);
}

void TestScanTypes::surnameOwnLineChange() {
    PeriodLayout l;
    l.SurnameOwnLine = true;
    QVERIFY(!SetScanTypes(l, 2, 1, true));
    QVERIFY(l.SurnameOwnLine);
    QVERIFY(SetScanTypes(l, 2, 1, false));
    QVERIFY(!l.SurnameOwnLine);
    QVERIFY(SetScanTypes(l, 2, 0, true)); // applied even when no page option is chosen
    QVERIFY(l.SurnameOwnLine);
}

QTEST_GUILESS_MAIN(TestScanTypes)
#include "tst_scantypes.moc"
