// The one runner of background work: an answer lands once, as one event, only while the key it was
// made for holds; a job cancelled or replaced never lands and stops at its next step; the runner's
// end waits for what runs. The jobs are fakes held at a gate the test opens.

#include "threads/JobRunner.h"

#include <QThreadPool>
#include <QtTest>

#include <condition_variable>
#include <mutex>

namespace {

// Holds the jobs' steps until the test opens it.
class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    // Waits for the gate or the job's cancel flag, whichever comes first; true: opened.
    bool pass(const JobRunner::Context &c) {
        std::unique_lock<std::mutex> lock(m_);
        ++waiting_;
        cv_.notify_all();
        while (!open_ && !c.cancelled())
            cv_.wait_for(lock, std::chrono::milliseconds(1));
        return open_;
    }
    // Blocks until a job stands at the gate.
    void reached(int n = 1) {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return waiting_ >= n; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
    int waiting_ = 0;
};

// The events the runner handed over: how many, and how many landed something.
struct Events {
    int count = 0;
    QStringList landed;
    QList<int> progress;
    JobRunner::Deliver deliver() {
        return [this](const std::function<void()> &step) {
            ++count;
            step();
        };
    }
};

struct Steps {
    int run = 0; // steps the job took
    bool sawCancel = false;
};

// A job of `steps` steps, each held at the gate; answers its key.
JobRunner::Job<QString> gated(const QString &key, const QString *now, Gate &gate, Events &events,
                              std::shared_ptr<Steps> steps, int count = 3) {
    JobRunner::Job<QString> job;
    job.key = key;
    job.keyNow = [now] { return *now; };
    job.run = [&gate, key, steps, count](JobRunner::Context &c) {
        for (int i = 0; i < count; ++i) {
            if (c.cancelled()) {
                steps->sawCancel = true;
                return QString();
            }
            gate.pass(c);
            ++steps->run;
            c.progress(i + 1, count);
        }
        return key;
    };
    job.land = [&events](QString &answer) { events.landed << answer; };
    job.progressed = [&events](int done, int) { events.progress << done; };
    return job;
}

} // namespace

class TestJobRunner : public QObject {
    Q_OBJECT
private slots:
    void landsWhileItsKeyHolds_data();
    void landsWhileItsKeyHolds();
    void cancelledStopsAtItsNextStep();
    void replacedNeverLands();
    void cancelAllLeavesNothingToLand();
    void endWaitsForWhatRuns();
};

void TestJobRunner::landsWhileItsKeyHolds_data() {
    QTest::addColumn<bool>("keyChanges");
    QTest::newRow("the key holds: it lands") << false;
    QTest::newRow("the scan changed meanwhile: dropped") << true;
}

void TestJobRunner::landsWhileItsKeyHolds() {
    QFETCH(bool, keyChanges);
    Gate gate;
    Events events;
    QString now = QStringLiteral("scan A");
    auto steps = std::make_shared<Steps>();
    JobRunner runner(events.deliver());
    runner.start(0, gated(now, &now, gate, events, steps));
    QCOMPARE(runner.keyOf(0), std::optional<QString>(QStringLiteral("scan A")));
    gate.reached();
    if (keyChanges)
        now = QStringLiteral("scan B");
    gate.open();
    QTRY_VERIFY(!runner.busy(0));
    QCOMPARE(steps->run, 3);
    runner.waitForIdle();
    QCoreApplication::processEvents();
    // Either way one event ends it, so that its end can ask for what is wanted now.
    QCOMPARE(events.landed, keyChanges ? QStringList() : QStringList{QStringLiteral("scan A")});
    QVERIFY(events.count >= 1);
    QCOMPARE(events.count - int(events.progress.size()), 1);
    // The progress came in order and no report after the answer.
    QVERIFY(std::is_sorted(events.progress.begin(), events.progress.end()));
}

void TestJobRunner::cancelledStopsAtItsNextStep() {
    Gate gate;
    Events events;
    QString now = QStringLiteral("k");
    auto steps = std::make_shared<Steps>();
    JobRunner runner(events.deliver());
    runner.start(1, gated(now, &now, gate, events, steps));
    gate.reached();
    runner.cancel(1);
    QVERIFY(!runner.busy(1));
    // Held at the gate, it sees the flag there and stops before its second step.
    runner.waitForIdle();
    QCOMPARE(runner.running(), 0);
    QCOMPARE(steps->run, 1);
    QVERIFY(steps->sawCancel);
    QCoreApplication::processEvents();
    QCOMPARE(events.count, 0);
    gate.open();
}

void TestJobRunner::replacedNeverLands() {
    Gate first, second;
    Events events;
    QString now = QStringLiteral("calibration 1");
    auto a = std::make_shared<Steps>(), b = std::make_shared<Steps>();
    QThreadPool pool; // two at once: the replaced one winding down beside its successor
    pool.setMaxThreadCount(2);
    JobRunner runner(events.deliver());
    auto job = gated(now, &now, first, events, a);
    job.pool = &pool;
    runner.start(2, job);
    first.reached();
    now = QStringLiteral("calibration 2");
    auto next = gated(now, &now, second, events, b);
    next.pool = &pool;
    runner.start(2, next);
    QCOMPARE(runner.keyOf(2), std::optional<QString>(QStringLiteral("calibration 2")));
    second.open();
    QTRY_COMPARE(events.landed, QStringList{QStringLiteral("calibration 2")});
    runner.waitForIdle();
    QCOMPARE(a->run, 1);
    QCoreApplication::processEvents();
    QCOMPARE(events.landed, QStringList{QStringLiteral("calibration 2")});
    first.open();
}

void TestJobRunner::cancelAllLeavesNothingToLand() {
    Gate gate;
    Events events;
    QString now = QStringLiteral("k");
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    JobRunner runner(events.deliver());
    for (int slot = 0; slot < 3; ++slot) {
        auto job = gated(now, &now, gate, events, std::make_shared<Steps>());
        job.pool = &pool;
        runner.start(slot, job);
    }
    gate.reached(3);
    runner.cancelAll();
    for (int slot = 0; slot < 3; ++slot)
        QVERIFY(!runner.busy(slot));
    runner.waitForIdle();
    QCoreApplication::processEvents();
    QCOMPARE(events.count, 0);
    gate.open();
}

void TestJobRunner::endWaitsForWhatRuns() {
    Gate gate;
    Events events;
    QString now = QStringLiteral("k");
    auto steps = std::make_shared<Steps>();
    {
        JobRunner runner(events.deliver());
        runner.start(0, gated(now, &now, gate, events, steps, 1000));
        gate.reached();
        // The window closes: the runner goes while its job stands at the gate.
    }
    QVERIFY(steps->sawCancel);
    QCOMPARE(steps->run, 1);
    QCoreApplication::processEvents();
    QCOMPARE(events.count, 0);
    gate.open();
}

QTEST_GUILESS_MAIN(TestJobRunner)
#include "tst_jobrunner.moc"
