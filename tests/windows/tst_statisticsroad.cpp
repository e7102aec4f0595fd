// The Statistics window in a whole run: on its own when no scan is chosen (from the start screen
// and from the command line), and beside the main window once the box is lined up.

#include "AppRun.h"
#include "flow/CommandLine.h"
#include "mainwindow/Form1.h"
#include "platform/RecordingReportPrinter.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "settings/SettingsStore.h"
#include "windows/Form3.h"
#include "windows/ScanproofApp.h"
#include "windows/StartForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString Sample = QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.SCA");
const QString SampleScan = QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.gif");

struct Run : AppRun {
    Run() {
        answerScanTypes({2, 1, true}); // the sample's two columns
        prompt.fallback = [](const ScriptedPrompt::Asked &a) {
            return a.buttons == Prompt::Buttons::YesNo ? Prompt::Answer::Yes : Prompt::Answer::Ok;
        };
    }
    Form3 *stats() { return app->statisticsWindow(); }
};

// What the statistics-only road shows, whichever way it was reached.
void verifyAlone(Run &r) {
    Form3 *w = r.stats();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!r.app->startForm()->isVisible());
    QVERIFY(!r.app->mainWindow()->isVisible());
    QVERIFY(!r.quit);
    QCOMPARE(w->command1()->text(), QString("Exit"));
    QVERIFY(!w->option(3)->isEnabled());
    QVERIFY(w->option(0)->font().underline());
    QVERIFY(!w->option(3)->font().underline());
    QCOMPARE(r.app->state().StatsView, std::int16_t(0));
    const QString summary = w->stats()->toPlainText();
    QVERIFY(summary.contains("Transcription file: " + Sample));
    QVERIFY(!summary.contains("Graphics file"));
    QVERIFY(summary.endsWith("58 VRX entries in file, total of 61 lines in file"));
    QVERIFY(w->text1()->toPlainText().startsWith("  1  +INFO,"));
    // Nothing was said on the way: no "nothing to line up".
    QVERIFY(r.prompt.asked.isEmpty());
}
} // namespace

class TestStatisticsRoad : public QObject {
    Q_OBJECT
private slots:
    void aloneFromTheStartScreen();
    void aloneFromTheCommandLine();
    void printingAloneSavesAPdf();
    void besideTheMainWindow();
};

void TestStatisticsRoad::aloneFromTheStartScreen() {
    Run r;
    r.app->start();
    r.chooser.answers << QString() << Sample; // the image dialog cancelled
    QTest::mouseClick(r.app->startForm()->stage(1), Qt::LeftButton);
    QTest::mouseClick(r.app->startForm()->stage(2), Qt::LeftButton);
    verifyAlone(r);
    // Exit ends the program and closes the window.
    QTest::mouseClick(r.stats()->command1(), Qt::LeftButton);
    QVERIFY(r.quit);
    QVERIFY(r.app->ended());
    QVERIFY(!r.stats()->isVisible());
}

void TestStatisticsRoad::aloneFromTheCommandLine() {
    const CommandLine cl = CommandLine::parse({"scanproof", Sample});
    QCOMPARE(cl.mode, CommandLine::Mode::Window);
    QCOMPARE(cl.files, QStringList{Sample});
    Run r;
    r.app->openFiles(QString(), cl.files[0]);
    verifyAlone(r);
    QVERIFY(r.chooser.requests.isEmpty()); // no dialog opened
    // The window control ends the program as Exit does.
    r.stats()->close();
    QVERIFY(r.quit);
}

void TestStatisticsRoad::printingAloneSavesAPdf() {
    Run r;
    r.app->openFiles(QString(), Sample);
    r.printer.printOutcome = {ReportPrinter::Outcome::NoPrinter, {}};
    r.prompt.answers << Prompt::Answer::No << Prompt::Answer::Yes << Prompt::Answer::Ok;
    r.chooser.answers << r.dir.filePath("report.pdf");
    QTest::mouseClick(r.stats()->printButton(), Qt::LeftButton);
    QCOMPARE(r.printer.saved.size(), 1);
    QCOMPARE(r.chooser.requests.last().folder, QString(SCANPROOF_SAMPLES));
    const QVector<ReportLine> &lines = r.printer.saved[0].lines;
    QVERIFY(std::none_of(lines.begin(), lines.end(),
                         [](const ReportLine &l) { return l.text.contains("Graphics file"); }));
    QVERIFY(r.stats()->isVisible());
    QVERIFY(!r.quit);
}

void TestStatisticsRoad::besideTheMainWindow() {
    Run r;
    r.app->openFiles(SampleScan, Sample);
    Form1 *main = r.app->mainWindow();
    QVERIFY(main && main->isVisible());
    auto *show = main->findChild<QAbstractButton *>("ShowStats");
    QVERIFY(show);
    QVERIFY(!show->isEnabled()); // not before the box is lined up
    RunState &s = r.app->state();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    for (int guard = 0; guard < 12 && s.calib.CalibIncomplete; ++guard)
        QTest::keyClick(main->focusWidget() ? main->focusWidget() : main, Qt::Key_Return);
    QVERIFY(!s.calib.CalibIncomplete);
    QVERIFY(!r.stats()); // created on first use
    QVERIFY(show->isEnabled());

    QTest::mouseClick(show, Qt::LeftButton);
    Form3 *w = r.stats();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->command1()->text(), QString("Hide"));
    QVERIFY(w->stats()->toPlainText().contains("Graphics file: " + SampleScan));
    // Centred over the main window.
    const QPoint centre = main->frameGeometry().center(), at = w->frameGeometry().center();
    QVERIFY2(
        qAbs(centre.x() - at.x()) <= 2 && qAbs(centre.y() - at.y()) <= 2,
        qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(at.x()).arg(at.y()).arg(centre.x()).arg(centre.y())));

    // M flags the entry shown, and the open view follows at the end of the key.
    QTest::mouseClick(w->option(3), Qt::LeftButton);
    QCOMPARE(w->text1()->toPlainText(), QString("None"));
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    const int line = s.model.CurrentLine;
    QTest::keyClick(main->focusWidget() ? main->focusWidget() : main, Qt::Key_M);
    QVERIFY(s.model.at(line).Flagged);
    QVERIFY(w->text1()->toPlainText().startsWith(QStringLiteral("%1 ").arg(line, 3)));

    // Hide keeps it; the menu item brings it back.
    QTest::mouseClick(w->command1(), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QAction *item = nullptr;
    for (QAction *a : main->findChildren<QAction *>())
        if (a->objectName() == "MenuShowStats")
            item = a;
    QVERIFY(item && item->isEnabled());
    item->trigger();
    QVERIFY(w->isVisible());
    QCOMPARE(r.app->statisticsWindow(), w);

    // Closing the main window closes the statistics too.
    main->close();
    QVERIFY(r.quit);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->command1()->text(), QString("Die"));
}

QTEST_MAIN(TestStatisticsRoad)
#include "tst_statisticsroad.moc"
