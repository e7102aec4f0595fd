// Background work lowered below the user interface: the thread itself and the threads it starts
// afterwards, while the rest of the program keeps its own priority.

#include "platform/ThreadPriority.h"

#include <QThread>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

struct Priority {
    int policy = -1;
    int nice = 0;
};

Priority ofThisThread() {
    Priority p;
#ifdef Q_OS_LINUX
    p.policy = sched_getscheduler(0);
    p.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
#endif
    return p;
}

} // namespace

class TestThreadPriority : public QObject {
    Q_OBJECT
private slots:
    void lowersTheThreadAndWhatItStarts();
};

void TestThreadPriority::lowersTheThreadAndWhatItStarts() {
#ifndef Q_OS_LINUX
    QSKIP("the scheduling classes are Linux's");
#else
    const Priority before = ofThisThread();
    Priority lowered, started;
    QThread *worker = QThread::create([&] {
        lowerThisThreadsPriority();
        lowered = ofThisThread();
        QThread *child = QThread::create([&] { started = ofThisThread(); });
        child->start();
        child->wait();
        delete child;
    });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    QCOMPARE(lowered.policy, SCHED_IDLE);
    QVERIFY(lowered.nice >= 10);
    QCOMPARE(started.policy, SCHED_IDLE);
    QVERIFY(started.nice >= 10);
    // The calling thread is left as it was.
    QCOMPARE(ofThisThread().policy, before.policy);
    QCOMPARE(ofThisThread().nice, before.nice);
#endif
}

QTEST_GUILESS_MAIN(TestThreadPriority)
#include "tst_threadpriority.moc"
