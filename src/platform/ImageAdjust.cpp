/*
 * Measures the grey range of a picture and builds a 256-entry table from drawn grey to shown grey.
 * The range feeds the table's optional stretch; contrast, brightness and gamma follow in that
 * order, and the picture is only read.
 */
#include "platform/ImageAdjust.h"

#include <QImage>

#include <algorithm>
#include <cmath>

ImageAdjust ImageAdjust::bounded() const {
    ImageAdjust a = *this;
    a.brightness = std::clamp(a.brightness, MinBrightness, MaxBrightness);
    a.contrast = std::clamp(a.contrast, MinContrast, MaxContrast);
    a.gamma = std::clamp(a.gamma, MinGamma, MaxGamma);
    return a;
}

namespace ImageAdjusting {

GreyRange greyRange(const QImage &picture) {
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    if (picture.isNull() || (!grey && picture.format() != QImage::Format_RGB32))
        return {};
    // About two million pixels read: every row of a small picture, every n-th of a page.
    const qint64 pixels = qint64(picture.width()) * picture.height();
    // A page of 2480 by 3508 has 8,699,840 pixels, so every is 4 and rows 2, 6, 10 and so on are
    // counted.
    const int every = int(std::max<qint64>(1, pixels / 2000000));
    std::array<qint64, 256> count{};
    qint64 total = 0;
    for (int y = every / 2; y < picture.height(); y += every) {
        const uchar *line = picture.constScanLine(y);
        if (grey) {
            for (int x = 0; x < picture.width(); ++x)
                ++count[line[x]];
        } else {
            const auto *px = reinterpret_cast<const quint32 *>(line);
            for (int x = 0; x < picture.width(); ++x) {
                const quint32 p = px[x];
                // The weights add up to 256 and 128 rounds, so the shift keeps the result within 0
                // to 255: white gives 255.
                ++count[(((p >> 16) & 255) * 77 + ((p >> 8) & 255) * 150 + (p & 255) * 29 + 128) >> 8];
            }
        }
        total += picture.width();
    }
    const qint64 cut = total / 200; // half a percent
    GreyRange r;
    qint64 seen = 0;
    int low = 0;
    // Greys are passed over while their running count stays within the cut; the first to exceed it
    // is the bound.
    while (low < 255 && seen + count[size_t(low)] <= cut)
        seen += count[size_t(low++)];
    seen = 0;
    int high = 255;
    while (high > 0 && seen + count[size_t(high)] <= cut)
        seen += count[size_t(high--)];
    // A single grey stops both walks at the same value, and the full range is kept, avoiding a
    // zero-width stretch.
    if (high > low) {
        r.low = uchar(low);
        r.high = uchar(high);
    }
    return r;
}

ToneTable toneTable(const ImageAdjust &given, GreyRange range, bool negate) {
    ToneTable t;
    // Bounding first also keeps gamma above zero for the division below.
    const ImageAdjust a = given.bounded();
    const bool stretch = a.autoLevels && range.high > range.low;
    const double slope = 1.0 + a.contrast / 100.0, lift = a.brightness / 100.0;
    const double power = double(ImageAdjust::NoGamma) / a.gamma;
    for (int d = 0; d < 256; ++d) {
        double x = d / 255.0;
        if (stretch) {
            // On a negative the stretch is undone and redone around the inversion: with range 40
            // to 220, drawn 215 is picture grey 40, which stretches to 0 and shows as 255.
            const int v = negate ? 255 - d : d; // the picture's own grey
            double s = std::clamp(double(v - range.low) / double(range.high - range.low), 0.0, 1.0);
            x = negate ? 1.0 - s : s;
        }
        x = std::clamp((x - 0.5) * slope + 0.5 + lift, 0.0, 1.0);
        // Gamma 200 gives power 0.5, lifting 0.25 to 0.5. The clamp before it keeps the base from
        // being negative.
        if (a.gamma != ImageAdjust::NoGamma)
            x = std::pow(x, power);
        t[size_t(d)] = uchar(std::lround(x * 255.0));
    }
    return t;
}

} // namespace ImageAdjusting
