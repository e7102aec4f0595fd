/*
 * Turns the scan-type choice into layout fields, and those fields back into an entry count and a
 * phrase. SetScanTypes writes ScanType and NumColumns, which ExpectedEntries and describe then
 * read together, since for a two-page scan NumColumns counts the columns of both pages.
 */
#include "transcription/ScanTypes.h"

#include "transcription/Numeric.h"

namespace ScanTypes {

int ExpectedEntries(const PeriodLayout &layout) {
    switch (layout.NumColumns) {
    case 1:
        return 40;
    case 2:
        // Two columns are ambiguous: on a two-page scan each is a whole page of 40 entries (case
        // 1), otherwise they share one page of 160.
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
        // The single pages take half the count given: 6 columns on option 8 leave 3.
        const int n = page >= 8 ? Numeric::round32(columns / 2.0) : columns;
        // No column option chosen (or a count the geometry cannot use): keep the columns there were.
        if (n >= 1 && n <= 6)
            layout.NumColumns = static_cast<qint16>(n);
    }
    // False speaks of SurnameOwnLine alone; ScanType and NumColumns may already have changed
    // above.
    if (surnameOwnLine == layout.SurnameOwnLine)
        return false;
    layout.SurnameOwnLine = surnameOwnLine;
    return true;
}

QString describe(const PeriodLayout &layout) {
    const int n = layout.NumColumns;
    const QString columns = n == 1 ? QStringLiteral("1 column") : QStringLiteral("%1 columns").arg(n);
    switch (layout.ScanType) {
    case WholePage:
        return QStringLiteral("one page of ") + columns;
    case TwoPages:
        // NumColumns 6 reads as 3 columns each; 2 has its own text for the singular.
        return n == 2 ? QStringLiteral("two pages of 1 column each")
                      : QStringLiteral("two pages of %1 columns each").arg(n / 2);
    case LeftPage:
        return QStringLiteral("the left-hand page of two");
    case RightPage:
        return QStringLiteral("the right-hand page of two");
    case TopHalf:
        return QStringLiteral("the top half of a page");
    case BottomHalf:
        return QStringLiteral("the bottom half of a page");
    case TopThird:
        return QStringLiteral("the top third of a page");
    case MiddleThird:
        return QStringLiteral("the middle third of a page");
    case BottomThird:
        return QStringLiteral("the bottom third of a page");
    default:
        return QStringLiteral("a scan of type %1").arg(layout.ScanType);
    }
}

} // namespace ScanTypes
