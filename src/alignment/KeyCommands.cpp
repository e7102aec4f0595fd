/*
 * Turns a key press into a change of run state or a call to the procedure that does the work, and
 * returns the few actions left to the caller. Form_KeyDown tests in a fixed order: a missing view,
 * a pause after a scroll, the arrow moves, then the command keys. A move changes only the box's
 * numbers and sets pending.keepInView; the clamping and scrolling follow when Refresh::AfterEvent
 * handles that flag.
 */
#include "alignment/KeyCommands.h"

#include "alignment/CalibrationFlow.h"
#include "alignment/ChangedEntries.h"
#include "alignment/LineProposals.h"
#include "alignment/PageGeometry.h"
#include "alignment/RecordButtons.h"
#include "alignment/Zoom.h"
#include "platform/ImageView.h"
#include "platform/Prompt.h"
#include "presentation/BoxColours.h"
#include "presentation/BoxLayout.h"
#include "presentation/Stepping.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"

#include <Qt>

using Numeric::round16;

namespace KeyCommands {

namespace {

enum class Move { None, Up, Down, Right, Left };

Move arrowOf(int key, bool keypad) {
    switch (key) {
    case Qt::Key_Up:
        return Move::Up;
    case Qt::Key_Down:
        return Move::Down;
    case Qt::Key_Right:
        return Move::Right;
    case Qt::Key_Left:
        return Move::Left;
    default:
        break;
    }
    // Digits count as arrows only from the keypad; on the main row they give None and go on to the
    // command keys.
    if (!keypad)
        return Move::None;
    switch (key) {
    case Qt::Key_8:
        return Move::Up;
    case Qt::Key_2:
        return Move::Down;
    case Qt::Key_6:
        return Move::Right;
    case Qt::Key_4:
        return Move::Left;
    default:
        return Move::None;
    }
}

// One 750th of the zoomed scan's height; half while calibrating; SHIFT: eight times that, or
// one printed line outside calibration.
qint16 stepOf(const RunState &s, bool shift) {
    const bool calibrating = s.calib.CalibStage > 0;
    // An image 15000 twips high at zoom 1 gives 15000 * 0.8 / 600 = 20. Calibration halves that to
    // 10, and SHIFT then makes it 80.
    qint16 step = round16(s.im->ZoomFactor() * s.im->ImageHeight() * 0.8 / 600);
    if (calibrating)
        step = round16(step / 2.0);
    if (shift)
        step = round16(step * 8.0);
    if (shift && !calibrating)
        step = round16(s.calib.LineIncrTop);
    return step;
}

void resizeBy(RunState &s, int delta) {
    s.box.Width += delta;
    BoxLayout::RequestResize(s);
    s.pending.keepInView = true;
    const double W = s.W();
    // Despite its name this is a fraction: a box 3000 wide on a scan 12000 wide gives 0.25. It is
    // left alone when W is 0, which would divide by zero.
    if (W > 0)
        s.calib.BoxPerCent = static_cast<float>(s.box.Width / W);
}

// ALT turns left and right into resizing and makes up and down do nothing. The position is not
// limited here, so it may lie off the scan until EnsureFrameVisible clamps it.
void moveBox(RunState &s, Move move, qint16 step, bool alt) {
    Calibration &c = s.calib;
    const double viewWidth = s.im->Width();
    switch (move) {
    case Move::Up:
        if (alt)
            return;
        c.PosnTop -= step;
        break;
    case Move::Down:
        if (alt)
            return;
        c.PosnTop += step;
        break;
    case Move::Right:
        if (alt) {
            if (viewWidth - step > s.box.Width)
                resizeBy(s, step);
            return;
        }
        c.PosnLeft += step;
        break;
    case Move::Left:
        if (alt) {
            // Either test is enough, so the smaller limit decides: with a view of 9000 and a scan
            // of 12000 the box can narrow while it is wider than 1200. The 2 * step test leaves
            // more than one step of width.
            const bool wideEnough = 0.8 * viewWidth < s.box.Width || 0.1 * s.W() < s.box.Width;
            if (wideEnough && s.box.Width > 2 * step)
                resizeBy(s, -step);
            return;
        }
        c.PosnLeft -= step;
        break;
    case Move::None:
        return;
    }
    s.pending.keepInView = true;
}

// Columns c with CurrentLine at or past ColFirst(c) (strictly past when strict), counted from the last.
int lastColumnReached(const RunState &s, bool strict) {
    const int line = s.model.CurrentLine;
    int c = s.layout.NumColumns;
    while (c >= 1 && (strict ? line <= s.calib.ColFirst[c] : line < s.calib.ColFirst[c]))
        --c;
    return c;
}

void restartCalibration(RunState &s) {
    // Both values must be set before the call, so that CalibrateTextbox sees stage 0 and the
    // request for the scan type.
    s.calib.CalibStage = 0;
    s.layout.AskScanType = true;
    CalibrationFlow::CalibrateTextbox(s);
}

void toggleFlag(RunState &s) {
    TransLine *line = s.model.row(s.model.CurrentLine);
    if (!line)
        return; // before the first line, or past the table's last row
    line->Flagged = !line->Flagged;
    Stepping::ShowRecord(s, 0);
    s.pending.stats = true;
}

} // namespace

QString recalibrateQuestion() {
    return QStringLiteral("You can only change the number of columns during the ") +
           QStringLiteral("first stage of calibration") + QStringLiteral("\r") +
           QStringLiteral("Do you want ") + QStringLiteral("to recalibrate now ?");
}

KeyAction Form_KeyDown(RunState &s, int key, bool shift, bool alt, bool keypad) {
    if (!s.im)
        return KeyAction::None;
    const qint16 step = stepOf(s, shift);
    Calibration &c = s.calib;
    // The key is used up here, and AwaitResume stays set until EnsureFrameVisible clears it.
    if (c.AwaitResume) {
        s.pending.keepInView = true;
        return KeyAction::None;
    }
    const bool calibrating = c.CalibStage > 0;

    const Move move = arrowOf(key, keypad);
    if (move != Move::None) {
        // Taken before the move, because snapNudge needs it to tell a box reaching a line from one
        // leaving it. With a step of 10, a box ending 4 twips from a line stops on it (4 * 2 <=
        // 10); at 6 twips it stays where it is.
        const std::int32_t oldTop = c.PosnTop;
        moveBox(s, move, step, alt);
        if (calibrating && (move == Move::Up || move == Move::Down))
            LineProposals::snapNudge(s, oldTop, step);
        return KeyAction::None;
    }

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_L:
        if (calibrating)
            CalibrationFlow::CalibrateTextbox(s);
        else
            PageGeometry::LineStep(s, +1);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_O:
        RecordButtons::PrevRec_Click(s);
        break;
    case Qt::Key_M:
        if (!calibrating)
            toggleFlag(s);
        break;
    case Qt::Key_F: {
        int size = c.FrameFontSize + (shift ? -1 : 1);
        // The size stays within 8 to 40, so SHIFT+F at 8 changes nothing.
        c.FrameFontSize = static_cast<qint16>(qBound(8, size, 40));
        BoxLayout::RequestResize(s);
        break;
    }
    case Qt::Key_R:
        return KeyAction::Reload;
    case Qt::Key_N:
        ChangedEntries::NextChangedEntry(s);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        Stepping::ShowRecord(s, +1);
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        Stepping::ShowRecord(s, -1);
        break;
    case Qt::Key_Home:
        if (!calibrating)
            RecordButtons::GoToColumnTop(s, 1);
        break;
    case Qt::Key_End:
        if (!calibrating)
            RecordButtons::GoToColumnTop(s, s.layout.NumColumns);
        break;
    case Qt::Key_PageUp:
        if (!calibrating) {
            const int col = lastColumnReached(s, true);
            if (col >= 1)
                RecordButtons::GoToColumnTop(s, col);
        }
        break;
    case Qt::Key_PageDown:
        if (!calibrating) {
            const int col = lastColumnReached(s, false);
            if (col < s.layout.NumColumns)
                RecordButtons::GoToColumnTop(s, col + 1);
        }
        break;
    case Qt::Key_C:
        // Stage 1 restarts without asking, stage 0 needs the menu enabled and a Yes, and later
        // stages ignore the key. The prompt comes last in the condition, so no question appears
        // when the menu is disabled.
        if (c.CalibStage == 1) {
            restartCalibration(s);
        } else if (c.CalibStage == 0 && s.form.MenuCalibrateEnabled && s.prompt &&
                   s.prompt->ask(recalibrateQuestion(), Prompt::Buttons::YesNo, Prompt::Answer::Yes) ==
                       Prompt::Answer::Yes) {
            restartCalibration(s);
        }
        break;
    case Qt::Key_B: {
        // Cycles through 1 to 6: 6 goes on to 1, and an index below 1 also leads to 1.
        int next = s.form.BoxColourIndex + 1;
        if (next >= 7 || next < 1)
            next = 1;
        BoxColours::ApplyBoxColour(s, next);
        break;
    }
    case Qt::Key_F1:
        return KeyAction::CommandsHelp;
    case Qt::Key_F11:
        Zoom::ZoomIn_Click(s);
        break;
    case Qt::Key_F12:
        Zoom::ZoomOut_Click(s);
        break;
    case Qt::Key_A:
        // Plain A and S move their column to the right, SHIFT to the left.
        RecordButtons::AdjCol_Click(s, shift ? 0 : 1);
        break;
    case Qt::Key_S:
        RecordButtons::AdjCol_Click(s, shift ? 2 : 3);
        break;
    case Qt::Key_D:
        if (alt)
            return KeyAction::ToggleDiagnostics;
        break;
    default:
        break;
    }
    return KeyAction::None;
}

} // namespace KeyCommands
