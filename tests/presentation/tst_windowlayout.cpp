#include "presentation/WindowLayout.h"

#include <QtTest>

// Lefts of RotateFrame, Frame2, Frame3, Frame4, ShowStats, ExitButton.
static QList<qint32> movableLefts(const FooterLayout &f) {
    return {f.RotateFrame.Left, f.Frame2.Left,    f.Frame3.Left,
            f.Frame4.Left,      f.ShowStats.Left, f.ExitButton.Left};
}

static const QList<qint32> designedLefts = movableLefts(FooterLayout());
static const QList<qint32> closedUpLefts{4040, 4880, 6920, 8720, 10040, 11000};

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void closingAndOpeningTheGap();
    void arrangingTwiceMovesNothing();
    void viewAndFooterPlacement_data();
    void viewAndFooterPlacement();
};

void TestWindowLayout::closingAndOpeningTheGap() {
    FooterLayout f;
    // A visible AdjCols on a designed footer: nothing to open.
    WindowLayout::ArrangeFooter(f, true);
    QCOMPARE(movableLefts(f), designedLefts);

    WindowLayout::ArrangeFooter(f, false);
    QCOMPARE(f.FooterShift, qint16(2040));
    QCOMPARE(movableLefts(f), closedUpLefts);
    QCOMPARE(f.AdjCols.Left, 4040); // AdjCols itself stays
    QCOMPARE(f.ShowStats.Top, 120);

    WindowLayout::ArrangeFooter(f, true);
    QCOMPARE(movableLefts(f), designedLefts);
    QCOMPARE(f.FooterShift, qint16(2040));
}

void TestWindowLayout::arrangingTwiceMovesNothing() {
    FooterLayout f;
    WindowLayout::ArrangeFooter(f, false);
    WindowLayout::ArrangeFooter(f, false);
    QCOMPARE(movableLefts(f), closedUpLefts);
    QCOMPARE(f.FooterShift, qint16(2040));
    WindowLayout::ArrangeFooter(f, true);
    WindowLayout::ArrangeFooter(f, true);
    QCOMPARE(movableLefts(f), designedLefts);
}

void TestWindowLayout::viewAndFooterPlacement_data() {
    QTest::addColumn<qint32>("winW");
    QTest::addColumn<qint32>("winH");
    QTest::addColumn<qint32>("viewW");
    QTest::addColumn<qint32>("viewH");
    QTest::addColumn<qint32>("footTop");
    QTest::newRow("designed") << 14200 << 12000 << 14035 << 10475 << 10495;
    // 615 + 10 + 900 = 1525: one twip more gives a view one twip high.
    QTest::newRow("just high enough") << 14200 << 1526 << 14035 << 1 << 21;
    QTest::newRow("too low") << 14200 << 1525 << 14035 << 0 << 20;
    QTest::newRow("far too low") << 100 << 300 << 0 << 0 << 20;
}

void TestWindowLayout::viewAndFooterPlacement() {
    QFETCH(qint32, winW);
    QFETCH(qint32, winH);
    QFETCH(qint32, viewW);
    QFETCH(qint32, viewH);
    QFETCH(qint32, footTop);
    const auto p = WindowLayout::resize(winW, winH);
    QCOMPARE(p.view, (Place{15, 10, viewW, viewH}));
    QCOMPARE(p.footFrame, (Place{0, footTop, winW, 615}));
    QCOMPARE(p.RdFrameLeft, 15);
    QCOMPARE(p.RdFrameTop, 10);
}

QTEST_APPLESS_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
