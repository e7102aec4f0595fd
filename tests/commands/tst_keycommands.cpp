/*
 * Sends keys to the keyboard handler over a fake view and checks what they do to the run state.
 * calibrated() brings a fixture to a known state, a test then alters the few fields it is about,
 * and the key usually goes in through event(), which also carries out pending work such as
 * scrolling the box into view. Position, width, line and layout are compared afterwards. Where a
 * key must do nothing, several tests compare a Snapshot taken before with one taken after. The
 * footer and column buttons are checked beside the keys that share their effect.
 */
#include "GeometryFixture.h"

#include "commands/CalibrationFlow.h"
#include "commands/KeyCommands.h"
#include "commands/RecordButtons.h"
#include "presentation/BoxColours.h"

#include <QtTest>

using KeyCommands::Form_KeyDown;

namespace {
// A calibrated three-column page: entries on lines 1..300, columns starting on lines 1, 101, 201.
void calibrated(GeometryFixture &f) {
    f.addEntries(300);
    // The lists are the columns' tops, lefts and first lines. The tops differ by 10, so a wrong
    // column shows in PosnTop as well as in PosnLeft.
    f.calibrate({3000, 3010, 3020}, {500, 4300, 8000}, {1, 101, 201});
    // A fractional line height makes the rounding visible: one line down is 237.6 and moves the
    // box by 238. With no sideways increment, stepping through entries keeps PosnLeft.
    f.s.calib.LineIncrTop = 237.6f;
    f.s.calib.LineIncrLeft = 0;
    f.s.calib.CalibIncomplete = false;
    f.s.layout.AskScanType = false;
    f.s.form.MenuCalibrateEnabled = true;
    f.s.model.CurrentLine = 50;
    f.s.calib.PosnTop = 5000;
    f.s.calib.PosnLeft = 4000;
}

// The values a key without effect must leave alone. The struct is filled by position in
// snapshot(), so a new member has to be added there and in operator== as well, in the same order.
struct Snapshot {
    int top, left, line, stage, width, font, colour, flagged;
    bool operator==(const Snapshot &o) const {
        return top == o.top && left == o.left && line == o.line && stage == o.stage && width == o.width &&
               font == o.font && colour == o.colour && flagged == o.flagged;
    }
};

Snapshot snapshot(const GeometryFixture &f) {
    // The count tells whether the number of flagged lines changed, not which line was flagged. The
    // loop includes MaxLines itself because the entries are numbered from 1 and element 0 stands
    // before the first.
    int flagged = 0;
    for (int i = 0; i <= Transcription::MaxLines; ++i)
        flagged += f.s.model.lines[i].Flagged ? 1 : 0;
    return {f.s.calib.PosnTop, f.s.calib.PosnLeft,      f.s.model.CurrentLine,   f.s.calib.CalibStage,
            f.s.box.Width,     f.s.calib.FrameFontSize, f.s.form.BoxColourIndex, flagged};
}
} // namespace

class TestKeyCommands : public QObject {
    Q_OBJECT
private slots:
    void arrowSteps_data();
    void arrowSteps();
    void widthKeys_data();
    void widthKeys();
    void fontSize_data();
    void fontSize();
    void columnJumps_data();
    void columnJumps();
    void notWhileCalibrating_data();
    void notWhileCalibrating();
    void entryKeysStepWithoutMovingTheBox_data();
    void entryKeysStepWithoutMovingTheBox();
    void lineKeysFollowTheEntry();
    void flagToggles();
    void calibrationKey_data();
    void calibrationKey();
    void boxColourCycles_data();
    void boxColourCycles();
    void keysCallingLaterParts();
    void adjustColumns_data();
    void adjustColumns();
    void keysHeldWithMoreModifiers_data();
    void keysHeldWithMoreModifiers();
    void keysWithoutMeaningDoNothing_data();
    void keysWithoutMeaningDoNothing();
    void parkedBoxOnlyResumes();
    void topColumnButton();
};

void TestKeyCommands::arrowSteps_data() {
    QTest::addColumn<int>("imageHeight");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("down"); // PosnTop change
    QTest::addColumn<int>("right");

    const int up = Qt::Key_Up, dn = Qt::Key_Down, rt = Qt::Key_Right, lt = Qt::Key_Left;
    // The rows agree with a step of image height x zoom / 750: 30000 gives 40, a zoom of 1.5 gives
    // 60, and a height of 33750 gives 45.
    QTest::newRow("up 40") << 30000 << 1.0 << 0 << up << false << false << false << -40 << 0;
    QTest::newRow("down 40") << 30000 << 1.0 << 0 << dn << false << false << false << 40 << 0;
    QTest::newRow("right 40") << 30000 << 1.0 << 0 << rt << false << false << false << 0 << 40;
    QTest::newRow("left 40") << 30000 << 1.0 << 0 << lt << false << false << false << 0 << -40;
    QTest::newRow("keypad 8") << 30000 << 1.0 << 0 << int(Qt::Key_8) << false << false << true << -40 << 0;
    QTest::newRow("keypad 2") << 30000 << 1.0 << 0 << int(Qt::Key_2) << false << false << true << 40 << 0;
    QTest::newRow("keypad 6") << 30000 << 1.0 << 0 << int(Qt::Key_6) << false << false << true << 0 << 40;
    QTest::newRow("keypad 4") << 30000 << 1.0 << 0 << int(Qt::Key_4) << false << false << true << 0 << -40;
    // The same key code moves the box when the keypad flag is set, as in the row "keypad 8", so
    // the flag alone decides here.
    QTest::newRow("digit 8 off the keypad")
        << 30000 << 1.0 << 0 << int(Qt::Key_8) << false << false << false << 0 << 0;
    QTest::newRow("calibrating: half") << 30000 << 1.0 << 2 << dn << false << false << false << 20 << 0;
    // Half of 40 is 20, and SHIFT during calibration takes eight of these: 8 x 20 = 160. The
    // printed line height is not used at this stage.
    QTest::newRow("calibrating with SHIFT: 8 x half")
        << 30000 << 1.0 << 2 << dn << true << false << false << 160 << 0;
    // Outside calibration SHIFT moves by LineIncrTop, 237.6 rounded to 238. Sideways moves use the
    // same amount, not LineIncrLeft, which is 0 here.
    QTest::newRow("SHIFT: one printed line") << 30000 << 1.0 << 0 << dn << true << false << false << 238 << 0;
    QTest::newRow("SHIFT left: one printed line")
        << 30000 << 1.0 << 0 << lt << true << false << false << 0 << -238;
    QTest::newRow("zoomed 150 %") << 30000 << 1.5 << 0 << up << false << false << false << -60 << 0;
    // The step is 45 and half of it 22.5. Rounding halves to even gives 22, where rounding them up
    // would give 23.
    QTest::newRow("half of 45 goes to even")
        << 33750 << 1.0 << 1 << up << false << false << false << -22 << 0;
    // ALT turns Left and Right into width keys; Up and Down have no such second meaning and must
    // not fall back to moving the box.
    QTest::newRow("ALT+Up does nothing") << 30000 << 1.0 << 0 << up << false << true << false << 0 << 0;
    QTest::newRow("ALT+Down does nothing") << 30000 << 1.0 << 0 << dn << false << true << false << 0 << 0;
}

void TestKeyCommands::arrowSteps() {
    QFETCH(int, imageHeight);
    QFETCH(double, zoom);
    QFETCH(int, stage);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(bool, keypad);
    QFETCH(int, down);
    QFETCH(int, right);
    GeometryFixture f(12000, imageHeight);
    calibrated(f);
    f.view.zoom = zoom;
    f.s.calib.CalibStage = static_cast<qint16>(stage);
    // Kept to show that the arrows move the box without resizing it.
    const int width = f.s.box.Width;
    f.event([&] { Form_KeyDown(f.s, key, shift, alt, keypad); });
    QCOMPARE(f.s.calib.PosnTop, 5000 + down);
    QCOMPARE(f.s.calib.PosnLeft, 4000 + right);
    QCOMPARE(f.s.box.Width, width);
    // PosnTop is measured on the image in twips and the scroll in pixels, hence the factor 15. The
    // frame has to follow in the same event as the position.
    if (down || right)
        QCOMPARE(f.s.box.Top, f.view.Top() + f.s.calib.PosnTop - 15 * f.view.ScrollY());
}

void TestKeyCommands::widthKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("newWidth");
    // View 9000 wide, W 12000, step 40.
    QTest::newRow("ALT+Right widens") << int(Qt::Key_Right) << 3000 << 3040;
    // The limit is 9000 - 40 = 8960. A width of 8950 is still below it and grows to 8990; 8960 has
    // reached it and stays.
    QTest::newRow("widening up to the view less a step") << int(Qt::Key_Right) << 8950 << 8990;
    QTest::newRow("not at the view less a step") << int(Qt::Key_Right) << 8960 << 8960;
    QTest::newRow("ALT+Left narrows") << int(Qt::Key_Left) << 3000 << 2960;
    // A tenth of the scan is 12000 / 10 = 1200. The width is tested before the step, so 1201 may
    // still shrink and ends at 1161, below the limit.
    QTest::newRow("narrowing to a tenth of the scan") << int(Qt::Key_Left) << 1201 << 1161;
    QTest::newRow("not at a tenth of the scan") << int(Qt::Key_Left) << 1200 << 1200;
}

void TestKeyCommands::widthKeys() {
    QFETCH(int, key);
    QFETCH(int, width);
    QFETCH(int, newWidth);
    GeometryFixture f;
    calibrated(f);
    // Resizing must keep the left edge where it is, which the check on PosnLeft below confirms.
    f.s.calib.PosnLeft = 1000;
    f.s.box.Width = width;
    // A known starting value shows whether the key stored a new share: it must stay 0.25 when the
    // width is refused.
    f.s.calib.BoxPerCent = 0.25f;
    f.event([&] { Form_KeyDown(f.s, key, false, true); });
    QCOMPARE(f.s.box.Width, newWidth);
    QCOMPARE(f.s.calib.PosnLeft, 1000);
    // The stored share is the new width over the width of the scan, for example 3040 / 12000 =
    // 0.2533, held as a float.
    QCOMPARE(f.s.calib.BoxPerCent, width == newWidth ? 0.25f : float(newWidth / 12000.0));
}

void TestKeyCommands::fontSize_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("newSize");
    QTest::newRow("larger") << 10 << false << 11;
    QTest::newRow("smaller") << 10 << true << 9;
    QTest::newRow("40 stays") << 40 << false << 40;
    QTest::newRow("8 stays") << 8 << true << 8;
    // A size that starts outside 8 to 40 is not merely refused: 45 is brought back to the limit of
    // 40.
    QTest::newRow("above the range comes back") << 45 << false << 40;
}

void TestKeyCommands::fontSize() {
    QFETCH(int, size);
    QFETCH(bool, shift);
    QFETCH(int, newSize);
    GeometryFixture f;
    calibrated(f);
    f.s.calib.FrameFontSize = static_cast<qint16>(size);
    f.event([&] { Form_KeyDown(f.s, Qt::Key_F, shift, false); });
    QCOMPARE(int(f.s.calib.FrameFontSize), newSize);
    // The name box must be laid out anew with the size: a font of 11 gives a height of 30 x 11 =
    // 330.
    QCOMPARE(f.s.box.NameBox.FontSize, double(newSize)); // laid out again
    QCOMPARE(f.s.box.NameBox.Height, 30 * newSize);
}

void TestKeyCommands::columnJumps_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column"); // 0: nothing happens
    const int up = Qt::Key_PageUp, down = Qt::Key_PageDown;
    // Inside a column PAGE UP goes to that column's own first line, here from 250 to 201. From the
    // first line itself it goes on to the column before, as the next row shows.
    QTest::newRow("PAGE UP in column 3") << up << 250 << 3;
    QTest::newRow("PAGE UP on column 3's first") << up << 201 << 2;
    // There is no column before the first, so the key must leave everything as it was, without
    // wrapping round to the last.
    QTest::newRow("PAGE UP on column 1's first") << up << 1 << 0;
    QTest::newRow("PAGE UP before the first entry") << up << 0 << 0;
    QTest::newRow("PAGE DOWN in the last column") << down << 250 << 0;
    QTest::newRow("PAGE DOWN before the first entry") << down << 0 << 1;
    QTest::newRow("PAGE DOWN in column 1") << down << 50 << 2;
    QTest::newRow("PAGE DOWN on column 2's first") << down << 101 << 3;
    QTest::newRow("HOME") << int(Qt::Key_Home) << 250 << 1;
    QTest::newRow("END") << int(Qt::Key_End) << 50 << 3;
}

void TestKeyCommands::columnJumps() {
    QFETCH(int, key);
    QFETCH(int, line);
    QFETCH(int, column);
    GeometryFixture f;
    calibrated(f);
    f.s.model.CurrentLine = static_cast<qint16>(line);
    // The comment serves as a witness: a jump clears it, while a key that does nothing leaves it
    // standing.
    f.s.notes.set(Notes::AddComment, "a comment");
    f.event([&] { Form_KeyDown(f.s, key, false, false); });
    if (column == 0) {
        QCOMPARE(int(f.s.model.CurrentLine), line);
        QCOMPARE(f.s.calib.PosnTop, 5000);
        QCOMPARE(f.s.notes.CommentLines[1], QString("a comment"));
        return;
    }
    QCOMPARE(int(f.s.model.CurrentLine), f.s.calib.ColFirst[column]);
    QCOMPARE(f.s.calib.PosnTop, f.s.calib.ColTop[column]);
    QCOMPARE(f.s.calib.PosnLeft, f.s.calib.ColLeft[column]);
    QVERIFY(f.s.notes.CommentLines[1].isEmpty());
}

void TestKeyCommands::notWhileCalibrating_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("HOME") << int(Qt::Key_Home);
    QTest::newRow("END") << int(Qt::Key_End);
    QTest::newRow("PAGE UP") << int(Qt::Key_PageUp);
    QTest::newRow("PAGE DOWN") << int(Qt::Key_PageDown);
    QTest::newRow("M") << int(Qt::Key_M);
    QTest::newRow("BACKSPACE") << int(Qt::Key_Backspace);
    QTest::newRow("O") << int(Qt::Key_O);
    QTest::newRow("C at stage 2") << int(Qt::Key_C);
}

void TestKeyCommands::notWhileCalibrating() {
    QFETCH(int, key);
    GeometryFixture f;
    calibrated(f);
    f.s.calib.CalibStage = 2;
    f.s.form.MenuCalibrateEnabled = false; // as calibration leaves it
    f.s.model.CurrentLine = 250;
    const Snapshot before = snapshot(f);
    f.event([&] { Form_KeyDown(f.s, key, false, false); });
    QVERIFY(snapshot(f) == before);
    // The Snapshot does not see questions or statistics updates. C could ask to recalibrate and M
    // could call for new statistics, so both are checked separately.
    QVERIFY(f.prompt.asked.isEmpty());
    QCOMPARE(f.statsCalls, 0);
}

// These keys change the current entry and leave the box where it is, even during calibration. That
// sets them apart from ENTER, BACKSPACE and O, which take the box along.
void TestKeyCommands::entryKeysStepWithoutMovingTheBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("line");
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << true << 0 << 51;
    QTest::newRow("= key") << int(Qt::Key_Equal) << false << 0 << 51;
    QTest::newRow("+ (shifted =)") << int(Qt::Key_Plus) << false << 0 << 51;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << true << 0 << 49;
    QTest::newRow("- key") << int(Qt::Key_Minus) << false << 0 << 49;
    QTest::newRow("_ (shifted -)") << int(Qt::Key_Underscore) << false << 0 << 49;
    QTest::newRow("+ while calibrating") << int(Qt::Key_Plus) << true << 3 << 51;
    QTest::newRow("- while calibrating") << int(Qt::Key_Minus) << true << 3 << 49;
}

void TestKeyCommands::entryKeysStepWithoutMovingTheBox() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, stage);
    QFETCH(int, line);
    GeometryFixture f;
    calibrated(f);
    f.s.calib.CalibStage = static_cast<qint16>(stage);
    f.event([&] { Form_KeyDown(f.s, key, false, false, keypad); });
    QCOMPARE(int(f.s.model.CurrentLine), line);
    QCOMPARE(f.s.calib.PosnTop, 5000);
    QCOMPARE(f.s.calib.PosnLeft, 4000);
    QCOMPARE(int(f.s.calib.CalibStage), stage);
}

void TestKeyCommands::lineKeysFollowTheEntry() {
    GeometryFixture f;
    calibrated(f);
    // LineJump belongs to the entry being entered: stepping from 50 to 51 moves the box down by
    // two line heights.
    f.s.model.lines[51].LineJump = 2;
    f.event([&] { Form_KeyDown(f.s, Qt::Key_Return, false, false); });
    QCOMPARE(int(f.s.model.CurrentLine), 51);
    QCOMPARE(f.s.calib.PosnTop, 5475); // 5000 + 2 x 237.6 = 5475.2
    // PosnTop holds a rounded whole number, and the next step starts from that: 5475 + 237.6, not
    // 5475.2 + 237.6.
    f.event([&] { Form_KeyDown(f.s, Qt::Key_Enter, false, false, true); });
    QCOMPARE(int(f.s.model.CurrentLine), 52);
    QCOMPARE(f.s.calib.PosnTop, 5713); // 5712.6
    f.event([&] { Form_KeyDown(f.s, Qt::Key_Backspace, false, false); });
    QCOMPARE(int(f.s.model.CurrentLine), 51);
    QCOMPARE(f.s.calib.PosnTop, 5475); // 5475.4
    f.event([&] { Form_KeyDown(f.s, Qt::Key_O, false, false); });
    QCOMPARE(int(f.s.model.CurrentLine), 50);
    QCOMPARE(f.s.calib.PosnTop, 5000); // 5000.2

    // The footer buttons do the same.
    f.event([&] { RecordButtons::NextRec_Click(f.s); });
    QCOMPARE(int(f.s.model.CurrentLine), 51);
    f.event([&] { RecordButtons::PrevRec_Click(f.s); });
    QCOMPARE(int(f.s.model.CurrentLine), 50);
    f.s.calib.CalibStage = 2;
    f.event([&] { RecordButtons::PrevRec_Click(f.s); }); // nothing while calibrating
    QCOMPARE(int(f.s.model.CurrentLine), 50);
}

void TestKeyCommands::flagToggles() {
    GeometryFixture f;
    calibrated(f);
    f.event([&] { Form_KeyDown(f.s, Qt::Key_M, false, false); });
    QVERIFY(f.s.model.at(50).Flagged);
    // The statistics have to be brought up to date once for each toggle, whether the flag is set
    // or removed.
    QCOMPARE(f.statsCalls, 1);
    f.event([&] { Form_KeyDown(f.s, Qt::Key_M, true, false); });
    QVERIFY(!f.s.model.at(50).Flagged);
    QCOMPARE(f.statsCalls, 2);

    // Before the first line there is no line to flag.
    f.s.model.CurrentLine = 0;
    const Snapshot before = snapshot(f);
    f.event([&] { Form_KeyDown(f.s, Qt::Key_M, false, false); });
    QVERIFY(snapshot(f) == before);
    // The count of 2 from the toggles above must not rise: with no line to flag, the statistics
    // are not asked for either.
    QCOMPARE(f.statsCalls, 2);
}

void TestKeyCommands::calibrationKey_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("menuEnabled");
    QTest::addColumn<int>("answer"); // -1 no question expected
    QTest::addColumn<bool>("restarts");
    // At stage 1 the number of columns is still open, so nothing finished would be lost and the
    // key restarts at once.
    QTest::newRow("stage 1: restart without a question") << 1 << false << -1 << true;
    QTest::newRow("outside calibration, Yes") << 0 << true << int(Prompt::Answer::Yes) << true;
    QTest::newRow("outside calibration, No") << 0 << true << int(Prompt::Answer::No) << false;
    QTest::newRow("stage 2: nothing") << 2 << false << -1 << false;
    QTest::newRow("stage 3: nothing") << 3 << false << -1 << false;
    // Stage 0 alone does not mean that a calibration was completed. The disabled menu makes the
    // difference between this row and the two that ask.
    QTest::newRow("before any calibration completed: nothing") << 0 << false << -1 << false;
}

void TestKeyCommands::calibrationKey() {
    QFETCH(int, stage);
    QFETCH(bool, menuEnabled);
    QFETCH(int, answer);
    QFETCH(bool, restarts);
    GeometryFixture f;
    calibrated(f);
    f.s.calib.CalibStage = static_cast<qint16>(stage);
    f.s.form.MenuCalibrateEnabled = menuEnabled;
    // An answer is queued just for the rows that expect a question; the others check that none was
    // asked.
    if (answer >= 0)
        f.prompt.answers << Prompt::Answer(answer);
    f.event([&] { Form_KeyDown(f.s, Qt::Key_C, false, false); });

    if (answer >= 0) {
        QCOMPARE(f.prompt.asked.size(), 1);
        // The wording, the choice of buttons and the title are part of what is checked, including
        // the carriage return that breaks the message into two lines.
        QCOMPARE(f.prompt.asked[0].text, QString("You can only change the number of columns during the first "
                                                 "stage of calibration\rDo you want to recalibrate now ?"));
        QCOMPARE(f.prompt.asked[0].buttons, Prompt::Buttons::YesNo);
        QCOMPARE(f.prompt.asked[0].title, QString("Scanproof"));
    } else {
        QVERIFY(f.prompt.asked.isEmpty());
    }
    if (restarts) {
        // A restart offers the choice of scan type once, enters stage 1 and puts the instruction
        // for the first entry into the comment. AskScanType must be off again by then.
        QCOMPARE(f.scanTypes.shown.size(), 1);
        QCOMPARE(int(f.s.calib.CalibStage), 1);
        QVERIFY(!f.s.layout.AskScanType);
        QCOMPARE(f.s.notes.CommentLines[1], CalibrationFlow::firstEntryInstruction(f.s.layout));
    } else {
        QVERIFY(f.scanTypes.shown.isEmpty());
        // Refusing, or pressing the key where it has no effect, leaves the stage at its starting
        // value.
        QCOMPARE(int(f.s.calib.CalibStage), stage);
        QVERIFY(!f.s.layout.AskScanType);
    }
}

// The colours are numbered from 1 to 6, and the one after 6 is 1 again, not 0.
void TestKeyCommands::boxColourCycles_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("next");
    QTest::newRow("orange to grey") << 1 << 2;
    QTest::newRow("green to brown") << 5 << 6;
    QTest::newRow("brown back to orange") << 6 << 1;
}

void TestKeyCommands::boxColourCycles() {
    QFETCH(int, colour);
    QFETCH(int, next);
    GeometryFixture f;
    calibrated(f);
    // The starting colour is set through the same function that paints the box, so that index and
    // colour agree before the key is pressed.
    f.event([&] { BoxColours::ApplyBoxColour(f.s, colour); });
    const int width = f.s.box.Width;
    f.event([&] { Form_KeyDown(f.s, Qt::Key_B, false, false); });
    QCOMPARE(f.s.form.BoxColourIndex, next);
    // The index and the painted colour are separate values and have to change together, without a
    // change of width.
    QCOMPARE(f.s.box.BackColor, BoxColours::colour(next));
    QCOMPARE(f.s.box.Width, width);
}

// Some keys are not carried out by the handler: it returns a KeyAction and leaves the work to its
// caller. The first four calls therefore look at the return value and need no event.
void TestKeyCommands::keysCallingLaterParts() {
    GeometryFixture f;
    calibrated(f);
    QCOMPARE(Form_KeyDown(f.s, Qt::Key_R, false, false), KeyCommands::KeyAction::Reload);
    QCOMPARE(Form_KeyDown(f.s, Qt::Key_F1, false, false), KeyCommands::KeyAction::CommandsHelp);
    QCOMPARE(Form_KeyDown(f.s, Qt::Key_D, false, false), KeyCommands::KeyAction::None);
    // D has a meaning with ALT held and none without it, unlike R and F1.
    QCOMPARE(Form_KeyDown(f.s, Qt::Key_D, false, true), KeyCommands::KeyAction::ToggleDiagnostics);

    // The limits are wide enough that neither 125 nor 90 touches them, so the steps themselves are
    // tested.
    f.s.zoom.FitScale = 100;
    f.s.zoom.MinScale = 10;
    f.s.zoom.MaxScale = 800;
    f.event([&] { Form_KeyDown(f.s, Qt::Key_F11, false, false); });
    QCOMPARE(f.s.zoom.Scale, 125.f);
    // The view's factor is the scale over the fitting scale: 125 / 100 = 1.25.
    QCOMPARE(f.view.ZoomFactor(), 1.25);
    f.event([&] { Form_KeyDown(f.s, Qt::Key_F12, false, false); });
    f.event([&] { Form_KeyDown(f.s, Qt::Key_F12, false, false); });
    // Two presses lead from 125 to 90. Dividing twice by the 1.25 of the step up would give 80, so
    // F12 is not simply the reverse of that factor.
    QCOMPARE(f.s.zoom.Scale, 90.f);
}

void TestKeyCommands::adjustColumns_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("dist");
    QTest::addColumn<int>("newAge");
    QTest::addColumn<int>("newDist");
    const int A = Qt::Key_A, S = Qt::Key_S;
    QTest::newRow("A: third column right") << A << false << true << 30 << 40 << 31 << 40;
    QTest::newRow("SHIFT+A: third column left") << A << true << true << 30 << 40 << 29 << 40;
    QTest::newRow("S: district right") << S << false << true << 30 << 40 << 30 << 41;
    QTest::newRow("SHIFT+S: district left") << S << true << true << 30 << 40 << 30 << 39;
    // tabAge stays within 12 to 50 and tabDist within 16 to 80. At a limit the key is refused in
    // the outward direction and the other column is left alone.
    QTest::newRow("third column at 12 stays") << A << true << true << 12 << 40 << 12 << 40;
    QTest::newRow("third column at 50 stays") << A << false << true << 50 << 40 << 50 << 40;
    QTest::newRow("district at 16 stays") << S << true << true << 30 << 16 << 30 << 16;
    QTest::newRow("district at 80 stays") << S << false << true << 30 << 80 << 30 << 80;
    // The keys obey the state of the buttons: while these are disabled the position stays, though
    // it lies well inside the range.
    QTest::newRow("buttons disabled: no change") << A << true << false << 30 << 40 << 30 << 40;
}

void TestKeyCommands::adjustColumns() {
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(bool, enabled);
    QFETCH(int, age);
    QFETCH(int, dist);
    QFETCH(int, newAge);
    QFETCH(int, newDist);
    GeometryFixture f;
    calibrated(f);
    f.s.form.AdjColEnabled.fill(enabled);
    f.s.layout.tabAge = static_cast<qint16>(age);
    f.s.layout.tabDist = static_cast<qint16>(dist);
    // Emptied first, because text left over from an earlier display would satisfy the last check
    // without the record being shown again.
    f.s.box.NameBox.Caption.clear();
    f.event([&] { Form_KeyDown(f.s, key, shift, false); });
    QCOMPARE(int(f.s.layout.tabAge), newAge);
    QCOMPARE(int(f.s.layout.tabDist), newDist);
    QVERIFY(!f.s.box.NameBox.Caption.isEmpty()); // the record is shown again either way
}

void TestKeyCommands::keysHeldWithMoreModifiers_data() {
    // A key acts with any modifiers held, besides those that choose another meaning for it.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("font");   // FrameFontSize after, from 10
    QTest::addColumn<int>("age");    // tabAge after, from 30
    QTest::addColumn<int>("action"); // what is left to the application
    const int none = int(KeyCommands::KeyAction::None);
    QTest::newRow("ALT+F: larger") << int(Qt::Key_F) << false << true << 11 << 30 << none;
    QTest::newRow("SHIFT+ALT+F: smaller") << int(Qt::Key_F) << true << true << 9 << 30 << none;
    QTest::newRow("ALT+A: third column right") << int(Qt::Key_A) << false << true << 10 << 31 << none;
    QTest::newRow("SHIFT+ALT+A: third column left") << int(Qt::Key_A) << true << true << 10 << 29 << none;
    QTest::newRow("SHIFT+R: reload") << int(Qt::Key_R) << true << false << 10 << 30
                                     << int(KeyCommands::KeyAction::Reload);
    QTest::newRow("ALT+F1: help") << int(Qt::Key_F1) << false << true << 10 << 30
                                  << int(KeyCommands::KeyAction::CommandsHelp);
    QTest::newRow("SHIFT+ALT+D: diagnostics")
        << int(Qt::Key_D) << true << true << 10 << 30 << int(KeyCommands::KeyAction::ToggleDiagnostics);
}

void TestKeyCommands::keysHeldWithMoreModifiers() {
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(int, font);
    QFETCH(int, age);
    QFETCH(int, action);
    GeometryFixture f;
    calibrated(f);
    // Font 10 and column 30 are the values that the rows expect back when their key concerns
    // something else, so each row also checks for side effects.
    f.s.calib.FrameFontSize = 10;
    // Without the buttons enabled, the two rows for A would see no change.
    f.s.form.AdjColEnabled.fill(true);
    f.s.layout.tabAge = 30;
    // The action is carried out of the lambda in this variable, since the call runs inside the
    // event.
    KeyCommands::KeyAction left = KeyCommands::KeyAction::None;
    f.event([&] { left = Form_KeyDown(f.s, key, shift, alt); });
    QCOMPARE(int(left), action);
    QCOMPARE(int(f.s.calib.FrameFontSize), font);
    QCOMPARE(int(f.s.layout.tabAge), age);
    // A modifier must not turn one of these keys into a movement of the box.
    QCOMPARE(f.s.calib.PosnTop, 5000);
}

void TestKeyCommands::keysWithoutMeaningDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("alt");
    QTest::newRow("Q") << int(Qt::Key_Q) << false;
    // A plain 5, without the keypad flag. None of the digits that move the box is 5, and those
    // need the flag as well.
    QTest::newRow("5") << int(Qt::Key_5) << false;
    QTest::newRow("F5") << int(Qt::Key_F5) << false;
    QTest::newRow("ALT+Q") << int(Qt::Key_Q) << true;
    QTest::newRow("D alone") << int(Qt::Key_D) << false;
}

void TestKeyCommands::keysWithoutMeaningDoNothing() {
    QFETCH(int, key);
    QFETCH(bool, alt);
    GeometryFixture f;
    calibrated(f);
    const Snapshot before = snapshot(f);
    f.event([&] { Form_KeyDown(f.s, key, false, alt); });
    QVERIFY(snapshot(f) == before);
}

// After the user scrolls, the box is parked and the next key is used up in bringing it back. The
// key's own effect comes with the press after that.
void TestKeyCommands::parkedBoxOnlyResumes() {
    GeometryFixture f;
    calibrated(f);
    // The program's own scroll is settled first, so that the next one counts as the user's.
    f.event([&] { f.s.pending.keepInView = true; });
    f.view.userScroll(0, 300);
    QVERIFY(f.s.calib.AwaitResume);

    // This press ends the waiting and nothing else: the position on the image is still 5000, not
    // 5040.
    f.event([&] { Form_KeyDown(f.s, Qt::Key_Down, false, false); });
    QVERIFY(!f.s.calib.AwaitResume);
    QVERIFY(!f.s.form.RdFrameVisible);
    QCOMPARE(f.s.calib.PosnTop, 5000);
    // The frame is placed again for the scroll as it now stands, so it lines up with the unchanged
    // position on the image.
    QCOMPARE(f.s.box.Top, f.view.Top() + 5000 - 15 * f.view.ScrollY());

    // With the box no longer parked, the same key has its usual effect, one step of 40.
    f.event([&] { Form_KeyDown(f.s, Qt::Key_Down, false, false); });
    QCOMPARE(f.s.calib.PosnTop, 5040);

    // ENTER while parked does not step either.
    f.view.userScroll(0, 10);
    f.event([&] { Form_KeyDown(f.s, Qt::Key_Return, false, false); });
    QCOMPARE(int(f.s.model.CurrentLine), 50);
    QVERIFY(!f.s.calib.AwaitResume);
}

void TestKeyCommands::topColumnButton() {
    GeometryFixture f;
    calibrated(f);
    f.s.notes.set(Notes::AddNote, "a note");
    f.s.notes.set(Notes::AddComment, "a comment");
    // The button's number counts from 1 like the column arrays, so 3 picks the last element of
    // each list given in calibrated().
    f.event([&] { RecordButtons::TopCol_Click(f.s, 3); });
    QCOMPARE(int(f.s.model.CurrentLine), 201);
    QCOMPARE(f.s.calib.PosnTop, 3020);
    QCOMPARE(f.s.calib.PosnLeft, 8000);
    // The note goes as well as the comment, since both belonged to the entry that was left.
    QVERIFY(f.s.notes.NoteLines[1].isEmpty());
    QVERIFY(f.s.notes.CommentLines[1].isEmpty());
}

// The view is a fake and no window is opened, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestKeyCommands)
#include "tst_keycommands.moc"
