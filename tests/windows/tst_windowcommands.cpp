// The main window's commands beyond the box, in a whole run over the sample pages: the notice and
// the reload of a transcription saved again on disk, the next changed entry, the commands help, the
// About box, the diagnostics panel, brightness, contrast and gamma (keys, menu and dialog), Load new
// scan for further scans in the same run, and Exit.

#include "AppRun.h"
#include "commands/Diagnostics.h"
#include "desktop/ScanView.h"
#include "desktop/ScriptedDialogRunner.h"
#include "flow/Reload.h"
#include "flow/TranscriptionWatch.h"
#include "mainwindow/DiagPanel.h"
#include "mainwindow/Form1.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "settings/SettingsStore.h"
#include "statistics/StatsViews.h"
#include "windows/AboutBox.h"
#include "windows/AdjustDialog.h"
#include "windows/Form3.h"
#include "windows/HelpWindow.h"
#include "windows/ScanproofApp.h"
#include "windows/StartForm.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString sample(const QString &name) {
    return QStringLiteral(SCANPROOF_SOURCE_DIR "/samples/") + name;
}

struct Run : AppRun {
    // A copy of a sample transcription the test may change.
    QString copy(const QString &name) {
        const QString to = dir.filePath(name);
        QFile::remove(to);
        QFile::copy(sample(name), to);
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return to;
    }
    QAction *action(const char *name) { return window()->findChild<QAction *>(QLatin1String(name)); }
    bool noted(const QString &text) {
        for (const QString &n : s().notes.NoteLines)
            if (n == text)
                return true;
        return false;
    }
    // Replaces line `line` of the transcription, saved through a new file renamed over it.
    void editLine(const QString &path, int line, const QString &text) {
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = in.readAll().split('\n');
        in.close();
        lines[line - 1] = text.toUtf8();
        QSaveFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(lines.join('\n'));
        QVERIFY(out.commit());
    }
    // The start screen's four steps for a further scan.
    void nextScan(const QString &scan, const QString &transcription) {
        StartForm *f = app->startForm();
        QVERIFY(f->isVisible());
        QVERIFY(!window()->isVisible());
        chooser.answers = {scan, transcription};
        throughStartScreen();
    }
};

} // namespace

class TestWindowCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void everyCommandHasAHandler();
    void reloadWhileChecking();
    void helpAboutAndDiagnostics();
    void refusedWhileCalibrating();
    void adjustImage();
    void newScansInOneRun();
    void newScanPutsTheStatisticsAway();
    void wrongPicksChosenAgain();
};

void TestWindowCommands::everyCommandHasAHandler() {
    Run r;
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), r.copy(QStringLiteral("1866B3-0244.SCA")));
    r.calibrate();
    for (const char *name : {"MenuNewScan", "MenuReloadSCAFile", "MenuCommandsHelp", "MenuAbout", "MenuExit"})
        QVERIFY2(r.action(name) && r.action(name)->isEnabled(), name);
    // Until a reload changed something there is no changed entry to go to.
    QVERIFY(!r.action("MenuNextChanged")->isEnabled());
    QCOMPARE(r.action("MenuNextChanged")->shortcut(), QKeySequence(Qt::Key_N));
}

void TestWindowCommands::reloadWhileChecking() {
    Run r;
    const QString trans = r.copy(QStringLiteral("1866B3-0244.SCA"));
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), trans);
    r.calibrate();
    RunState &s = r.s();
    const int line = s.calib.ColFirst[1] + 4;
    const QString before = s.model.at(line).Surname;

    // Saved by an editor that renames a new file over the old one: the notice comes with the save.
    QSignalSpy reported(r.app->transcriptionWatch(), &TranscriptionWatch::reported);
    r.editLine(trans, line, before + QStringLiteral(",Corrected,Leeds,9b,1"));
    QVERIFY(reported.wait(5000));
    QVERIFY(r.noted(Reload::changedNotice()));
    QVERIFY(s.box.NotesBox.Caption.contains(Reload::changedNotice()));
    QVERIFY(r.prompt.asked.isEmpty());

    r.key(Qt::Key_R);
    QVERIFY2(r.prompt.asked.isEmpty(), qPrintable(r.prompt.asked.value(0).text));
    QVERIFY(r.noted(Reload::reloadedNote()));
    QVERIFY(r.noted(QStringLiteral("Entries changed: 0 added, 0 removed, 1 altered - N for the next")));
    QCOMPARE(s.model.at(line).Forenames, QStringLiteral("Corrected"));
    QVERIFY(r.action("MenuNextChanged")->isEnabled());

    r.key(Qt::Key_Home);
    r.key(Qt::Key_N);
    QCOMPARE(int(s.model.CurrentLine), line);

    // The next save is noticed too: the watch follows the renamed file.
    r.editLine(trans, line, before + QStringLiteral(",Again,Leeds,9b,1"));
    QVERIFY(reported.wait(5000));
    QVERIFY(r.noted(Reload::changedNotice()));
    r.action("MenuReloadSCAFile")->trigger();
    QCOMPARE(s.model.at(line).Forenames, QStringLiteral("Again"));
}

void TestWindowCommands::helpAboutAndDiagnostics() {
    Run r;
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), r.copy(QStringLiteral("1866B3-0244.SCA")));
    r.calibrate();
    RunState &s = r.s();

    r.key(Qt::Key_F1);
    HelpWindow *help = r.app->helpWindow();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->pageShown(), 0);
    help->nextButton()->click();
    r.key(Qt::Key_F1); // opened again: the same window on the same page
    QCOMPARE(r.app->helpWindow(), help);
    QCOMPARE(help->pageShown(), 1);
    help->hideButton()->click();
    QVERIFY(!help->isVisible());
    r.action("MenuCommandsHelp")->trigger();
    QVERIFY(help->isVisible());
    QCOMPARE(help->pageShown(), 1);

    QString version;
    r.dialogs.onRun = [&](QDialog &d) {
        version = d.findChild<QLabel *>(QStringLiteral("Version"))->text();
        static_cast<AboutBox &>(d).okButton()->click();
    };
    r.action("MenuAbout")->trigger();
    QCOMPARE(r.dialogs.shown, QStringList{QStringLiteral("AboutScanproof")});
    QCOMPARE(version, s.VersionText);
    QVERIFY(version.startsWith(QStringLiteral("Version ")));

    DiagPanel *panel = r.window()->diagPanel();
    QVERIFY(!panel->isVisible());
    r.key(Qt::Key_D);
    QVERIFY(!panel->isVisible()); // D alone does nothing
    r.key(Qt::Key_D, Qt::AltModifier);
    QVERIFY(panel->isVisible());
    QStringList lines = panel->label()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 18);
    QCOMPARE(lines.first(), QStringLiteral("Diagnostics -"));
    r.key(Qt::Key_Down);
    lines = panel->label()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines[9],
             QStringLiteral("Orange box Y/X (twips) : %1 %2").arg(s.calib.PosnTop).arg(s.calib.PosnLeft));
    // Near the top right corner of the view.
    const QRect client = r.window()->clientArea()->geometry();
    QVERIFY(panel->geometry().right() < client.width());
    QVERIFY(panel->geometry().right() > client.width() - 40);
    r.key(Qt::Key_D, Qt::AltModifier);
    QVERIFY(!panel->isVisible());
    r.key(Qt::Key_D, Qt::AltModifier);

    // Exit closes the other windows.
    QTest::mouseClick(r.window()->findChild<QPushButton *>(QStringLiteral("ExitButton")), Qt::LeftButton);
    QVERIFY(r.quit);
    QVERIFY(!r.app->helpWindow() || !r.app->helpWindow()->isVisible());
    QVERIFY(!panel->isVisible());
}

void TestWindowCommands::refusedWhileCalibrating() {
    Run r;
    const QString trans = r.copy(QStringLiteral("1866B3-0244.SCA"));
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), trans);
    QTRY_VERIFY(r.s().calib.CalibStage == 1);
    r.editLine(trans, 8, QStringLiteral("CHANGED,Name,Leeds,9b,1"));
    const QString shown = r.s().model.at(8).LineText;
    r.key(Qt::Key_R);
    r.action("MenuNewScan")->trigger();
    QCOMPARE(r.prompt.asked.size(), 2);
    QCOMPARE(r.prompt.asked[0].text, QStringLiteral("Cannot reload while you are calibrating"));
    QCOMPARE(r.prompt.asked[1].text, QStringLiteral("Cannot load new scan while you are calibrating"));
    QCOMPARE(r.s().model.at(8).LineText, shown);
    QVERIFY(r.window()->isVisible());
    QVERIFY(!r.app->startForm()->isVisible());
    QVERIFY(!r.noted(Reload::changedNotice()));
}

void TestWindowCommands::adjustImage() {
    Run r;
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), r.copy(QStringLiteral("1866B3-0244.SCA")));
    r.calibrate();
    RunState &s = r.s();
    ScanView *view = r.window()->view();
    QVERIFY(view->adjust().isNone());

    // The keys step each value and the view follows; a step past the end stays there.
    for (const int k : {Qt::Key_F6, Qt::Key_F6, Qt::Key_F8, Qt::Key_F9, Qt::Key_F7, Qt::Key_F7})
        r.key(k);
    const ImageAdjust stepped{10, -10, 90, false};
    QCOMPARE(s.form.Display.Adjust, stepped);
    QCOMPARE(view->adjust(), stepped);
    for (int i = 0; i < 30; ++i)
        r.key(Qt::Key_F10);
    QCOMPARE(view->adjust().gamma, ImageAdjust::MaxGamma);
    r.action("MenuAutoLevels")->trigger();
    QVERIFY(r.action("MenuAutoLevels")->isChecked());
    QVERIFY(view->adjust().autoLevels);

    // The dialog shows the scan as the sliders move; Cancel goes back, OK keeps them.
    const ImageAdjust before = s.form.Display.Adjust;
    r.dialogs.onRun = [&](QDialog &d) {
        auto &dialog = static_cast<AdjustDialog &>(d);
        QCOMPARE(dialog.value(), before);
        dialog.brightnessSlider()->setValue(30);
        QCOMPARE(view->adjust().brightness, 30);
        dialog.reject();
    };
    r.action("MenuAdjustImage")->trigger();
    QCOMPARE(r.dialogs.shown, QStringList{QStringLiteral("AdjustDialog")});
    QCOMPARE(s.form.Display.Adjust, before);
    QCOMPARE(view->adjust(), before);
    r.dialogs.onRun = [&](QDialog &d) {
        auto &dialog = static_cast<AdjustDialog &>(d);
        dialog.resetButton()->click();
        QVERIFY(view->adjust().isNone());
        dialog.contrastSlider()->setValue(150);
        dialog.accept();
    };
    r.action("MenuAdjustImage")->trigger();
    QCOMPARE(s.form.Display.Adjust, (ImageAdjust{0, 150, 100, false}));
    QCOMPARE(view->adjust(), s.form.Display.Adjust);
    QVERIFY(!r.action("MenuAutoLevels")->isChecked());
    r.action("MenuResetAdjust")->trigger();
    QVERIFY(s.form.Display.Adjust.isNone());
    QVERIFY(view->adjust().isNone());
}

void TestWindowCommands::newScansInOneRun() {
    Run r;
    const QString first = r.copy(QStringLiteral("1866B3-0244.SCA"));
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), first);
    r.calibrate();
    RunState &s = r.s();
    // Lined up somewhere of its own, shown in negative and brighter: all are remembered for this scan.
    r.key(Qt::Key_Home);
    r.action("MenuNegative")->trigger();
    QVERIFY(r.window()->view()->isNegated());
    r.key(Qt::Key_F6);
    r.action("MenuAutoLevels")->trigger();
    const ImageAdjust adjusted{ImageAdjust::BrightnessStep, 0, 100, true};
    QCOMPARE(r.window()->view()->adjust(), adjusted);
    const auto tops = s.calib.ColTop;
    const auto lefts = s.calib.ColLeft;
    const auto firsts = s.calib.ColFirst;

    r.action("MenuNewScan")->trigger();
    QVERIFY(!r.window()->isVisible());
    QVERIFY(r.app->startForm()->stage(1)->isEnabled());
    r.nextScan(sample(QStringLiteral("1840D1-0031.tif")), r.copy(QStringLiteral("1840D1-0031.SCA")));
    r.calibrate();
    QVERIFY(r.window()->isVisible());
    // A new picture as stored: the first one's negative is not carried over.
    QVERIFY(!r.window()->view()->isNegated());
    QVERIFY(!s.form.Display.Negative);
    QVERIFY(r.window()->view()->adjust().isNone());
    QVERIFY(s.form.Display.Adjust.isNone());
    QVERIFY(s.model.TransFile.endsWith(QStringLiteral("1840D1-0031.SCA")));

    // The first scan again: lined up from its history, in negative once.
    r.action("MenuNewScan")->trigger();
    r.nextScan(sample(QStringLiteral("1866B3-0244.jpg")), first);
    QTRY_VERIFY(s.calib.CalibStage == 1);
    QCOMPARE(s.calib.PosnTop, tops[1]);
    QCOMPARE(s.calib.PosnLeft, lefts[1]);
    QCOMPARE(int(s.model.CurrentLine), firsts[1]);
    QVERIFY(s.form.Display.Negative);
    QVERIFY(r.window()->view()->isNegated());
    QCOMPARE(s.form.Display.Adjust, adjusted);
    QCOMPARE(r.window()->view()->adjust(), adjusted);
    r.calibrate();
    QCOMPARE(s.calib.ColTop, tops);
    QCOMPARE(s.calib.ColFirst, firsts);
    QVERIFY2(r.prompt.asked.isEmpty(), qPrintable(r.prompt.asked.value(0).text));
    r.action("MenuExit")->trigger();
    QVERIFY(r.quit);
}

// Load new scan hides the Statistics window with the scan it counted; opened for the next scan, it
// counts that one. The start screen comes back in the middle of the screen.
void TestWindowCommands::newScanPutsTheStatisticsAway() {
    Run r;
    r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), r.copy(QStringLiteral("1866B3-0244.SCA")));
    r.calibrate();
    r.click("ShowStats");
    Form3 *stats = r.app->statisticsWindow();
    QTRY_VERIFY(stats && stats->isVisible());
    const QString first = stats->stats()->toPlainText();
    QVERIFY(first.contains(QString::number(r.s().model.EntryCount)));

    r.window()->move(300, 200);
    r.action("MenuNewScan")->trigger();
    QVERIFY(!stats->isVisible());
    StartForm *start = r.app->startForm();
    QVERIFY(start->isVisible());
    const QRect area = start->screen()->availableGeometry();
    QVERIFY(qAbs(start->frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(start->frameGeometry().center().y() - area.center().y()) <= 1);

    r.nextScan(sample(QStringLiteral("1840D1-0031.tif")), r.copy(QStringLiteral("1840D1-0031.SCA")));
    r.calibrate();
    QVERIFY(!stats->isVisible());
    r.click("ShowStats");
    QTRY_VERIFY(stats->isVisible());
    QVERIFY(stats->stats()->toPlainText() != first);
    QCOMPARE(stats->stats()->toPlainText(), StatsViews::Summary(r.s().model).join(QLatin1Char('\n')));
    QCOMPARE(stats->text1()->toPlainText(),
             StatsViews::ViewLines(r.s().StatsView, r.s().model, r.s().layout).join(QLatin1Char('\n')));
    r.action("MenuExit")->trigger();
    QVERIFY(r.quit);
}

// Wrong picks at steps 1 and 2 chosen again through the dialogs before step 3: the run goes on with
// the files picked last, and the start screen names them.
void TestWindowCommands::wrongPicksChosenAgain() {
    Run r;
    const QString wrongTranscription = r.copy(QStringLiteral("1870B1-0005.SCA"));
    const QString transcription = r.copy(QStringLiteral("1866B3-0244.SCA"));
    StartForm *f = r.app->startForm();
    r.app->start();
    r.chooser.answers = {sample(QStringLiteral("1840D1-0031.tif")), wrongTranscription};
    f->stage(1)->click();
    QTRY_VERIFY(f->stage(2)->isEnabled());
    QCOMPARE(f->chosenLabel(1)->text(), QString("1840D1-0031.tif"));
    f->stage(2)->click();
    QTRY_VERIFY(f->stage(3)->isEnabled());
    QCOMPARE(f->chosenLabel(2)->text(), QString("1870B1-0005.SCA"));

    // The scan again, then its transcription.
    r.chooser.answers = {sample(QStringLiteral("1866B3-0244.jpg")), wrongTranscription};
    QVERIFY(f->stage(1)->isEnabled());
    f->stage(1)->click();
    QTRY_VERIFY(f->stage(2)->isEnabled());
    QVERIFY(!f->stage(3)->isEnabled());
    QCOMPARE(f->chosenLabel(1)->text(), QString("1866B3-0244.jpg"));
    QVERIFY(f->chosenLabel(2)->text().isEmpty());
    f->stage(2)->click();
    QTRY_VERIFY(f->stage(3)->isEnabled());
    // The wrong transcription was told to disagree with the scan's name; the right one is not.
    QVERIFY(!r.prompt.asked.isEmpty());
    r.prompt.asked.clear();
    r.chooser.answers = {transcription};
    f->stage(2)->click();
    QTRY_VERIFY(f->stage(3)->isEnabled());
    QCOMPARE(f->chosenLabel(2)->text(), QString("1866B3-0244.SCA"));

    f->stage(3)->click();
    QTRY_VERIFY(f->stage(4)->isEnabled());
    QVERIFY(!f->stage(1)->isEnabled() && !f->stage(2)->isEnabled());
    f->stage(4)->click();
    r.calibrate();
    QCOMPARE(r.s().model.ScanFile, sample(QStringLiteral("1866B3-0244.jpg")));
    QCOMPARE(r.s().model.TransFile, transcription);
    QVERIFY(r.window()->view()->FileName().endsWith(QStringLiteral("1866B3-0244.jpg")));
    QVERIFY2(r.prompt.asked.isEmpty(), qPrintable(r.prompt.asked.value(0).text));
    r.action("MenuExit")->trigger();
    QVERIFY(r.quit);
}

QTEST_MAIN(TestWindowCommands)
#include "tst_windowcommands.moc"
