#include "geometry/Rotation.h"

#include "GeometryFixture.h"

#include <QtTest>

// Turning the scan: the total angle, the box left in place, and the hints shown once per scan.
class TestRotation : public QObject {
    Q_OBJECT
private slots:
    void totalAngleNotRepeatedTurns_data();
    void totalAngleNotRepeatedTurns();
    void hintsOncePerScan_data();
    void hintsOncePerScan();
};

void TestRotation::totalAngleNotRepeatedTurns_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<double>("angle");
    QTest::newRow("L L R") << "LLR" << 0.4;
    QTest::newRow("L R: as loaded") << "LR" << 0.0;
    QTest::newRow("R R") << "RR" << -0.8;
}

void TestRotation::totalAngleNotRepeatedTurns() {
    QFETCH(QString, clicks);
    QFETCH(double, angle);
    GeometryFixture f;
    f.s.calib.PosnTop = 3000;
    f.s.calib.PosnLeft = 900;
    for (QChar c : clicks)
        c == 'L' ? Rotation::RotateLeft_Click(f.s) : Rotation::RotateRight_Click(f.s);
    // The angle is kept in single precision; a turn there and back is exactly 0, the scan as loaded.
    QCOMPARE(float(f.view.rotation), float(angle));
    QCOMPARE(f.s.calib.PosnTop, 3000); // the box stays on its place on the scan
    QCOMPARE(f.s.calib.PosnLeft, 900);
}

void TestRotation::hintsOncePerScan_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("notes");
    QTest::newRow("checking: both hints") << 0 << 2;
    QTest::newRow("calibrating: the first only") << 1 << 1;
}

void TestRotation::hintsOncePerScan() {
    QFETCH(int, stage);
    QFETCH(int, notes);
    GeometryFixture f;
    f.s.calib.CalibStage = stage;
    f.event([&] { Rotation::RotateLeft_Click(f.s); });
    int shown = 0;
    for (int k = 1; k <= 3; ++k)
        shown += f.s.notes.NoteLines[k].isEmpty() ? 0 : 1;
    QCOMPARE(shown, notes);
    QCOMPARE(f.s.notes.NoteLines[1],
             QString("Press the rotation key repeatedly until the scan is correctly aligned"));
    f.s.notes.set(Notes::Clear, QString());
    f.event([&] { Rotation::RotateLeft_Click(f.s); });
    QVERIFY(f.s.notes.caption().isEmpty());
}

QTEST_GUILESS_MAIN(TestRotation)
#include "tst_rotation.moc"
