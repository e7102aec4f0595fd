#pragma once

#include <QtGlobal>
#include <array>

class QImage;

// Brightness, contrast and gamma of the scan as shown, and the stretch of its own grey range ("Auto
// levels"). They change only how the picture is drawn, never the picture. The stretch is taken on the
// picture's greys; the others act on the greys as shown, so that brighter is brighter on a negative too.
struct ImageAdjust {
    static constexpr int MinBrightness = -50, MaxBrightness = 50, BrightnessStep = 5;
    static constexpr int MinContrast = -50, MaxContrast = 200, ContrastStep = 10;
    static constexpr int MinGamma = 30, MaxGamma = 300, GammaStep = 10, NoGamma = 100;

    int brightness = 0;      // percent of the grey range added
    int contrast = 0;        // percent more (or less) slope about the middle grey
    int gamma = NoGamma;     // hundredths; above 100 lightens the middle greys, below darkens them
    bool autoLevels = false; // the picture's own darkest and lightest greys stretched to black and white

    bool isNone() const { return brightness == 0 && contrast == 0 && gamma == NoGamma && !autoLevels; }
    bool operator==(const ImageAdjust &o) const {
        return brightness == o.brightness && contrast == o.contrast && gamma == o.gamma &&
               autoLevels == o.autoLevels;
    }
    bool operator!=(const ImageAdjust &o) const { return !(*this == o); }
    // Each value held within its range.
    ImageAdjust bounded() const;
};

// The greys of a picture between which all but its darkest and lightest half percent lie.
struct GreyRange {
    uchar low = 0, high = 255;
    bool operator==(const GreyRange &o) const { return low == o.low && high == o.high; }
};

namespace ImageAdjusting {

// From the luminance of a Grayscale8 or RGB32 picture; rows are sampled on a big one, so that a page
// costs a few milliseconds. The full range for an empty picture or one of a single grey.
GreyRange greyRange(const QImage &picture);

// Grey drawn (negative already applied when negate is on) to grey shown. Identity when adjust is none.
using ToneTable = std::array<uchar, 256>;
ToneTable toneTable(const ImageAdjust &adjust, GreyRange range, bool negate);

} // namespace ImageAdjusting
