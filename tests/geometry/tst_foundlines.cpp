// What the calibration takes from lines found on the scan, with the finder's answer made by hand:
// nudges that stop on a found line, the note on a turned page, and an answer that arrives after
// the first stage was shown.

#include "GeometryFixture.h"

#include "commands/CalibrationFlow.h"
#include "commands/KeyCommands.h"
#include "geometry/LineProposals.h"
#include "geometry/Rotation.h"

#include <QtTest>

namespace {

// The fixture's scan is 800 x 2000 pixels at 15 twips a pixel. One column of 60 lines, its edge at
// x 50, lines 20 pixels apart, baseline of line 0 at y 100, the box 4 pixels below a baseline: the
// 60 entries of the transcription, one line each.
constexpr int Px = 15;

PageLines::Found oneColumn(double skew = 0, int lines = 60) {
    PageLines::Found f;
    f.size = QSize(800, 2000);
    f.pages = 1;
    f.perPage = 1;
    f.skewDegrees = skew;
    f.pitch = 20;
    f.drop = 4;
    PageLines::Column c;
    c.left = 50;
    c.grid0 = 100;
    c.lines = lines;
    for (int n = 0; n < c.lines; ++n)
        c.printed << n;
    f.columns << c;
    f.confidence = 0.9;
    return f;
}

// The box's top (twips) under line n of the column above, unturned.
int lineTop(int n) {
    return (100 + 20 * n + 4) * Px;
}

// A one-column page with its transcription, stage 1 of the calibration shown, no answer yet.
void startCalibration(GeometryFixture &f) {
    f.addEntries(60);
    f.s.model.ScanFile = QStringLiteral("page.jpg");
    f.s.layout.ScanType = 1;
    f.s.layout.NumColumns = 1;
    f.s.layout.AskScanType = false;
    f.event([&] { CalibrationFlow::CalibrateTextbox(f.s); });
}

void answer(GeometryFixture &f, const PageLines::Found &page) {
    f.s.found.reading.size = page.size;
    f.s.found.reading.skewDegrees = page.skewDegrees;
    f.s.found.reading.layouts = {page};
    f.s.found.scan = f.s.model.ScanFile;
    f.s.found.ready = true;
}

bool notesSay(const GeometryFixture &f, const QString &text) {
    for (const QString &n : f.s.notes.NoteLines)
        if (!text.isEmpty() && n == text)
            return true;
    return false;
}

} // namespace

class TestFoundLines : public QObject {
    Q_OBJECT
private slots:
    void nudgeStopsOnALine_data();
    void nudgeStopsOnALine();
    void skewNote_data();
    void skewNote();
    void lateAnswerProposesTheFirstStage();
    void lateAnswerLeavesAMovedBox();
    void lateAnswerAfterTheFirstStageChangesNothing();
    void linesTheEntriesDoNotFillSayNothing_data();
    void linesTheEntriesDoNotFillSayNothing();
};

void TestFoundLines::nudgeStopsOnALine_data() {
    // The calibration's nudge is 20 twips here; a line is 300 twips.
    QTest::addColumn<int>("from"); // twips from the top of the box under line 5
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("down onto the line") << -28 << int(Qt::Key_Down) << 0;
    QTest::newRow("down to just short of it") << -30 << int(Qt::Key_Down) << 0;
    QTest::newRow("down, still too far above") << -40 << int(Qt::Key_Down) << -20;
    QTest::newRow("up onto the line") << 25 << int(Qt::Key_Up) << 0;
    QTest::newRow("down past the line by a little") << -12 << int(Qt::Key_Down) << 0;
    QTest::newRow("down off the line it stood on") << 0 << int(Qt::Key_Down) << 20;
    QTest::newRow("up off the line it stood on") << 0 << int(Qt::Key_Up) << -20;
    QTest::newRow("between two lines") << 140 << int(Qt::Key_Down) << 160;
}

void TestFoundLines::nudgeStopsOnALine() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    GeometryFixture f;
    startCalibration(f);
    answer(f, oneColumn());
    f.event([&] {
        f.s.calib.PosnTop = lineTop(5) + from;
        f.s.calib.PosnLeft = 50 * Px + 40;
    });
    f.event([&] { KeyCommands::Form_KeyDown(f.s, key, false, false); });
    QCOMPARE(f.s.calib.PosnTop, lineTop(5) + to);
    QCOMPARE(f.s.calib.PosnLeft, 50 * Px + 40); // up and down only
}

void TestFoundLines::skewNote_data() {
    QTest::addColumn<double>("skew");    // as found, clockwise positive
    QTest::addColumn<double>("rotated"); // the user's total rotation
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QString>("note");
    QTest::newRow("within a step") << 0.3 << 0.0 << false << QString();
    QTest::newRow("clockwise") << 0.9 << 0.0 << false
                               << "The scan is turned clockwise by about 0.9 degrees: the L rotation "
                                  "button straightens it";
    QTest::newRow("anticlockwise") << -0.7 << 0.0 << false
                                   << "The scan is turned anticlockwise by about 0.7 degrees: the R "
                                      "rotation button straightens it";
    QTest::newRow("straightened with L") << 0.9 << 0.4 << false
                                         << "The scan is turned clockwise by about 0.5 degrees: the L "
                                            "rotation button straightens it";
    QTest::newRow("straight after two L") << 0.9 << 0.8 << false << QString();
    QTest::newRow("turned the wrong way") << 0.5 << -0.4 << false
                                          << "The scan is turned clockwise by about 0.9 degrees: the L "
                                             "rotation button straightens it";
    QTest::newRow("mirrored view") << 0.9 << 0.0 << true << QString();
}

void TestFoundLines::skewNote() {
    QFETCH(double, skew);
    QFETCH(double, rotated);
    QFETCH(bool, mirrored);
    QFETCH(QString, note);
    GeometryFixture f;
    startCalibration(f);
    answer(f, oneColumn(skew));
    f.s.form.MenuMirrorChecked = mirrored;
    for (double turned = 0; std::abs(turned - rotated) > 0.01; turned += rotated > 0 ? 0.4 : -0.4)
        Rotation::RotateScan(f.s, rotated > 0 ? 0.4f : -0.4f);
    QCOMPARE(LineProposals::skewNote(f.s.found, f.s.RotationAngle, f.s.form.MenuMirrorChecked), note);

    // A page the finder could not read says nothing of its turn.
    PageLines::Found unsure = oneColumn(skew);
    unsure.confidence = 0.2;
    answer(f, unsure);
    QCOMPARE(LineProposals::skewNote(f.s.found, f.s.RotationAngle, f.s.form.MenuMirrorChecked), QString());
}

// The first stage was shown at the layout's guess; the lines found then put the box under the first
// entry and say so, with the page's turn.
void TestFoundLines::lateAnswerProposesTheFirstStage() {
    GeometryFixture f;
    startCalibration(f);
    const int guessedTop = f.s.calib.PosnTop;
    QVERIFY(guessedTop != lineTop(0));
    QVERIFY(!f.s.found.proposed);
    QVERIFY(!notesSay(f, LineProposals::foundNote()));

    answer(f, oneColumn(0.9));
    f.event([&] { CalibrationFlow::LinesFound(f.s); });
    QCOMPARE(int(f.s.calib.CalibStage), 1);
    QCOMPARE(int(f.s.model.CurrentLine), 1);
    // Turned by 0.9 degrees about the picture's centre: line 0's left end stands where the turn
    // takes it.
    const QPointF at = oneColumn(0.9).pointAt(0, 0);
    QCOMPARE(f.s.calib.PosnTop, qRound(at.y() * Px));
    QCOMPARE(f.s.calib.PosnLeft, qRound(at.x() * Px));
    QVERIFY(f.s.found.proposed);
    QVERIFY(notesSay(f, LineProposals::foundNote()));
    QVERIFY(notesSay(f, LineProposals::skewNote(f.s.found, f.s.RotationAngle, f.s.form.MenuMirrorChecked)));
    QCOMPARE(f.s.notes.CommentLines[1], CalibrationFlow::firstEntryInstruction(f.s.layout));
}

void TestFoundLines::lateAnswerLeavesAMovedBox() {
    GeometryFixture f;
    startCalibration(f);
    f.event([&] { KeyCommands::Form_KeyDown(f.s, Qt::Key_Down, false, false); });
    const int top = f.s.calib.PosnTop, left = f.s.calib.PosnLeft;
    answer(f, oneColumn());
    f.event([&] { CalibrationFlow::LinesFound(f.s); });
    QCOMPARE(f.s.calib.PosnTop, top);
    QCOMPARE(f.s.calib.PosnLeft, left);
    QVERIFY(!f.s.found.proposed);
    QVERIFY(!notesSay(f, LineProposals::foundNote()));
}

void TestFoundLines::lateAnswerAfterTheFirstStageChangesNothing() {
    GeometryFixture f;
    startCalibration(f);
    f.event([&] { CalibrationFlow::CalibrateTextbox(f.s); }); // ENTER on the guess
    QCOMPARE(int(f.s.calib.CalibStage), 2);
    const int top = f.s.calib.PosnTop, left = f.s.calib.PosnLeft, line = f.s.model.CurrentLine;
    answer(f, oneColumn());
    f.event([&] { CalibrationFlow::LinesFound(f.s); });
    QCOMPARE(int(f.s.calib.CalibStage), 2);
    QCOMPARE(f.s.calib.PosnTop, top);
    QCOMPARE(f.s.calib.PosnLeft, left);
    QCOMPARE(int(f.s.model.CurrentLine), line);
}

// A grid the transcription does not fill (half the lines: twice the true pitch; twice as many; a
// few lines short) is not announced, and snapping does not follow it.
void TestFoundLines::linesTheEntriesDoNotFillSayNothing_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("announced");
    QTest::newRow("all 60") << 60 << true;
    QTest::newRow("one more than they take") << 61 << false;
    QTest::newRow("30: twice the pitch") << 30 << false;
    QTest::newRow("120: half the pitch") << 120 << false;
    QTest::newRow("57: lines missed") << 57 << false;
}

void TestFoundLines::linesTheEntriesDoNotFillSayNothing() {
    QFETCH(int, lines);
    QFETCH(bool, announced);
    GeometryFixture f;
    startCalibration(f);
    const int guessedTop = f.s.calib.PosnTop;
    answer(f, oneColumn(0, lines));
    f.event([&] { CalibrationFlow::LinesFound(f.s); });
    QCOMPARE(f.s.found.proposed, announced);
    QCOMPARE(notesSay(f, LineProposals::foundNote()), announced);
    QCOMPARE(LineProposals::usable(f.s), announced);
    if (!announced) {
        QCOMPARE(f.s.calib.PosnTop, guessedTop);
        f.event([&] {
            f.s.calib.PosnTop = lineTop(5) - 28;
            f.s.calib.PosnLeft = 50 * Px + 40;
        });
        f.event([&] { KeyCommands::Form_KeyDown(f.s, Qt::Key_Down, false, false); });
        QCOMPARE(f.s.calib.PosnTop, lineTop(5) - 8); // a plain nudge
    }
}

QTEST_MAIN(TestFoundLines)
#include "tst_foundlines.moc"
