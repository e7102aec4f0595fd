#pragma once

#include "commands/CommandId.h"

#include <QKeyCombination>
#include <QString>
#include <vector>

struct RunState;

// Every key pressed while the main window is active comes here first.
namespace KeyCommands {

// What a key leaves to the windows above the main window's procedures: the command it runs when
// the application binds that command's handler (a window or a dialog); None when the key was done
// here or means nothing.
using KeyAction = CommandId;

// key is a Qt::Key value; keypad is true for a key of the numeric keypad (Qt::KeypadModifier).
// The key is looked up in the command table first; the keys whose meaning depends on the mode
// (modeKeys) are handled here. While the box is parked after a scroll by the user a key only
// brings it back.
KeyAction Form_KeyDown(RunState &s, int key, bool shift, bool alt, bool keypad = false);

// The keys Form_KeyDown keeps out of the command table: the arrows and the keypad's 8, 2, 6 and 4
// move the box by a step that depends on the calibration stage, or with ALT change its width; C
// restarts calibration at stage 1, asks first outside it and does nothing later on.
std::vector<QKeyCombination> modeKeys();

// The question the C key asks outside calibration.
QString recalibrateQuestion();

} // namespace KeyCommands
