/*
 * Works out the next zoom from a request, hands it to the view and rescales the lengths stored in
 * twips on the zoomed scan, so that the box stays over the same print. The old Scale has to be
 * read before it is overwritten, since the ratio of new to old carries the calibration along. Box
 * width and button states then follow from the zoom the view reports.
 */
#include "geometry/Zoom.h"

#include "platform/ImageView.h"
#include "presentation/BoxLayout.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"

using Numeric::round32;

namespace Zoom {

// Rises by 10 up to 100, by 25 up to 250 and by 50 up to 800, as percentages of fitScale: with
// fitScale 40, index 11 gives 125 * 40 / 100 = 50.
std::array<float, 28> zoomSteps(float fitScale) {
    std::array<float, 28> steps{};
    for (int i = 1; i <= 27; ++i) {
        double percent;
        if (i <= 10)
            percent = i * 10;
        else if (i <= 16)
            percent = 125 + 25 * (i - 11);
        else
            percent = 300 + 50 * (i - 17);
        // Held in single precision, as Scale is, so that a step taken compares equal next time.
        steps[i] = static_cast<float>(percent * fitScale / 100);
    }
    return steps;
}

void ApplyZoom(RunState &s, double request) {
    ImageView *im = s.im;
    if (!im)
        return;
    ZoomState &z = s.zoom;
    Calibration &c = s.calib;
    const auto steps = zoomSteps(z.FitScale);
    const float old = z.Scale;
    float now;
    if (request >= 10) {
        now = static_cast<float>(double(z.FitScale) * request / 100);
    } else if (request == 1) {
        now = steps[27];
        // Strictly greater, so that standing on a step moves on to the next one.
        for (int i = 1; i <= 27; ++i)
            if (steps[i] > old) {
                now = steps[i];
                break;
            }
    } else if (request == -1) {
        now = steps[1];
        for (int i = 27; i >= 1; --i)
            if (steps[i] < old) {
                now = steps[i];
                break;
            }
    } else {
        now = static_cast<float>(im->ZoomFactor() * 100);
    }

    z.Scale = now;
    im->SetZoom(double(now) / 100);

    if (old > 0) {
        // From 40 to 50 the ratio is 1.25, and a ColTop of 2000 becomes 2500.
        const double ratio = double(now) / old;
        for (int k = 1; k <= s.layout.NumColumns && k <= 6; ++k)
            if (c.ColTop[k] > 0) {
                c.ColTop[k] = round32(c.ColTop[k] * ratio);
                c.ColLeft[k] = round32(c.ColLeft[k] * ratio);
            }
        if (c.LineIncrTop > 0)
            c.LineIncrTop = static_cast<float>(c.LineIncrTop * ratio);
        c.LineIncrLeft = static_cast<float>(c.LineIncrLeft * ratio);
        c.PosnLeft = round32(c.PosnLeft * ratio);
        c.PosnTop = round32(c.PosnTop * ratio);
    }

    double width = im->ZoomFactor() * im->ImageWidth() * c.BoxPerCent;
    if (width > 0.8 * im->Width())
        width = 0.8 * im->Width();
    s.box.Width = round32(width);
    BoxLayout::RequestResize(s);

    const double shown = im->ZoomFactor() * 100;
    // The 1% margin keeps rounding from leaving a button enabled at its limit.
    s.form.ZoomInEnabled = z.MaxScale * 0.99 > shown;
    s.form.ZoomOutEnabled = z.MinScale * 1.01 < shown;
    s.pending.keepInView = true;
}

void ZoomIn_Click(RunState &s) {
    ApplyZoom(s, 1);
}

void ZoomOut_Click(RunState &s) {
    ApplyZoom(s, -1);
}

} // namespace Zoom
