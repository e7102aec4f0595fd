/*
 * Scan positions are in twips and the view's scroll offsets in pixels, so EnsureFrameVisible
 * clamps the box to the scan, picks a scroll offset for each axis and converts the result to a
 * place on the client area. OnScrolled handles the opposite case, where the view moved first. Two
 * flags link them: OwnScroll marks a scroll made here, and AwaitResume holds from a user's scroll
 * until EnsureFrameVisible next runs with a view.
 */
#include "alignment/KeepInView.h"

#include "platform/ImageView.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"

using Numeric::round32;

namespace KeepInView {

namespace {
// Margins, twips.
constexpr double MinTop = 70;
constexpr double MinLeft = 65;
constexpr double BottomGap = 20;
constexpr double RightGap = 30;
constexpr double ViewEdgeRoom = 300; // kept free at the view's right and bottom
constexpr double NearEdge = 900;     // a scrolled-to box stands this far from the view's edge
constexpr double TopRoom = 1800;     // ... or this far below the top, to show the lines above
} // namespace

void EnsureFrameVisible(RunState &s) {
    Calibration &c = s.calib;
    RecordBox &box = s.box;
    ImageView *im = s.im;
    if (!im)
        return;

    const double W = s.W();
    const double H = s.H();
    const double viewW = im->Width();
    const double viewH = im->Height();
    const int oldX = im->ScrollX();
    const int oldY = im->ScrollY();
    const double Sx = Numeric::roundEven(s.TwipsPerPixelX * oldX);
    const double Sy = Numeric::roundEven(s.TwipsPerPixelY * oldY);
    double Nx = Sx;
    double Ny = Sy;

    // With H 10000 and a box 600 high the lowest top is 10000 - 600 - 20 = 9380, so 9500 becomes
    // 9380.
    if (c.PosnTop < MinTop)
        c.PosnTop = static_cast<qint32>(MinTop);
    else if (H - box.Height - BottomGap < c.PosnTop)
        c.PosnTop = round32(H - box.Height - BottomGap);

    if (c.PosnLeft < MinLeft)
        c.PosnLeft = static_cast<qint32>(MinLeft);
    else if (W - box.Width - RightGap < c.PosnLeft)
        c.PosnLeft = round32(W - box.Width - RightGap);

    const double top = c.PosnTop;
    const double left = c.PosnLeft;

    // With W 20000, viewW 9000, Sx 0, left 8000 and a box 2000 wide, the right edge 10000 passes
    // 8700, so Nx becomes 8000 - 900 = 7100.
    if (left < Sx || viewW - ViewEdgeRoom + Sx < box.Width + left) {
        if (left < NearEdge)
            Nx = 0;
        else if (W - (viewW - ViewEdgeRoom) < left)
            Nx = Numeric::roundEven(W - (viewW - ViewEdgeRoom));
        else
            Nx = left - NearEdge;
    }

    if (top < Sy + NearEdge || viewH - ViewEdgeRoom + Sy < box.Height + top) {
        if (top < TopRoom || viewH / 3 > top)
            Ny = 0;
        else if (H - (viewH - ViewEdgeRoom) < top)
            Ny = Numeric::roundEven(H - (viewH - ViewEdgeRoom));
        else if (top < Sy + NearEdge)
            Ny = top - TopRoom;
        else
            Ny = top - NearEdge;
    }

    if (Nx != Sx || Ny != Sy) {
        // Set before SetScroll so that OnScrolled finds it even if the event arrives during the
        // call.
        c.OwnScroll = true;
        im->SetScroll(round32(Nx / s.TwipsPerPixelX), round32(Ny / s.TwipsPerPixelY));
        // The view raises no event when it could not move (already at the end of its range): the
        // flag must not then swallow the user's next scroll.
        if (im->ScrollX() == oldX && im->ScrollY() == oldY)
            c.OwnScroll = false;
    }

    // The offsets are read again, since the view may have stopped short of the requested scroll.
    box.Top = round32(im->Top() + (c.PosnTop - s.TwipsPerPixelY * im->ScrollY()));
    box.Left = round32(im->Left() + (c.PosnLeft - s.TwipsPerPixelX * im->ScrollX()));

    if (c.AwaitResume) {
        s.form.RdFrameVisible = false;
        c.AwaitResume = false;
    }
    RunState::call(s.hooks.BoxChanged);
    RunState::call(s.hooks.DiagBoxRefresh);
}

void OnScrolled(RunState &s) {
    Calibration &c = s.calib;
    if (c.OwnScroll) {
        c.OwnScroll = false;
        return;
    }
    if (c.AwaitResume || !s.im)
        return;
    // PosnTop and PosnLeft stay untouched, so EnsureFrameVisible can later return the box to its
    // entry.
    s.box.Top = s.im->Top();
    s.box.Left = s.im->Left();
    s.form.RdFrameLeft = s.box.Left;
    s.form.RdFrameTop = s.box.Top + s.box.Height;
    s.form.RdFrameVisible = true;
    c.AwaitResume = true;
    RunState::call(s.hooks.FocusDummyBox);
    RunState::call(s.hooks.BoxChanged);
}

} // namespace KeepInView
