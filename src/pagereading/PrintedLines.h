#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QVector>

#include "state/EntryLayout.h"

struct Calibration;
struct PeriodLayout;
struct Transcription;

// Where each entry is printed on the scan, from the calibration: the place of its box (the foot of
// its last printed line at the column's left edge), the way along and down its lines, and the room
// its column has to the right. Image pixels of the scan as loaded, origin at its top-left corner.
namespace PrintedLines {

struct Place {
    int line = 0;         // the entry's line in the transcription
    int column = 0;       // 1..6
    QPointF foot;         // the box's place: the column's left edge at the foot of the entry's last line
    QPointF along;        // one pixel along the printed line (unit vector)
    QPointF down;         // one pixel down the column (unit vector)
    double pitch = 0;     // pixels from one printed line to the next
    double width = 0;     // pixels from the column's left edge to the next column's
    int printedLines = 1; // the entry's printed lines (2 when its name or third column wraps)
    bool heading = false; // a new surname printed on its own line above the entry
    // Typed with a new surname that the print does not head: it goes on with the surname above.
    bool continuesSurname = false;
};

// The calibration as it stands on the view: twips on the picture zoomed by zoomFactor and turned by
// rotation degrees (anticlockwise) about its centre; the picture's size in pixels.
struct View {
    double zoomFactor = 1;
    double twipsPerPixelX = 15, twipsPerPixelY = 15;
    double rotation = 0;
    QSizeF imageSize;
};

// An entry the calibration lays on no printed line of the scan, and why.
struct LeftOut {
    enum class Why {
        NoColumn, // before the first column's first entry, or in a column too narrow to hold a line
        OffScan,  // its printed lines fall outside the scan, or its column is cut off at the scan's edge
    };
    int line = 0;
    Why why = Why::NoColumn;
};

// Every entry of the calibrated columns whose printed lines lie on the scan, in the order of the
// transcription; leftOut (when given) gets every other entry the print sets down, in the same order. Nothing
// (and nothing left out) when the calibration is not complete. withoutHeading: the lines of the entries the
// print sets down without the surname heading their typing gives them (a surname mistyped within its group,
// as the columns' placement on the lines found tells): those and every entry below them in their column stand
// a line higher than the typing puts them. printedAs: where the columns were aligned to the lines found,
// every entry the print sets down otherwise than typed (its jump, lines and heading as printed; one not
// printed left out); withoutHeading is then among them.
QVector<Place> placesOf(const Transcription &m, const PeriodLayout &layout, const Calibration &c,
                        const View &view, const QList<int> &withoutHeading = {},
                        const QList<EntryLayout> &printedAs = {}, QVector<LeftOut> *leftOut = nullptr);

} // namespace PrintedLines
