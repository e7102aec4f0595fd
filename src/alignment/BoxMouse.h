#pragma once

struct RunState;

// Moving the record box with the mouse and widening it with its handle. Pointer positions are
// twips relative to the control named; the widgets convert from pixels at their boundary.
namespace BoxMouse {

enum class Label { Name, Dist, Notes };

// A press on one of the box's labels: remembers where inside the box the box was grabbed.
void grab(RunState &s, Label label, double x, double y);

// The box dropped on the scan view at (x, y) from the view's top-left corner. Sets PosnLeft and
// PosnTop; returns true when it did (the caller then runs EnsureFrameVisible).
bool dropOnView(RunState &s, double x, double y);

// The box dropped on one of its own labels (a small move) at (x, y) within that label.
bool dropOnLabel(RunState &s, Label label, double x, double y);

// The resize handle: press, move (x within the handle) and release. resizeMove returns true when
// the new width was taken.
void resizePress(RunState &s);
bool resizeMove(RunState &s, double x);
void resizeRelease(RunState &s);

} // namespace BoxMouse
