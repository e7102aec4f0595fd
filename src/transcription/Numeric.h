#pragma once

#include <QString>
#include <cmath>
#include <cstdint>

// Number rules shared by the reader, the settings store and the geometry.
namespace Numeric {

// Parses text as a number the way stored settings and transcription fields are read: blanks
// around, optional sign, digits, optional point and fraction, optional exponent. At least one
// digit before the exponent. Returns false for anything else, and for a number too large for a
// double; one too small for a double reads as 0. value is left alone when it returns false.
bool parse(const QString &text, double &value);
inline bool isNumeric(const QString &text) {
    double v;
    return parse(text, v);
}

// Nearest whole number, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline double roundEven(double x) {
    return std::nearbyint(x);
}
// Out-of-range values are clamped; NaN gives 0.
inline std::int32_t round32(double x) {
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    if (r > 2147483647.0)
        return INT32_MAX;
    if (r < -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(r);
}
// Rounded to 16 bits, as a 16-bit field would hold it (values out of range are clamped; NaN gives 0).
inline std::int16_t round16(double x) {
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    if (r > 32767.0)
        return 32767;
    if (r < -32768.0)
        return -32768;
    return static_cast<std::int16_t>(r);
}

} // namespace Numeric
