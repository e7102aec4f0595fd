#include "presentation/WindowLayout.h"

#include <QtTest>

// Lefts of RotateFrame, Frame2, Frame3, Frame4, ShowStats, ExitButton.
static QList<qint32> movableLefts(const FooterLayout &f) {
    return {f.RotateFrame.Left, f.Frame2.Left,    f.Frame3.Left,
            f.Frame4.Left,      f.ShowStats.Left, f.ExitButton.Left};
}

static const QList<qint32> designedLefts{6080, 6920, 8960, 10760, 12080, 13040};
static const QList<qint32> closedUpLefts{4040, 4880, 6920, 8720, 10040, 11000};

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void designedFooter();
    void closingAndOpeningTheGap();
    void arrangingTwiceMovesNothing();
    void viewAndFooterPlacement_data();
    void viewAndFooterPlacement();
    void innerControls();
};

void TestWindowLayout::designedFooter() {
    const FooterLayout f;
    QCOMPARE(f.FootLabel, (Place{0, 0, 3975, 525}));
    QCOMPARE(f.DummyBox, (Place{0, 0, 85, 80}));
    QCOMPARE(f.AdjCols, (Place{4040, 0, 1935, 615}));
    QCOMPARE(f.RotateFrame, (Place{6080, 0, 735, 615}));
    QCOMPARE(f.Frame2, (Place{6920, 0, 1935, 615}));
    QCOMPARE(f.Frame3, (Place{8960, 0, 1695, 615}));
    QCOMPARE(f.Frame4, (Place{10760, 0, 1215, 615}));
    QCOMPARE(f.ShowStats, (Place{12080, 120, 855, 435}));
    QCOMPARE(f.ExitButton, (Place{13040, 120, 735, 435}));
    QCOMPARE(f.FooterShift, qint16(0));
}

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

void TestWindowLayout::innerControls() {
    QCOMPARE(WindowLayout::AdjCol(1), (Place{695, 240, 255, 255}));
    QCOMPARE(WindowLayout::AdjCol(3), (Place{1560, 240, 255, 255}));
    QCOMPARE(WindowLayout::AdjColText(1), (Place{1050, 300, 300, 255}));
    QCOMPARE(WindowLayout::TopCol(1).Left, 120);
    QCOMPARE(WindowLayout::TopCol(6).Left, 1320);
    QCOMPARE(WindowLayout::ZoomOut(), (Place{960, 240, 855, 250}));
    QCOMPARE(WindowLayout::NextRec(), (Place{600, 240, 495, 255}));
}

QTEST_APPLESS_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
