// The program on a scaled screen (CTest runs this at QT_SCALE_FACTOR 1, 1.5 and 2): twips follow the
// logical DPI, the windows are drawn at the screen's own resolution, and a text's measured width
// covers the text as it is drawn at that scale, so a fitted record is never cut short.

#include "platform/QtTextMeasurer.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {

double scaleAsked() {
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

// The rightmost column of the image with ink in it, in logical pixels; -1 for none.
double inkRight(const QImage &image) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 64)
                return (x + 1) / image.devicePixelRatio();
    return -1;
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT
private slots:
    void scaleIsInForce();
    void twipsFollowLogicalDpi();
    void windowsAreDrawnAtScreenResolution();
    void measuredWidthCoversDrawnText_data();
    void measuredWidthCoversDrawnText();
};

void TestHiDpi::scaleIsInForce() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->devicePixelRatio(), scaleAsked());
}

void TestHiDpi::twipsFollowLogicalDpi() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const Twips t = Twips::ofScreen(screen);
    QCOMPARE(t.PerPixelX, 1440.0 / screen->logicalDotsPerInchX());
    QCOMPARE(t.PerPixelY, 1440.0 / screen->logicalDotsPerInchY());
    // The scale goes into the device pixel ratio, not into the logical DPI: an inch of the scan
    // stays the same number of twips whatever the scale.
    QCOMPARE(screen->logicalDotsPerInchY(), 96.0);
    QCOMPARE(t.PerPixelY, 15.0);
    // A whole number of pixels goes there and back unchanged.
    for (int px : {0, 1, 7, 333, 1599})
        QCOMPARE(t.toPixelsY(t.fromPixelsY(px)), px);
}

void TestHiDpi::windowsAreDrawnAtScreenResolution() {
    QLabel label(QStringLiteral("BENNETT, Adam Jack  ROBERTS  Dewsbury"));
    label.resize(300, 40);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    const QPixmap shot = label.grab();
    QCOMPARE(shot.devicePixelRatio(), scaleAsked());
    QCOMPARE(shot.width(), qRound(300 * scaleAsked()));
}

void TestHiDpi::measuredWidthCoversDrawnText_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    // The box's faces at the sizes the periods use, with record texts of each kind.
    QTest::newRow("times small") << "Times New Roman" << 8.25 << "ABBOTT  Mary Ann  Lambeth  1d 234";
    QTest::newRow("times box") << "Times New Roman" << 9.75 << "WWWWWWWWWWWWWWWWWW";
    QTest::newRow("times large") << "Times New Roman" << 14.25 << "Fotheringham-Smythe, Wilhelmina";
    QTest::newRow("courier") << "Courier New" << 9.75 << "BENNETT, Adam Jack    ROBERTS";
    QTest::newRow("arial") << "Arial" << 9.0 << "Flagged Records  Queries  Warnings";
}

void TestHiDpi::measuredWidthCoversDrawnText() {
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(QString, text);
    const Twips t = Twips::ofScreen(QGuiApplication::primaryScreen());
    QtTextMeasurer m(t.PerPixelX);
    m.setFont(face, points);
    const double measured = m.width(text) / t.PerPixelX; // logical pixels

    // Drawn as a label draws it on this screen: at the device pixel ratio.
    const double dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
    QImage image(qCeil((measured + 40) * dpr), qCeil(60 * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(m.font());
        p.setPen(Qt::black);
        p.drawText(QPointF(0, 40), text);
    }
    const double drawn = inkRight(image);
    QVERIFY(drawn > 0);
    const QString at = QStringLiteral("measured %1 px, drawn to %2 px at scale %3")
                           .arg(measured, 0, 'f', 2)
                           .arg(drawn, 0, 'f', 2)
                           .arg(dpr);
    // Nothing drawn beyond the measured width (one pixel for antialiasing), and the measure not
    // far beyond the ink (a last letter's side bearing at most).
    QVERIFY2(drawn <= measured + 1, qPrintable(at));
    QVERIFY2(drawn >= measured - m.width(QStringLiteral("W")) / t.PerPixelX / 2, qPrintable(at));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
