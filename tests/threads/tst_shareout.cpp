// Work shared out over a pool: every item once, whatever the pool's size, from any thread, nested.

#include "threads/ShareOut.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>
#include <vector>

class TestShareOut : public QObject {
    Q_OBJECT
private slots:
    void everyItemOnce_data();
    void everyItemOnce();
    void nestedOnAPoolOfOneThread();
    void mappedKeepsTheOrder();
};

void TestShareOut::everyItemOnce_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::newRow("none") << 0 << 4;
    QTest::newRow("one item") << 1 << 4;
    QTest::newRow("one thread") << 100 << 1;
    QTest::newRow("more threads than items") << 3 << 16;
    QTest::newRow("many items") << 10000 << 8;
}

void TestShareOut::everyItemOnce() {
    QFETCH(int, count);
    QFETCH(int, threads);
    std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    ShareOut::each(
        count, [&](int i) { seen[size_t(i)].fetch_add(1); }, threads, &pool);
    for (int i = 0; i < count; ++i)
        QCOMPARE(seen[size_t(i)].load(), 1);
}

// A job on the pool's only thread, sharing out work twice nested, over that same pool.
void TestShareOut::nestedOnAPoolOfOneThread() {
    auto *pool = new QThreadPool; // left alone should the job hang, so that the test can still end
    pool->setMaxThreadCount(1);
    std::atomic<int> sum{0};
    QFuture<void> job = QtConcurrent::run(pool, [&] {
        ShareOut::each(
            8,
            [&](int i) {
                ShareOut::each(
                    8, [&](int j) { sum.fetch_add(i * 8 + j); }, 4, pool);
            },
            4, pool);
    });
    QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), 10000);
    QCOMPARE(sum.load(), 63 * 64 / 2);
    delete pool;
}

void TestShareOut::mappedKeepsTheOrder() {
    std::vector<int> in(500);
    for (int i = 0; i < 500; ++i)
        in[size_t(i)] = i;
    const std::vector<double> out = ShareOut::mapped(in, [](int x) { return x * 0.5; });
    QCOMPARE(out.size(), in.size());
    for (int i = 0; i < 500; ++i)
        QCOMPARE(out[size_t(i)], i * 0.5);
}

QTEST_MAIN(TestShareOut)
#include "tst_shareout.moc"
