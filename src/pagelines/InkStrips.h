#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class QImage;

// The ink of a scan counted in vertical strips: one row per picture row, `blocks` strips across.
// Ink is told from paper against the paper's own brightness where it lies (a background estimate
// that follows uneven light and the shadow of a fold), so faint grey print counts as well as black;
// what lies off the page (a scanner's dark border) counts as no ink.
namespace PageLines {

// An allocator that leaves new elements unset: a page's strips are megabytes that every maker
// writes in full on all its threads, and setting them to zero first took a serial pass over them.
template <typename T> struct Unset : std::allocator<T> {
    template <typename U> struct rebind { using other = Unset<U>; };
    using std::allocator<T>::allocator;
    template <typename U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <typename U, typename... Args> void construct(U *p, Args &&...args) {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

struct Strips {
    int rows = 0, blocks = 0;
    double blockWidth = 0;                                // image pixels
    std::vector<std::uint16_t, Unset<std::uint16_t>> ink; // resize() leaves the new ones unset
    std::uint16_t at(int y, int b) const {
        return ink[std::size_t(y) * std::size_t(blocks) + std::size_t(b)];
    }
};

// Empty strips (rows 0) when the picture holds no paper with print on it: blank, black, or a
// picture whose darkest parts are no darker than its grain. Rows are counted on every thread the
// machine has.
Strips countInk(const QImage &grey, int blocks);

} // namespace PageLines
