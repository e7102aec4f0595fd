#pragma once

#include "platform/ImageAdjust.h"

#include <QImage>
#include <QRect>

#include <atomic>
#include <vector>

class QThreadPool;

// Drawing the scan as shown. Three spaces:
// - image space: pixels of the picture as loaded;
// - level space: pixels of a copy downscaled by 2^shift (shift 0 is the picture itself);
// - display space: pixels of the picture as shown (zoomed, then turned about its centre within its
//   own size, then mirrored), origin at its top-left, extent displaySize(). Scroll offsets are
//   display pixels, so a viewport pixel p shows display pixel p + scroll.
// Pictures are Format_Grayscale8 or Format_RGB32.
namespace ScanRender {

struct Look {
    QSize imageSize;     // image space
    double zoom = 1.0;   // display pixels per image pixel
    double degrees = 0;  // positive turns anticlockwise
    bool mirror = false; // left to right, after turning
    bool negate = false;
    bool smooth = true; // bilinear rather than nearest sampling
    // Applied through one table of 256 greys as each row is drawn, after the negative.
    ImageAdjust adjust;
    GreyRange range; // the picture's own, for adjust.autoLevels
};

// Affine map from a display pixel (its centre) to level space, and level space's extent.
struct SampleMap {
    double u0 = 0, v0 = 0;        // level coordinates of display pixel (0, 0)'s centre
    double duX = 1, dvX = 0;      // change for one display pixel to the right
    double duY = 0, dvY = 1;      // change for one display pixel down
    double width = 0, height = 0; // the picture's extent in level space
};

QSize displaySize(const QSize &image, double zoom);
SampleMap sampleMap(const Look &look, int shift);
// Smallest copy that still has at least one level pixel per display pixel (0 when antiAlias is off).
int levelShift(double zoom, bool antiAlias);
// Each 2^shift square of pixels averaged into one. Big jobs are shared out over pool (the global
// pool when null). Background jobs may be given hold: while it is above 0 they pause between rows,
// leaving the cores to a frame being painted.
QImage boxDownscale(const QImage &picture, int shift, QThreadPool *pool = nullptr,
                    const std::atomic<int> *hold = nullptr);
// The copies for every shift from first to last (1 <= first <= last) in one pass over the picture, the
// same pixels as boxDownscale gives for each; element i is the copy for shift first + i. Empty when
// one of them cannot be allocated.
std::vector<QImage> boxDownscales(const QImage &picture, int first, int last, QThreadPool *pool = nullptr,
                                  const std::atomic<int> *hold = nullptr);
// The display pixels of rect drawn from the level copy; outside the turned picture is white
// (inverted and adjusted with the picture). pool and hold as for boxDownscale.
QImage render(const QImage &level, int shift, const Look &look, const QRect &rect,
              QThreadPool *pool = nullptr, const std::atomic<int> *hold = nullptr);
// The same pixels as render, as Format_RGB32 (a grey picture drawn grey), which the screen takes
// without conversion, in the top-left rect.size() of the image returned. That image is frame
// itself when frame is RGB32, large enough and not shared (hand it in with std::move): a view that
// keeps its last frame neither allocates nor frees a screenful on every paint.
QImage renderForScreen(const QImage &level, int shift, const Look &look, const QRect &rect,
                       QImage frame = QImage(), QThreadPool *pool = nullptr);
// The part of a grey copy as Format_RGB32, in the top-left part.size() of the image returned, frame
// reused as for renderForScreen. The screen takes a grey picture only through a slow conversion of its
// own, so a grey ready copy is drawn through this. Null when copy is not grey or part not inside it.
QImage copyForScreen(const QImage &copy, const QRect &part, QImage frame = QImage(),
                     QThreadPool *pool = nullptr);
// The grey copy's pixels from `from` on widened into the whole of target (32-bit: RGB32 or ARGB32, plain
// or premultiplied, which hold an opaque grey alike), on the calling thread alone: so little work a
// pixel that a frame would only wait for helpers. False, and target untouched, when copy is not grey,
// target is not 32-bit or copy does not reach over the whole of it.
bool widenInto(const QImage &copy, const QPoint &from, QImage &target);

} // namespace ScanRender
