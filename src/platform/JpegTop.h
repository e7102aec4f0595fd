#pragma once

#include <QImage>
#include <QString>

// The top rows of a sequential JPEG decoded at a reduced scale inside libjpeg: each
// 2^shift square of pixels (shift 1 to 3) comes out as one, which spares most of the decoder's work
// past reading the coefficients. rows is the picture rows wanted; the image holds them rounded down
// to whole squares (all rows of a picture no taller), ceil(width / 2^shift) pixels wide, as
// Format_Grayscale8 for a grey JPEG and Format_RGB32 for a colour one. A null image for other layouts
// (CMYK, progressive), a picture not of the size expected, or any error or warning on the way, so that a
// damaged file never shows as made-up pixels.
QImage readJpegTopReduced(const QString &path, QSize expected, int rows, int shift);
