#pragma once

#include "transcription/PeriodPrint.h"

#include <QtGlobal>
#include <array>
#include <cstdint>

struct Calibration;
struct RecordBox;
struct RunState;
struct Twips;
class ImageView;

// Where the record box stands on the scan for an entry. Positions (PosnTop/PosnLeft, ColTop/ColLeft)
// are twips from the top-left corner of the zoomed scan, independent of scrolling.
namespace PageGeometry {

// The entry's printed lines and the printed entries, as the period prints them.
using PeriodPrint::NextPrintedEntry;
using PeriodPrint::PreviousPrintedEntry;
using PeriodPrint::PrintedEntry;
using PeriodPrint::Wraps;

// Printed lines from each entry to the entry before it (LineJump of every line 1..LineCount).
// colFirst: the first line of each calibrated column 1..6 (a column's top starts a new group of ten).
void CalcLineJump(Transcription &m, const PeriodLayout &layout, const std::array<std::int32_t, 7> &colFirst);

// PosnTop/PosnLeft from where Frame1 stands on the client area and the view's scroll offsets.
void GetFramePosn(Calibration &c, const RecordBox &box, const ImageView &im, const Twips &twips);

// Proposes PosnTop, PosnLeft and CurrentLine for a calibration target: 1..6 the first entry of that
// column, 10 the tenth entry of column 1 (which also sets LinesTo10th). Other targets do nothing.
// The caller shows the record; the box follows when the event ends.
void CalcFramePosn(RunState &s, int target);

// One entry forward (+1) or back (-1); the box follows by the printed lines the step returns.
void LineStep(RunState &s, int direction);

} // namespace PageGeometry
