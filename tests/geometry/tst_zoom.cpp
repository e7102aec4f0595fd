/*
 * Puts zoom requests to ApplyZoom and checks that the scale, the view, the zoom buttons, the
 * column calibration and the text box stay in step. The tests first use setFit to make the stored
 * scale and the view's own factor agree, since a difference between them is itself something
 * ApplyZoom acts on. The request is then made inside the fixture's event, and the state is read
 * once that returns. Two tests chain several requests on one fixture, so there each result is the
 * starting point of the next.
 */
#include "GeometryFixture.h"

#include "geometry/Zoom.h"

#include <QtTest>

using Zoom::ApplyZoom;

namespace {
// Scale is a percentage and the view's zoom a factor: a fit of 100 at 125 percent gives Scale 125
// and a view zoom of 1.25. The limits follow the fit, so a fit of 37.3 allows about 3.73 to 298.4.
void setFit(GeometryFixture &f, float fit, float percentOfFit) {
    f.s.zoom.FitScale = fit;
    f.s.zoom.MinScale = fit / 10;
    f.s.zoom.MaxScale = fit * 8;
    // Multiplied and divided in double and rounded to float once, at the end.
    f.s.zoom.Scale = static_cast<float>(double(fit) * percentOfFit / 100);
    f.view.zoom = f.s.zoom.Scale / 100.0;
}
} // namespace

class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void everyStepInAndOut_data();
    void everyStepInAndOut();
    void calibrationFollowsTheZoom();
    void boxWidth_data();
    void boxWidth();
    void keepingTheViewsZoom();
};

// The fit is 100 in these rows, so percent of fit and Scale are the same number. The two flags are
// the buttons' state after the request, not before it.
void TestZoom::steps_data() {
    QTest::addColumn<float>("from"); // percent of FitScale
    QTest::addColumn<double>("request");
    QTest::addColumn<float>("to");
    QTest::addColumn<bool>("inEnabled");
    QTest::addColumn<bool>("outEnabled");
    QTest::newRow("in from 100") << 100.f << 1.0 << 125.f << true << true;
    QTest::newRow("in from 125") << 125.f << 1.0 << 150.f << true << true;
    QTest::newRow("out from 100") << 100.f << -1.0 << 90.f << true << true;
    QTest::newRow("in from 250") << 250.f << 1.0 << 300.f << true << true;
    QTest::newRow("in at 800 stays") << 800.f << 1.0 << 800.f << false << true;
    // The button goes off on arriving at the last step, without a further press that has no
    // effect.
    QTest::newRow("in from 750 reaches the end") << 750.f << 1.0 << 800.f << false << true;
    QTest::newRow("out at 10 stays") << 10.f << -1.0 << 10.f << true << false;
    QTest::newRow("out from 20 reaches the start") << 20.f << -1.0 << 10.f << true << false;
    // From between two steps a press goes to the neighbour in its direction: 130 lies between 125
    // and 150, so in gives 150 and out gives 125.
    QTest::newRow("in from between steps") << 130.f << 1.0 << 150.f << true << true;
    QTest::newRow("out from between steps") << 130.f << -1.0 << 125.f << true << true;
    QTest::newRow("asked percent") << 100.f << 250.0 << 250.f << true << true;
    // The upper limit holds back single steps but not an asked percentage; beyond it the in button
    // is off just as it is at 800.
    QTest::newRow("asked percent beyond the steps is taken") << 100.f << 900.0 << 900.f << false << true;
}

void TestZoom::steps() {
    QFETCH(float, from);
    QFETCH(double, request);
    QFETCH(float, to);
    QFETCH(bool, inEnabled);
    QFETCH(bool, outEnabled);
    GeometryFixture f;
    setFit(f, 100, from);
    f.event([&] { ApplyZoom(f.s, request); });
    QCOMPARE(f.s.zoom.Scale, to);
    QCOMPARE(f.view.ZoomFactor(), double(to) / 100);
    QCOMPARE(f.s.form.ZoomInEnabled, inEnabled);
    QCOMPARE(f.s.form.ZoomOutEnabled, outEnabled);
}

void TestZoom::everyStepInAndOut_data() {
    QTest::addColumn<float>("fit");
    QTest::newRow("fit 100 %") << 100.f;
    QTest::newRow("fit 37.3 %") << 37.3f;
    QTest::newRow("fit 12.17 %") << 12.17f;
}

void TestZoom::everyStepInAndOut() {
    // Every step is reached once going in and once going out, whatever FitScale is.
    QFETCH(float, fit);
    GeometryFixture f;
    setFit(f, fit, 10);
    // Starts from the table's own lowest entry, index 1, instead of the 10 percent worked out by
    // setFit, so that start and steps come from the same rounding.
    f.s.zoom.Scale = Zoom::zoomSteps(fit)[1];
    const auto steps = Zoom::zoomSteps(fit);
    // Twenty-six presses lead from step 1 to step 27. A step skipped or taken twice through
    // rounding would put the following comparisons out as well.
    for (int i = 2; i <= 27; ++i) {
        f.event([&] { ApplyZoom(f.s, 1); });
        QCOMPARE(f.s.zoom.Scale, steps[i]);
    }
    QVERIFY(!f.s.form.ZoomInEnabled);
    for (int i = 26; i >= 1; --i) {
        f.event([&] { ApplyZoom(f.s, -1); });
        QCOMPARE(f.s.zoom.Scale, steps[i]);
        QVERIFY(f.s.form.ZoomInEnabled);
    }
    QVERIFY(!f.s.form.ZoomOutEnabled);
}

void TestZoom::calibrationFollowsTheZoom() {
    GeometryFixture f;
    setFit(f, 100, 100);
    f.s.layout.NumColumns = 4;
    // The lists fill columns 1 to 5. The -1 in the third marks it as not calibrated, and the fifth
    // lies outside the four columns in use.
    f.calibrate({3000, 3011, -1, 3031, 500}, {500, 4301, -1, 9001, 700}, {1, 101, -1, 301, 401});
    f.s.calib.LineIncrTop = 240.25f;
    f.s.calib.LineIncrLeft = -2;
    f.s.calib.PosnTop = 5001;
    f.s.calib.PosnLeft = 1003;

    // From 100 to 200 the factor is 2, so 3011 becomes 6022 and 240.25 becomes 480.5.
    f.event([&] { ApplyZoom(f.s, 200); });
    QCOMPARE(f.s.zoom.Scale, 200.f);
    QCOMPARE(f.s.calib.ColTop[1], 6000);
    QCOMPARE(f.s.calib.ColLeft[1], 1000);
    QCOMPARE(f.s.calib.ColTop[2], 6022);
    QCOMPARE(f.s.calib.ColLeft[2], 8602);
    QCOMPARE(f.s.calib.ColTop[3], -1); // not calibrated
    QCOMPARE(f.s.calib.ColLeft[3], -1);
    QCOMPARE(f.s.calib.ColTop[4], 6062);
    QCOMPARE(f.s.calib.ColTop[5], 500); // beyond NumColumns
    QCOMPARE(f.s.calib.ColFirst[2], 101);
    QCOMPARE(f.s.calib.LineIncrTop, 480.5f);
    // A negative left increment is a real value and is scaled like the others, unlike -1 in the
    // top increment.
    QCOMPARE(f.s.calib.LineIncrLeft, -4.f);
    QCOMPARE(f.s.calib.PosnTop, 10002);
    QCOMPARE(f.s.calib.PosnLeft, 2006);
    // The box is placed for the new zoom.
    QCOMPARE(f.s.box.Top, f.view.Top() + 10002 - 15 * f.view.ScrollY());
    QCOMPARE(f.s.box.Left, f.view.Left() + 2006 - 15 * f.view.ScrollX());

    // Back to 100 %: halves go to the even neighbour.
    f.s.calib.ColTop[1] = 6001;
    f.s.calib.ColLeft[1] = 1003;
    f.event([&] { ApplyZoom(f.s, 100); });
    QCOMPARE(f.s.calib.ColTop[1], 3000);
    // 501.5 goes up to 502 while 3000.5 above goes down to 3000; cutting off would fail here, and
    // rounding halves up would fail there.
    QCOMPARE(f.s.calib.ColLeft[1], 502);
    QCOMPARE(f.s.calib.ColTop[2], 3011);
    QCOMPARE(f.s.calib.LineIncrTop, 240.25f);
    QCOMPARE(f.s.calib.LineIncrLeft, -2.f);

    // An unknown line height stays unknown.
    f.s.calib.LineIncrTop = -1;
    // This step goes from 100 to 125, so a scaled mark would show as -1.25.
    f.event([&] { ApplyZoom(f.s, 1); });
    QCOMPARE(f.s.calib.LineIncrTop, -1.f);
}

void TestZoom::boxWidth_data() {
    QTest::addColumn<float>("percent");
    QTest::addColumn<float>("boxPerCent");
    QTest::addColumn<int>("width");
    // Image 12000 twips wide at zoom 1; view 9000 wide, so the cap is 7200.
    QTest::newRow("at 100 %") << 100.f << 0.3f << 3600;
    QTest::newRow("at 200 %: exactly the cap") << 200.f << 0.3f << 7200;
    // 12000 * 2.5 * 0.3 would be 9000, so the cap of 7200 decides; at 200 % the product is 7200
    // itself.
    QTest::newRow("at 250 %: held at the cap") << 250.f << 0.3f << 7200;
    QTest::newRow("at 50 %") << 50.f << 0.3f << 1800;
}

void TestZoom::boxWidth() {
    QFETCH(float, percent);
    QFETCH(float, boxPerCent);
    QFETCH(int, width);
    GeometryFixture f;
    setFit(f, 100, 100);
    f.s.calib.BoxPerCent = boxPerCent;
    f.event([&] { ApplyZoom(f.s, percent); });
    QCOMPARE(f.s.box.Width, width);
    QCOMPARE(f.s.calib.BoxPerCent, boxPerCent); // kept, so the box comes back when zooming out
}

void TestZoom::keepingTheViewsZoom() {
    // A request below 10 other than +-1 takes the view's own zoom and brings the rest in line.
    GeometryFixture f;
    setFit(f, 100, 100);
    f.s.calib.PosnTop = 4000;
    f.s.calib.ColTop[1] = 1000;
    f.s.calib.ColLeft[1] = 300;
    // Changes the view alone, leaving Scale at 100. The ratio of 1.5 between them is what the
    // positions must be multiplied by.
    f.view.zoom = 1.5;
    f.event([&] { ApplyZoom(f.s, 0); });
    QCOMPARE(f.s.zoom.Scale, 150.f);
    QCOMPARE(f.s.calib.PosnTop, 6000);
    QCOMPARE(f.s.calib.ColTop[1], 1500);
    QCOMPARE(f.s.calib.ColLeft[1], 450);

    // Scale and view now agree, so the factor is 1; applying 1.5 again would take PosnTop from
    // 6000 to 9000.
    f.event([&] { ApplyZoom(f.s, 0); }); // nothing to bring in line the second time
    QCOMPARE(f.s.zoom.Scale, 150.f);
    QCOMPARE(f.s.calib.PosnTop, 6000);
}

QTEST_GUILESS_MAIN(TestZoom)
#include "tst_zoom.moc"
