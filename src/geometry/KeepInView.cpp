#include "geometry/KeepInView.h"

#include "platform/ImageView.h"
#include "platform/Twips.h"
#include "state/Calibration.h"
#include "state/FormModel.h"
#include "state/RecordBox.h"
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

// Steps 2 to 5 of keeping the box in view: the box held inside the scan (top, left) and the scroll
// wanted (nx, ny), all twips.
struct Kept {
    double top, left, nx, ny;
};
Kept keep(double top, double left, const RecordBox &box, const ImageView &im, const Twips &twips) {
    const double W = im.ZoomedWidth();
    const double H = im.ZoomedHeight();
    const double viewW = im.Width();
    const double viewH = im.Height();
    const double Sx = Numeric::roundEven(twips.PerPixelX * im.ScrollX());
    const double Sy = Numeric::roundEven(twips.PerPixelY * im.ScrollY());
    Kept k{top, left, Sx, Sy};

    if (k.top < MinTop)
        k.top = MinTop;
    else if (H - box.Height - BottomGap < k.top)
        k.top = round32(H - box.Height - BottomGap);

    if (k.left < MinLeft)
        k.left = MinLeft;
    else if (W - box.Width - RightGap < k.left)
        k.left = round32(W - box.Width - RightGap);

    if (k.left < Sx || viewW - ViewEdgeRoom + Sx < box.Width + k.left) {
        if (k.left < NearEdge)
            k.nx = 0;
        else if (W - (viewW - ViewEdgeRoom) < k.left)
            k.nx = Numeric::roundEven(W - (viewW - ViewEdgeRoom));
        else
            k.nx = k.left - NearEdge;
    }

    if (k.top < Sy + NearEdge || viewH - ViewEdgeRoom + Sy < box.Height + k.top) {
        if (k.top < TopRoom || viewH / 3 > k.top)
            k.ny = 0;
        else if (H - (viewH - ViewEdgeRoom) < k.top)
            k.ny = Numeric::roundEven(H - (viewH - ViewEdgeRoom));
        else if (k.top < Sy + NearEdge)
            k.ny = k.top - TopRoom;
        else
            k.ny = k.top - NearEdge;
    }
    return k;
}
} // namespace

QPoint ScrollAfterJump(qint32 top, qint32 left, const RecordBox &box, const ImageView &view,
                       const Twips &twips) {
    const Kept k = keep(top, left, box, view, twips);
    return QPoint(round32(k.nx / twips.PerPixelX), round32(k.ny / twips.PerPixelY));
}

void EnsureFrameVisible(Calibration &c, RecordBox &box, FormModel &form, ImageView &view, const Twips &twips,
                        bool dropped) {
    ImageView *im = &view;
    const int oldX = im->ScrollX();
    const int oldY = im->ScrollY();
    const double Sx = Numeric::roundEven(twips.PerPixelX * oldX);
    const double Sy = Numeric::roundEven(twips.PerPixelY * oldY);
    Kept k = keep(c.PosnTop, c.PosnLeft, box, view, twips);
    c.PosnTop = static_cast<qint32>(k.top);
    c.PosnLeft = static_cast<qint32>(k.left);
    if (dropped && Sx <= k.left && k.left + box.Width <= Sx + im->Width() && Sy <= k.top &&
        k.top + box.Height <= Sy + im->Height()) {
        k.nx = Sx;
        k.ny = Sy;
    }
    const double Nx = k.nx, Ny = k.ny;

    if (Nx != Sx || Ny != Sy) {
        c.OwnScroll = true;
        im->SetScroll(round32(Nx / twips.PerPixelX), round32(Ny / twips.PerPixelY));
        // The view raises no event when it could not move (already at the end of its range): the
        // flag must not then swallow the user's next scroll.
        if (im->ScrollX() == oldX && im->ScrollY() == oldY)
            c.OwnScroll = false;
    }

    box.Top = round32(im->Top() + (c.PosnTop - twips.PerPixelY * im->ScrollY()));
    box.Left = round32(im->Left() + (c.PosnLeft - twips.PerPixelX * im->ScrollX()));

    if (c.AwaitResume) {
        form.RdFrameVisible = false;
        c.AwaitResume = false;
    }
}

void OnScrolled(Calibration &c, RecordBox &box, FormModel &form, const ImageView &im) {
    if (c.OwnScroll) {
        c.OwnScroll = false;
        return;
    }
    if (c.AwaitResume)
        return;
    box.Top = im.Top();
    box.Left = im.Left();
    form.RdFrameLeft = box.Left;
    form.RdFrameTop = box.Top + box.Height;
    form.RdFrameVisible = true;
    c.AwaitResume = true;
}

} // namespace KeepInView
