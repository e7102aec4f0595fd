#pragma once

#include "pagelines/LineFinder.h"
#include "pagereading/FieldReader.h"
#include "state/FoundLines.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

struct PeriodLayout;
struct Transcription;

// On a scan of a half or a third of a page the transcription covers the whole page, and each column
// found shows a piece of a printed column: which entry stands at the top of each piece is told by
// reading the names printed on the piece's first lines and finding the one run of consecutive entries
// near where the part's geometry expects it whose typed names they match. A column is told only when
// one run matches clearly (several lines agreeing, none of the others close); else it is left
// untold, and a column out of order with the others leaves them all untold.
namespace PieceTops {

// The entry numbers, first to last, the top of column (1-based) of the part the layout's scan type
// names may be: a generous window around where the part cuts the page's columns of equal length.
struct Window {
    int from = 0, to = 0;
};
Window windowFor(const Transcription &m, const PeriodLayout &layout, int column);

// One line of the piece as read: its grid line, its text ("" when nothing was read) and the reader's
// confidence in it (0..100).
struct LineRead {
    int gridLine = 0;
    QString text;
    int confidence = 0;
};

// The top of one column from its first printed lines as read, within the window of entries.
PieceTop match(const Transcription &m, const PeriodLayout &layout, const QList<LineRead> &lines,
               bool faintAbove, Window window);

// Every column of found (the part's layout on scan, image pixels of the scan as loaded), read with
// reader; one PieceTop per column.
// cancelled: asked before each column and each line read; once it says yes, the columns not yet
// read are left untold.
QList<PieceTop> identify(const QImage &scan, const PageLines::Found &found, const Transcription &m,
                         const PeriodLayout &layout, FieldReader &reader,
                         const std::function<bool()> &cancelled = {});

} // namespace PieceTops
