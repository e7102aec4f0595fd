// The line finder on a machine of one core: the global thread pool has a single thread, which the
// finder's own job takes, so every share of work inside it must go on without another thread.
// A hang shows as a wait that runs out (generous, for the sanitizer builds), not as a time measured.

#include "AppRun.h"

#include "pagelines/LineFinder.h"

#include <QImage>
#include <QThreadPool>
#include <QtConcurrent>

class TestOneCore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    void finderOnThePoolsOnlyThread();
    void windowGetsTheLines();
};

void TestOneCore::finderOnThePoolsOnlyThread() {
    const QImage scan(QStringLiteral(SCANPROOF_SAMPLES "/1870B1-0005.jpg"));
    QVERIFY(!scan.isNull());
    QFuture<PageLines::Reading> job = QtConcurrent::run([scan] { return PageLines::read(scan); });
    QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), 60000);
    const PageLines::Reading onPool = job.result(), here = PageLines::read(scan);
    QCOMPARE(onPool.layouts.size(), here.layouts.size());
    QVERIFY(!onPool.layouts.isEmpty());
    for (qsizetype i = 0; i < here.layouts.size(); ++i) {
        QCOMPARE(onPool.layouts[i].columns.size(), here.layouts[i].columns.size());
        QCOMPARE(onPool.layouts[i].pitch, here.layouts[i].pitch);
        QCOMPARE(onPool.layouts[i].confidence, here.layouts[i].confidence);
    }
}

// The whole program's road: the scan shown, the finder started at the end of an event, its answer
// landing in the run.
void TestOneCore::windowGetsTheLines() {
    AppRun r;
    r.answerScanTypes({2, 1, true});
    r.prompt.fallback = [](const ScriptedPrompt::Asked &a) {
        return a.buttons == Prompt::Buttons::YesNo ? Prompt::Answer::Yes : Prompt::Answer::Ok;
    };
    r.app->openFiles(QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.gif"),
                     QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.SCA"));
    QTRY_VERIFY(r.window() && r.window()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(r.s().found.ready, 60000);
    QVERIFY(!r.s().found.reading.layouts.isEmpty());
}

QTEST_MAIN(TestOneCore)
#include "tst_onecore.moc"
