#include "flow/PageReadingRun.h"
#include "state/PrintReading.h"

#include <QtTest>

// The footer's status line as the reading's progress comes in: a report made before the job has
// counted its entries ("0 of 0") leaves the line as the start set it, and a report that comes after
// the answer changes nothing.
class TestReadingProgress : public QObject {
    Q_OBJECT
private slots:
    void statusLine_data();
    void statusLine();
};

void TestReadingProgress::statusLine_data() {
    QTest::addColumn<bool>("reading"); // a reading runs; else its answer is in
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("status");
    QTest::newRow("not yet counted") << true << 0 << 0 << "Reading the page ...";
    QTest::newRow("counted, none read") << true << 0 << 375 << "Reading the page: 0 of 375 entries";
    QTest::newRow("under way") << true << 120 << 375 << "Reading the page: 120 of 375 entries";
    QTest::newRow("after the answer") << false << 375 << 375 << "Page read: 375 entries";
}

void TestReadingProgress::statusLine() {
    QFETCH(bool, reading);
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(QString, status);
    PrintReading r;
    r.phase = reading ? PrintReading::Phase::Reading : PrintReading::Phase::Done;
    r.status = reading ? QStringLiteral("Reading the page ...") : QStringLiteral("Page read: 375 entries");
    PageReadingRun::progressed(r, done, total);
    QCOMPARE(r.status, status);
}

QTEST_APPLESS_MAIN(TestReadingProgress)
#include "tst_readingprogress.moc"
