#include "mainwindow/BoxLayout.h"

#include "mainwindow/Form1State.h"

// Placeholder until the box layout lands.
namespace BoxLayout {
void ResizeFrame(Form1State &s) { PlaceBoxLabels(s); }
void PlaceBoxLabels(Form1State &s) { Form1State::call(s.hooks.BoxChanged); }
} // namespace BoxLayout
