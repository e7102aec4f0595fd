/*
 * Checks the text measurer against the fonts of the machine it runs on. Each test makes a measurer
 * with a number of twips per pixel, sets a face and a size, and compares widths with each other or
 * with Qt's own metrics, so few fixed widths need to be known.
 */
#include "platform/QtTextMeasurer.h"

#include <QFontInfo>
#include <QtTest>

// Measures with the installed fonts: the metric twins of Times New Roman and Courier New.
class TestQtTextMeasurer : public QObject {
    Q_OBJECT
private slots:
    void facesResolveToInstalledFonts_data();
    void facesResolveToInstalledFonts();
    void courierIsFixedPitch();
    void timesIsProportional();
    void twipsFollowTwipsPerPixel();
};

void TestQtTextMeasurer::facesResolveToInstalledFonts_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("twin");
    QTest::newRow("times") << "Times New Roman"
                           << "Liberation Serif";
    QTest::newRow("courier") << "Courier New"
                             << "Liberation Mono";
}

// Asks QFontInfo for the family really in use, as QFont only repeats the name asked for. Either
// the face or its twin will do. Bold is expected although setFont is not asked for it.
void TestQtTextMeasurer::facesResolveToInstalledFonts() {
    QFETCH(QString, face);
    QFETCH(QString, twin);
    QtTextMeasurer m(15);
    m.setFont(face, 10);
    const QString family = QFontInfo(m.font()).family();
    QVERIFY2(family == face || family == twin, qPrintable(family));
    QVERIFY(m.font().bold());
    QCOMPARE(m.font().pointSizeF(), 10.0);
}

void TestQtTextMeasurer::courierIsFixedPitch() {
    QtTextMeasurer m(15);
    m.setFont("Courier New", 10);
    const double one = m.width("i");
    QVERIFY(one > 0);
    QCOMPARE(m.width("iiiiiiiiii"), m.width("WWWWWWWWWW"));
    // Two spaces, "SMITH,", a space and "John" make 13 characters, so leading spaces must count in
    // full.
    QCOMPARE(m.width("  SMITH, John"), m.width("m") * 13);
    QCOMPARE(m.width(" "), one);
}

void TestQtTextMeasurer::timesIsProportional() {
    QtTextMeasurer m(15);
    m.setFont("Times New Roman", 10);
    QVERIFY(m.width("iiiiiiiiii") < m.width("WWWWWWWWWW"));
    QVERIFY(m.width("  ") > 0);
    // A larger size is wider.
    const double small = m.width("SMITH");
    m.setFont("Times New Roman", 20);
    // Twice the size should be about twice as wide; 1.5 leaves room for hinting.
    QVERIFY(m.width("SMITH") > small * 1.5);
}

void TestQtTextMeasurer::twipsFollowTwipsPerPixel() {
    QtTextMeasurer a(15);
    QtTextMeasurer b(30);
    a.setFont("Times New Roman", 12);
    b.setFont("Times New Roman", 12);
    QCOMPARE(b.width("Leeds  9b 123"), 2 * a.width("Leeds  9b 123"));
    // Ties the unit down: the width is Qt's advance in pixels times the twips per pixel.
    QCOMPARE(a.width("Leeds"), QFontMetricsF(a.font()).horizontalAdvance("Leeds") * 15);
}

QTEST_MAIN(TestQtTextMeasurer)
#include "tst_qttextmeasurer.moc"
