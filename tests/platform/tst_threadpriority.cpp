// Background work lowered below the user interface: the thread itself and the threads it starts
// afterwards, while the rest of the program keeps its own priority.

#include "platform/ThreadPriority.h"

#include <QThread>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

int niceOfThisThread() {
#ifdef Q_OS_LINUX
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
#else
    return 0;
#endif
}

} // namespace

class TestThreadPriority : public QObject {
    Q_OBJECT
private slots:
    void lowersTheThreadAndWhatItStarts();
};

void TestThreadPriority::lowersTheThreadAndWhatItStarts() {
#ifndef Q_OS_LINUX
    QSKIP("nice values are Linux's");
#else
    const int before = niceOfThisThread();
    int lowered = 0, started = 0;
    QThread *worker = QThread::create([&] {
        lowerThisThreadsPriority();
        lowered = niceOfThisThread();
        QThread *child = QThread::create([&] { started = niceOfThisThread(); });
        child->start();
        child->wait();
        delete child;
    });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    QVERIFY(lowered >= 10);
    QVERIFY(started >= 10);
    // The calling thread is left as it was.
    QCOMPARE(niceOfThisThread(), before);
#endif
}

QTEST_GUILESS_MAIN(TestThreadPriority)
#include "tst_threadpriority.moc"
