#pragma once

struct Calibration;
struct RecordBox;
struct RunState;
struct Twips;
class ImageView;

// Moving the record box with the mouse and widening it with its handle. Pointer positions are
// twips relative to the control named; the widgets convert from pixels at their boundary.
namespace BoxMouse {

enum class Label { Name, Dist, Notes };

// A press on one of the box's labels: remembers where inside the box the box was grabbed.
void grab(Calibration &c, const RecordBox &box, Label label, double x, double y);

// The box dropped on the scan view at (x, y) from the view's top-left corner: sets PosnLeft and
// PosnTop (the caller keeps the box in view).
void dropOnView(Calibration &c, const ImageView &im, const Twips &twips, double x, double y);

// The box dropped on one of its own labels (a small move) at (x, y) within that label.
void dropOnLabel(Calibration &c, const RecordBox &box, const ImageView &im, const Twips &twips, Label label,
                 double x, double y);

// The resize handle: press, move (x within the handle) and release. resizeMove returns true when
// the new width was taken.
void resizePress(Calibration &c);
bool resizeMove(RunState &s, double x);
void resizeRelease(Calibration &c);

} // namespace BoxMouse
