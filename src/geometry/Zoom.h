#pragma once

#include <array>

struct RunState;

// The scan view's zoom in fixed steps of FitScale, with the calibration and the box position carried
// along (all of them are twips on the zoomed scan).
namespace Zoom {

// request >= 10: that percent of FitScale; exactly 1: one step in; exactly -1: one step out; any
// other value keeps the view's zoom and only brings the box and the buttons in line with it.
void ApplyZoom(RunState &s, double request);

void ZoomIn_Click(RunState &s);  // "In (F11)", "Zoom in (F11)", F11
void ZoomOut_Click(RunState &s); // "Out (F12)", "Zoom out (F12)", F12

// The 27 steps as zoom percents (index 1..27; 0 unused) for this FitScale.
std::array<float, 28> zoomSteps(float fitScale);

} // namespace Zoom
