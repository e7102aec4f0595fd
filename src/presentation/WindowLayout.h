#pragma once

#include "state/FooterLayout.h"

#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace WindowLayout {

constexpr qint32 FootFrameHeight = 615;
constexpr qint32 ViewLeft = 15;
constexpr qint32 ViewTop = 10;
constexpr qint32 ViewRight = 15; // kept free right of the view, as left of it
constexpr qint32 FootGap = 10;   // between the view and the footer
constexpr qint32 RdFrameWidth = 2760;
constexpr qint32 RdFrameHeight = 300;
// The smallest client area that shows the whole footer and a strip of the scan above it.
constexpr qint32 MinWindowWidth = 14040;
constexpr qint32 MinWindowHeight = 3600;

// Controls inside the footer frames (twips, relative to their frame). Fixed: the frames move, their
// contents do not.
Place AdjColText(int index); // 0 "Age"/"MdnN", 1 "Dist"
Place AdjCol(int index);     // 0..3
Place RotateLeft();
Place RotateRight();
Place ZoomIn();
Place ZoomOut();
Place TopCol(int index); // 1..6
Place PrevRec();
Place NextRec();

// The least width (twips) the page reading's status line is given right of the Exit button; with
// less, the footer goes to two rows, and the line stands right of FootLabel.
constexpr qint32 StatusLeastWidth = 2250;
constexpr qint32 StatusGap = 120; // between the Exit button, or FootLabel, and the status line

// The footer's rows. One while the client area is wide enough for the whole footer and the status
// line's least width; else two, FootLabel (and DummyBox) above and the frames and buttons under it,
// moved left by shiftLeft (twips) so that they start at the left edge. The room for the status line
// is kept whether or not the page reading has said anything yet, so that the footer does not change
// its rows, nor the view its height, when the reading starts or ends. height: the footer's, twips.
struct FooterRows {
    int rows = 1;
    qint32 shiftLeft = 0;
    qint32 height = FootFrameHeight;
};
FooterRows footerRows(const FooterLayout &f, bool adjColsVisible, qint32 clientWidth);

// The narrowest client area (twips) that shows the whole footer in two rows.
qint32 twoRowWidth(const FooterLayout &f, bool adjColsVisible);
// The client area's least size (twips) in the room there is (twips): as wide as designed where that
// fits, else as narrow as the footer in two rows allows (twoRowWidth); as high as designed and the
// footer's second row (a client area that narrow has one); never more than the room.
QSize minimumWindow(qint32 twoRowWidth, QSize room);
// A window's frame moved and, where it is larger, shrunk so that it lies inside area.
QRect fitInto(const QRect &frame, const QRect &area);

// What Form_Resize gives the view and the footer in the window's client area (under the menu bar,
// inside the borders; twips): the footer along the client area's foot, the view above it.
struct Placement {
    Place view;      // on the client area
    Place footFrame; // on the client area
    qint32 RdFrameLeft = 0;
    qint32 RdFrameTop = 0;
};
// footHeight: the footer's (footerRows).
Placement resize(qint32 clientWidth, qint32 clientHeight, qint32 footHeight = FootFrameHeight);

// Closes the gap of a hidden AdjCols, or opens it again when AdjCols shows. Moves nothing when the
// footer already matches adjColsVisible.
void ArrangeFooter(FooterLayout &f, bool adjColsVisible);

} // namespace WindowLayout
