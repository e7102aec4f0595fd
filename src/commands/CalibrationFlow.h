#pragma once

#include <QString>

struct Calibration;
struct PeriodLayout;
struct RunState;

// The calibration dialogue: the user places the box under the first and the tenth entry of column 1,
// then under the first entry of each further column, confirming each with ENTER.
namespace CalibrationFlow {

// The scan-type question (s.scanTypes) on the present layout; its answer is applied to the layout
// and the line jumps follow.
void AskScanTypes(RunState &s);

// With CalibStage 0 starts a calibration (stage 1); otherwise confirms the current stage.
void CalibrateTextbox(RunState &s);

// The line finder has answered: a first stage still where the layout guessed is proposed again.
void LinesFound(RunState &s);

// The box as the first stage put it, under the entry it chose: the user has not gone on by hand.
bool FirstStageUntouched(const RunState &s);

// The page was lined up from its print (every column's lines found, its entries fitting them and its
// first entries read as typed): the calibration c, made as the stages would make it with every
// proposal accepted, is taken without a key, and checking starts on entry 1. Nothing is done once
// the user has begun the stages themselves (the first stage no longer as proposed).
bool LinedUpFromPrint(RunState &s, const Calibration &c);
// The same in shown, the layout the page plainly shows, where the file name's guess (no first stage
// found in it) could not be lined up: the scan type becomes shown's, as if chosen with C, and the
// note says so. Nothing is done once the user has moved the box or chosen an entry.
bool LinedUpFromPrint(RunState &s, const Calibration &c, const PeriodLayout &shown);
// The box's note on such a page: how it was lined up, and the key that calibrates by hand instead;
// lined up in the layout shown instead of the one guessed, which layout and why.
QString linedUpNote();
QString linedUpNote(const PeriodLayout &shown, const PeriodLayout &guessed);

// The note that the flags of the scan's last check were put back ("3 flagged entries restored"), and
// how many of them found no line (their entry's text is gone): "1 remembered flag could not be placed".
QString flagsRestoredNote(int count, int unplaced = 0);

// The instructions shown under the record at each stage.
QString firstEntryInstruction(const PeriodLayout &layout); // stage 1
QString tenthEntryInstruction();                           // stage 2
QString columnInstruction(int column);                     // the first entry of column 2..6

} // namespace CalibrationFlow
