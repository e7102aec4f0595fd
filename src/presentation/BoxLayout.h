#pragma once

struct RunState;

// Lays the record box's labels and handle out for its width and font size.
namespace BoxLayout {
// Places NameBox, DistBox, NotesBox and ResizeBox, sets the heights, the measuring font, shows the
// current entry again and refreshes the diagnostics panel.
void ResizeFrame(RunState &s);
// The heights of the box and its labels from the font size and the notes' line count.
void PlaceBoxLabels(RunState &s);
} // namespace BoxLayout
