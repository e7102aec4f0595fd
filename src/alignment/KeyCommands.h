#pragma once

#include <QString>

struct RunState;

// Every key pressed while the main window is active comes here first.
namespace KeyCommands {

// What a key leaves to the windows above the main window's procedures.
enum class KeyAction { None, Reload, CommandsHelp, ToggleDiagnostics };

// key is a Qt::Key value; keypad is true for a key of the numeric keypad (Qt::KeypadModifier).
// While the box is parked after a scroll by the user a key only brings it back.
KeyAction Form_KeyDown(RunState &s, int key, bool shift, bool alt, bool keypad = false);

// The question the C key asks outside calibration.
QString recalibrateQuestion();

} // namespace KeyCommands
