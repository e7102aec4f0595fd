#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;

// The ink of a scan counted in vertical strips: one row per picture row, `blocks` strips across.
// Ink is told from paper against the paper's own brightness where it lies (a background estimate
// that follows uneven light and the shadow of a fold), so faint grey print counts as well as black;
// what lies off the page (a scanner's dark border) counts as no ink.
namespace PageLines {

struct Strips {
    int rows = 0, blocks = 0;
    double blockWidth = 0; // image pixels
    std::vector<std::uint16_t> ink;
    std::uint16_t at(int y, int b) const {
        return ink[std::size_t(y) * std::size_t(blocks) + std::size_t(b)];
    }
};

// Empty strips (rows 0) when the picture holds no paper with print on it: blank, black, or a
// picture whose darkest parts are no darker than its grain. Rows are counted on every thread the
// machine has.
Strips countInk(const QImage &grey, int blocks);

} // namespace PageLines
