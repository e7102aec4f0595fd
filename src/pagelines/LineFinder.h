#pragma once

#include <QList>
#include <QPointF>
#include <QSize>
#include <functional>

class QImage;

// Finds the printed text lines of an index page from its pixels: the page's skew, the columns'
// left edges, the line pitch and, per column, the lines that sit on the column's grid of printed
// lines. Knows nothing of transcriptions or widgets.
//
// Coordinates: image space is pixels of the picture as loaded, origin at its top-left corner. The
// finder works in a page space turned by -skew about the picture's centre, where the printed lines
// run level and the columns' left edges stand upright; pointAt() maps back to image space.
namespace PageLines {

// What the caller knows of the page: how many columns to expect and over how many pages of the
// scan they are spread (2 for a scan of two facing pages). 0 columns: the finder takes the number
// that fits best.
struct Hints {
    int columns = 0;
    int pages = 1;
};

struct Column {
    double left = 0;         // page space x of the column's left edge
    double grid0 = 0;        // page space y of the baseline of grid line 0 (the column's first line)
    int lines = 0;           // grid lines from the first printed line to the last, both included
    QList<int> printed;      // grid indexes that carry ink, ascending (0 first, lines - 1 last)
    bool faintAbove = false; // grid line -1 may carry a short line too faint to be sure of
    // Per grid line, how far right of the column's edge its ink starts, in lines (pitches; left of
    // it negative); NoInk on a line that carries none. A surname at the edge (or out into the
    // gutter), an entry going on with it set in, a wrapped second line set in further.
    QList<double> indents;
    static constexpr double NoInk = -100;
};

struct Found {
    QSize size;             // the picture's size in pixels
    int pages = 1;          // the page was read as this many pages side by side
    int perPage = 0;        // of this many columns each
    double skewDegrees = 0; // turn of the print, clockwise on the screen is positive
    double pitch = 0;       // baseline to baseline, page space pixels
    double drop = 0;        // baseline to the bottom of the descenders, page space pixels
    QList<Column> columns;  // left to right
    double confidence = 0;  // 0..1; below Confident the result is not to be used
    static constexpr double Confident = 0.5;

    bool confident() const { return confidence >= Confident && !columns.isEmpty(); }

    // Image space point of the left edge of column c (0-based) just below the descenders of its grid
    // line n: where the top-left corner of a box under that line belongs.
    QPointF pointAt(int c, double n) const;
    // One grid line down the page, in image space pixels (x, y).
    QPointF lineStep() const;
    // Page space from image space and back.
    QPointF toPage(QPointF image) const;
    QPointF toImage(QPointF page) const;
};

// The page read once, as each layout it might have: one or two pages side by side, of one to three
// columns each. Every layout shares the skew; each has its own columns, pitch and confidence.
struct Reading {
    QSize size;
    double skewDegrees = 0;
    QList<Found> layouts;
    // The layout of `columns` columns in all over `pages` pages; not confident when it was not read.
    Found layout(int columns, int pages) const;
};

// Any picture format; pictures that hold no readable index page give no confident layout. Reads
// every pixel once, on every thread the machine has; the rest works on a reduced copy.
// cancelled: asked between the stages; once it says yes, what was read so far is returned.
Reading read(const QImage &image, const std::function<bool()> &cancelled = {});

// The one layout the hints name.
Found find(const QImage &image, const Hints &hints = {});

} // namespace PageLines
