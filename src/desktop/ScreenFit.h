#pragma once

#include <QMargins>

class QWidget;

// Where a top-level window stands on its screen.
namespace ScreenFit {

// Whether the window manager's frame round the window is known.
bool framed(const QWidget &window);
// The window manager's frame round the window, or a guess at it before the window has one.
QMargins frameOf(const QWidget &window);

// Moves the window so that its frame stands in the middle of its screen's available area (its
// top-left corner inside the area when the window is larger).
void centre(QWidget &window);

} // namespace ScreenFit
