#include "transcription/ScanTypes.h"

#include "transcription/Numeric.h"

namespace ScanTypes {

int ExpectedEntries(const PeriodLayout &layout) {
    switch (layout.NumColumns) {
    case 1:
        return 40;
    case 2:
        return layout.ScanType == TwoPages ? 80 : 160;
    case 3:
        return 375;
    case 4:
        return 320;
    case 6:
        return 750;
    default:
        return 0;
    }
}

bool SetScanTypes(PeriodLayout &layout, int columns, int page, bool surnameOwnLine) {
    if (page >= 1 && page <= 9) {
        layout.ScanType = ByPageOption[page];
        const int n = page >= 8 ? Numeric::round32(columns / 2.0) : columns;
        // No column option chosen (or a count the geometry cannot use): keep the columns there were.
        if (n >= 1 && n <= 6)
            layout.NumColumns = static_cast<qint16>(n);
    }
    if (surnameOwnLine == layout.SurnameOwnLine)
        return false;
    layout.SurnameOwnLine = surnameOwnLine;
    return true;
}

} // namespace ScanTypes
