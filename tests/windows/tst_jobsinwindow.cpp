// The window's background work against what it was made for: a reload, a new scan, a
// re-calibration and a rotation each end the page reading that runs and read afresh what is shown
// now, whether the reading still ran or had ended; a closed window takes no answer; the line finder
// held at its gate is told to stop. The reader "reads" the print as a transcription of the test's
// says it is, and waits at a gate the test opens, so that "still running" is sure, not timed.

#include "AppRun.h"
#include "SampleRun.h"
#include "commands/CommandId.h"
#include "flow/Reload.h"
#include "flow/WindowJobs.h"
#include "geometry/LineProposals.h"
#include "pagereading/PrintedFields.h"
#include "presentation/ReadingNote.h"
#include "threads/JobRunner.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSaveFile>
#include <QtTest>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

constexpr int ReadingWait = 60000; // a whole reading at a low priority, on a busy machine

const QString SampleScan = QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.gif");
const QString SampleText = QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.SCA");

// Open lets every job through; closed holds each at it until opened, or until the job's own cancel
// flag is raised where the job can say so (the line finder).
class Gate {
public:
    void close() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = false;
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    // True: the job's cancel flag let it go.
    bool pass(const std::function<bool()> &cancelled = {}) {
        std::unique_lock<std::mutex> lock(m_);
        ++held_;
        while (!open_ && !(cancelled && cancelled()))
            cv_.wait_for(lock, std::chrono::milliseconds(1));
        --held_;
        ++passed_;
        return !open_;
    }
    int held() {
        std::lock_guard<std::mutex> lock(m_);
        return held_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = true;
    int held_ = 0, passed_ = 0;
};

// Reads each field as `print` has it (the crop says which entry and field it shows), sure of it.
class GatedPrint : public FieldReader {
public:
    GatedPrint(std::shared_ptr<const Transcription> print, std::shared_ptr<Gate> gate)
        : print_(std::move(print)), gate_(std::move(gate)) {}
    FieldText read(const QImage &field, FieldKind) override {
        gate_->pass();
        // A column's top (the piece tops) or a field's second line: nothing read.
        if (field.text(QStringLiteral("entry")).isEmpty() ||
            field.text(QStringLiteral("part")) == QLatin1String("2"))
            return {};
        const int line = field.text(QStringLiteral("entry")).toInt();
        const auto f = PrintedFields::Field(field.text(QStringLiteral("field")).toInt());
        return {PrintedFields::typed(print_->at(line), *print_, f), 99, {}, {}};
    }

private:
    std::shared_ptr<const Transcription> print_;
    std::shared_ptr<Gate> gate_;
};

struct Run : AppRun {
    QString trans = dir.filePath(QStringLiteral("1995B-0123.SCA"));
    std::shared_ptr<Transcription> print = std::make_shared<Transcription>();
    std::shared_ptr<Gate> readerGate = std::make_shared<Gate>(), finderGate = std::make_shared<Gate>();
    std::atomic<int> finderRuns{0}, finderCancelled{0};
    QList<int> lines; // the entries the test changes: two the print reads otherwise, one retyped later

    Run() {
        answerScanTypes({2, 1, true});
        prompt.fallback = [](const ScriptedPrompt::Asked &a) {
            return a.buttons == Prompt::Buttons::YesNo || a.buttons == Prompt::Buttons::YesNoCancel
                       ? Prompt::Answer::Yes
                       : Prompt::Answer::Ok;
        };
        readers = [print = print, gate = readerGate] { return std::make_unique<GatedPrint>(print, gate); };
        lineUp = false; // calibrated by hand, stage by stage
        finder = [this](const QImage &scan, const std::function<bool()> &cancelled) {
            ++finderRuns;
            if (finderGate->pass(cancelled)) {
                ++finderCancelled;
                return PageLines::Reading();
            }
            return PageLines::read(scan, cancelled);
        };
        QFile::copy(SampleText, trans);
        QFile::setPermissions(trans, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ~Run() {
        readerGate->open();
        finderGate->open();
    }
    // Opened; the print differs from the typing on the forenames of lines[0] and lines[1].
    void open() {
        app->openFiles(SampleScan, trans);
        QTRY_VERIFY(window() && window()->isVisible());
        QTRY_VERIFY(s().calib.CalibStage >= 1);
        *print = s().model;
        QList<int> entries;
        for (int n = 1; n <= s().model.LineCount; ++n)
            if (s().model.at(n).EntryNo >= 1 && s().model.at(n).Forenames.size() >= 3)
                entries << n;
        QVERIFY(entries.size() > 30);
        lines = {entries[3], entries[12], entries[25]};
        for (int k : {0, 1}) {
            auto *row = print->row(lines[k]);
            row->Forenames = row->Forenames == QLatin1String("Frederick") ? QStringLiteral("Albert")
                                                                          : QStringLiteral("Frederick");
        }
    }
    void waitDone() { QTRY_COMPARE_WITH_TIMEOUT(s().reading.phase, PrintReading::Phase::Done, ReadingWait); }
    // The reading stands at the gate, inside the reader.
    void waitHeld() { QTRY_VERIFY_WITH_TIMEOUT(readerGate->held() >= 1, ReadingWait); }
    // Nothing runs any more and what it left has been handed over.
    void waitSettled() {
        QTRY_VERIFY_WITH_TIMEOUT(app->jobs().running() == 0, ReadingWait);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QList<int> doubts() { return s().reading.doubts.keys(); }
    QString statusLine() { return window()->findChild<QLabel *>(QStringLiteral("ReadingStatus"))->text(); }
    QAction *action(const char *name) { return window()->findChild<QAction *>(QLatin1String(name)); }
    bool noted(const QString &text) {
        const auto &n = s().notes.NoteLines;
        return std::find(n.begin(), n.end(), text) != n.end();
    }
    void run(CommandId id) { window()->handle(window()->handler(id)); }

    // The file's line of this entry with its forenames typed so.
    void retype(int line, const QString &forenames) {
        const TransLine entry = s().model.at(line);
        QFile in(trans);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QList<QByteArray> fileLines = in.readAll().split('\n');
        in.close();
        bool done = false;
        for (QByteArray &l : fileLines)
            if (!done && QString::fromLatin1(l).trimmed() == entry.LineText.trimmed()) {
                l.replace(entry.Forenames.toLatin1(), forenames.toLatin1());
                done = true;
            }
        QVERIFY(done);
        QSaveFile out(trans);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(fileLines.join('\n'));
        QVERIFY(out.commit());
    }
    // Whether the reading the state holds was made for the scan, typing and columns shown now.
    bool readingIsCurrent() {
        const PrintReading &r = s().reading;
        return r.scan == s().model.ScanFile && r.scanLoad == s().ScanLoads && r.transRead == s().TransReads &&
               r.rotation == s().RotationAngle && r.calib.ColFirst == s().calib.ColFirst;
    }
};

} // namespace

class TestJobsInWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void reloadReadsTheNewTyping_data();
    void reloadReadsTheNewTyping();
    void newScanReadsAfresh_data();
    void newScanReadsAfresh();
    void recalibrationReadsAfresh_data();
    void recalibrationReadsAfresh();
    void rotationReadsAfresh_data();
    void rotationReadsAfresh();
    void closedWindowTakesNoAnswer_data();
    void closedWindowTakesNoAnswer();
    void closedWindowTakesNoPieceTops();
    void finderStoppedAndAskedAgain_data();
    void finderStoppedAndAskedAgain();
};

namespace {
void whileOrAfter() {
    QTest::addColumn<bool>("running");
    QTest::newRow("while the reading runs") << true;
    QTest::newRow("after the reading ended") << false;
}
} // namespace

void TestJobsInWindow::reloadReadsTheNewTyping_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("noticed");
    QTest::newRow("while the reading runs") << true << false;
    QTest::newRow("after the reading ended") << false << false;
    QTest::newRow("noticed, while the reading runs") << true << true;
    QTest::newRow("noticed, after the reading ended") << false << true;
}

// Two entries doubtful; the first put right in an editor and a third mistyped; R. The change notice
// of a repaint takes the file's new stamp before R reads it: the reading must follow what was read,
// not the stamp.
void TestJobsInWindow::reloadReadsTheNewTyping() {
    QFETCH(bool, running);
    QFETCH(bool, noticed);
    Run r;
    r.open();
    const int fixed = r.lines[0], kept = r.lines[1], mistyped = r.lines[2];
    if (running)
        r.readerGate->close();
    r.calibrate();
    if (running) {
        r.waitHeld();
    } else {
        r.waitDone();
        QCOMPARE(r.doubts(), (QList<int>{fixed, kept}));
        QVERIFY2(r.statusLine().contains(QLatin1String("2 doubtful")), qPrintable(r.statusLine()));
    }

    const QString wrong = [&] {
        QString w = r.s().model.at(mistyped).Forenames;
        std::swap(w[1], w[2]);
        return w;
    }();
    QVERIFY(wrong != r.s().model.at(mistyped).Forenames);
    r.retype(fixed, r.print->at(fixed).Forenames);
    r.retype(mistyped, wrong);
    if (noticed) {
        r.window()->update();
        QTRY_VERIFY(r.noted(Reload::changedNotice()));
        // The events the notice's end asks for (a reading to start) handled before R.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    r.key(Qt::Key_R);
    QCOMPARE(r.s().model.at(mistyped).Forenames, wrong);
    // The reading of the typing before is gone at once: no old doubt to go to, no old count.
    QVERIFY(r.s().reading.phase != PrintReading::Phase::Done);
    QVERIFY(r.doubts().isEmpty());
    QVERIFY2(!r.statusLine().contains(QLatin1String("doubtful")), qPrintable(r.statusLine()));

    r.readerGate->open();
    r.waitDone();
    QVERIFY(r.readingIsCurrent());
    QCOMPARE(r.doubts(), (QList<int>{kept, mistyped}));
    QVERIFY2(r.statusLine().contains(QLatin1String("2 doubtful")), qPrintable(r.statusLine()));
    r.key(Qt::Key_Home);
    r.key(Qt::Key_D);
    QCOMPARE(int(r.s().model.CurrentLine), kept);
    r.key(Qt::Key_D);
    QCOMPARE(int(r.s().model.CurrentLine), mistyped);
    QVERIFY(r.noted(ReadingNote::prefix() + QLatin1String("forenames ") + r.print->at(mistyped).Forenames));
    // The report quotes the new typing, and the entry put right is not in it.
    const QString report = r.s().reading.report.join(QLatin1Char('\n'));
    QVERIFY2(report.contains(wrong), qPrintable(report));
    QVERIFY(!r.s().reading.doubts.contains(fixed));
}

void TestJobsInWindow::newScanReadsAfresh_data() {
    whileOrAfter();
}

// Load new scan: the reading ends; nothing lands while the start screen shows; the same files opened
// again are read afresh (their names are the same, their load is not).
void TestJobsInWindow::newScanReadsAfresh() {
    QFETCH(bool, running);
    Run r;
    r.open();
    if (running)
        r.readerGate->close();
    r.calibrate();
    running ? r.waitHeld() : r.waitDone();
    const int loads = r.s().ScanLoads;

    r.action("MenuNewScan")->trigger();
    QVERIFY(!r.window()->isVisible());
    QCOMPARE(r.s().reading.phase, PrintReading::Phase::Idle);
    QVERIFY(r.doubts().isEmpty());
    r.readerGate->open();
    r.waitSettled();
    QCOMPARE(r.s().reading.phase, PrintReading::Phase::Idle);
    QVERIFY(r.doubts().isEmpty());

    r.chooser.answers = {SampleScan, r.trans};
    r.throughStartScreen();
    QTRY_VERIFY(r.window()->isVisible());
    QCOMPARE(r.s().ScanLoads, loads + 1);
    if (r.s().calib.CalibStage != 0)
        r.calibrate();
    r.waitDone();
    QVERIFY(r.readingIsCurrent());
    QCOMPARE(r.doubts(), (QList<int>{r.lines[0], r.lines[1]}));
}

void TestJobsInWindow::recalibrationReadsAfresh_data() {
    whileOrAfter();
}

// Re-calibrate: the reading ends while the columns are gone over, and the one after reads by the
// columns as they now stand.
void TestJobsInWindow::recalibrationReadsAfresh() {
    QFETCH(bool, running);
    Run r;
    r.open();
    if (running)
        r.readerGate->close();
    r.calibrate();
    running ? r.waitHeld() : r.waitDone();

    r.action("MenuCalibrate")->trigger();
    QVERIFY(r.s().calib.CalibStage >= 1);
    QTRY_COMPARE(r.s().reading.phase, PrintReading::Phase::Idle);
    r.readerGate->open();
    r.waitSettled();
    QCOMPARE(r.s().reading.phase, PrintReading::Phase::Idle);
    QVERIFY(r.doubts().isEmpty());

    // The second column a line lower than before: every entry of it is read against the line below.
    r.key(Qt::Key_Return);
    QCOMPARE(r.s().calib.CalibStage, qint16(2));
    r.key(Qt::Key_Down);
    r.calibrate();
    r.waitDone();
    QVERIFY(r.readingIsCurrent());
    QCOMPARE(r.s().reading.calib.ColTop, r.s().calib.ColTop);
}

void TestJobsInWindow::rotationReadsAfresh_data() {
    whileOrAfter();
}

// A turn of the scan: the reading that ends is the one for the turn before.
void TestJobsInWindow::rotationReadsAfresh() {
    QFETCH(bool, running);
    Run r;
    r.open();
    if (running)
        r.readerGate->close();
    r.calibrate();
    running ? r.waitHeld() : r.waitDone();

    r.run(CommandId::RotateRight);
    QVERIFY(r.s().RotationAngle != 0);
    QTRY_VERIFY(r.s().reading.phase == PrintReading::Phase::Reading &&
                r.s().reading.rotation == r.s().RotationAngle);
    QVERIFY(r.doubts().isEmpty());
    r.readerGate->open();
    r.waitDone();
    QVERIFY(r.readingIsCurrent());
}

void TestJobsInWindow::closedWindowTakesNoAnswer_data() {
    QTest::addColumn<bool>("finding");
    QTest::newRow("the line finder") << true;
    QTest::newRow("the page reading") << false;
}

// The window closed while a job stands at its gate: the finder is told to stop; the reading's answer,
// let through after, lands nowhere; the run ends without waiting on either.
void TestJobsInWindow::closedWindowTakesNoAnswer() {
    QFETCH(bool, finding);
    Run r;
    (finding ? r.finderGate : r.readerGate)->close();
    r.open();
    if (finding) {
        QTRY_VERIFY(r.finderGate->held() >= 1);
    } else {
        r.calibrate();
        r.waitHeld();
    }
    r.action("MenuExit")->trigger();
    QVERIFY(r.quit);
    if (finding) {
        QTRY_COMPARE(r.finderCancelled.load(), 1);
    } else {
        QCOMPARE(r.s().reading.phase, PrintReading::Phase::Idle);
        r.readerGate->open();
    }
    r.waitSettled();
    if (finding)
        QVERIFY(!r.s().found.ready);
    QCOMPARE(r.s().reading.phase, PrintReading::Phase::Idle);
    QVERIFY(r.doubts().isEmpty());
}

// A scan of the bottom half of a page: its columns' tops are being read when the window closes.
void TestJobsInWindow::closedWindowTakesNoPieceTops() {
    SamplePages::Sample part;
    for (const SamplePages::Sample &k : SamplePages::pageKinds())
        if (k.part == 22) {
            part = k;
            break;
        }
    QCOMPARE(part.part, 22);
    Run r;
    SamplePages::Options options;
    options.small = true;
    options.dpi = 150;
    SamplePages::Result made;
    QString error;
    QVERIFY2(SamplePages::makeSample(part, options, r.dir.filePath(QStringLiteral("page")), &made, &error),
             qPrintable(error));
    r.scanTypes.answers.clear();
    r.answerScanTypes(layoutOf(part).choice());
    r.readerGate->close();
    r.app->openFiles(made.scanPath, made.transcriptionPath);
    RunState &s = r.s();
    QTRY_VERIFY_WITH_TIMEOUT(r.window() && s.calib.CalibStage == 1, ReadingWait);
    if (s.layout.ScanType != 22)
        r.key(Qt::Key_C);
    QCOMPARE(int(s.layout.ScanType), 22);
    QTRY_VERIFY_WITH_TIMEOUT(s.found.ready, ReadingWait);
    QTRY_VERIFY_WITH_TIMEOUT(r.readerGate->held() >= 1, ReadingWait);
    QVERIFY(r.app->jobs().busy(WindowJobs::ReadingTops));

    r.action("MenuExit")->trigger();
    QVERIFY(r.quit);
    QVERIFY(!r.app->jobs().busy(WindowJobs::ReadingTops));
    r.readerGate->open();
    r.waitSettled();
    QVERIFY(s.found.topsFor.isEmpty());
    QVERIFY(s.found.tops.isEmpty());
}

void TestJobsInWindow::finderStoppedAndAskedAgain_data() {
    QTest::addColumn<bool>("newScan");
    QTest::newRow("a reload") << false;
    QTest::newRow("a new scan of the same file") << true;
}

// The line finder still at its gate when the columns have been lined up without it: a reload or a
// new scan stops it, and it is asked again for the scan shown after, whose lines then land.
void TestJobsInWindow::finderStoppedAndAskedAgain() {
    QFETCH(bool, newScan);
    Run r;
    r.finderGate->close();
    r.open();
    QTRY_VERIFY(r.finderGate->held() >= 1);
    r.calibrate();
    QCOMPARE(r.finderRuns.load(), 1);
    if (newScan) {
        r.action("MenuNewScan")->trigger();
        QTRY_COMPARE(r.finderCancelled.load(), 1);
        r.finderGate->open();
        r.chooser.answers = {SampleScan, r.trans};
        r.throughStartScreen();
        QTRY_VERIFY(r.window()->isVisible());
    } else {
        r.key(Qt::Key_R);
        QTRY_COMPARE(r.finderCancelled.load(), 1);
        r.finderGate->open();
    }
    QTRY_VERIFY_WITH_TIMEOUT(r.s().found.ready, ReadingWait);
    QCOMPARE(r.s().found.scan, r.s().model.ScanFile);
    QVERIFY(r.finderRuns >= 2);
    QCOMPARE(r.app->jobs().keyOf(WindowJobs::FindingLines), std::nullopt);
}

QTEST_MAIN(TestJobsInWindow)
#include "tst_jobsinwindow.moc"
