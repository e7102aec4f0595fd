/*
 * Turns presses, drops and handle drags on the record box into calibration state. A grab stores
 * the pointer's offset within the box, and either drop subtracts it to get the box's corner on the
 * zoomed scan, so the grab must come first. Widening is a separate path, open only between press
 * and release of the handle.
 */
#include "alignment/BoxMouse.h"

#include "platform/ImageView.h"
#include "presentation/BoxLayout.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"

namespace BoxMouse {

namespace {
const BoxLabel &labelOf(const RunState &s, Label label) {
    switch (label) {
    case Label::Dist:
        return s.box.DistBox;
    case Label::Notes:
        return s.box.NotesBox;
    case Label::Name:
    default:
        return s.box.NameBox;
    }
}
} // namespace

void grab(RunState &s, Label label, double x, double y) {
    const BoxLabel &l = labelOf(s, label);
    s.calib.GrabX = l.Left + x;
    s.calib.GrabY = l.Top + y;
}

bool dropOnView(RunState &s, double x, double y) {
    if (!s.im)
        return false;
    // Scroll offsets are scaled to twips first: scroll 100 at 15 twips a pixel, dropped at 900,
    // grabbed at 200, gives 1500 + 900 - 200 = 2200.
    s.calib.PosnLeft = Numeric::round32(s.im->ScrollX() * s.TwipsPerPixelX + x - s.calib.GrabX);
    s.calib.PosnTop = Numeric::round32(s.im->ScrollY() * s.TwipsPerPixelY + y - s.calib.GrabY);
    return true;
}

bool dropOnLabel(RunState &s, Label label, double x, double y) {
    if (!s.im)
        return false;
    const BoxLabel &l = labelOf(s, label);
    // The point under the pointer on the zoomed scan: the scroll offset plus where the box stands
    // over the view plus where the pointer is in the box.
    s.calib.PosnLeft = Numeric::round32(s.im->ScrollX() * s.TwipsPerPixelX +
                                        double(s.box.Left - s.im->Left()) + l.Left + x - s.calib.GrabX);
    s.calib.PosnTop = Numeric::round32(s.im->ScrollY() * s.TwipsPerPixelY + double(s.box.Top - s.im->Top()) +
                                       l.Top + y - s.calib.GrabY);
    return true;
}

void resizePress(RunState &s) {
    s.calib.Resizing = true;
}

void resizeRelease(RunState &s) {
    s.calib.Resizing = false;
}

bool resizeMove(RunState &s, double x) {
    if (!s.calib.Resizing || !s.im)
        return false;
    const double w = s.box.ResizeBox.Left + x;
    const double zoomedWidth = s.im->ImageWidth() * s.im->ZoomFactor();
    const double view = s.im->Width();
    // The second lower limit matters at high zoom: with a view of 10000 and a scan 120000 wide, a
    // tenth is 12000, beyond the view, yet 9000 still passes as over 8000.
    if (!(w < view && (w > 0.1 * zoomedWidth || w > 0.8 * view)))
        return false;
    s.box.Width = Numeric::round32(w);
    BoxLayout::ResizeFrame(s);
    // Kept as a fraction of the zoomed scan: 3000 of 12000 gives 0.25.
    if (zoomedWidth > 0)
        s.calib.BoxPerCent = static_cast<float>(s.box.Width / zoomedWidth);
    return true;
}

} // namespace BoxMouse
