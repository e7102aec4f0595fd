#pragma once

#include <cstdint>

struct RecordBox;
struct RunState;
struct Twips;

// Lays the record box's labels and handle out for its width and font size (twips, points).
namespace BoxLayout {

// Places NameBox, DistBox, NotesBox and ResizeBox for the box's width and the font size, then the
// heights (PlaceBoxLabels).
void ResizeFrame(RecordBox &b, std::int16_t fontSize, std::int16_t designHeight, const Twips &twips);
// The heights of the box and its labels from the font size and the notes' line count.
void PlaceBoxLabels(RecordBox &b, std::int16_t fontSize, std::int16_t designHeight);

// The box's width or font changed: the entry is shown anew, and its labels are laid out again when
// the event ends.
void RequestResize(RunState &s);

} // namespace BoxLayout
