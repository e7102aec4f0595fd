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

namespace {

// The reduced text, and for each of its characters the index of the character it came from.
struct Reduced {
    QString text;
    QVector<int> from;
};

Reduced reduce(const QString &text, FieldKind kind) {
    const QString folded = TextFolding::ConvTo7BitASCII(text).toUpper();
    Reduced out;
    out.text.reserve(folded.size());
    for (int i = 0; i < folded.size(); ++i) {
        const QChar c = folded[i];
        // A code is a letter and a number: its number read as digits.
        const bool asDigit = kind == FieldKind::Digits || (kind == FieldKind::Code && !out.text.isEmpty());
        QChar k = asDigit ? digitClass(c) : nameClass(c);
        if (kind == FieldKind::Code && asDigit && c == QLatin1Char('Q'))
            k = QLatin1Char('9');
        if (kind == FieldKind::Digits ? k.isDigit() : k.isLetterOrNumber()) {
            out.text += k;
            out.from << i;
        }
    }
    // A page or age is the number, whatever zeros the print sets before it.
    if (kind == FieldKind::Digits) {
        int i = 0;
        while (i + 1 < out.text.size() && out.text[i] == QLatin1Char('0'))
            ++i;
        out.text = out.text.mid(i);
        out.from = out.from.mid(i);
    }
    return out;
}

} // namespace

QString normalised(const QString &text, FieldKind kind) {
    return reduce(text, kind).text;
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

int doubtConfidence(const QString &typed, const QString &read, const QVector<int> &characters, int confidence,
                    FieldKind kind) {
    const Reduced ra = reduce(typed, kind), rb = reduce(read, kind);
    const QString &a = ra.text, &b = rb.text;
    if (a == b)
        return -1;
    const int n = int(a.size()), m = int(b.size());
    auto conf = [&](int j) { // of reduced read character j (0-based), clamped to the text
        if (m == 0)
            return 0;
        j = std::clamp(j, 0, m - 1);
        const int k = rb.from[j];
        return k < characters.size() ? characters[k] : confidence;
    };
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
    // Back along one cheapest alignment, each edit weighed by the read characters it rests on. A
    // digit read for a letter or a letter for a digit is the reader's slip more often than the
    // typist's, and print cut short at the field's end proves nothing: either is a weak sign only.
    const int weak = 60;
    auto changed = [&](int i, int j) {
        const bool slip = a[i].isDigit() != b[j].isDigit();
        return slip ? std::min(weak, conf(j)) : conf(j);
    };
    int sure = 0, endRun = 0, endSure = 0;
    int i = n, j = m;
    while (i > 0 || j > 0) {
        const int here = d[size_t(i)][size_t(j)];
        if (i > 0 && j > 0 && a[i - 1] == b[j - 1] && d[size_t(i - 1)][size_t(j - 1)] == here) {
            --i, --j;
        } else if (i > 0 && j > 0 && d[size_t(i - 1)][size_t(j - 1)] + 1 == here) {
            sure = std::max(sure, changed(i - 1, j - 1)); // a character changed
            --i, --j;
        } else if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] &&
                   d[size_t(i - 2)][size_t(j - 2)] + 1 == here) {
            sure = std::max(sure, std::min(conf(j - 1), conf(j - 2))); // two swapped
            i -= 2, j -= 2;
        } else if (j > 0 && d[size_t(i)][size_t(j - 1)] + 1 == here) {
            sure = std::max(sure, conf(j - 1)); // one more read than typed
            --j;
        } else {
            // One typed that the read print lacks; at the end, one may be a letter added, more the
            // print cut short.
            const int either = std::min(conf(j - 1), conf(j));
            if (j == m) {
                ++endRun;
                endSure = std::max(endSure, either);
            } else {
                sure = std::max(sure, either);
            }
            --i;
        }
    }
    return std::max(sure, endRun >= 2 ? std::min(weak, endSure) : endSure);
}

} // namespace FieldCompare
