/*
 * Maps a colour index to its RGB value and makes a chosen index current in the form and the box.
 */
#include "presentation/BoxColours.h"

#include "presentation/BoxLayout.h"
#include "state/RunState.h"

namespace BoxColours {

QColor colour(int index) {
    switch (index) {
    case 1:
        return QColor(255, 192, 128);
    case 2:
        return QColor(192, 192, 192);
    case 3:
        return QColor(192, 192, 255);
    case 4:
        return QColor(135, 181, 207);
    case 5:
        return QColor(103, 192, 116);
    case 6:
        return QColor(192, 158, 103);
    default:
        return QColor(0, 0, 0);
    }
}

void ApplyBoxColour(RunState &s, int index) {
    // Checked before anything is written, so colour()'s black for other indexes never reaches the
    // box.
    if (index < 1 || index > 6)
        return;
    s.form.BoxColourIndex = index; // also the one ticked item of the colour menu
    s.box.BackColor = colour(index);
    BoxLayout::RequestResize(s);
}

} // namespace BoxColours
