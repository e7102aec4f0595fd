// A long day of checking: 100,000 steps through a 1000-line transcription, the zoom through every
// step and back, and a hundred turns of the scan. What the program holds must not grow with it.

#include "AppRun.h"

#include "desktop/ScanView.h"

#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

namespace {

// The resident memory of this process, in megabytes.
double residentMB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A transcription of 1000 lines: the header, then entries in alphabetical order.
QString writeTranscription(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the transcription");
    f.write("+INFO,test@example.org,,SEQ,BIRTHS,CP1252\r\n+S,1995,\r\n+PAGE,123\r\n");
    for (int k = 0; k < 997; ++k)
        f.write(QStringLiteral("NAME%1,John,SMITH,Leeds,4751,C36,40,0495\r\n")
                    .arg(k, 4, 10, QLatin1Char('0'))
                    .toLatin1());
    return path;
}

} // namespace

class TestLongSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void memoryStaysLevel();
};

void TestLongSession::memoryStaysLevel() {
    AppRun r;
    r.answerScanTypes({2, 1, true});
    r.prompt.fallback = [](const ScriptedPrompt::Asked &a) {
        return a.buttons == Prompt::Buttons::YesNo ? Prompt::Answer::Yes : Prompt::Answer::Ok;
    };
    const QString transcription = writeTranscription(r.dir.filePath("1995B-0123.SCA"));
    r.app->openFiles(QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.gif"), transcription);
    r.calibrate();
    QCOMPARE(r.s().model.LineCount, qint16(1000));

    const auto step = [&r](int count) {
        for (int k = 0; k < count; ++k) {
            if (r.s().model.CurrentLine >= r.s().model.LineCount)
                r.key(Qt::Key_Home); // back to the top after the last entry
            else
                r.key(Qt::Key_Return);
            if (k % 200 == 0)
                QCoreApplication::processEvents(); // let the view paint now and then
        }
    };
    const auto zoomAll = [&r] {
        for (int k = 0; k < 30 && r.s().form.ZoomInEnabled; ++k) {
            r.key(Qt::Key_F11);
            QCoreApplication::processEvents();
        }
        for (int k = 0; k < 30 && r.s().form.ZoomOutEnabled; ++k) {
            r.key(Qt::Key_F12);
            QCoreApplication::processEvents();
        }
    };
    const auto turnAbout = [&r] {
        for (int k = 0; k < 100; ++k) {
            r.click(k % 2 ? "RotateRight" : "RotateLeft");
            QCoreApplication::processEvents();
        }
    };
    // Memory is read with the view idle: copies being made in the background come and go.
    const auto idleMB = [&r] {
        const bool idle = QTest::qWaitFor([&r] { return !r.window()->view()->isBusy(); }, 10000);
        QCoreApplication::processEvents();
        return idle ? residentMB() : -1;
    };
    // Once round everything first, so that the caches the view, Qt and the heap keep are all there.
    step(2000);
    zoomAll();
    turnAbout();
    const double start = idleMB();
    QVERIFY(start > 0);

    step(100000);
    const double afterSteps = idleMB();
    zoomAll();
    const double afterZoom = idleMB();
    turnAbout();
    const double end = idleMB();
    QVERIFY(afterSteps > 0 && afterZoom > 0 && end > 0);
    qInfo("resident memory: %.1f MB after the first round, %.1f after the steps, %.1f after the zoom, "
          "%.1f MB at the end",
          start, afterSteps, afterZoom, end);
    // Measured so, six such days one after the other (600,000 steps) ended each between 0.1 and
    // 1.2 MB above the first round, with no trend: the heap's and Qt's caches come and go. A leak
    // of 50 bytes a step would add 5 MB over the day.
    QVERIFY2(end - start < 5, qPrintable(QStringLiteral("grew from %1 to %2 MB").arg(start).arg(end)));
}

QTEST_MAIN(TestLongSession)
#include "tst_longsession.moc"
