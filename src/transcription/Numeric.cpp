#include "transcription/Numeric.h"

namespace Numeric {

bool parse(const QString &text, double &value) {
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    auto digitAt = [&](int k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (digitAt(i)) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (digitAt(i)) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" fail.
    if (digits == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (!digitAt(i))
            return false;
        while (digitAt(i))
            ++i;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok && v == 0) {
        // Too small for a double: the conversion refuses it, but it is a number, and zero.
        value = t.startsWith(QLatin1Char('-')) ? -0.0 : 0.0;
        return true;
    }
    // Too large, such as 1e999: value must stay as the caller had it.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace Numeric
