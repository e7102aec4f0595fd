#pragma once

#include "transcription/PeriodLayout.h"

// The scan-type choice: what part of the printed page or pages the scan shows.
namespace ScanTypes {

// The number of entries a full scan of this layout holds (0 for a column count it does not know).
int ExpectedEntries(const PeriodLayout &layout);

// Applies the dialog's choice: page is the page option 1..9, columns the column count the chosen
// column option stands for (for the single pages of a double scan, the count of both pages).
// A page outside 1..9 changes neither ScanType nor NumColumns; a column count that does not give
// 1..6 columns leaves NumColumns as it was. Returns true when SurnameOwnLine changed: the caller
// then recomputes the line jumps (CalcLineJump).
bool SetScanTypes(PeriodLayout &layout, int columns, int page, bool surnameOwnLine);

} // namespace ScanTypes
