#include "pagereading/FieldCompare.h"

#include "transcription/TextFolding.h"

#include <algorithm>
#include <vector>

namespace FieldCompare {

namespace {

// A name's letters and the digits the reader may take them for, to one of each pair.
QChar nameClass(QChar c) {
    switch (c.unicode()) {
    case '0':
    case 'Q':
        return QLatin1Char('O');
    case '1':
    case '|':
    case '!':
        return QLatin1Char('I');
    case '5':
        return QLatin1Char('S');
    case '8':
        return QLatin1Char('B');
    case '2':
        return QLatin1Char('Z');
    case '6':
        return QLatin1Char('G');
    default:
        return c;
    }
}

QChar digitClass(QChar c) {
    switch (c.unicode()) {
    case 'O':
    case 'D':
    case 'Q':
        return QLatin1Char('0');
    case 'I':
    case 'L':
    case '|':
    case '!':
        return QLatin1Char('1');
    case 'S':
        return QLatin1Char('5');
    case 'B':
        return QLatin1Char('8');
    case 'Z':
        return QLatin1Char('2');
    case 'G':
        return QLatin1Char('6');
    default:
        return c;
    }
}

} // namespace

QString normalised(const QString &text, FieldKind kind) {
    const QString folded = TextFolding::ConvTo7BitASCII(text).toUpper();
    QString out;
    out.reserve(folded.size());
    for (const QChar c : folded) {
        // A code is a letter and a number: its number read as digits.
        const bool asDigit = kind == FieldKind::Digits || (kind == FieldKind::Code && !out.isEmpty());
        QChar k = asDigit ? digitClass(c) : nameClass(c);
        if (kind == FieldKind::Code && asDigit && c == QLatin1Char('Q'))
            k = QLatin1Char('9');
        if (kind == FieldKind::Digits ? k.isDigit() : k.isLetterOrNumber())
            out += k;
    }
    // A page or age is the number, whatever zeros the print sets before it.
    if (kind == FieldKind::Digits && !out.isEmpty()) {
        int i = 0;
        while (i + 1 < out.size() && out[i] == QLatin1Char('0'))
            ++i;
        out = out.mid(i);
    }
    return out;
}

bool agree(const QString &typed, const QString &read, FieldKind kind) {
    return normalised(typed, kind) == normalised(read, kind);
}

int distance(const QString &typed, const QString &read, FieldKind kind) {
    const QString a = normalised(typed, kind), b = normalised(read, kind);
    const int n = int(a.size()), m = int(b.size());
    // Edits with a swap of two neighbours counting one (optimal string alignment).
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (int i = 0; i <= n; ++i)
        d[size_t(i)][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][size_t(j)] = j;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                              d[size_t(i - 1)][size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = v;
        }
    return d[size_t(n)][size_t(m)];
}

} // namespace FieldCompare
