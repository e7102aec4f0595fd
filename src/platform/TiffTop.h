#pragma once

#include <QImage>
#include <QString>

// The top rows of a TIFF's first page, read with libtiff strip by strip, so that the rest of the page
// is neither read nor decoded (Qt's reader has no clipped read for TIFF: it decodes the whole page and
// cuts the part out). Only the layouts scans come in, whose rows Qt's reader gives the same pixels:
// bilevel and 8-bit grey as Format_Grayscale8, 8-bit RGB as Format_RGB32, in strips, stored top row
// first, coded plainly, with LZW, PackBits, deflate or fax coding. A null image for any other layout,
// a page not of the size expected, or any error on the way; libtiff's messages are kept quiet.
QImage readTiffTop(const QString &path, QSize expected, int rows);

// The same top reduced to ScanRender's level copy of that shift (1 to 3) as its strips come, without the
// full rows ever held: each 2^shift square of pixels averaged into one, the very pixels boxDownscale
// gives the whole picture's, its rows the top's rounded down to whole squares (all of a page no
// taller). Null as readTiffTop is.
QImage readTiffTopReduced(const QString &path, QSize expected, int rows, int shift);
