// The diagnostics panel's lines, from the state over a fake view.

#include "GeometryFixture.h"

#include "commands/Diagnostics.h"

#include <QtTest>

namespace {
// DiagBoxText separates its lines with carriage returns, so splitting there gives a list counted
// from zero: lines[14] is the fifteenth line of the panel, which the data column line15 describes.
QStringList linesOf(const RunState &s, const Diagnostics::Screen &screen = {}) {
    return Diagnostics::DiagBoxText(Diagnostics::gather(s, screen)).split(QLatin1Char('\r'));
}
} // namespace

class TestDiagnostics : public QObject {
    Q_OBJECT
private slots:
    void everyLine();
    void zoomAndRotation_data();
    void zoomAndRotation();
    void followsAScroll();
    void plainNumbers_data();
    void plainNumbers();
};

void TestDiagnostics::everyLine() {
    GeometryFixture g;
    RunState &s = g.s;
    g.view.SetScroll(10, 66); // a scroll by the user parks the box: set it first
    s.calib.PosnTop = 4000;
    s.calib.PosnLeft = 1200;
    s.box.Top = 3010;
    s.box.Left = 1215;
    s.box.Height = 735;
    s.box.Width = 3600;
    s.box.NameBox.Width = 3500;
    s.box.DistBox.Width = 3400;
    s.layout.tabFname = 14;
    s.layout.tabAge = 0;
    s.layout.tabDist = 40;
    // Screen height and width come first, then the main form's height, width, top and left, in the
    // same order as the expected lines print them.
    Diagnostics::Screen screen{15000, 24000, 14000, 21000, 300, 450};

    const QString text = Diagnostics::DiagBoxText(Diagnostics::gather(s, screen));
    // A carriage return at the end would add an empty nineteenth element to the split below.
    QVERIFY(!text.endsWith(QLatin1Char('\r')));
    // SetScroll takes x before y while the panel prints y first, so (10, 66) shows as 66 10. At 15
    // twips to the pixel that is 66 x 15 = 990 and 10 x 15 = 150.
    const QStringList expected = {
        "Diagnostics -",
        "Screen Height/Width    : 15000 24000",
        "-- TwipsPerPixel Y/X   : 15 15",
        "Main Form Height/Width : 14000 21000",
        "-- Top/Left            : 300 450",
        "Graphics Height/Width  : 9000 9000",
        "-- Top/Left            : 10 15",
        "im.ScrollY/X (pixels)  : 66 10",
        "--           (twips)   : 990 150",
        "Orange box Y/X (twips) : 4000 1200",
        "- relative to control  : 3010 1215",
        "- Height/Width         : 735 3600",
        "- width NameBox/DistBox: 3500 3400",
        "Image Height/Width     : 30000 12000",
        "-- modified by zoom    : 30000 12000",
        "Image Zoom / Rotation  : 1.00 0.00",
        "tabFname/tabAge/tabDist: 14 0 40",
        "Press ALT and D keys simultaneously to hide",
    };
    QCOMPARE(text.split(QLatin1Char('\r')), expected);
    // The heading and the closing hint carry no label, so elements 0 and 17 are left out. A colon
    // at index 23 and the space after it make up the 25.
    for (int k = 1; k < 17; ++k)
        QCOMPARE(expected[k].indexOf(QLatin1String(": ")), 23); // every label is 25 characters
}

void TestDiagnostics::zoomAndRotation_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QString>("line15");
    QTest::addColumn<QString>("line16");
    // 30000 x 1.5 = 45000 and 12000 x 1.5 = 18000; the rotation does not enter into the size.
    QTest::newRow("1.5 unrotated") << 1.5 << 0.0 << "45000 18000"
                                   << "1.50 0.00";
    QTest::newRow("0.333 turned 1.2") << 0.333 << 1.2 << "9990 3996"
                                      << "0.33 1.20";
    // 30000 x 0.00005 = 1.5 goes to 2 and 12000 x 0.00005 = 0.6 goes to 1, while the zoom itself
    // vanishes at two decimals.
    QTest::newRow("half to even") << 0.00005 << -0.4 << "2 1"
                                  << "0.00 -0.40";
}

void TestDiagnostics::zoomAndRotation() {
    QFETCH(double, zoom);
    QFETCH(double, rotation);
    QFETCH(QString, line15);
    QFETCH(QString, line16);
    GeometryFixture g;
    g.view.SetZoom(zoom);
    g.view.SetRotation(rotation);
    const QStringList lines = linesOf(g.s);
    QCOMPARE(lines[14], QStringLiteral("-- modified by zoom    : ") + line15);
    QCOMPARE(lines[15], QStringLiteral("Image Zoom / Rotation  : ") + line16);
}

void TestDiagnostics::followsAScroll() {
    GeometryFixture g;
    RunState &s = g.s;
    s.calib.PosnTop = 20000;
    s.calib.PosnLeft = 6000;
    g.event([&] { s.pending.keepInView = true; }); // the program scrolls to the box
    // Without a real scroll the comparisons below would hold for zeros as well.
    QVERIFY(g.view.ScrollY() > 0);
    const QStringList lines = linesOf(s);
    // The program chooses how far to scroll, so the expected text is built from the view instead
    // of fixed numbers.
    QCOMPARE(lines[7],
             QStringLiteral("im.ScrollY/X (pixels)  : %1 %2").arg(g.view.ScrollY()).arg(g.view.ScrollX()));
    QCOMPARE(lines[8], QStringLiteral("--           (twips)   : %1 %2")
                           .arg(15 * g.view.ScrollY())
                           .arg(15 * g.view.ScrollX()));
    // The position on the image stays as set; the scroll shows in the line relative to the
    // control.
    QCOMPARE(lines[9], QStringLiteral("Orange box Y/X (twips) : 20000 6000"));
    QCOMPARE(lines[10], QStringLiteral("- relative to control  : %1 %2").arg(s.box.Top).arg(s.box.Left));
}

void TestDiagnostics::plainNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 15.0 << "15";
    QTest::newRow("negative") << -240.0 << "-240";
    QTest::newRow("fraction") << 14.4 << "14.4";
    QTest::newRow("zero") << 0.0 << "0";
}

// Whole values print without a decimal point, and a fraction keeps its digits.
void TestDiagnostics::plainNumbers() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Diagnostics::plain(value), text);
}

QTEST_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
