#pragma once

struct RunState;

// The footer's "Record", "Go to top of column" and "Adjust columns" buttons and "Re-calibrate".
namespace RecordButtons {

void NextRec_Click(RunState &s);           // confirms a calibration stage, else the next entry
void PrevRec_Click(RunState &s);           // the previous entry; nothing while calibrating
void TopCol_Click(RunState &s, int index); // 1..6
void AdjCol_Click(RunState &s, int index); // 0/1 third column left/right, 2/3 district left/right
void MenuCalibrate_Click(RunState &s);

// The first entry of column c with the box under it; the notes emptied.
void GoToColumnTop(RunState &s, int column);

} // namespace RecordButtons
