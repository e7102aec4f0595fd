#pragma once

class QWidget;

// Where a top-level window stands on its screen.
namespace ScreenFit {

// Moves the window so that its frame stands in the middle of its screen's available area.
void centre(QWidget &window);

} // namespace ScreenFit
