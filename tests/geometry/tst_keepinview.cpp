#include "GeometryFixture.h"

#include "geometry/KeepInView.h"

#include <QtTest>

namespace {
// Takes the run state apart into the arguments KeepInView wants. s.im is dereferenced, so it must
// point at a view before the call.
void EnsureFrameVisible(RunState &s) {
    KeepInView::EnsureFrameVisible(s.calib, s.box, s.form, *s.im, s.twips);
}
} // namespace

class TestKeepInView : public QObject {
    Q_OBJECT
private slots:
    void placeAndScroll_data();
    void placeAndScroll();
    void ownScrollIsNotTakenForTheUsers();
    void scrollAtTheEndOfItsRangeLeavesNoFlag();
    void userScrollParksTheBoxUntilTheNextPlacement();
    void scanSmallerThanTheView();
    void droppedBoxLeavesTheView_data();
    void droppedBoxLeavesTheView();
};

void TestKeepInView::placeAndScroll_data() {
    QTest::addColumn<int>("imageWidth");
    QTest::addColumn<int>("imageHeight");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<int>("scrollX"); // pixels before
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<int>("posnTop");
    QTest::addColumn<int>("posnLeft");
    QTest::addColumn<int>("top");  // PosnTop after
    QTest::addColumn<int>("left"); // PosnLeft after
    QTest::addColumn<int>("newScrollX");
    QTest::addColumn<int>("newScrollY");
    QTest::addColumn<int>("events");

    // View 9000 x 9000 twips, 15 twips per pixel, box 3000 wide.
    QTest::newRow("inside with room: nothing scrolls")
        << 12000 << 30000 << 600 << 0 << 0 << 3000 << 2000 << 3000 << 2000 << 0 << 0 << 0;
    QTest::newRow("too high: 10 becomes 70")
        << 12000 << 30000 << 600 << 0 << 0 << 10 << 2000 << 70 << 2000 << 0 << 0 << 0;
    QTest::newRow("too far left: -500 becomes 65")
        << 12000 << 30000 << 600 << 0 << 0 << 3000 << -500 << 3000 << 65 << 0 << 0 << 0;
    // The lowest top allowed is 30000 - 600 - 20 = 29380. The scroll asked for, 21300 twips or
    // 1420 pixels, is more than the view can give: (30000 - 9000) / 15 = 1400.
    QTest::newRow("below the scan: 29900 becomes 29380")
        << 12000 << 30000 << 600 << 0 << 0 << 29900 << 2000 << 29380 << 2000 << 0 << 1400
        << 1; // 21300, held at 1400
    // The limit is 12000 - 3000 - 30 = 8970. The 3300 twips asked for are 220 pixels, and the view
    // stops at (12000 - 9000) / 15 = 200.
    QTest::newRow("past the right edge: kept 30 inside")
        << 12000 << 30000 << 600 << 0 << 0 << 3000 << 11000 << 3000 << 8970 << 200 << 0
        << 1; // 3300, held at 200
    // At 400 pixels the view shows twips 6000 to 15000, so a top of 6500 is in sight but too close
    // to the upper edge. 6500 - 1800 = 4700 twips, or 313.3 pixels, gives 313.
    QTest::newRow("near the view's top: 1800 below it")
        << 12000 << 30000 << 600 << 0 << 400 << 6500 << 2000 << 6500 << 2000 << 0 << 313 << 1; // 4700
    // The box would end at 14800 + 600 = 15400, below the 15000 in sight. 14800 - 900 = 13900
    // twips is 926.7 pixels, which rounds to 927.
    QTest::newRow("past the view's bottom: 900 below its top")
        << 12000 << 30000 << 600 << 0 << 400 << 14800 << 2000 << 14800 << 2000 << 0 << 927 << 1; // 13900
    QTest::newRow("past the bottom of a short scan: the largest scroll, held by the view")
        << 12000 << 20000 << 600 << 0 << 400 << 14800 << 2000 << 14800 << 2000 << 0 << 733 << 1; // 11300
    QTest::newRow("within 1800 of the scan's top: back to 0")
        << 12000 << 30000 << 600 << 0 << 400 << 1500 << 2000 << 1500 << 2000 << 0 << 0 << 1;
    // 2500 is under a third of 9000, so the view goes right to the top, although 2500 - 1800 = 700
    // twips would have given 47 pixels.
    QTest::newRow("above a third of the view: back to 0")
        << 12000 << 30000 << 600 << 0 << 400 << 2500 << 2000 << 2500 << 2000 << 0 << 0 << 1;
    QTest::newRow("left of the view, near the scan's edge: to 0")
        << 12000 << 30000 << 600 << 100 << 0 << 3000 << 500 << 3000 << 500 << 0 << 0 << 1;
    QTest::newRow("left of the view: 900 from its left edge")
        << 24000 << 30000 << 600 << 400 << 0 << 3000 << 5000 << 3000 << 5000 << 273 << 0 << 1; // 4100
    QTest::newRow("right of the view on a narrow scan: the largest scroll")
        << 12000 << 30000 << 600 << 0 << 0 << 3000 << 8000 << 3000 << 8000 << 200 << 0
        << 1; // 3300 -> 220, held
    // A scroll sets both offsets at once, so the horizontal one must be passed on as it was; a 0
    // there would move the view sideways.
    QTest::newRow("only the vertical offset changes: the horizontal is written unchanged")
        << 24000 << 30000 << 600 << 150 << 400 << 6500 << 3000 << 6500 << 3000 << 150 << 313 << 1;
}

void TestKeepInView::placeAndScroll() {
    QFETCH(int, imageWidth);
    QFETCH(int, imageHeight);
    QFETCH(int, boxHeight);
    QFETCH(int, scrollX);
    QFETCH(int, scrollY);
    QFETCH(int, posnTop);
    QFETCH(int, posnLeft);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, newScrollX);
    QFETCH(int, newScrollY);
    QFETCH(int, events);

    GeometryFixture f(imageWidth, imageHeight);
    f.view.scrollX = scrollX;
    f.view.scrollY = scrollY;
    f.s.box.Height = boxHeight;
    f.s.calib.PosnTop = posnTop;
    f.s.calib.PosnLeft = posnLeft;
    // Told beforehand, for a view to keep ready: the scroll the placement is about to make.
    const QPoint foretold = KeepInView::ScrollAfterJump(posnTop, posnLeft, f.s.box, f.view, f.s.twips);
    // Foretelling must only calculate: a scroll made here would be counted and would also change
    // the starting point of the placement below.
    QCOMPARE(f.view.setScrollCalls, 0);
    EnsureFrameVisible(f.s);

    QCOMPARE(f.s.calib.PosnTop, top);
    QCOMPARE(f.s.calib.PosnLeft, left);
    QCOMPARE(f.view.ScrollX(), newScrollX);
    QCOMPARE(f.view.ScrollY(), newScrollY);
    QCOMPARE(f.view.scrolledEvents, events);
    QCOMPARE(f.view.setScrollCalls, events);
    // The foretold offset goes through SetScroll on a second view of the same size, so it is held
    // to the same range before it is compared. A foretold 220 and a held 200 therefore agree.
    GeometryFixture same(imageWidth, imageHeight);
    same.view.SetScroll(foretold.x(), foretold.y());
    QCOMPARE(QPoint(same.view.ScrollX(), same.view.ScrollY()), QPoint(newScrollX, newScrollY));
    // The box is placed from the offsets the view actually holds.
    QCOMPARE(f.s.box.Top, f.view.Top() + top - 15 * newScrollY);
    QCOMPARE(f.s.box.Left, f.view.Left() + left - 15 * newScrollX);
    QVERIFY(!f.s.calib.OwnScroll);
    QVERIFY(!f.s.calib.AwaitResume);
    QVERIFY(!f.s.form.RdFrameVisible);
}

// The scrolled event arrives while SetScroll is still running, so OwnScroll has to be set before
// that call. The handler here notes the flag first and then passes the event on, as a flag read
// after the placement would already be cleared.
void TestKeepInView::ownScrollIsNotTakenForTheUsers() {
    GeometryFixture f;
    bool ownDuringEvent = false;
    f.view.onScrolled = [&] {
        ownDuringEvent = f.s.calib.OwnScroll;
        KeepInView::OnScrolled(f.s.calib, f.s.box, f.s.form, f.view);
    };
    f.s.calib.PosnTop = 20000;
    f.s.calib.PosnLeft = 2000;
    EnsureFrameVisible(f.s);
    QCOMPARE(f.view.scrolledEvents, 1);
    QVERIFY(ownDuringEvent);
    QVERIFY(!f.s.calib.OwnScroll);
    QVERIFY(!f.s.calib.AwaitResume);
    QVERIFY(!f.s.form.RdFrameVisible);
}

// SetScroll is called but the offset stays at 733, so no event comes. The placement must then
// clear OwnScroll itself; a flag left standing would make the user's next scroll pass for its own.
void TestKeepInView::scrollAtTheEndOfItsRangeLeavesNoFlag() {
    // Scan 20000 high: the view stops at 733 pixels while the box asks for 11300 twips (753).
    GeometryFixture f(12000, 20000);
    f.view.scrollY = 733;
    f.s.calib.PosnTop = 19000;
    f.s.calib.PosnLeft = 2000;
    EnsureFrameVisible(f.s);
    QCOMPARE(f.view.setScrollCalls, 1);
    QCOMPARE(f.view.scrolledEvents, 0);
    QVERIFY(!f.s.calib.OwnScroll);

    // So the user's next scroll is seen as the user's.
    f.view.userScroll(0, 100);
    QVERIFY(f.s.calib.AwaitResume);
    QVERIFY(f.s.form.RdFrameVisible);
}

// A user scroll moves the box to the view's top left corner and shows RdFrame right under it, 600
// down, which is the box height. PosnTop is kept, because the next placement has to find its way
// back from it.
void TestKeepInView::userScrollParksTheBoxUntilTheNextPlacement() {
    GeometryFixture f;
    f.s.box.Height = 600;
    f.s.calib.PosnTop = 3000;
    f.s.calib.PosnLeft = 2000;
    EnsureFrameVisible(f.s);
    QCOMPARE(f.view.scrolledEvents, 0);

    f.view.userScroll(10, 200);
    QVERIFY(f.s.calib.AwaitResume);
    QCOMPARE(f.s.box.Left, f.view.Left());
    QCOMPARE(f.s.box.Top, f.view.Top());
    QVERIFY(f.s.form.RdFrameVisible);
    QCOMPARE(f.s.form.RdFrameTop, f.view.Top() + 600);
    QCOMPARE(f.s.form.RdFrameLeft, f.view.Left());
    QCOMPARE(f.s.calib.PosnTop, 3000); // the position itself is kept

    // Scrolling again while paused changes nothing more.
    f.s.box.Top = 1234;
    // 1234 is a marker: if the handler parked the box a second time, Top would return to the
    // view's top.
    f.view.userScroll(20, 300);
    QCOMPARE(f.s.box.Top, 1234);

    // The next placement ends the pause and brings the view back to the box.
    EnsureFrameVisible(f.s);
    QVERIFY(!f.s.calib.AwaitResume);
    QVERIFY(!f.s.form.RdFrameVisible);
    // The view now starts at 300 x 15 = 4500 twips, below the box at 3000. 3000 - 1800 = 1200
    // twips is 80 pixels, which leaves the box 1800 down in the view.
    QCOMPARE(f.view.ScrollY(), 80); // 1800 above the box
    QCOMPARE(f.s.box.Top, f.view.Top() + 1800);
    QVERIFY(!f.s.calib.AwaitResume); // the own scroll did not pause it again
}

void TestKeepInView::scanSmallerThanTheView() {
    // The largest useful scroll is negative; the view holds it at 0.
    GeometryFixture f(6000, 6000, 9000, 9000);
    // The box ends at 5600 down and 5500 across, inside the limits of 5980 and 5970, so the
    // position must come through unchanged.
    f.s.box.Height = 600;
    f.s.calib.PosnTop = 5000;
    f.s.calib.PosnLeft = 2500;
    EnsureFrameVisible(f.s);
    QCOMPARE(f.s.calib.PosnTop, 5000);
    QCOMPARE(f.s.calib.PosnLeft, 2500);
    QCOMPARE(f.view.ScrollX(), 0);
    QCOMPARE(f.view.ScrollY(), 0);
    QVERIFY(!f.s.calib.OwnScroll);
    QCOMPARE(f.s.box.Top, f.view.Top() + 5000);
}

// A box the user drops where it is seen stays under the pointer: the view does not scroll while the
// box lies wholly in it, however near its edges; a box dropped partly out of sight is brought in as
// any other. (View 9000 x 9000 twips at 15 twips a pixel, box 3000 x 600.)
void TestKeepInView::droppedBoxLeavesTheView_data() {
    QTest::addColumn<int>("posnTop");
    QTest::addColumn<int>("posnLeft");
    QTest::addColumn<int>("newScrollX"); // pixels; from 100, 400
    QTest::addColumn<int>("newScrollY");
    // The view shows twips 1500..10500 across and 6000..15000 down.
    QTest::newRow("near the view's top") << 6100 << 2000 << 100 << 400;
    QTest::newRow("near the view's bottom") << 14300 << 2000 << 100 << 400;
    QTest::newRow("near the view's right edge") << 9000 << 7400 << 100 << 400;
    QTest::newRow("partly above the view: brought in") << 5900 << 2000 << 100 << 273;
    QTest::newRow("partly below the view: brought in") << 14600 << 2000 << 100 << 913;
}

void TestKeepInView::droppedBoxLeavesTheView() {
    QFETCH(int, posnTop);
    QFETCH(int, posnLeft);
    QFETCH(int, newScrollX);
    QFETCH(int, newScrollY);
    GeometryFixture f(24000, 30000);
    f.view.scrollX = 100;
    f.view.scrollY = 400;
    f.s.box.Height = 600;
    f.s.calib.PosnTop = posnTop;
    f.s.calib.PosnLeft = posnLeft;
    KeepInView::EnsureFrameVisible(f.s.calib, f.s.box, f.s.form, *f.s.im, f.s.twips, true);
    QCOMPARE(QPoint(f.view.ScrollX(), f.view.ScrollY()), QPoint(newScrollX, newScrollY));
    QCOMPARE(f.s.calib.PosnTop, posnTop);
    QCOMPARE(f.s.box.Top, f.view.Top() + posnTop - 15 * newScrollY);
}

// The tests need no window, so the main function made here starts only a core application. The
// .moc file is included because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestKeepInView)
#include "tst_keepinview.moc"
