/*
 * Turns pointer positions into the record box's place and width over the zoomed scan. A drag
 * starts with grab, which stores the pointer's offset from the box's corner; either drop subtracts
 * it, so the box does not jump. Resize moves count only between press and release.
 */
#include "geometry/BoxMouse.h"

#include "platform/ImageView.h"
#include "platform/Twips.h"
#include "presentation/BoxLayout.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"

namespace BoxMouse {

namespace {
const BoxLabel &labelOf(const RecordBox &box, Label label) {
    switch (label) {
    case Label::Dist:
        return box.DistBox;
    case Label::Notes:
        return box.NotesBox;
    case Label::Name:
    default:
        return box.NameBox;
    }
}
} // namespace

void grab(Calibration &c, const RecordBox &box, Label label, double x, double y) {
    const BoxLabel &l = labelOf(box, label);
    c.GrabX = l.Left + x;
    c.GrabY = l.Top + y;
}

void dropOnView(Calibration &c, const ImageView &im, const Twips &twips, double x, double y) {
    c.PosnLeft = Numeric::round32(twips.fromPixelsX(im.ScrollX()) + x - c.GrabX);
    c.PosnTop = Numeric::round32(twips.fromPixelsY(im.ScrollY()) + y - c.GrabY);
}

void dropOnLabel(Calibration &c, const RecordBox &box, const ImageView &im, const Twips &twips, Label label,
                 double x, double y) {
    // With scroll 1000, box 300 into the view, label at 50, grabbed at 20 and dropped at 35, GrabX
    // is 70 and PosnLeft 1385 - 70 = 1315.
    const BoxLabel &l = labelOf(box, label);
    // The point under the pointer on the zoomed scan: the scroll offset plus where the box stands
    // over the view plus where the pointer is in the box.
    c.PosnLeft = Numeric::round32(twips.fromPixelsX(im.ScrollX()) + double(box.Left - im.Left()) + l.Left +
                                  x - c.GrabX);
    c.PosnTop =
        Numeric::round32(twips.fromPixelsY(im.ScrollY()) + double(box.Top - im.Top()) + l.Top + y - c.GrabY);
}

void resizePress(Calibration &c) {
    c.Resizing = true;
}

void resizeRelease(Calibration &c) {
    c.Resizing = false;
}

bool resizeMove(RunState &s, double x) {
    if (!s.calib.Resizing || !s.im)
        return false;
    const double w = s.box.ResizeBox.Left + x;
    const double zoomedWidth = s.im->ImageWidth() * s.im->ZoomFactor();
    const double view = s.im->Width();
    // The second lower limit matters at high zoom: with a view of 5000 and a zoomed scan of 60000,
    // 4500 fails the tenth (6000) but passes 0.8 of the view (4000).
    if (!(w < view && (w > 0.1 * zoomedWidth || w > 0.8 * view)))
        return false;
    s.box.Width = Numeric::round32(w);
    BoxLayout::RequestResize(s);
    // Stored as a fraction, so the width can be worked out again at another zoom.
    if (zoomedWidth > 0)
        s.calib.BoxPerCent = static_cast<float>(s.box.Width / zoomedWidth);
    return true;
}

} // namespace BoxMouse
