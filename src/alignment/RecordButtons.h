#pragma once

struct Form1State;

// The footer's "Record", "Go to top of column" and "Adjust columns" buttons and "Re-calibrate".
// Each handler ends by giving the keys back to the main window.
namespace RecordButtons {

void NextRec_Click(Form1State &s);           // confirms a calibration stage, else the next entry
void PrevRec_Click(Form1State &s);           // the previous entry; nothing while calibrating
void TopCol_Click(Form1State &s, int index); // 1..6
void AdjCol_Click(Form1State &s, int index); // 0/1 third column left/right, 2/3 district left/right
void MenuCalibrate_Click(Form1State &s);

// The first entry of column c with the box under it; the notes emptied. No focus change.
void GoToColumnTop(Form1State &s, int column);

} // namespace RecordButtons
