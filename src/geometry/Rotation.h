#pragma once

struct RunState;

// Turning the scan in small steps until its lines run level.
namespace Rotation {

constexpr float Step = 0.4f; // degrees per click; positive turns anticlockwise

// Adds step to the total angle and shows the scan turned by the total from the picture as loaded
// (never by repeated small turns), puts the box back where it stood and, once per scan, tells the
// user to repeat the turn and then recalibrate.
void RotateScan(RunState &s, float step);

inline void RotateLeft_Click(RunState &s) {
    RotateScan(s, Step);
}
inline void RotateRight_Click(RunState &s) {
    RotateScan(s, -Step);
}

} // namespace Rotation
