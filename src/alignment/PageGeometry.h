#pragma once

#include <QtGlobal>

struct RunState;

// Where the record box stands on the scan for an entry. Positions (PosnTop/PosnLeft, ColTop/ColLeft)
// are twips from the top-left corner of the zoomed scan, independent of scrolling.
namespace PageGeometry {

// Printed lines from each entry to the entry before it (LineJump of every line 1..LineCount).
void CalcLineJump(RunState &s);

// The first line holding entry number entry; LineCount + 1 when none and entry >= 1, else 0.
qint16 LineOfEntry(const RunState &s, int entry);

// PosnTop/PosnLeft from where Frame1 stands on the client area and the view's scroll offsets.
void GetFramePosn(RunState &s);

// Proposes PosnTop, PosnLeft and CurrentLine for a calibration target: 1..6 the first entry of that
// column, 10 the tenth entry of column 1 (which also sets LinesTo10th). Other targets do nothing.
// Frame1 is not moved: the caller shows the record and runs EnsureFrameVisible.
void CalcFramePosn(RunState &s, int target);

// One entry forward (+1) or back (-1); the box follows by the printed lines the step returns.
void LineStep(RunState &s, int direction);

} // namespace PageGeometry
