/*
 * Walks the calibration of a page's columns through its stages and checks what each confirmation
 * stores and what is proposed next. The first CalibrateTextbox call opens stage 1, which stores
 * the top of column 1; stage 2 turns the tenth entry's place into a line height; from then on
 * stage k + 1 stores column k, and the last column sets the stage back to 0. The tests act on the
 * state in f.s through f.event, placing the box or choosing the current line before they confirm.
 * Each test builds its own fixture, so only the order of calls inside a test matters.
 */
#include "GeometryFixture.h"

#include "commands/CalibrationFlow.h"
#include "commands/KeyCommands.h"
#include "commands/RecordButtons.h"
#include "geometry/PageGeometry.h"
#include "presentation/Stepping.h"

#include <QtTest>

using CalibrationFlow::CalibrateTextbox;

namespace {
// The user puts the box somewhere (as a drag would) before confirming.
void placeBox(GeometryFixture &f, int top, int left) {
    // The position is changed inside an event, together with the request to keep the box in view,
    // so that whatever the fixture does around an event applies to the move as well.
    f.event([&] {
        f.s.calib.PosnTop = top;
        f.s.calib.PosnLeft = left;
        f.s.pending.keepInView = true;
    });
}

QString comment(const GeometryFixture &f) {
    return f.s.notes.CommentLines[1];
}
} // namespace

class TestCalibration : public QObject {
    Q_OBJECT
private slots:
    void instructionTexts();
    void columnCountInFirstInstruction_data();
    void columnCountInFirstInstruction();
    void threeColumns_data();
    void threeColumns();
    void oneColumnCompletesOnTheTenthEntry_data();
    void oneColumnCompletesOnTheTenthEntry();
    void noLinesToTheTenthKeepsTheIncrements_data();
    void noLinesToTheTenthKeepsTheIncrements();
    void confirmBeyondTheLastStageChangesNothing();
    void recalibrationProposesTheStoredColumns();
    void columnStartRecomputesTheGaps();
};

// The comparison is exact, down to the carriage return that breaks the line: the tenth-entry text
// has no space before it, the column text has one.
void TestCalibration::instructionTexts() {
    QCOMPARE(
        CalibrationFlow::tenthEntryInstruction(),
        QString("Move this box using the mouse or the arrow keys until it is just below the 10th record in "
                "column 1,\rthen press the ENTER key."));
    QCOMPARE(
        CalibrationFlow::columnInstruction(4),
        QString("Move this box using the mouse or the arrow keys until it is just below the 1st record in "
                "column 4, \rthen use the + and - keys to select the correct VRX entry, then press the ENTER "
                "key."));
}

// Types 41 and 42 cover one page of two, so the text names twice the stored count: 3 columns are
// shown as 6. Types 1 and 40 show the count as stored.
void TestCalibration::columnCountInFirstInstruction_data() {
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("shown");
    QTest::newRow("whole page of 3") << 1 << 3 << 3;
    QTest::newRow("whole page of 4") << 1 << 4 << 4;
    QTest::newRow("double scan") << 40 << 6 << 6;
    QTest::newRow("left-hand page of 3") << 41 << 3 << 6;
    QTest::newRow("right-hand page of 3") << 42 << 3 << 6;
}

void TestCalibration::columnCountInFirstInstruction() {
    QFETCH(int, scanType);
    QFETCH(int, columns);
    QFETCH(int, shown);
    GeometryFixture f;
    f.s.layout.ScanType = static_cast<qint16>(scanType);
    f.s.layout.NumColumns = static_cast<qint16>(columns);
    QCOMPARE(
        CalibrationFlow::firstEntryInstruction(f.s.layout),
        QString("Move this box using the mouse or the arrow keys until it is just below the 1st record in "
                "column 1, then press the ENTER key. \rIf this is not a %1 column scan then press the C key "
                "to specify how many there are.")
            .arg(shown));
}

// The same walk is made with each way of confirming, so the three must stay equal in effect at
// every stage.
void TestCalibration::threeColumns_data() {
    QTest::addColumn<QString>("confirmBy");
    QTest::newRow("ENTER") << "enter";
    QTest::newRow("L key") << "L";
    QTest::newRow("Next button") << "next";
}

void TestCalibration::threeColumns() {
    QFETCH(QString, confirmBy);
    GeometryFixture f;
    f.addEntries(300);
    // Entries 2 to 10 make nine steps, and two of them count double, which gives 9 + 2 = 11
    // printed lines.
    f.s.model.lines[4].LineJump = 2;
    f.s.model.lines[8].LineJump = 2; // 11 printed lines from entry 1 to entry 10
    // Switched on beforehand, so that the checks after the start show calibration switching them
    // off and not a default value.
    f.s.form.TopColEnabled.fill(true);
    f.s.form.MenuCalibrateEnabled = true;
    // The key name picks the route: ENTER and L go through the form's key handler, anything else
    // through the Next button's click.
    const auto confirm = [&] {
        if (confirmBy == "enter")
            f.event([&] { KeyCommands::Form_KeyDown(f.s, Qt::Key_Return, false, false); });
        else if (confirmBy == "L")
            f.event([&] { KeyCommands::Form_KeyDown(f.s, Qt::Key_L, false, false); });
        else
            f.event([&] { RecordButtons::NextRec_Click(f.s); });
    };

    // Start: the scan-type dialog first, then the proposal from the page layout.
    f.event([&] { CalibrateTextbox(f.s); });
    QCOMPARE(int(f.s.calib.CalibStage), 1);
    // The dialog is asked for once. Its size is checked again at the end, so no later stage may
    // open it a second time.
    QCOMPARE(f.scanTypes.shown.size(), 1);
    QVERIFY(!f.s.layout.AskScanType);
    for (int k = 1; k <= 6; ++k)
        QVERIFY(!f.s.form.TopColEnabled[k]);
    QVERIFY(!f.s.form.MenuCalibrateEnabled);
    QVERIFY(!f.s.form.MenuShowRptSurnamesEnabled);
    QVERIFY(f.s.box.Visible);
    QCOMPARE(f.s.calib.PosnTop, 2100);
    QCOMPARE(f.s.calib.PosnLeft, 800);
    QCOMPARE(int(f.s.model.CurrentLine), 1);
    QCOMPARE(comment(f), CalibrationFlow::firstEntryInstruction(f.s.layout));
    QVERIFY(f.s.notes.CommentLines[2].isEmpty());

    // Stage 1: the first entry of column 1.
    placeBox(f, 3000, 500);
    confirm();
    QCOMPARE(int(f.s.calib.CalibStage), 2);
    QCOMPARE(f.s.calib.ColTop[1], 3000);
    QCOMPARE(f.s.calib.ColLeft[1], 500);
    QCOMPARE(f.s.calib.ColFirst[1], 1);
    QCOMPARE(int(f.s.model.CurrentLine), 10);
    // This count is the divisor for the line height in the next stage, so it has to include the
    // double jumps and not just the number of entries.
    QCOMPARE(int(f.s.calib.LinesTo10th), 11);
    QCOMPARE(comment(f), CalibrationFlow::tenthEntryInstruction());

    // Stage 2: the tenth entry gives the line height.
    placeBox(f, 5640, 478);
    confirm();
    QCOMPARE(int(f.s.calib.CalibStage), 3);
    // The box moved from 3000 to 5640 over 11 lines: 2640 / 11 = 240 down. To the side it moved
    // from 500 to 478: -22 / 11 = -2 for each line, the lean of the column.
    QCOMPARE(f.s.calib.LineIncrTop, 240.f);
    QCOMPARE(f.s.calib.LineIncrLeft, -2.f);
    QCOMPARE(comment(f), CalibrationFlow::columnInstruction(2));
    QCOMPARE(f.s.calib.PosnTop, 3000); // column 2 proposed level with column 1
    // 300 entries where the period's full page holds 375: column 1 holds its top line and the 106
    // lines of 240 twips below it, down to the foot of the print at 0.95 of the scan's 30000.
    QCOMPARE(int(f.s.model.CurrentLine), 106);

    // Stage 3: column 2, with + choosing the entry that stands there.
    f.event([&] { KeyCommands::Form_KeyDown(f.s, Qt::Key_Plus, false, false, true); });
    QCOMPARE(int(f.s.model.CurrentLine), 107);
    placeBox(f, 3010, 4300);
    confirm();
    QCOMPARE(int(f.s.calib.CalibStage), 4);
    QCOMPARE(f.s.calib.ColTop[2], 3010);
    QCOMPARE(f.s.calib.ColLeft[2], 4300);
    QCOMPARE(f.s.calib.ColFirst[2], 107);
    QCOMPARE(comment(f), CalibrationFlow::columnInstruction(3));
    // Column 2 has no double jumps, so its 107 lines hold entries 107 to 213. The count starts
    // from the entry chosen with +, not from the 106 that was proposed.
    QCOMPARE(int(f.s.model.CurrentLine), 214); // and column 2 as many
    // Column 3 is proposed by repeating the step from column 1 to column 2: 3010 + 10 = 3020 down
    // and 4300 + 3800 = 8100 across.
    QCOMPARE(f.s.calib.PosnTop, 3020);
    QCOMPARE(f.s.calib.PosnLeft, 8100);
    // The statistics must wait for the last column; the count becomes 1 only when the calibration
    // completes.
    QCOMPARE(f.statsCalls, 0);

    // Stage 4: column 3 completes the calibration.
    placeBox(f, 3020, 8000);
    confirm();
    QCOMPARE(int(f.s.calib.CalibStage), 0);
    QVERIFY(!f.s.calib.CalibIncomplete);
    QVERIFY(!f.s.calib.OwnScroll);
    QCOMPARE(f.s.calib.ColTop[3], 3020);
    QCOMPARE(f.s.calib.ColLeft[3], 8000);
    QCOMPARE(f.s.calib.ColFirst[3], 214);
    // Completion takes the user back to the first entry, with the box on the stored top of column
    // 1.
    QCOMPARE(int(f.s.model.CurrentLine), 1);
    QCOMPARE(f.s.calib.PosnTop, 3000);
    QCOMPARE(f.s.calib.PosnLeft, 500);
    // The box is placed in twips on the form while the scroll offset is in pixels, hence the
    // factor of 15.
    QCOMPARE(f.s.box.Top, f.view.Top() + 3000 - 15 * f.view.ScrollY());
    // The buttons of the three calibrated columns come back; those for columns 4 to 6 stay off,
    // although they were on before the start.
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(f.s.form.TopColEnabled[k], k <= 3);
    QVERIFY(f.s.form.MenuCalibrateEnabled);
    QVERIFY(f.s.form.ShowStatsEnabled);
    QVERIFY(f.s.form.MenuShowStatsEnabled);
    QVERIFY(f.s.form.MenuShowRptSurnamesEnabled);
    QCOMPARE(f.statsCalls, 1);
    QCOMPARE(f.calibrations, 1);
    QVERIFY(f.s.notes.CommentLines[1].isEmpty());
    QCOMPARE(f.scanTypes.shown.size(), 1);
}

void TestCalibration::oneColumnCompletesOnTheTenthEntry_data() {
    QTest::addColumn<bool>("paused");
    QTest::newRow("ENTER on the tenth entry placed") << false;
    QTest::newRow("Next during a pause, which completing ends") << true;
}

void TestCalibration::oneColumnCompletesOnTheTenthEntry() {
    QFETCH(bool, paused);
    GeometryFixture f;
    f.addEntries(40);
    // With one column there is no column stage to follow, so confirming the tenth entry has to
    // finish the whole calibration.
    f.s.layout.NumColumns = 1;
    f.s.layout.AskScanType = false;
    f.event([&] { CalibrateTextbox(f.s); });
    placeBox(f, 2000, 600);
    f.event([&] { CalibrateTextbox(f.s); });
    QCOMPARE(int(f.s.calib.CalibStage), 2);
    if (paused) {
        // A scroll by the user in the middle of calibration starts a pause. Next must then both
        // end the pause and confirm the stage, in a single click.
        f.view.userScroll(0, 50);
        QVERIFY(f.s.calib.AwaitResume);
        f.event([&] { RecordButtons::NextRec_Click(f.s); });
    } else {
        placeBox(f, 4250, 600);
        // Nine plain steps lead from entry 1 to entry 10, so the height is (4250 - 2000) / 9 =
        // 250. The paused case leaves the box unplaced and therefore checks no height.
        f.event([&] { CalibrateTextbox(f.s); });
        // The line's height from the tenth entry's place.
        QCOMPARE(f.s.calib.LineIncrTop, 250.f);
        QCOMPARE(f.s.calib.LineIncrLeft, 0.f);
    }
    QCOMPARE(int(f.s.calib.CalibStage), 0);
    QVERIFY(f.s.form.TopColEnabled[1]);
    QVERIFY(!f.s.form.TopColEnabled[2]);
    QVERIFY(!f.s.calib.AwaitResume);
    QVERIFY(!f.s.form.RdFrameVisible);
}

// The increments are set before the start and expected back unchanged, once as -1 and 0 and once
// as values left by an earlier calibration.
void TestCalibration::noLinesToTheTenthKeepsTheIncrements_data() {
    QTest::addColumn<float>("incrTop");
    QTest::addColumn<float>("incrLeft");
    QTest::newRow("first calibration") << -1.f << 0.f;
    QTest::newRow("recalibration") << 250.f << -1.f;
}

void TestCalibration::noLinesToTheTenthKeepsTheIncrements() {
    QFETCH(float, incrTop);
    QFETCH(float, incrLeft);
    GeometryFixture f;
    f.addEntries(12);
    f.s.layout.AskScanType = false;
    f.s.calib.LineIncrTop = incrTop;
    f.s.calib.LineIncrLeft = incrLeft;
    f.event([&] { CalibrateTextbox(f.s); });
    f.s.model.CurrentLine = 12; // the user chose the last entry as column 1's first
    placeBox(f, 2000, 600);
    f.event([&] { CalibrateTextbox(f.s); });
    QCOMPARE(int(f.s.calib.LinesTo10th), 0);
    placeBox(f, 4000, 700);
    f.event([&] { CalibrateTextbox(f.s); });
    QCOMPARE(int(f.s.calib.CalibStage), 3);
    QCOMPARE(f.s.calib.LineIncrTop, incrTop);
    QCOMPARE(f.s.calib.LineIncrLeft, incrLeft);
}

void TestCalibration::confirmBeyondTheLastStageChangesNothing() {
    GeometryFixture f;
    f.addEntries(30);
    f.s.layout.NumColumns = 2;
    // Two columns end at stage 3, so stage 4 is past the last one. Position, line, box and the
    // untouched -1 of column 3 show that the call returns without storing or proposing anything.
    f.s.calib.CalibStage = 4;
    f.s.calib.PosnTop = 1111;
    f.s.model.CurrentLine = 5;
    f.s.box.Left = 777;
    f.event([&] { CalibrateTextbox(f.s); });
    QCOMPARE(int(f.s.calib.CalibStage), 4);
    QCOMPARE(f.s.calib.PosnTop, 1111);
    QCOMPARE(int(f.s.model.CurrentLine), 5);
    QCOMPARE(f.s.box.Left, 777);
    QCOMPARE(f.s.calib.ColTop[3], -1);
    QCOMPARE(f.statsCalls, 0);
}

void TestCalibration::recalibrationProposesTheStoredColumns() {
    GeometryFixture f;
    f.addEntries(300);
    f.s.layout.AskScanType = false;
    f.calibrate({3000, 3010, 3020}, {500, 4300, 8000}, {5, 127, 252});
    f.s.calib.LineIncrTop = 240;
    f.s.calib.CalibIncomplete = false;
    f.s.form.MenuCalibrateEnabled = true;
    f.event([&] { RecordButtons::MenuCalibrate_Click(f.s); });
    QVERIFY(f.s.calib.CalibIncomplete);
    QCOMPARE(int(f.s.calib.CalibStage), 1);
    QCOMPARE(f.s.calib.PosnTop, 3000);
    QCOMPARE(f.s.calib.PosnLeft, 500);
    QCOMPARE(int(f.s.model.CurrentLine), 1); // the first entry is proposed afresh
    f.event([&] { CalibrateTextbox(f.s); });
    f.event([&] { CalibrateTextbox(f.s); });
    // From column 2 on the stored place and entry win: without them the top would be proposed
    // level with column 1, at 3000.
    QCOMPARE(f.s.calib.PosnTop, 3010);
    QCOMPARE(int(f.s.model.CurrentLine), 127);

    // The menu entry does nothing while calibrating.
    f.event([&] { RecordButtons::MenuCalibrate_Click(f.s); });
    QCOMPARE(int(f.s.calib.CalibStage), 3);
}

void TestCalibration::columnStartRecomputesTheGaps() {
    GeometryFixture f;
    for (int k = 0; k < 30; ++k)
        f.addEntry("Smith");
    f.s.layout.GapEvery10 = true;
    f.s.layout.NumColumns = 2;
    f.s.layout.AskScanType = false;
    PageGeometry::CalcLineJump(f.s.model, f.s.layout, f.s.calib.ColFirst);
    QCOMPARE(int(f.s.model.at(11).LineJump), 2);
    f.event([&] { CalibrateTextbox(f.s); });
    f.event([&] { CalibrateTextbox(f.s); });
    f.event([&] { CalibrateTextbox(f.s); });
    f.s.model.CurrentLine = 6;
    f.event([&] { CalibrateTextbox(f.s); }); // column 2 starts on line 6
    QCOMPARE(int(f.s.calib.CalibStage), 0);
    QCOMPARE(int(f.s.model.at(11).LineJump), 1);
    QCOMPARE(int(f.s.model.at(16).LineJump), 2);
}

QTEST_GUILESS_MAIN(TestCalibration)
#include "tst_calibration.moc"
