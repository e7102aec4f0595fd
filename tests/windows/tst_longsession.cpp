// A long day of checking: 100,000 steps through a 1000-line transcription, the zoom through every
// step and back, and a hundred turns of the scan. After it the view still finishes its work, and the
// first entry, the zoom and the turn stand exactly as they did after the first round. How the memory
// held moves over such a day is bench_longsession's.

#include "LongSession.h"

#include <QGuiApplication>

namespace {

// Where the first entry's box stands and how the scan is shown.
struct BoxPlace {
    int line = 0;
    qint32 top = 0, left = 0;
    double scale = 0;
    float rotation = 0;
    int scrollX = 0, scrollY = 0;
};

} // namespace

class TestLongSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void longDayEndsAsItBegan();
};

void TestLongSession::longDayEndsAsItBegan() {
    AppRun r;
    QVERIFY(LongSession::open(r));
    QCOMPARE(r.s().model.LineCount, qint16(1000));
    ScanView *view = r.window()->view();
    const auto home = [&] {
        r.key(Qt::Key_Home);
        BoxPlace p;
        p.line = r.s().model.CurrentLine;
        p.top = r.s().calib.PosnTop;
        p.left = r.s().calib.PosnLeft;
        p.scale = r.s().zoom.Scale;
        p.rotation = r.s().RotationAngle;
        p.scrollX = view->ScrollX();
        p.scrollY = view->ScrollY();
        return p;
    };
    // Once round everything first, so that the caches the view, Qt and the heap keep are all there.
    LongSession::step(r, 2000);
    LongSession::zoomAll(r);
    LongSession::turnAbout(r);
    QVERIFY(LongSession::waitIdle(view));
    const BoxPlace start = home();

    LongSession::step(r, 100000);
    QVERIFY(LongSession::waitIdle(view));
    QVERIFY(r.s().model.CurrentLine >= 1 && r.s().model.CurrentLine <= r.s().model.LineCount);
    LongSession::zoomAll(r);
    QVERIFY(LongSession::waitIdle(view));
    QVERIFY(!r.s().form.ZoomOutEnabled); // all the way out again
    LongSession::turnAbout(r);
    QVERIFY(LongSession::waitIdle(view));
    const BoxPlace end = home();
    QVERIFY(LongSession::waitIdle(view));

    QCOMPARE(r.s().model.LineCount, qint16(1000));
    QCOMPARE(end.line, start.line);
    QCOMPARE(end.top, start.top);
    QCOMPARE(end.left, start.left);
    QCOMPARE(end.scale, start.scale);
    QCOMPARE(end.rotation, start.rotation);
    QCOMPARE(end.scrollX, start.scrollX);
    QCOMPARE(end.scrollY, start.scrollY);
}

QTEST_MAIN(TestLongSession)
#include "tst_longsession.moc"
