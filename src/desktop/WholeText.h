#pragma once

class QLabel;

// Labels placed by hand in twips take their designed place as the least they get: where the text
// needs more at the screen's fonts and scale, the label grows downward until it shows whole.
namespace WholeText {

// The height (pixels) the label needs for its whole text at its width, wrapped when it wraps.
int neededHeight(const QLabel &label);
// Makes the label at least neededHeight high, its top kept; returns the pixels it grew by.
int growDown(QLabel &label);

} // namespace WholeText
