#include "presentation/WindowLayout.h"

#include <algorithm>

namespace WindowLayout {

Place AdjColText(int index) {
    // Level with the buttons beside them, so that each caption reads as the buttons' name.
    return index == 0 ? Place{45, 240, 370, 255} : Place{1050, 240, 300, 255};
}

Place AdjCol(int index) {
    static constexpr qint32 lefts[4] = {440, 695, 1320, 1560};
    return Place{lefts[qBound(0, index, 3)], 240, 255, 255};
}

Place RotateLeft() {
    return Place{120, 240, 255, 255};
}
Place RotateRight() {
    return Place{360, 240, 255, 255};
}
Place ZoomIn() {
    return Place{120, 240, 735, 250};
}
Place ZoomOut() {
    return Place{960, 240, 855, 250};
}
Place TopCol(int index) {
    // Buttons start 240 apart and are 255 wide, so neighbours overlap by 15; index 3 gives Left
    // 600.
    return Place{120 + 240 * (qBound(1, index, 6) - 1), 240, 255, 255};
}
Place PrevRec() {
    return Place{120, 240, 495, 255};
}
Place NextRec() {
    return Place{600, 240, 495, 255};
}

Placement resize(qint32 clientWidth, qint32 clientHeight, qint32 footHeight) {
    Placement p;
    p.view.Left = ViewLeft;
    p.view.Top = ViewTop;
    // Measured on the client area itself, so that no guess at a title bar, a menu bar or borders
    // leaves a band under the footer, or cuts it off, on one window manager or another.
    const qint32 h = clientHeight - footHeight - p.view.Top - FootGap;
    p.view.Height = h > 0 ? h : 0;
    const qint32 w = clientWidth - p.view.Left - ViewRight;
    p.view.Width = w > 0 ? w : 0;
    p.RdFrameLeft = p.view.Left;
    p.RdFrameTop = p.view.Top;
    p.footFrame = Place{0, p.view.Height + p.view.Top + FootGap, clientWidth, footHeight};
    return p;
}

namespace {
// The footer's width in one row: to the Exit button and the designed margin right of it.
qint32 oneRowWidth(const FooterLayout &f) {
    return f.ExitButton.Left + f.ExitButton.Width + 120;
}
qint32 secondRowShift(const FooterLayout &f, bool adjColsVisible) {
    // The leftmost frame still showing, which becomes the start of the second row.
    return adjColsVisible ? f.AdjCols.Left : f.RotateFrame.Left;
}
} // namespace

FooterRows footerRows(const FooterLayout &f, bool adjColsVisible, qint32 clientWidth) {
    FooterRows rows;
    if (oneRowWidth(f) + StatusLeastWidth + StatusGap <= clientWidth)
        return rows;
    rows.rows = 2;
    rows.shiftLeft = secondRowShift(f, adjColsVisible);
    rows.height = 2 * FootFrameHeight;
    return rows;
}

qint32 twoRowWidth(const FooterLayout &f, bool adjColsVisible) {
    const qint32 rows =
        std::max(f.FootLabel.Left + f.FootLabel.Width, oneRowWidth(f) - secondRowShift(f, adjColsVisible));
    return rows;
}

QSize minimumWindow(qint32 twoRowWidth, QSize room) {
    // A client area narrower than the footer and its status line in one row has it in two.
    const QSize least(MinWindowWidth <= room.width() ? MinWindowWidth : twoRowWidth,
                      MinWindowHeight + FootFrameHeight);
    return least.boundedTo(room.expandedTo(QSize(1, 1)));
}

QRect fitInto(const QRect &frame, const QRect &area) {
    if (area.isEmpty())
        return frame;
    // Once the size is no larger than the area, at most one edge on each axis can stick out, so
    // one move settles it: a frame 300 wide at 900, in an area 1000 wide from 0, ends at 700.
    QRect r(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

static void shiftRight(FooterLayout &f, qint32 by) {
    for (Place *c : {&f.RotateFrame, &f.Frame2, &f.Frame3, &f.Frame4, &f.ShowStats, &f.ExitButton})
        c->Left += by;
}

void ArrangeFooter(FooterLayout &f, bool adjColsVisible) {
    // Equal Left values are the mark of a closed gap. Closing stores its width in FooterShift, and
    // opening adds the same amount back.
    if (adjColsVisible && f.RotateFrame.Left == f.AdjCols.Left) {
        shiftRight(f, f.FooterShift);
    } else if (!adjColsVisible && f.RotateFrame.Left > f.AdjCols.Left) {
        f.FooterShift = static_cast<qint16>(f.RotateFrame.Left - f.AdjCols.Left);
        shiftRight(f, -f.FooterShift);
    }
}

} // namespace WindowLayout
