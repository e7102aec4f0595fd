/*
 * Drives the start screen with its calls out replaced by recorders, so no main window, file dialog
 * or stored setting is needed. Each test sets the answers it wants, calls Load, then presses steps
 * by mouse, key or direct call. What the screen asked for lands in one ordered list of strings,
 * and the tests compare that list, or a slice of it, along with the enabled steps, labels and
 * visibility. Answers have to be set before the step that asks for them, and the skip setting
 * before Load.
 */
#include "windows/StartForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// A start screen whose calls out are recorded; LoadFiles answers from the two paths given.
struct Rig {
    StartForm form;
    QStringList calls;
    QString image, transcription;
    // Read through ReadSkipSetting when the form asks, so it has to be set before Load.
    // SaveSkipSetting only logs and leaves this value as it was.
    bool skipStored = false;
    bool refuseTranscription = false;
    bool restored = true; // what Restore Defaults answers: the settings were removed

    // The hooks capture this, so they act on the Rig they were built in and see later changes to
    // its answers. HideMainWindow is not set here; the test that needs it supplies its own.
    Rig() {
        form.PrepareMainWindow = [this](bool first, const QString &v) {
            calls << QStringLiteral("prepare %1 %2").arg(first ? "first" : "again", v);
        };
        // The call is logged before the answer is chosen, so a refused load still shows in the
        // list.
        form.LoadFiles = [this](FileKind kind) -> std::optional<QString> {
            const bool scan = kind == FileKind::Scan;
            calls << (scan ? "load J" : "load S");
            if (scan)
                return image;
            // A refusal is nullopt, which is different from an empty path: an empty image path
            // sends the skip run to the statistics, a refused transcription makes it quit.
            if (refuseTranscription)
                return std::nullopt;
            return transcription;
        };
        form.InitialiseForm1 = [this] { calls << "initialise"; };
        form.FocusDummyBox = [this] { calls << "focus"; };
        form.ShowStatisticsAlone = [this] { calls << "statistics"; };
        form.QuitProgram = [this] { calls << "quit"; };
        // Reading is not logged, so an empty call list after Load shows that nothing was saved,
        // not that nothing was read.
        form.ReadSkipSetting = [this] { return skipStored; };
        form.SaveSkipSetting = [this](bool on) { calls << QStringLiteral("save %1").arg(on ? "Y" : "N"); };
        form.RestoreDefaultSettings = [this] {
            calls << "restore";
            return restored;
        };
    }
    // Steps 1 to 4 in order, so one comparison checks both the steps that are open and those that
    // are shut.
    QList<bool> enabled() const {
        return {form.stage(1)->isEnabled(), form.stage(2)->isEnabled(), form.stage(3)->isEnabled(),
                form.stage(4)->isEnabled()};
    }
};
} // namespace

// Each test builds its own Rig, so no calls, ticks or chosen names carry over from one to the
// next.
class TestStartForm : public QObject {
    Q_OBJECT
private slots:
    void loadedScreen();
    void stepByStep();
    void enterPressesTheFocusedStep();
    void skipGoesStraightToChecking();
    void skipWithoutImageOpensStatisticsAlone();
    void refusedTranscriptionQuits();
    void restoreDefaultsClearsTheBoxWhenDone_data();
    void restoreDefaultsClearsTheBoxWhenDone();
    void closingBeforeTheStepsQuitsOnce();
    void newScanPreparesAgain();
    void stepsChosenAgain();
    void longNameShortenedInItsMiddle();
};

void TestStartForm::loadedScreen() {
    Rig r;
    r.form.Load();
    QCOMPARE(r.form.windowTitle(), QString("Scanproof"));
    // 6945 x 5880 twips, and the column that names the files chosen.
    QCOMPARE(r.form.size(), QSize(639, 392));
    QCOMPARE(r.form.stage(1)->text(), QString("Step 1 - specify the scanned image file"));
    QCOMPARE(r.form.stage(4)->text(), QString("Step 4 - now ready to verify transcription"));
    QCOMPARE(r.form.stage(3)->toolTip(),
             QString("Follow the instructions that are shown when you click this button"));
    QVERIFY(r.form.stage(4)->toolTip().isEmpty());
    QCOMPARE(r.form.stage(2)->geometry(), QRect(64, 184, 337, 41));
    QCOMPARE(r.enabled(), (QList<bool>{true, false, false, false}));
    QVERIFY(!r.form.skipSteps()->isChecked());
    QVERIFY(r.form.versionLabel()->text().startsWith("Version "));
    QVERIFY(r.form.versionLabel()->text().contains(" / "));
    QCOMPARE(r.form.findChild<QLabel *>("Picture1")->pixmap().size(), QSize(216, 128));
    // Reading the setting at load never writes it back.
    Rig ticked;
    ticked.skipStored = true;
    ticked.form.Load();
    QVERIFY(ticked.form.skipSteps()->isChecked());
    QVERIFY(ticked.calls.isEmpty());
}

void TestStartForm::stepByStep() {
    Rig r;
    r.image = "/scans/1901M1-0042.jpg";
    r.transcription = "/t/1901M1-0042.sca";
    r.form.Load();
    r.form.show();
    QTest::mouseClick(r.form.stage(1), Qt::LeftButton);
    // The main window is prepared before the scan is asked for, and step 1 asks for nothing else
    // while the skip box is off.
    QCOMPARE(r.calls, (QStringList{"prepare first " + StartForm::versionText(), "load J"}));
    QCOMPARE(r.enabled(), (QList<bool>{true, true, false, false}));
    // isHidden tells that the button itself was hidden; it would not be true merely because its
    // parent was not on show.
    QVERIFY(r.form.restoreDefaults()->isHidden());
    QVERIFY(r.form.skipSteps()->isHidden());
    QCOMPARE(r.form.chosenLabel(1)->text(), QString("1901M1-0042.jpg"));
    QCOMPARE(r.form.chosenLabel(1)->toolTip(), r.image);
    QVERIFY(r.form.chosenLabel(2)->text().isEmpty());
    QTest::mouseClick(r.form.stage(2), Qt::LeftButton);
    QCOMPARE(r.enabled(), (QList<bool>{true, true, true, false}));
    QCOMPARE(r.form.chosenLabel(2)->text(), QString("1901M1-0042.sca"));
    QTest::mouseClick(r.form.stage(3), Qt::LeftButton);
    QCOMPARE(r.enabled(), (QList<bool>{false, false, false, true}));
    QCOMPARE(r.form.chosenLabel(1)->text(), QString("1901M1-0042.jpg"));
    // The main window has taken over: the screen is not left standing behind it.
    QVERIFY(r.form.isHidden());
    // Called directly, as the screen with the step 4 button on it is already hidden by now.
    r.form.Stage4_Click(); // the calibration's end runs it
    // The first two entries, from step 1, were checked above. The rest are one from each later
    // step: step 2 loads, step 3 initialises, step 4 gives the focus.
    QCOMPARE(r.calls.mid(2), (QStringList{"load S", "initialise", "focus"}));
    QVERIFY(!r.form.isVisible());
}

void TestStartForm::enterPressesTheFocusedStep() {
    Rig r;
    r.image = "/scans/1901M1-0042.jpg";
    r.form.Load();
    r.form.show();
    r.form.activateWindow();
    // Keyboard focus only takes effect in an active window, so the keys wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&r.form));
    r.form.stage(1)->setFocus();
    // The key goes to the form, not to the button, so the form has to pass it to whichever step
    // has the focus.
    QTest::keyClick(&r.form, Qt::Key_Return);
    QCOMPARE(r.calls.last(), QString("load J"));
    // Step 1 hands the focus to step 2, and ENTER goes on from there.
    QTest::keyClick(&r.form, Qt::Key_Enter);
    // Had the focus stayed on step 1, which remains enabled, the last call would be "load J"
    // again.
    QCOMPARE(r.calls.last(), QString("load S"));
}

void TestStartForm::skipGoesStraightToChecking() {
    Rig r;
    r.skipStored = true;
    r.image = "a.jpg";
    r.transcription = "a.sca";
    r.form.Load();
    r.form.show();
    r.form.Stage1_Click();
    // One press of step 1 runs all four steps; mid(1) drops the "prepare" entry logged before
    // them.
    QCOMPARE(r.calls.mid(1), (QStringList{"load J", "load S", "initialise", "focus"}));
    QVERIFY(!r.form.isVisible());
}

// The image path is left empty. The transcription is still loaded, but the statistics open in
// place of "initialise" and "focus".
void TestStartForm::skipWithoutImageOpensStatisticsAlone() {
    Rig r;
    r.skipStored = true;
    r.transcription = "a.sca";
    r.form.Load();
    r.form.show();
    r.form.Stage1_Click();
    QCOMPARE(r.calls.mid(1), (QStringList{"load J", "load S", "statistics"}));
    QVERIFY(!r.form.isVisible());
}

void TestStartForm::refusedTranscriptionQuits() {
    Rig r;
    r.skipStored = true;
    r.image = "a.jpg";
    r.refuseTranscription = true;
    r.form.Load();
    r.form.show();
    r.form.Stage1_Click();
    QCOMPARE(r.calls.mid(1), (QStringList{"load J", "load S", "quit"}));
    QVERIFY(!r.form.isVisible());
}

void TestStartForm::restoreDefaultsClearsTheBoxWhenDone_data() {
    QTest::addColumn<bool>("restored");
    QTest::newRow("removed") << true;
    QTest::newRow("answered No") << false;
}

void TestStartForm::restoreDefaultsClearsTheBoxWhenDone() {
    QFETCH(bool, restored);
    Rig r;
    r.skipStored = true;
    r.restored = restored;
    r.form.Load();
    QTest::mouseClick(r.form.restoreDefaults(), Qt::LeftButton);
    // The tick goes with the settings; No keeps both. Neither is saved on its own.
    QCOMPARE(r.form.skipSteps()->isChecked(), !restored);
    // An exact match: clearing the tick from code must not add a "save N" after "restore".
    QCOMPARE(r.calls, QStringList{"restore"});
    // The user's own tick is saved.
    r.form.show();
    QTest::mouseClick(r.form.skipSteps(), Qt::LeftButton);
    // The click flips what the restore left: removed settings leave the box clear, so it saves Y;
    // after No it is still ticked, so it saves N.
    QCOMPARE(r.calls.last(), QString(restored ? "save Y" : "save N"));
}

void TestStartForm::closingBeforeTheStepsQuitsOnce() {
    Rig r;
    r.form.Load();
    r.form.show();
    r.form.close();
    QCOMPARE(r.calls, QStringList{"quit"});
    // Quit closes the screen itself without quitting twice.
    Rig q;
    q.form.Load();
    q.form.show();
    QTest::mouseClick(q.form.quitButton(), Qt::LeftButton);
    QCOMPARE(q.calls, QStringList{"quit"});
    QVERIFY(!q.form.isVisible());
}

void TestStartForm::newScanPreparesAgain() {
    Rig r;
    r.image = "a.jpg";
    r.form.HideMainWindow = [&] { r.calls << "hide"; };
    r.form.Load();
    r.form.NewScan();
    r.form.Stage1_Click();
    // It says "again" although step 1 had not been pressed before, because NewScan came first. The
    // "load J" that follows is left out of the slice.
    QCOMPARE(r.calls.mid(0, 2), (QStringList{"hide", "prepare again " + StartForm::versionText()}));
}

// A wrong pick is undone by choosing the step again, until step 3 lines the files up: the scan again
// prepares the main window afresh and asks for the transcription again.
void TestStartForm::stepsChosenAgain() {
    Rig r;
    r.image = "/scans/wrong.jpg";
    r.transcription = "/t/wrong.sca";
    r.form.Load();
    r.form.show();
    r.form.Stage1_Click();
    r.form.Stage2_Click();
    QCOMPARE(r.form.chosenLabel(2)->text(), QString("wrong.sca"));

    r.transcription = "/t/right.sca";
    QVERIFY(r.form.stage(2)->isEnabled());
    r.form.Stage2_Click();
    // The fallback makes an unset choice fail the comparison with a readable value.
    QCOMPARE(r.form.TransChosen.value_or("none"), QString("/t/right.sca"));
    QCOMPARE(r.form.chosenLabel(2)->text(), QString("right.sca"));
    QCOMPARE(r.enabled(), (QList<bool>{true, true, true, false}));

    r.image = "/scans/right.jpg";
    // Emptied so that positions count from the second pass: 0 and 1 are the new step 1, and mid(2)
    // below starts at step 2.
    r.calls.clear();
    QVERIFY(r.form.stage(1)->isEnabled());
    r.form.Stage1_Click();
    QCOMPARE(r.calls, (QStringList{"prepare again " + StartForm::versionText(), "load J"}));
    QCOMPARE(r.form.ImgChosen, QString("/scans/right.jpg"));
    QCOMPARE(r.form.chosenLabel(1)->text(), QString("right.jpg"));
    QVERIFY(r.form.chosenLabel(2)->text().isEmpty());
    QVERIFY(!r.form.TransChosen);
    QCOMPARE(r.enabled(), (QList<bool>{true, true, false, false}));

    r.form.Stage2_Click();
    r.form.Stage3_Click();
    QCOMPARE(r.enabled(), (QList<bool>{false, false, false, true}));
    QCOMPARE(r.calls.mid(2), (QStringList{"load S", "initialise"}));
    // Shown again for the next scan, the screen has forgotten the names.
    r.form.Load();
    QVERIFY(r.form.chosenLabel(1)->text().isEmpty());
    QVERIFY(r.form.chosenLabel(2)->text().isEmpty());
}

void TestStartForm::longNameShortenedInItsMiddle() {
    Rig r;
    r.image = "/scans/Births 1866 September quarter volume B3 page 0244 scanned again.jpg";
    r.form.Load();
    r.form.Stage1_Click();
    const QLabel *l = r.form.chosenLabel(1);
    QVERIFY(l->text().startsWith("Births"));
    QVERIFY(l->text().endsWith("again.jpg"));
    // Measured with the label's own font, so the check holds whatever font the machine has.
    QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->width());
    QCOMPARE(l->toolTip(), r.image);
}

// The test class is declared in this .cpp, so the moc output has to be included after it for its
// slots to be found.
QTEST_MAIN(TestStartForm)
#include "tst_startform.moc"
