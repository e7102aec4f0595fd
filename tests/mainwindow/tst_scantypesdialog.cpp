/*
 * Checks the scan-type dialog in both directions: a scan type and a column count go in through
 * fill, and a page number, a column count and a flag come out through choice and onClosed. Page
 * options 1 to 6 go with column options 1 to 3 for single pages, and pages 7 to 9 go with columns
 * 4 to 6 for double pages. Picking a column option of the other kind also changes which page
 * options are enabled and checked.
 */
#include "mainwindow/ScanTypesDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// Returns a list and not one number, so that two checked options or none show up as a failure too.
QList<int> checkedPages(const ScanTypesDialog &d) {
    QList<int> out;
    for (int i = 1; i <= 9; ++i)
        if (d.OptPage(i)->isChecked())
            out << i;
    return out;
}
QList<int> enabledPages(const ScanTypesDialog &d) {
    QList<int> out;
    for (int i = 1; i <= 9; ++i)
        if (d.OptPage(i)->isEnabled())
            out << i;
    return out;
}
QList<int> checkedCols(const ScanTypesDialog &d) {
    QList<int> out;
    for (int i = 1; i <= 6; ++i)
        if (d.OptCol(i)->isChecked())
            out << i;
    return out;
}
// Clicks on the option's round indicator, which a radio button always takes as a hit.
void clickOption(QRadioButton *b) {
    // A click in the middle of a wide option could land beside its text, where a radio button does
    // not react.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}
} // namespace

class TestScanTypesDialog : public QObject {
    Q_OBJECT
private slots:
    void opening_data();
    void opening();
    void doubleColumnsClearSinglePage();
    void singleColumnsBringBackWholePage();
    void pressOnOptionTurnsOkIntoApply();
    void closeBoxAppliesTheChoiceToo();
    void unknownScanTypeSelectsNothing();
};

void TestScanTypesDialog::opening_data() {
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("numColumns");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("col");
    QTest::addColumn<QList<int>>("enabled");
    QTest::addColumn<int>("columnsBack");
    // For single pages the column option equals the count. For double pages it is half the count
    // plus 3, so 6 columns check option 6 and 2 columns check option 4.
    const QList<int> single{1, 2, 3, 4, 5, 6}, dbl{7, 8, 9};
    QTest::newRow("whole page, 3 columns") << 1 << 3 << 1 << 3 << single << 3;
    QTest::newRow("bottom half") << 22 << 2 << 3 << 2 << single << 2;
    QTest::newRow("middle third") << 32 << 1 << 5 << 1 << single << 1;
    QTest::newRow("two pages, six columns") << 40 << 6 << 7 << 6 << dbl << 6;
    QTest::newRow("two pages, two columns") << 40 << 2 << 7 << 4 << dbl << 2;
    // 3 / 2 + 3 = 4.5 rounds to the even 4.
    QTest::newRow("two pages, three columns") << 40 << 3 << 7 << 4 << dbl << 2;
    // For one side of a double page the count is added to 3 without halving: 3 columns check
    // option 6. What comes back is the count for both pages, (6 - 3) x 2 = 6, so it may differ
    // from what went in.
    QTest::newRow("right hand page, three columns") << 42 << 3 << 9 << 6 << dbl << 6;
    QTest::newRow("left hand page, one column") << 41 << 1 << 8 << 4 << dbl << 2;
}

void TestScanTypesDialog::opening() {
    QFETCH(int, scanType);
    QFETCH(int, numColumns);
    QFETCH(int, page);
    QFETCH(int, col);
    QFETCH(QList<int>, enabled);
    QFETCH(int, columnsBack);
    ScanTypesDialog d;
    QList<ScanTypesDialog::Choice> closed;
    // The handler is set before the dialog is shown, and the list keeps all calls, so a close
    // reported twice would be seen.
    d.onClosed = [&](const ScanTypesDialog::Choice &c) { closed << c; };
    d.fill(scanType, numColumns, true);
    QCOMPARE(checkedPages(d), QList<int>{page});
    QCOMPARE(checkedCols(d), QList<int>{col});
    QCOMPARE(enabledPages(d), enabled);
    QVERIFY(d.check1()->isChecked());
    QCOMPARE(d.closeButton()->text(), QString("OK"));
    d.show();
    QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed[0].page, page);
    QCOMPARE(closed[0].columns, columnsBack);
    QCOMPARE(closed[0].surnameOwnLine, true);
}

void TestScanTypesDialog::doubleColumnsClearSinglePage() {
    ScanTypesDialog d;
    d.fill(21, 2, false);
    d.show();
    QCOMPARE(checkedPages(d), QList<int>{2});
    clickOption(d.OptCol(5)); // "4 columns" of a double page
    QCOMPARE(checkedCols(d), QList<int>{5});
    // Page 2 belongs to a single page and cannot stay with a double page's columns, so the choice
    // moves to 7, the whole double page. Option 5 stands for (5 - 3) x 2 = 4 columns.
    QCOMPARE(checkedPages(d), QList<int>{7});
    QCOMPARE(enabledPages(d), (QList<int>{7, 8, 9}));
    QCOMPARE(d.choice().columns, 4);
    QCOMPARE(d.choice().page, 7);
    QVERIFY(!d.choice().surnameOwnLine);
}

void TestScanTypesDialog::singleColumnsBringBackWholePage() {
    ScanTypesDialog d;
    d.fill(41, 2, false);
    d.show();
    clickOption(d.OptCol(2));
    QCOMPARE(checkedPages(d), QList<int>{1});
    QCOMPARE(enabledPages(d), (QList<int>{1, 2, 3, 4, 5, 6}));
    // A page option of the same kind stays when the column kind does not change.
    clickOption(d.OptPage(4));
    // Columns 2 and 3 are both of the single kind, so the page just picked is kept and not reset
    // to 1.
    clickOption(d.OptCol(3));
    QCOMPARE(checkedPages(d), QList<int>{4});
}

void TestScanTypesDialog::pressOnOptionTurnsOkIntoApply() {
    ScanTypesDialog d;
    d.fill(1, 3, false);
    d.show();
    QTest::mouseClick(d.check1(), Qt::LeftButton);
    QCOMPARE(d.closeButton()->text(), QString("OK"));
    // A press without release is enough to change the caption, which the check box before it did
    // not do.
    QTest::mousePress(d.OptPage(2), Qt::LeftButton);
    QCOMPARE(d.closeButton()->text(), QString("Apply"));
    QTest::mouseRelease(d.OptPage(2), Qt::LeftButton);
    d.fill(1, 3, false); // opening again starts with OK
    QCOMPARE(d.closeButton()->text(), QString("OK"));
}

void TestScanTypesDialog::closeBoxAppliesTheChoiceToo() {
    ScanTypesDialog d;
    QList<ScanTypesDialog::Choice> closed;
    d.onClosed = [&](const ScanTypesDialog::Choice &c) { closed << c; };
    d.fill(33, 1, false);
    d.show();
    QTest::mouseClick(d.check1(), Qt::LeftButton);
    // Closing the window without the button has to report the choice as well, once, with the tick
    // made just before. Scan type 33 is page option 6.
    d.close();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed[0].page, 6);
    QCOMPARE(closed[0].columns, 1);
    QVERIFY(closed[0].surnameOwnLine);
}

void TestScanTypesDialog::unknownScanTypeSelectsNothing() {
    ScanTypesDialog d;
    d.fill(7, 3, false);
    QVERIFY(checkedPages(d).isEmpty());
    QVERIFY(checkedCols(d).isEmpty());
    // With nothing checked both numbers are 0, which no real option uses since they count from 1.
    QCOMPARE(d.choice().columns, 0);
    QCOMPARE(d.choice().page, 0);
    // Options left over from an earlier opening are cleared.
    d.fill(40, 6, false);
    // A valid type comes first so that there is something to clear. Exclusive radio buttons do not
    // let the last checked one be unchecked simply, so this is worth its own check.
    d.fill(99, 6, false);
    QVERIFY(checkedPages(d).isEmpty());
}

QTEST_MAIN(TestScanTypesDialog)
#include "tst_scantypesdialog.moc"
