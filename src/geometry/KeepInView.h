#pragma once

#include <QPoint>

struct Calibration;
struct FormModel;
struct RecordBox;
struct Twips;
class ImageView;

// Keeps the record box on the scan and in sight, and the pause after a scroll made by the user.
namespace KeepInView {

// Where EnsureFrameVisible would scroll the view (ScrollX, ScrollY, pixels) for the box at top, left
// (twips on the zoomed scan, before it is held inside the scan), the view standing where it stands now;
// nothing is changed. A jump there is drawn at once when the view has that place ready.
QPoint ScrollAfterJump(qint32 top, qint32 left, const RecordBox &box, const ImageView &view,
                       const Twips &twips);

// Holds PosnTop/PosnLeft inside the zoomed scan, scrolls the view when the box comes near or past
// an edge of it, places Frame1 on the client area (box.Left/Top) and ends a pause. dropped: the user
// put the box down with the mouse where it is seen: the view stays where it stands while the box
// lies wholly in it, so that the scan does not move under a box dropped near an edge of the view.
void EnsureFrameVisible(Calibration &c, RecordBox &box, FormModel &form, ImageView &view, const Twips &twips,
                        bool dropped = false);

// The view's Scrolled event: the program's own scroll is let pass once; a scroll by the user parks
// the box at the view's top-left corner with "Press any key to resume" below it.
void OnScrolled(Calibration &c, RecordBox &box, FormModel &form, const ImageView &view);

} // namespace KeepInView
