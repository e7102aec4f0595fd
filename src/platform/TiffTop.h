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
