#pragma once

#include "transcription/PeriodLayout.h"

// The scan-type choice: what part of the printed page or pages the scan shows.
namespace ScanTypes {

// The codes of PeriodLayout::ScanType, as the settings store keeps them.
enum Code : qint16 {
    WholePage = 1,
    TopHalf = 21,
    BottomHalf = 22,
    TopThird = 31,
    MiddleThird = 32,
    BottomThird = 33,
    TwoPages = 40,
    LeftPage = 41,  // the left-hand page of a two-page scan
    RightPage = 42, // the right-hand page of a two-page scan
};

// The scan-type dialog's page options 1..9 in order, and the option of a code (0 for none).
constexpr qint16 ByPageOption[10] = {0,           WholePage,   TopHalf,  BottomHalf, TopThird,
                                     MiddleThird, BottomThird, TwoPages, LeftPage,   RightPage};
constexpr int pageOptionOf(int code) {
    for (int k = 1; k <= 9; ++k)
        if (ByPageOption[k] == code)
            return k;
    return 0;
}
// A scan of two printed pages side by side, or of one page of such a scan.
constexpr bool isDoublePage(int code) {
    return code == TwoPages || code == LeftPage || code == RightPage;
}

// The number of entries a full scan of this layout holds (0 for a column count it does not know).
int ExpectedEntries(const PeriodLayout &layout);

// Applies the dialog's choice: page is the page option 1..9, columns the column count the chosen
// column option stands for (for the single pages of a double scan, the count of both pages).
// A page outside 1..9 changes neither ScanType nor NumColumns; a column count that does not give
// 1..6 columns leaves NumColumns as it was. Returns true when SurnameOwnLine changed: the caller
// then recomputes the line jumps (CalcLineJump).
bool SetScanTypes(PeriodLayout &layout, int columns, int page, bool surnameOwnLine);

// What a scan of this layout shows, for a note: "one page of 3 columns", "the left-hand page of two".
QString describe(const PeriodLayout &layout);

} // namespace ScanTypes
