#pragma once

#include "platform/ReportLine.h"

#include <QFont>
#include <QMargins>
#include <QVector>
#include <functional>

class QPainter;

// How the report is set on paper: one line after the other in one fixed-pitch font, a new page when
// the next line would not fit, each page numbered at its foot. Works on any paint device, so a test can
// record what is drawn.
namespace ReportDrawing {

// Courier New, 10 points (the fonts package's metric twin stands in for it).
QFont reportFont();

// The margins of every page, in millimetres: room for a printer's own unprintable edge.
QMarginsF pageMargins();

// The report's lines that fit on a page of pageHeight device pixels, at least one; below them a blank
// line and the page number.
int linesPerPage(const QPainter &painter, double pageHeight);

// The page number at the foot of each page: "Page 2 of 7".
QString pageNumber(int page, int pages);

// The lines as they go on a page pageWidth device pixels wide: a line too long for it goes on over as
// many further lines as it needs, so nothing is cut off at the margin.
QVector<ReportLine> fitToWidth(const QPainter &painter, double pageWidth, const QVector<ReportLine> &lines);

// Draws lines (fitted to the width) from the top of a page pageWidth × pageHeight device pixels (the
// printable area, the painter's origin at its top left), each page's number at its foot; newPage is
// called before each further page and returns false when the device refused it, which ends the
// drawing. Returns the number of pages begun, or 0 when a new page was refused.
int draw(QPainter &painter, double pageWidth, double pageHeight, const QVector<ReportLine> &lines,
         const std::function<bool()> &newPage);

} // namespace ReportDrawing
