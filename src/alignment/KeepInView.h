#pragma once

struct RunState;

// Keeps the record box on the scan and in sight, and the pause after a scroll made by the user.
namespace KeepInView {

// Holds PosnTop/PosnLeft inside the zoomed scan, scrolls the view when the box comes near or past
// an edge of it, places Frame1 on the client area and ends a pause. Ends with DiagBoxRefresh.
void EnsureFrameVisible(RunState &s);

// The view's Scrolled event: the program's own scroll is let pass once; a scroll by the user parks
// the box at the view's top-left corner with "Press any key to resume" below it.
void OnScrolled(RunState &s);

} // namespace KeepInView
