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
} // namespace

void EnsureFrameVisible(Calibration &c, RecordBox &box, FormModel &form, ImageView &view,
                        const Twips &twips) {
    ImageView *im = &view;
    const double W = im->ZoomedWidth();
    const double H = im->ZoomedHeight();
    const double viewW = im->Width();
    const double viewH = im->Height();
    const int oldX = im->ScrollX();
    const int oldY = im->ScrollY();
    const double Sx = Numeric::roundEven(twips.PerPixelX * oldX);
    const double Sy = Numeric::roundEven(twips.PerPixelY * oldY);
    double Nx = Sx;
    double Ny = Sy;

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
