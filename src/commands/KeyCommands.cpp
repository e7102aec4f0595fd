/*
 * Turns a key press into a change of the run state or a command id for the caller to carry out.
 * Form_KeyDown tries the command table first and the small mode table second, so a command row
 * wins over a mode key. Mode keys move or resize the box by a step taken from the scan's size and
 * the calibration stage, or restart calibration. The box is not redrawn here: the handlers change
 * its figures and leave requests in the state.
 */
#include "commands/KeyCommands.h"

#include "commands/CalibrationFlow.h"
#include "commands/Commands.h"
#include "geometry/LineProposals.h"
#include "platform/ImageView.h"
#include "platform/Prompt.h"
#include "presentation/BoxLayout.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"

#include <Qt>

using Numeric::round16;

namespace KeyCommands {

namespace {

// The keys kept out of the command table, what they do depending on the mode.
enum class ModeAction { Up, Down, Right, Left, Columns };

struct ModeKey {
    QKeyCombination key;
    ModeAction action;
};

// Searched from the top, first match wins. The digits need the keypad modifier, so a plain 8 does
// not move the box, while an arrow held with extra modifiers still matches its row.
const ModeKey modeKeyTable[] = {
    {Qt::Key_Up, ModeAction::Up},
    {Qt::Key_Down, ModeAction::Down},
    {Qt::Key_Right, ModeAction::Right},
    {Qt::Key_Left, ModeAction::Left},
    {Qt::KeypadModifier | Qt::Key_8, ModeAction::Up},
    {Qt::KeypadModifier | Qt::Key_2, ModeAction::Down},
    {Qt::KeypadModifier | Qt::Key_6, ModeAction::Right},
    {Qt::KeypadModifier | Qt::Key_4, ModeAction::Left},
    {Qt::Key_C, ModeAction::Columns},
};

const ModeKey *modeKeyOf(QKeyCombination pressed) {
    for (const ModeKey &k : modeKeyTable)
        if (Commands::matches(k.key, pressed))
            return &k;
    return nullptr;
}

// One 750th of the zoomed scan's height; half while calibrating; SHIFT: eight times that, or
// one printed line outside calibration.
qint16 stepOf(const Calibration &c, const ImageView &im, bool shift) {
    const bool calibrating = c.CalibStage > 0;
    // At zoom 1 a scan 3000 high gives a step of 4; calibrating makes it 2, and SHIFT then 16.
    // Outside calibration SHIFT replaces the step with LineIncrTop.
    qint16 step = round16(im.ZoomFactor() * im.ImageHeight() * 0.8 / 600);
    if (calibrating)
        step = round16(step / 2.0);
    if (shift)
        step = round16(step * 8.0);
    if (shift && !calibrating)
        step = round16(c.LineIncrTop);
    return step;
}

void resizeBy(RunState &s, int delta) {
    s.box.Width += delta;
    BoxLayout::RequestResize(s);
    s.pending.keepInView = true;
    const double W = s.W();
    // Kept in step with the width as a fraction, not out of a hundred: a quarter is stored as
    // 0.25. The test above avoids dividing by zero.
    if (W > 0)
        s.calib.BoxPerCent = static_cast<float>(s.box.Width / W);
}

// ALT turns the horizontal keys from moving the box to changing its width and makes the vertical
// ones do nothing. The early returns skip the keepInView request at the end, which resizeBy makes
// for itself.
void moveBox(RunState &s, ModeAction move, qint16 step, bool alt) {
    Calibration &c = s.calib;
    const double viewWidth = s.im->Width();
    switch (move) {
    case ModeAction::Up:
        if (alt)
            return;
        c.PosnTop -= step;
        break;
    case ModeAction::Down:
        if (alt)
            return;
        c.PosnTop += step;
        break;
    case ModeAction::Right:
        if (alt) {
            // The widened box must stay narrower than the view: with a view of 10000 and a step of
            // 100, a box of 9900 no longer grows.
            if (viewWidth - step > s.box.Width)
                resizeBy(s, step);
            return;
        }
        c.PosnLeft += step;
        break;
    case ModeAction::Left:
        if (alt) {
            const bool wideEnough = 0.8 * viewWidth < s.box.Width || 0.1 * s.W() < s.box.Width;
            // More than two steps wide before shrinking, so more than one step is left afterwards.
            if (wideEnough && s.box.Width > 2 * step)
                resizeBy(s, -step);
            return;
        }
        c.PosnLeft -= step;
        break;
    case ModeAction::Columns:
        return;
    }
    s.pending.keepInView = true;
}

// The stage and the flag are set before the call, so that CalibrateTextbox starts from stage 0.
void restartCalibration(RunState &s) {
    s.calib.CalibStage = 0;
    s.layout.AskScanType = true;
    CalibrationFlow::CalibrateTextbox(s);
}

// Stage 1 restarts without asking. Stage 0 needs the calibrate menu enabled, a prompt to ask with
// and a Yes; in other stages the key does nothing.
void columnsKey(RunState &s) {
    const Calibration &c = s.calib;
    if (c.CalibStage == 1) {
        restartCalibration(s);
    } else if (c.CalibStage == 0 && s.form.MenuCalibrateEnabled && s.prompt &&
               s.prompt->ask(recalibrateQuestion(), Prompt::Buttons::YesNo, Prompt::Answer::Yes) ==
                   Prompt::Answer::Yes) {
        restartCalibration(s);
    }
}

} // namespace

std::vector<QKeyCombination> modeKeys() {
    std::vector<QKeyCombination> keys;
    for (const ModeKey &k : modeKeyTable)
        keys.push_back(k.key);
    return keys;
}

QString recalibrateQuestion() {
    return QStringLiteral("You can only change the number of columns during the ") +
           QStringLiteral("first stage of calibration") + QStringLiteral("\r") +
           QStringLiteral("Do you want ") + QStringLiteral("to recalibrate now ?");
}

KeyAction Form_KeyDown(RunState &s, int key, bool shift, bool alt, bool keypad) {
    // The step and the move below both dereference the image view, so no key is handled without
    // one.
    if (!s.im)
        return CommandId::None;
    Calibration &c = s.calib;
    // While a resume is awaited the key is swallowed, and the box is only asked back into view.
    if (c.AwaitResume) {
        s.pending.keepInView = true;
        return CommandId::None;
    }
    Qt::KeyboardModifiers mods;
    mods.setFlag(Qt::ShiftModifier, shift);
    mods.setFlag(Qt::AltModifier, alt);
    mods.setFlag(Qt::KeypadModifier, keypad);
    const QKeyCombination pressed(mods, Qt::Key(key));

    if (const Command *command = Commands::forKey(pressed)) {
        // A row with no handler of its own goes back to the caller as its id; None tells the
        // caller there is nothing left to run.
        if (!command->run)
            return command->id;
        command->run(s);
        return CommandId::None;
    }

    const ModeKey *mode = modeKeyOf(pressed);
    if (!mode)
        return CommandId::None;
    switch (mode->action) {
    case ModeAction::Up:
    case ModeAction::Down:
    case ModeAction::Right:
    case ModeAction::Left: {
        // Taken before the move, because snapNudge needs the position the box came from.
        const std::int32_t oldTop = c.PosnTop;
        const qint16 step = stepOf(c, *s.im, shift);
        moveBox(s, mode->action, step, alt);
        if (c.CalibStage > 0 && (mode->action == ModeAction::Up || mode->action == ModeAction::Down))
            LineProposals::snapNudge(s, oldTop, step);
        break;
    }
    case ModeAction::Columns:
        columnsKey(s);
        break;
    }
    return CommandId::None;
}

} // namespace KeyCommands
