/*
 * Checks the window geometry arithmetic of WindowLayout with plain integer values and QRects,
 * without opening a window. The footer tests pass a FooterLayout through ArrangeFooter, which
 * changes it in place, and then measure the result with footerRows, twoRowWidth and resize.
 * Data-driven tests take their cases from the function of the same name ending in _data, which Qt
 * Test runs first; a QFETCH must match its column in name and type. Each test builds its own
 * layout, so only the two constant lists of left edges are shared.
 */
#include "presentation/WindowLayout.h"

#include <QtTest>

// Lefts of RotateFrame, Frame2, Frame3, Frame4, ShowStats, ExitButton.
static QList<qint32> movableLefts(const FooterLayout &f) {
    return {f.RotateFrame.Left, f.Frame2.Left,    f.Frame3.Left,
            f.Frame4.Left,      f.ShowStats.Left, f.ExitButton.Left};
}

static const QList<qint32> designedLefts = movableLefts(FooterLayout());
// Lefts with AdjCols hidden, in the order movableLefts returns them. RotateFrame lands on 4040,
// the left of AdjCols itself, and the other five follow by the same 2040 twips.
static const QList<qint32> closedUpLefts{4040, 4880, 6920, 8720, 10040, 11000};

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order declared here and treats those ending in _data
    // as case tables, not as tests.
    void closingAndOpeningTheGap();
    void arrangingTwiceMovesNothing();
    void viewAndFooterPlacement_data();
    void viewAndFooterPlacement();
    void footerInOneRowOrTwo_data();
    void footerInOneRowOrTwo();
    void leastWindowInTheRoom_data();
    void leastWindowInTheRoom();
    void windowKeptInsideTheArea_data();
    void windowKeptInsideTheArea();
};

void TestWindowLayout::closingAndOpeningTheGap() {
    FooterLayout f;
    // A visible AdjCols on a designed footer: nothing to open.
    WindowLayout::ArrangeFooter(f, true);
    QCOMPARE(movableLefts(f), designedLefts);

    // FooterShift is a qint16 and QCOMPARE wants both sides of one type, hence the cast.
    WindowLayout::ArrangeFooter(f, false);
    QCOMPARE(f.FooterShift, qint16(2040));
    QCOMPARE(movableLefts(f), closedUpLefts);
    QCOMPARE(f.AdjCols.Left, 4040); // AdjCols itself stays
    QCOMPARE(f.ShowStats.Top, 120);

    WindowLayout::ArrangeFooter(f, true);
    QCOMPARE(movableLefts(f), designedLefts);
    // The shift keeps its value after the gap is open again, so a nonzero FooterShift doesn't mean
    // that the footer is closed up.
    QCOMPARE(f.FooterShift, qint16(2040));
}

void TestWindowLayout::arrangingTwiceMovesNothing() {
    FooterLayout f;
    WindowLayout::ArrangeFooter(f, false);
    // A repeated call must not subtract 2040 again, or RotateFrame would go from 4040 to 2000.
    WindowLayout::ArrangeFooter(f, false);
    QCOMPARE(movableLefts(f), closedUpLefts);
    QCOMPARE(f.FooterShift, qint16(2040));
    WindowLayout::ArrangeFooter(f, true);
    WindowLayout::ArrangeFooter(f, true);
    QCOMPARE(movableLefts(f), designedLefts);
}

void TestWindowLayout::viewAndFooterPlacement_data() {
    QTest::addColumn<qint32>("clientW");
    QTest::addColumn<qint32>("clientH");
    QTest::addColumn<qint32>("viewW");
    QTest::addColumn<qint32>("viewH");
    QTest::addColumn<qint32>("footTop");
    // The footer along the client area's foot, with no band under it.
    QTest::newRow("designed") << 14200 << 12000 << 14170 << 11365 << 11385;
    // 615 + 10 + 10 = 635: one twip more gives a view one twip high.
    QTest::newRow("just high enough") << 14200 << 636 << 14170 << 1 << 21;
    QTest::newRow("too low") << 14200 << 635 << 14170 << 0 << 20;
    // Both sizes stop at 0: 20 - 30 and 300 - 635 would be negative. The footer stays at 20, so it
    // runs past the client area's foot here.
    QTest::newRow("far too low") << 20 << 300 << 0 << 0 << 20;
}

void TestWindowLayout::viewAndFooterPlacement() {
    QFETCH(qint32, clientW);
    QFETCH(qint32, clientH);
    QFETCH(qint32, viewW);
    QFETCH(qint32, viewH);
    QFETCH(qint32, footTop);
    const auto p = WindowLayout::resize(clientW, clientH);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(p.view, (Place{15, 10, viewW, viewH}));
    QCOMPARE(p.footFrame, (Place{0, footTop, clientW, 615}));
    QCOMPARE(p.RdFrameLeft, 15);
    QCOMPARE(p.RdFrameTop, 10);
}

void TestWindowLayout::footerInOneRowOrTwo_data() {
    QTest::addColumn<bool>("adjCols");
    QTest::addColumn<qint32>("clientWidth");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint32>("shiftLeft");
    QTest::addColumn<qint32>("height");
    // The Exit button ends at 13775; 120 beside it, and the status line's least width and the gap
    // before it: 16265. The status line's room is kept before the page reading says anything.
    QTest::newRow("room for the status line") << true << 16265 << 1 << 0 << 615;
    // In two rows the footer is 2 * 615 = 1230 high, and shiftLeft is 4040, the left of AdjCols.
    QTest::newRow("one twip short of it") << true << 16264 << 2 << 4040 << 1230;
    QTest::newRow("designed width") << true << 14045 << 2 << 4040 << 1230;
    QTest::newRow("wide") << false << 24000 << 1 << 0 << 615;
    // AdjCols hidden, the Exit button ends at 11735.
    QTest::newRow("AdjCols hidden, room") << false << 14225 << 1 << 0 << 615;
    // Hiding AdjCols lowers the limit by the same 2040: 16265 - 2040 = 14225.
    QTest::newRow("AdjCols hidden, one twip short") << false << 14224 << 2 << 4040 << 1230;
    QTest::newRow("200 % screen, AdjCols hidden") << false << 12000 << 2 << 4040 << 1230;
}

void TestWindowLayout::footerInOneRowOrTwo() {
    QFETCH(bool, adjCols);
    QFETCH(qint32, clientWidth);
    QFETCH(int, rows);
    QFETCH(qint32, shiftLeft);
    QFETCH(qint32, height);
    FooterLayout f;
    // The layout must be arranged before it is measured, with the same adjCols, since the Exit
    // button's end depends on the gap.
    WindowLayout::ArrangeFooter(f, adjCols);
    const WindowLayout::FooterRows r = WindowLayout::footerRows(f, adjCols, clientWidth);
    QCOMPARE(r.rows, rows);
    QCOMPARE(r.shiftLeft, shiftLeft);
    QCOMPARE(r.height, height);
    // Whatever the rows, the view stands above them and the footer ends at the client area's foot.
    const auto p = WindowLayout::resize(clientWidth, 9000, r.height);
    QCOMPARE(p.footFrame.Top, p.view.Top + p.view.Height + 10);
    // With two rows the view gives up the height: 9000 - 1230 - 20 leaves 7750, and the footer
    // starts at 7770.
    QCOMPARE(p.footFrame.Top + p.footFrame.Height, 9000);
    QCOMPARE(p.footFrame.Height, height);
    if (rows == 2) // the second row fits the window it is made for
        QVERIFY(WindowLayout::twoRowWidth(f, adjCols) <= clientWidth);
}

void TestWindowLayout::leastWindowInTheRoom_data() {
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("least");
    const qint32 twoRows = WindowLayout::twoRowWidth(FooterLayout(), true);
    QTest::newRow("100 % of 1600 x 1000") << QSize(23940, 14400) << QSize(14040, 4215);
    // The usual least width of 14040 exceeds the room's 11940, so the two-row width, 9855, takes
    // its place.
    QTest::newRow("200 % of 1600 x 1000") << QSize(11940, 6900) << QSize(twoRows, 4215);
    // Even 9855 is too wide here, so the room itself is the least size, in height as well: 3000
    // instead of 4215.
    QTest::newRow("smaller than two rows") << QSize(9000, 3000) << QSize(9000, 3000);
}

void TestWindowLayout::leastWindowInTheRoom() {
    QFETCH(QSize, room);
    QFETCH(QSize, least);
    QCOMPARE(WindowLayout::twoRowWidth(FooterLayout(), true), 13775 + 120 - 4040);
    QCOMPARE(WindowLayout::minimumWindow(WindowLayout::twoRowWidth(FooterLayout(), true), room), least);
}

void TestWindowLayout::windowKeptInsideTheArea_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("inside") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
    // Only the width is too large: it is cut to 800 and the left goes to 0, while 9 + 462 = 471
    // fits, so top and height stay.
    QTest::newRow("wider than the screen") << QRect(9, 9, 938, 462) << QRect(0, 9, 800, 462);
    // Moved, not shrunk: 800 - 300 = 500 and 500 - 200 = 300.
    QTest::newRow("off the right and bottom") << QRect(700, 400, 300, 200) << QRect(500, 300, 300, 200);
    QTest::newRow("off the left and top") << QRect(-50, -10, 300, 200) << QRect(0, 0, 300, 200);
    QTest::newRow("larger both ways") << QRect(100, 100, 1600, 1000) << QRect(0, 0, 800, 500);
}

void TestWindowLayout::windowKeptInsideTheArea() {
    QFETCH(QRect, frame);
    QFETCH(QRect, fitted);
    QCOMPARE(WindowLayout::fitInto(frame, QRect(0, 0, 800, 500)), fitted);
    // A second screen to the right.
    QCOMPARE(WindowLayout::fitInto(frame.translated(1600, 0), QRect(1600, 0, 800, 500)),
             fitted.translated(1600, 0));
}

QTEST_APPLESS_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
