#pragma once

#include <QImage>
#include <QVector>

namespace PrintedLines {
struct Place;
}

// One printed line cut out of the scan, straightened and enlarged, and what of it is ink.
namespace LineImage {

struct Strip {
    QImage image;              // 8-bit grey, the line along its width, its left edge the column's
    double scale = 1;          // strip pixels per scan pixel
    int threshold = 0;         // darker than this is ink; 0: no ink told from the paper
    int paper = 255, dark = 0; // the paper's level and the ink's
    QVector<int> ink;          // per strip column, the ink pixels in it (rules across the line left out)
    int left = -1, right = -1; // the first and last column with print; -1 none
};

// Strip pixels per scan pixel for print of pitch scan pixels a line: the reader does best with
// letters of about thirty pixels; small print is enlarged at most most times.
double scaleFor(double pitch, double most);

// The printed line linesUp lines above the entry's last (0 its last, 1 the one above ...), at
// scale strip pixels per scan pixel. levels: a line of the same entry whose paper and ink this one
// is told by (a line that holds only the end of a name has too little ink to tell them by itself).
Strip cut(const QImage &scan, const PrintedLines::Place &p, int linesUp, double scale,
          const Strip *levels = nullptr);

// The field from x0 to x1 (strip columns), trimmed to its print with a margin of paper; null when
// there is no print in it.
QImage field(const Strip &s, int x0, int x1);

// The middle of the white gap of at least minGap columns nearest to x, within reach; x when none.
int snapToGap(const Strip &s, int x, int reach, int minGap);

} // namespace LineImage
