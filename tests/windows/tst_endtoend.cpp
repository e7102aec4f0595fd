// One scan from the start screen to the last entry, headless: the sample pages are opened, the box
// is lined up on the true positions of their side files by real drops on the view and real key
// presses on the main window, every entry is stepped through and checked against its printed line,
// and a second run on the saved settings must come up lined up at once.

#include "SamplePages.h"

#include "SampleRun.h"
#include "desktop/ScanView.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RecordBoxWidget.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "settings/SettingsStore.h"
#include "windows/ScanproofApp.h"
#include "windows/StartForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace SamplePages;

namespace {

using Layout = SampleLayout;
using Run = SampleRun;

// Converts a horizontal distance in scan pixels to twips on the zoomed page. At a zoom of 0.5 and
// 15 twips per pixel, 400 becomes 3000. Scrolling is not taken off, so callers that need a place
// in the view subtract it themselves.
double twX(const RunState &s, double px) {
    return px * s.im->ZoomFactor() * s.twips.PerPixelX;
}
// The vertical counterpart, kept apart because twips per pixel are held separately for the two
// axes.
double twY(const RunState &s, double px) {
    return px * s.im->ZoomFactor() * s.twips.PerPixelY;
}

// Takes the box by the top-left corner of its name label and drops it on the view so that the box's
// top-left corner lands on the true place of row, to the nearest screen pixel.
void dropAt(Run &r, const TruthRow &row) {
    RunState &s = r.s();
    QLabel *name = r.window()->recordBox()->label(RecordBoxWidget::NameBox);
    // The label is pressed at its own corner before GrabX and GrabY are read below, so the order
    // of these steps matters.
    QTest::mousePress(name, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseRelease(name, Qt::LeftButton, {}, QPoint(0, 0));
    // The event needs the pointer's place, not the box's corner: the page position less the
    // scroll, which is in pixels and is turned into twips first, plus the offset at which the box
    // is held.
    const double x = twX(s, row.x) - s.im->ScrollX() * s.twips.PerPixelX + s.calib.GrabX;
    const double y = twY(s, row.y) - s.im->ScrollY() * s.twips.PerPixelY + s.calib.GrabY;
    ScanView *view = r.window()->view();
    // The position is worked out relative to the view, but the events go to its viewport, so the
    // point is mapped from one to the other.
    const QPoint at = view->viewport()->mapFrom(view, QPoint(s.twips.toPixelsX(x), s.twips.toPixelsY(y)));
    QMimeData mime;
    // The data is empty; the MIME type alone marks the drag as one of the box.
    mime.setData(RecordBoxWidget::MimeType, QByteArray());
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &drop);
    // A failing QVERIFY returns from this helper alone. The test is marked as failed, but the
    // caller carries on with its next step.
    QVERIFY(drop.isAccepted());
}

// Steps the shown entry with + and - until it is the one on line; false when it cannot be reached.
bool selectLine(Run &r, int line) {
    // The direction is chosen afresh at each step. If the keys jump over the wanted line, say from
    // 6 to 8 when 7 is asked for, the steps swing to and fro until the limit of 2000 ends the
    // loop.
    for (int guard = 0; guard < 2000 && r.s().model.CurrentLine != line; ++guard)
        r.key(r.s().model.CurrentLine < line ? Qt::Key_Plus : Qt::Key_Minus);
    return r.s().model.CurrentLine == line;
}

// Empty when the box stands under the printed line of row, else what is wrong.
QString misplacement(const RunState &s, const TruthRow &row) {
    const double top = twY(s, row.y), left = twX(s, row.x);
    // The line pitch sets the tolerance, so it grows with the zoom. With a pitch of 150 twips both
    // ways the box may be 37.5 off vertically and 300 off horizontally. Height is held tighter
    // because it tells one printed line from the next.
    const double pitchTop = twY(s, row.pitch), pitchLeft = twX(s, row.pitch);
    if (std::abs(s.calib.PosnTop - top) <= pitchTop / 4 && std::abs(s.calib.PosnLeft - left) <= 2 * pitchLeft)
        return QString();
    return QStringLiteral("entry %1 (line %2, column %3): box at top %4 left %5 twips, printed line at "
                          "top %6 left %7 (pitch %8)")
        .arg(row.entry)
        .arg(row.line)
        .arg(row.column)
        .arg(s.calib.PosnTop)
        .arg(s.calib.PosnLeft)
        .arg(top, 0, 'f', 0)
        .arg(left, 0, 'f', 0)
        .arg(pitchTop, 0, 'f', 1);
}

// Empty when the box is drawn where the state puts it, inside the view; else what is wrong.
QString misdrawn(Run &r) {
    const RunState &s = r.s();
    const double tx = s.twips.PerPixelX, ty = s.twips.PerPixelY;
    const QRect drawn = r.app->mainWindow()->recordBox()->geometry();
    // PosnTop and PosnLeft are measured on the page, so the view's own origin is added and the
    // scroll, converted to twips, taken off. The widget's pixels are scaled to twips for the
    // comparison, with one screen pixel allowed for rounding.
    const double top = s.im->Top() + s.calib.PosnTop - ty * s.im->ScrollY();
    const double left = s.im->Left() + s.calib.PosnLeft - tx * s.im->ScrollX();
    const bool placed = std::abs(drawn.y() * ty - top) <= ty && std::abs(drawn.x() * tx - left) <= tx;
    // The box must fit in the view with its full height, but across it is enough that its left
    // edge is inside; it may run out past the right edge.
    const bool inView = top >= s.im->Top() && top + s.box.Height <= s.im->Top() + s.im->Height() &&
                        left >= s.im->Left() && left < s.im->Left() + s.im->Width();
    if (placed && inView && r.app->mainWindow()->recordBox()->isVisible())
        return QString();
    return QStringLiteral("box drawn at (%1, %2) px, state puts it at (%3, %4) twips in a view at (%5, %6) "
                          "size %7 x %8 twips")
        .arg(drawn.x())
        .arg(drawn.y())
        .arg(left)
        .arg(top)
        .arg(s.im->Left())
        .arg(s.im->Top())
        .arg(s.im->Width())
        .arg(s.im->Height());
}

// Keeps the order of the input, so the first and tenth rows of the result are the column's first
// and tenth entries. An unknown column gives an empty list.
QList<TruthRow> columnRows(const QList<TruthRow> &rows, int column) {
    QList<TruthRow> out;
    for (const TruthRow &r : rows)
        if (r.column == column)
            out << r;
    return out;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void wholeRoad_data();
    void wholeRoad();
};

// Runs each standard sample with its files passed directly, and the first one once more through
// the start screen and file dialogs. The list of samples must not be empty, as first() is called
// on it.
void TestEndToEnd::wholeRoad_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("throughDialogs");
    const QList<Sample> samples = standardSamples();
    for (const Sample &s : samples)
        QTest::newRow(qPrintable(s.base + QStringLiteral(" command line"))) << s.base << false;
    QTest::newRow(qPrintable(samples.first().base + QStringLiteral(" dialogs")))
        << samples.first().base << true;
}

// Works in two blocks over one settings file. The Run of the first block is destroyed before the
// second is made, so what the second run knows of the calibration has to come from that file; the
// values it should propose are carried across in saved.
void TestEndToEnd::wholeRoad() {
    QFETCH(QString, base);
    QFETCH(bool, throughDialogs);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Options options;
    options.small = true;
    options.dpi = 150;
    Result made;
    QString error;
    QVERIFY2(makeSample(sampleNamed(base), options, dir.path(), &made, &error), qPrintable(error));
    const QList<TruthRow> rows = readTruth(made.truthPath).rows;
    QVERIFY(!rows.isEmpty());
    const Layout layout = layoutOf(sampleNamed(base));
    const QString storePath = dir.filePath(QStringLiteral("settings.ini"));

    // The arrays are indexed by column number, counted from 1, so entry 0 is not used here. The
    // tenth entry of column 1 is kept separately because it is a calibration place but not the
    // head of a column.
    struct Saved {
        std::array<std::int32_t, 7> top{}, left{}, first{};
        std::int32_t tenthTop = 0, tenthLeft = 0;
    } saved;

    {
        Run r(storePath, layout);
        if (throughDialogs) {
            // The chooser's answers are given in the order scan, transcription; the count of
            // requests below proves that both dialogs were asked for.
            r.chooser.answers = {made.scanPath, made.transcriptionPath};
            r.app->start();
            r.throughStartScreen();
            QCOMPARE(r.chooser.requests.size(), 2);
        } else {
            r.app->openFiles(made.scanPath, made.transcriptionPath);
        }
        // A reference to the live state, so the checks below see each change a key or drop makes
        // without fetching it again.
        RunState &s = r.s();
        QTRY_VERIFY(r.app->mainWindow() && r.app->mainWindow()->isVisible());
        QTRY_COMPARE(s.calib.CalibStage, qint16(1));
        QVERIFY(!r.quit);
        // A layout the period proposes wrongly for this scan is put right as the user would: the C
        // key in the first stage opens the scan-type dialog.
        if (s.layout.NumColumns != layout.numColumns || s.layout.ScanType != layout.scanType ||
            s.layout.SurnameOwnLine != layout.surnameOwnLine) {
            const int before = r.scanTypes.shown.size();
            r.key(Qt::Key_C);
            QCOMPARE(r.scanTypes.shown.size(), before + 1);
            QCOMPARE(s.calib.CalibStage, qint16(1));
        }
        QCOMPARE(s.layout.NumColumns, qint16(layout.numColumns));
        QCOMPARE(s.layout.ScanType, qint16(layout.scanType));
        QCOMPARE(s.layout.SurnameOwnLine, layout.surnameOwnLine);

        // Calibration on the true places.
        const QList<TruthRow> col1 = columnRows(rows, 1);
        // Stage 2 is lined up on the tenth entry of the first column, read with at(9).
        QVERIFY(col1.size() >= 10);
        // There is one stage more than there are columns, as the first column takes two: its first
        // entry and its tenth. From stage 3 on the target is the first entry of column stage - 1,
        // so three columns give stages 1 to 4, the last on column 3.
        for (int stage = 1; stage <= layout.numColumns + 1; ++stage) {
            QCOMPARE(s.calib.CalibStage, qint16(stage));
            const TruthRow target = stage == 1   ? col1.first()
                                    : stage == 2 ? col1.at(9)
                                                 : columnRows(rows, stage - 1).value(0);
            // value(0) gives a default-made row when the column has no entries, and this check on
            // the line number stops the test there with a clear message.
            QVERIFY2(target.line > 0, qPrintable(QStringLiteral("no column %1 in the truth").arg(stage - 1)));
            dropAt(r, target);
            QVERIFY2(
                selectLine(r, target.line),
                qPrintable(QStringLiteral("stage %1: line %2 not reachable").arg(stage).arg(target.line)));
            // Checked after the entry has been selected, so that stepping through the lines must
            // leave the box where it was dropped.
            const QString wrong = misplacement(s, target);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("stage %1 drop: ").arg(stage) + wrong));
            // Taken before ENTER confirms the stage, while the position still belongs to the tenth
            // entry.
            if (stage == 2) {
                saved.tenthTop = s.calib.PosnTop;
                saved.tenthLeft = s.calib.PosnLeft;
            }
            r.key(Qt::Key_Return);
        }
        QCOMPARE(s.calib.CalibStage, qint16(0));
        QVERIFY(!s.calib.CalibIncomplete);

        // Every entry, down each column with ENTER and over to the next with PAGE DOWN.
        QCOMPARE(s.model.CurrentLine, qint16(rows.first().line));
        for (int i = 0; i < rows.size(); ++i) {
            // The first entry is already shown once calibration ends, so no key is sent for it.
            if (i > 0)
                r.key(rows[i].column != rows[i - 1].column ? Qt::Key_PageDown : Qt::Key_Return);
            QVERIFY2(s.model.CurrentLine == rows[i].line,
                     qPrintable(QStringLiteral("after entry %1 the box shows line %2, not %3")
                                    .arg(i > 0 ? rows[i - 1].entry : 0)
                                    .arg(s.model.CurrentLine)
                                    .arg(rows[i].line)));
            const QString wrong = misplacement(s, rows[i]);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            const QString shown = misdrawn(r);
            QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("entry %1: ").arg(rows[i].entry) + shown));
        }
        QVERIFY(!s.calib.AwaitResume);
        // Copied before the exit, because s refers to state held by this Run and is gone once the
        // block ends.
        saved.top = s.calib.ColTop;
        saved.left = s.calib.ColLeft;
        saved.first = s.calib.ColFirst;

        r.click("ExitButton");
        QVERIFY(r.quit);
        QVERIFY(r.app->ended());
        QVERIFY2(r.prompt.asked.isEmpty(),
                 qPrintable(QStringLiteral("unexpected message: ") + r.prompt.asked.value(0).text));
    }

    // A second run on the saved settings comes up lined up.
    {
        Run r(storePath, layout);
        r.app->openFiles(made.scanPath, made.transcriptionPath);
        RunState &s = r.s();
        QTRY_COMPARE(s.calib.CalibStage, qint16(1));
        QCOMPARE(s.layout.NumColumns, qint16(layout.numColumns));
        QCOMPARE(s.layout.ScanType, qint16(layout.scanType));
        QCOMPARE(s.layout.SurnameOwnLine, layout.surnameOwnLine);
        // No drop and no line selection in this run: the proposed place and line are compared as
        // they come up, and ENTER alone moves on.
        for (int stage = 1; stage <= layout.numColumns + 1; ++stage) {
            QCOMPARE(s.calib.CalibStage, qint16(stage));
            const QString at = QStringLiteral("stage %1 proposes top %2 left %3 line %4")
                                   .arg(stage)
                                   .arg(s.calib.PosnTop)
                                   .arg(s.calib.PosnLeft)
                                   .arg(s.model.CurrentLine);
            if (stage == 2) {
                // The tenth entry may differ by up to 2 twips, whereas the column heads in the
                // other branch must come back exactly.
                QVERIFY2(std::abs(s.calib.PosnTop - saved.tenthTop) <= 2 &&
                             std::abs(s.calib.PosnLeft - saved.tenthLeft) <= 2,
                         qPrintable(
                             at + QStringLiteral(", saved %1 %2").arg(saved.tenthTop).arg(saved.tenthLeft)));
            } else {
                // Stage 1 belongs to column 1 and stage 3 to column 2, as in the first run; stage
                // 2 is dealt with above.
                const int c = stage == 1 ? 1 : stage - 1;
                QVERIFY2(s.calib.PosnTop == saved.top[c] && s.calib.PosnLeft == saved.left[c] &&
                             s.model.CurrentLine == saved.first[c],
                         qPrintable(at + QStringLiteral(", saved %1 %2 line %3")
                                             .arg(saved.top[c])
                                             .arg(saved.left[c])
                                             .arg(saved.first[c])));
            }
            r.key(Qt::Key_Return);
        }
        QCOMPARE(s.calib.CalibStage, qint16(0));
        QCOMPARE(s.model.CurrentLine, qint16(rows.first().line));
        // A sample of at most twelve entries is enough here, as the first run has already stepped
        // through them all.
        const int steps = qMin(12, int(rows.size()));
        for (int i = 0; i < steps; ++i) {
            if (i > 0)
                r.key(rows[i].column != rows[i - 1].column ? Qt::Key_PageDown : Qt::Key_Return);
            QCOMPARE(s.model.CurrentLine, qint16(rows[i].line));
            const QString wrong = misplacement(s, rows[i]);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("second run: ") + wrong));
        }
        r.click("ExitButton");
        QVERIFY(r.quit);
        QVERIFY2(r.prompt.asked.isEmpty(),
                 qPrintable(QStringLiteral("unexpected message: ") + r.prompt.asked.value(0).text));
    }
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
