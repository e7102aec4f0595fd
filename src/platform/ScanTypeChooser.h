#pragma once

#include <QString>

// The modal scan-type question: which part of a page (or which pages) the scan shows, how many index
// columns it holds and whether surnames stand on a line of their own. The real one is the scan-type
// dialog; tests script the answer.
class ScanTypeChooser {
public:
    // However the dialog closes, this is what it shows: columns 1..3, or 2, 4, 6 for the double-page
    // options (0 when none is selected); page the page option 1..9 (0 when none).
    struct Choice {
        int columns = 0;
        int page = 0;
        bool surnameOwnLine = false;
    };

    virtual ~ScanTypeChooser() = default;
    // Opens on the layout given (the present one, or the one the page plainly shows) and waits for
    // the user; why, when not empty, says why that layout is preselected.
    virtual Choice choose(int scanType, int numColumns, bool surnameOwnLine, const QString &why) = 0;
};
