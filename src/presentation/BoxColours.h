#pragma once

#include <QColor>

struct RunState;

// The six colours of the record box ("Orange", "Grey", "Mauve", "Blue", "Green", "Brown").
namespace BoxColours {

// Colour 1..6; 0 and anything else is black (never chosen).
QColor colour(int index);

// Makes colour index (1..6) current: the box's background, the ticked menu item, the labels laid
// out again.
void ApplyBoxColour(RunState &s, int index);

} // namespace BoxColours
