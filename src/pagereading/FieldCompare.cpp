#include "pagereading/FieldCompare.h"

#include "transcription/TextFolding.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace FieldCompare {

namespace {

// A letter and the figure the reader takes for one another, and the other shapes it reads for both.
// A name reads the figure (or a shape) as the letter, a number the letter (or a shape) as the figure;
// a letter that only looks like a figure, D or L, stays itself in a name.
struct LookAlike {
    enum Way { Both, IntoFigure };
    char letter;
    char figure;
    Way way;
    const char *shapes;
};
constexpr LookAlike lookAlikes[] = {
    {'O', '0', LookAlike::Both, "Q"},  {'D', '0', LookAlike::IntoFigure, ""},
    {'I', '1', LookAlike::Both, "|!"}, {'L', '1', LookAlike::IntoFigure, ""},
    {'S', '5', LookAlike::Both, ""},   {'B', '8', LookAlike::Both, ""},
    {'Z', '2', LookAlike::Both, ""},   {'G', '6', LookAlike::Both, ""},
};

bool oneOf(QChar c, const char *shapes) {
    return c.unicode() < 128 && c.unicode() != 0 && std::strchr(shapes, char(c.unicode()));
}

QChar nameClass(QChar c) {
    for (const LookAlike &l : lookAlikes)
        if (l.way == LookAlike::Both && (c == QLatin1Char(l.figure) || oneOf(c, l.shapes)))
            return QLatin1Char(l.letter);
    return c;
}

QChar digitClass(QChar c) {
    for (const LookAlike &l : lookAlikes)
        if (c == QLatin1Char(l.letter) || oneOf(c, l.shapes))
            return QLatin1Char(l.figure);
    return c;
}

// A zero and the digits it turns into when small, worn or blurred, or printed with a dot or a
// stroke in it.
bool lookAlikeDigits(QChar a, QChar b) {
    const QByteArray withZero("689");
    return (a == QLatin1Char('0') && withZero.contains(char(b.unicode()))) ||
           (b == QLatin1Char('0') && withZero.contains(char(a.unicode())));
}

// Letters that differ by a stroke the reader loses or adds in small, worn or blurred print.
bool lookAlikeLetters(QChar a, QChar b) {
    static const char *const groups[] = {"FT", "FP", "JLI", "NU", "CE", "YV", "HB"};
    for (const char *g : groups) {
        const QByteArray set(g);
        if (a != b && set.contains(char(a.unicode())) && set.contains(char(b.unicode())))
            return true;
    }
    return false;
}

// The months as the print abbreviates them from 1969, and written out.
const char *const MonthAbbreviations[] = {"JA", "FE", "MR", "AP", "MY", "JE",
                                          "JY", "AU", "SE", "OC", "NO", "DE"};
const char *const MonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                  "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// A month in three letters or more ("Jun", "June") as the print abbreviates it; else as it is.
QString monthAbbreviation(const QString &letters) {
    if (letters.size() >= 3)
        for (int k = 0; k < 12; ++k)
            if (QString::fromLatin1(MonthNames[k]).startsWith(letters))
                return QString::fromLatin1(MonthAbbreviations[k]);
    return letters;
}

} // namespace

namespace {

// The reduced text, and for each of its characters the index of the character it came from.
struct Reduced {
    QString text;
    QVector<int> from;
};

// A volume is a number and a letter ("8D") or a roman numeral; which, the typing tells (the
// print's digits may be read as letters).
bool numberedVolume(const QString &typed, FieldKind kind) {
    return kind == FieldKind::Volume &&
           std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); });
}

// A date's three parts: where each character of the folded text belongs (0 day, 1 month, 2 year, -1
// none). Spaces part them where the text has three words; else the day is the leading figures, the
// month the letters after them and the year the rest.
QVector<int> dateSplit(const QString &folded) {
    QVector<int> part(folded.size(), -1);
    QVector<QPair<int, int>> words; // from, to (exclusive)
    for (int i = 0; i < folded.size();) {
        while (i < folded.size() && !folded[i].isLetterOrNumber())
            ++i;
        const int from = i;
        while (i < folded.size() && folded[i].isLetterOrNumber())
            ++i;
        if (i > from)
            words << qMakePair(from, i);
    }
    if (words.size() >= 3) {
        for (int w = 0; w < words.size(); ++w)
            for (int i = words[w].first; i < words[w].second; ++i)
                part[i] = w == 0 ? 0 : w + 1 == words.size() ? 2 : 1;
        return part;
    }
    int now = 0;
    for (int i = 0; i < folded.size(); ++i) {
        const QChar c = folded[i];
        if (!c.isLetterOrNumber())
            continue;
        if (now == 0 && c.isLetter())
            now = 1;
        else if (now == 1 && c.isDigit())
            now = 2;
        part[i] = now;
    }
    return part;
}

// A month typed as its number ("16.6.1948"): its abbreviation; else empty.
QString numberedMonth(const QString &folded, const QVector<int> &part) {
    QString month;
    for (int i = 0; i < folded.size(); ++i)
        if (part[i] == 1)
            month += folded[i];
    const bool number =
        !month.isEmpty() && std::all_of(month.begin(), month.end(), [](QChar c) { return c.isDigit(); });
    const int n = number && month.size() <= 2 ? month.toInt() : 0;
    return n >= 1 && n <= 12 ? QString::fromLatin1(MonthAbbreviations[n - 1]) : QString();
}

// A date reduced to its day without leading zeros, its month's abbreviation and its year: "16JE1948".
Reduced reduceDate(const QString &text) {
    const QString folded = TextFolding::ConvTo7BitASCII(text).toUpper();
    const QVector<int> part = dateSplit(folded);
    Reduced day, month, year;
    for (int i = 0; i < folded.size(); ++i) {
        if (part[i] < 0)
            continue;
        Reduced &r = part[i] == 0 ? day : part[i] == 1 ? month : year;
        const QChar k = part[i] == 1 ? nameClass(folded[i]) : digitClass(folded[i]);
        // A figure read among the month's letters is kept, as the reader's slip it is.
        if (part[i] == 1 ? k.isLetterOrNumber() : k.isDigit()) {
            r.text += k;
            r.from << i;
        }
    }
    while (day.text.size() > 1 && day.text[0] == QLatin1Char('0')) {
        day.text.remove(0, 1);
        day.from.remove(0);
    }
    const QString numbered = numberedMonth(folded, part);
    const QString abbreviated = numbered.isEmpty() ? monthAbbreviation(month.text) : numbered;
    if (abbreviated != month.text) {
        month.text = abbreviated;
        month.from = month.from.mid(0, 1) + month.from.mid(month.from.size() - 1);
    }
    Reduced out;
    out.text = day.text + month.text + year.text;
    out.from = day.from + month.from + year.from;
    return out;
}

// numbered: a volume's number read as digits.
Reduced reduce(const QString &text, FieldKind kind, bool numbered) {
    if (kind == FieldKind::Date)
        return reduceDate(text);
    const QString folded = TextFolding::ConvTo7BitASCII(text).toUpper();
    int last = int(folded.size()) - 1;
    while (last >= 0 && !folded[last].isLetterOrNumber())
        --last;
    Reduced out;
    out.text.reserve(folded.size());
    for (int i = 0; i < folded.size(); ++i) {
        const QChar c = folded[i];
        // A code is a letter and a number: its number read as digits.
        const bool asDigit = kind == FieldKind::Digits || (kind == FieldKind::Code && !out.text.isEmpty()) ||
                             (numbered && (i < last || c.isDigit()));
        QChar k = asDigit ? digitClass(c) : nameClass(c);
        if (kind == FieldKind::Code && asDigit && c == QLatin1Char('Q'))
            k = QLatin1Char('9');
        if (kind == FieldKind::Digits ? k.isDigit() : k.isLetterOrNumber()) {
            out.text += k;
            out.from << i;
        }
    }
    // "rn" and "m" are one shape to the reader in small or worn print.
    if (kind == FieldKind::Name)
        for (int i = 0; i + 1 < out.text.size(); ++i)
            if (out.text[i] == QLatin1Char('R') && out.text[i + 1] == QLatin1Char('N')) {
                out.text.replace(i, 2, QLatin1Char('M'));
                out.from.remove(i + 1);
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

DateParts dateParts(const QString &text) {
    const QString folded = TextFolding::ConvTo7BitASCII(text).toUpper();
    const QVector<int> part = dateSplit(folded);
    QString day, month, year;
    const QString numbered = numberedMonth(folded, part);
    for (int i = 0; i < folded.size(); ++i) {
        if (part[i] < 0 || (part[i] == 1 && !numbered.isEmpty()))
            continue;
        const QChar k = part[i] == 1 ? nameClass(folded[i]) : digitClass(folded[i]);
        QString &to = part[i] == 0 ? day : part[i] == 1 ? month : year;
        if (part[i] == 1 ? !k.isLetter() : !k.isDigit())
            return {}; // a figure among the month's letters, a letter in a number: no date
        to += k;
    }
    DateParts d;
    d.day = day.isEmpty() || day.size() > 2 ? -1 : day.toInt();
    d.month = numbered.isEmpty() ? monthAbbreviation(month) : numbered;
    d.year = year.size() == 4 ? year.toInt() : -1;
    return d;
}

bool isMonth(const QString &month) {
    for (const char *m : MonthAbbreviations)
        if (month == QLatin1String(m))
            return true;
    return false;
}

QString normalised(const QString &text, FieldKind kind) {
    return reduce(text, kind, numberedVolume(text, kind)).text;
}

bool agree(const QString &typed, const QString &read, FieldKind kind) {
    const bool numbered = numberedVolume(typed, kind);
    return reduce(typed, kind, numbered).text == reduce(read, kind, numbered).text;
}

int distance(const QString &typed, const QString &read, FieldKind kind) {
    const bool numbered = numberedVolume(typed, kind);
    const QString a = reduce(typed, kind, numbered).text, b = reduce(read, kind, numbered).text;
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
                    FieldKind kind, const QVector<QVector<CharChoice>> &choices) {
    const bool numbered = numberedVolume(typed, kind);
    Reduced ra = reduce(typed, kind, numbered);
    const Reduced rb = reduce(read, kind, numbered);
    if (ra.text == rb.text)
        return -1;
    // Numbers stand flush right: a number read longer than typed is compared with the typed one's
    // zeros before it, so that a zero read as another digit is a change of that digit.
    if (kind == FieldKind::Digits && rb.text.size() > ra.text.size())
        ra.text = QString(rb.text.size() - ra.text.size(), QLatin1Char('0')) + ra.text;
    const QString &a = ra.text, &b = rb.text;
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
    const int weak = 60, certain = 95;
    // The reader's belief in the typed character where it read another, as a share of its belief in
    // the one it read: the difference is only as sure as the reader is of one over the other.
    auto alsoSeen = [&](QChar typedChar, int j) {
        const int k = rb.from[j];
        int share = 0;
        if (k < choices.size())
            for (const CharChoice &c : choices[k]) {
                const QString u = TextFolding::ConvTo7BitASCII(QString(c.ch)).toUpper();
                if (u.size() == 1 && (nameClass(u[0]) == typedChar || digitClass(u[0]) == typedChar))
                    share = std::max(share, c.share);
            }
        return share;
    };
    // A digit read for a letter or a letter for a digit (in a name, in a code's letter, or a
    // letter of no figure's shape read where a number's figure is typed) is the reader's slip more
    // often than the typist's; so is
    // a zero read as a six, eight or nine (a zero with a dot in it, small print), or a letter for one that
    // differs from it by a stroke, unless the reader is all but certain of the character and of the field.
    const QString readFolded = TextFolding::ConvTo7BitASCII(read).toUpper();
    // Letters with a figure's shape (I and L a one, O a nought, S a five ...): read for a figure,
    // the reader saw a figure.
    auto figureShape = [](QChar c) { return QByteArray("ILOSBZGQ").contains(char(c.unicode())); };
    auto changed = [&](int i, int j) {
        const QChar raw = rb.from[j] < readFolded.size() ? readFolded[rb.from[j]] : b[j];
        const bool slip = a[i].isDigit() != b[j].isDigit() || (!a[i].isDigit() && raw.isDigit()) ||
                          (a[i].isDigit() && raw.isLetter() && !figureShape(raw));
        const int c = std::min(conf(j), 100 - alsoSeen(a[i], j));
        if (slip)
            return std::min(weak, c);
        const bool lookAlike = lookAlikeDigits(a[i], b[j]) || lookAlikeLetters(a[i], b[j]);
        return std::min(c, confidence) < certain && lookAlike ? std::min(weak, c) : c;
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
    const int doubt = std::max(sure, endRun >= 2 ? std::min(weak, endSure) : endSure);
    // A volume or a code read without the letter or the number its typing has was not read whole:
    // a weak sign only.
    auto has = [](const QString &t, bool letter) {
        return std::any_of(t.begin(), t.end(), [&](QChar c) { return c.isLetter() == letter; });
    };
    if ((kind == FieldKind::Volume || kind == FieldKind::Code) &&
        ((has(a, true) && !has(b, true)) || (has(a, false) && !has(b, false))))
        return std::min(weak, doubt);
    // Less than half the typed characters read: the field's print was cut off or too faint to read
    // whole, whatever the reader thinks of what it saw.
    if (2 * m < n)
        return std::min(weak, doubt);
    return doubt;
}

} // namespace FieldCompare
