#include "pagereading/PrintedFields.h"

#include "pagereading/FieldCompare.h"

#include "transcription/PeriodLayout.h"
#include "transcription/PeriodPrint.h"
#include "transcription/Transcription.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace PrintedFields {

namespace {

// Deaths from 1969 print a date of birth in the third column ("16 Je 1948"), not an age; a
// transcription of the period typed with ages (numbers alone) is read by its ages.
bool datesOfBirth(const Transcription &m) {
    if (m.IndexEvent != QLatin1String("D") || !m.HasThirdCol || m.IndexYear < 1969)
        return false;
    int dates = 0, ages = 0;
    for (int k = 1; k <= m.LineCount && dates + ages < 30; ++k) {
        const QString third = m.at(k).EntryNo >= 1 ? m.at(k).ThirdCol.trimmed() : QString();
        if (third.isEmpty())
            continue;
        const bool number = std::all_of(third.begin(), third.end(), [](QChar c) { return c.isDigit(); });
        (number ? ages : dates) += 1;
    }
    return dates >= ages;
}

// Fixed-pitch lines are described in character cells; end is the cell the line's print ends at.
Place cells(Field f, FieldKind k, double from, double to, double end) {
    return Place{f, k, from / end, to / end};
}

// What a fixed-pitch line of 1910 on sets after its district, in cells from where it starts: each
// field's span and the cell the line ends at (its last field flush with it).
struct Block {
    const char *period;
    struct Part {
        Field field;
        FieldKind kind;
        double from, to;
    };
    QList<Part> parts;
    double end;
};

Block blockAfterDistrict(const Transcription &m, const PeriodLayout &layout) {
    using K = FieldKind;
    if (m.Fmt1993BD) // the district's number, the register, the entry, the month of registration
        return {"1993- fixed pitch",
                {{Field::Extra1, K::Digits, -0.5, 4.5},
                 {Field::Extra2, K::Code, 4.5, 8.5},
                 {Field::Extra3, K::Digits, 8.5, 13.5},
                 {Field::Extra4, K::Digits, 13.5, 18}},
                18};
    if (m.Fmt1993M) // the district's number, the register, the entry flush right
        return {"1993 marriages fixed pitch",
                {{Field::Extra1, K::Digits, -0.5, 4.5},
                 {Field::Extra2, K::Code, 4.5, 9.5},
                 {Field::Extra3, K::Digits, 9.5, 14}},
                14};
    if (m.Fmt1994M) // the district's number, the register, the entry, the volume, the month
        return {"1994- marriages fixed pitch",
                {{Field::Extra1, K::Digits, -0.5, 3.5},
                 {Field::Extra2, K::Code, 3.5, 7.5},
                 {Field::Extra3, K::Digits, 7.5, 12.5},
                 {Field::Extra4, K::Digits, 12.5, 16.5},
                 {Field::Extra5, K::Digits, 16.5, 21}},
                21};
    const PeriodPrint::VolPage &print = PeriodPrint::VolPageOf(layout.VolPageStyle);
    if (!print.fixed())
        return {"", {}, 0};
    Block block{print.period, {}, print.end};
    if (print.registeredFirst)
        block.parts << Block::Part{Field::Extra1, K::Digits, -0.5, print.volumeFrom};
    block.parts << Block::Part{Field::Volume, K::Volume, print.volumeFrom, print.pageFrom}
                << Block::Part{Field::PageRef, K::Digits, print.pageFrom, print.end};
    return block;
}

// The two fixed-pitch columns from 1910, set out as the box sets them: the name (the surname on a
// line of its own above its forenames where the period has that) up to the third column, which
// starts one cell after tabAge, the district at tabDist and fifteen cells wide, then the block
// after it.
Table fixedPitchColumns(const Transcription &m, const PeriodLayout &layout) {
    Table t;
    const Block block = blockAfterDistrict(m, layout);
    if (block.parts.isEmpty() || layout.tabDist <= 0 || layout.tabDist == 99 ||
        (m.HasThirdCol && layout.tabAge <= 0))
        return t;
    const double district = layout.tabDist, after = district + 15, end = after + block.end;
    // A date of birth is ten cells at most, set flush right a cell before the district: it starts
    // well before the age's tab stop, which the box keeps.
    const bool dates = datesOfBirth(m);
    const double nameEnd = dates ? district - 11 : m.HasThirdCol ? layout.tabAge + 1 : district;
    t.period = QString::fromLatin1(block.period);
    if (layout.SurnameOwnLine) {
        t.surnameHeading = true;
        t.headingTo = nameEnd / end;
        t.places << cells(Field::Forenames, FieldKind::Name, 1.5, nameEnd - 0.5, end);
    } else {
        t.nameWithComma = true;
        t.places << cells(Field::Name, FieldKind::Name, 0, nameEnd - 0.5, end);
    }
    if (m.HasThirdCol)
        t.places << cells(Field::ThirdCol,
                          dates                                ? FieldKind::Date
                          : m.IndexEvent == QLatin1String("D") ? FieldKind::Digits
                                                               : FieldKind::Name,
                          nameEnd - 0.5, district - 0.5, end);
    t.places << cells(Field::District, FieldKind::Name, district - 0.5, after - 0.5, end);
    for (const Block::Part &p : block.parts)
        t.places << cells(p.field, p.kind, after + p.from, after + p.to, end);
    return t;
}

} // namespace

Table tableFor(const Transcription &m, const PeriodLayout &layout) {
    Table t;
    const bool fixedPitch = layout.FontCode == QLatin1String("C");
    if (fixedPitch && layout.NumColumns <= 2 && m.IndexYear < 1866) {
        // The first indexes: surname, forenames, the age flush with cell 23 where there is one,
        // district, volume in roman numerals, page flush with cell 52.
        const double end = 52;
        t.period = QStringLiteral("1837-1865 fixed pitch");
        t.places << cells(Field::Surname, FieldKind::Name, 0, 9.6, end);
        if (m.HasThirdCol)
            t.places << cells(Field::Forenames, FieldKind::Name, 9.6, 19.8, end)
                     << cells(Field::ThirdCol, FieldKind::Digits, 19.8, 23.5, end);
        else
            t.places << cells(Field::Forenames, FieldKind::Name, 9.6, 23.5, end);
        t.places << cells(Field::District, FieldKind::Name, 23.5, 41.6, end)
                 << cells(Field::Volume, FieldKind::Volume, 41.6, 47.5, end)
                 << cells(Field::PageRef, FieldKind::Digits, 47.5, 52, end);
        return t;
    }
    if (fixedPitch)
        return fixedPitchColumns(m, layout);
    if (!m.HasThirdCol || m.IndexEvent == QLatin1String("D")) {
        // Three columns in a serif face: "SURNAME, Forenames", a death's age flush with half the
        // column, district at a little over half, volume at four fifths, page flush right.
        t.period =
            m.HasThirdCol ? QStringLiteral("1866-1910 serif with ages") : QStringLiteral("1866-1910 serif");
        t.nameWithComma = true;
        if (m.HasThirdCol)
            t.places << Place{Field::Name, FieldKind::Name, 0, 0.43}
                     << Place{Field::ThirdCol, FieldKind::Digits, 0.43, 0.525};
        else
            t.places << Place{Field::Name, FieldKind::Name, 0, 0.525};
        t.places << Place{Field::District, FieldKind::Name, 0.525, 0.81}
                 << Place{Field::Volume, FieldKind::Volume, 0.81, 0.875}
                 << Place{Field::PageRef, FieldKind::Digits, 0.875, 1.0};
        return t;
    }
    return t;
}

Gaps gapsDownColumn(const QList<QByteArray> &rows, double end, double pitch) {
    std::vector<int> count(size_t(std::max(0.0, end)) + 1, 0);
    for (const QByteArray &row : rows)
        for (int x = 0; x < int(count.size()) && x < row.size(); ++x)
            count[size_t(x)] += row[x] != 0 ? 1 : 0;
    const int few = int(0.04 * rows.size());
    const double least = 0.3 * pitch, sliver = 0.3 * pitch;
    Gaps gaps;
    for (size_t x = 0; x < count.size();) {
        if (count[x] > few) {
            ++x;
            continue;
        }
        const size_t from = x;
        while (x < count.size() && count[x] <= few)
            ++x;
        if (from == 0 || x >= count.size())
            continue;
        if (!gaps.isEmpty() && double(from) - gaps.last().second < sliver)
            gaps.last().second = double(x - 1);
        else if (double(x - from) >= least)
            gaps << qMakePair(double(from), double(x - 1));
    }
    return gaps;
}

QList<double> startsInGaps(const QList<double> &starts, const Gaps &gaps, double pitch) {
    // Fewest pixels moved over all starts, in order, a start left where it is costing as much as
    // one moved by skip; none moved further than most.
    const double most = 6 * pitch, skip = most;
    const int n = int(starts.size()), m = int(gaps.size());
    auto cost = [&](int i, int g) {
        const double x = starts[i], from = gaps[g].first, to = gaps[g].second;
        const double d = x < from ? from - x : x > to ? x - to : 0;
        return d <= most ? d : -1;
    };
    // best[i][g]: the least cost of the first i starts using only the first g gaps.
    const double none = 1e300;
    std::vector<std::vector<double>> best(size_t(n + 1), std::vector<double>(size_t(m + 1), none));
    std::vector<std::vector<char>> took(size_t(n + 1), std::vector<char>(size_t(m + 1), 0));
    for (int g = 0; g <= m; ++g)
        best[0][size_t(g)] = 0;
    for (int i = 1; i <= n; ++i)
        for (int g = 0; g <= m; ++g) {
            double &b = best[size_t(i)][size_t(g)];
            char &t = took[size_t(i)][size_t(g)];
            b = best[size_t(i - 1)][size_t(g)] + skip; // start i - 1 left where it is
            t = 0;
            if (g > 0 && best[size_t(i)][size_t(g - 1)] < b) { // gap g - 1 unused
                b = best[size_t(i)][size_t(g - 1)];
                t = 1;
            }
            const double c = g > 0 ? cost(i - 1, g - 1) : -1;
            if (c >= 0 && best[size_t(i - 1)][size_t(g - 1)] + c < b) { // start i - 1 in gap g - 1
                b = best[size_t(i - 1)][size_t(g - 1)] + c;
                t = 2;
            }
        }
    QList<double> out(n, -1);
    for (int i = n, g = m; i > 0;) {
        const char t = took[size_t(i)][size_t(g)];
        if (t == 1) {
            --g;
            continue;
        }
        if (t == 2) {
            const double from = gaps[g - 1].first, to = gaps[g - 1].second;
            out[i - 1] = to - std::min(0.25 * pitch, (to - from) / 2);
            --g;
        }
        --i;
    }
    return out;
}

int surnameEnd(const QString &read) {
    const int comma = int(read.indexOf(QLatin1Char(',')));
    if (comma >= 0)
        return comma;
    const QString first = read.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const int point = int(read.indexOf(QLatin1Char('.')));
    if (point <= 0)
        return -1;
    const QString before = read.left(point).trimmed();
    const bool capitals =
        before.size() >= 2 && before == before.toUpper() && !before.contains(QLatin1Char(' '));
    return capitals && first.startsWith(before) ? point : -1;
}

QString typed(const TransLine &line, const Transcription &, Field field) {
    const QStringList extra = line.ExtraCols.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    switch (field) {
    case Field::Surname:
        return line.Surname;
    case Field::Forenames:
        return line.Forenames;
    case Field::Name:
        return line.Surname + QStringLiteral(", ") + line.Forenames;
    case Field::ThirdCol:
        return line.ThirdCol;
    case Field::District:
        return line.District;
    case Field::Volume:
        return line.Volume;
    case Field::PageRef:
        return line.PageRef;
    case Field::Extra1:
        return extra.value(0);
    case Field::Extra2:
        return extra.value(1);
    case Field::Extra3:
        return extra.value(2);
    case Field::Extra4:
        return extra.value(3);
    case Field::Extra5:
        return extra.value(4);
    }
    return QString();
}

namespace {

// The value of a roman numeral of I, V, X and L; -1 when it is none.
int romanValue(const QString &text) {
    int value = 0, last = 0;
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        const QChar c = text[i].toUpper();
        const int v = c == QLatin1Char('I')   ? 1
                      : c == QLatin1Char('V') ? 5
                      : c == QLatin1Char('X') ? 10
                      : c == QLatin1Char('L') ? 50
                                              : -1;
        if (v < 0)
            return -1;
        value += v < last ? -v : v;
        last = std::max(last, v);
    }
    return text.isEmpty() ? -1 : value;
}

// The most a volume was numbered in the period: the roman numerals to 1851 ran to XXVII, the
// numbers with their letter ("9d") to 11; the numbers alone from 1974 fill two figures.
int mostVolume(const Transcription &m, bool roman) {
    if (roman)
        return m.IndexYear < 1852 ? 27 : -1;
    return m.IndexYear >= 1852 && m.IndexYear < 1974 ? 11 : 99;
}

} // namespace

bool canHold(Field field, const Transcription &m, const QString &read) {
    QString digits;
    for (const QChar c : read)
        if (c.isDigit())
            digits += c;
    const QString rest = read.trimmed();
    if (field == Field::Volume) {
        // A roman numeral of the period's: nothing else has only those letters.
        const int roman = rest.size() >= 2 || !m.IndexYear || m.IndexYear < 1852 ? romanValue(rest) : -1;
        if (roman >= 0 && digits.isEmpty())
            return roman >= 1 && roman <= mostVolume(m, true);
        // Volumes are numbered from 1, with or without their letter.
        int i = 0;
        while (i < read.size() && read[i].isSpace())
            ++i;
        int number = 0, figures = 0;
        for (; i < read.size() && read[i].isDigit(); ++i, ++figures)
            number = number * 10 + read[i].digitValue();
        if (figures > 0 && (number == 0 || (m.IndexYear > 0 && number > mostVolume(m, false))))
            return false;
        // One letter at most, after the number ("8d"): "lec" is a "1c" misread, no volume.
        const QString letters = QStringLiteral("abcdefgh");
        int count = 0;
        for (const QChar c : rest)
            count += letters.contains(c) ? 1 : 0;
        return count == 0 || (count == 1 && letters.contains(rest.back()));
    }
    if (field == Field::ThirdCol && datesOfBirth(m)) {
        // A day of a month the print abbreviates, in a year the one who died may have been born in.
        const FieldCompare::DateParts d = FieldCompare::dateParts(read);
        const bool year =
            d.year > 0 && (m.IndexYear <= 0 || (d.year <= m.IndexYear && d.year >= m.IndexYear - 125));
        return d.day >= 1 && d.day <= 31 && FieldCompare::isMonth(d.month) && year;
    }
    if (field == Field::ThirdCol && m.IndexEvent == QLatin1String("D")) // an age, in years
        return !digits.isEmpty() && digits.size() <= 3 && digits.toInt() <= 120;
    // A date registered, set as month and year in four figures.
    if (fieldName(field, m) == QLatin1String("date") && digits.size() == 4 && digits == rest) {
        const int month = digits.left(2).toInt();
        return month >= 1 && month <= 12;
    }
    return true;
}

QString fieldName(Field field, const Transcription &m) {
    const bool block = m.Fmt1993BD || m.Fmt1993M || m.Fmt1994M;
    switch (field) {
    case Field::Surname:
        return QStringLiteral("surname");
    case Field::Forenames:
        return QStringLiteral("forenames");
    case Field::Name:
        return QStringLiteral("name");
    case Field::ThirdCol:
        if (datesOfBirth(m))
            return QStringLiteral("date of birth");
        if (m.IndexEvent == QLatin1String("D"))
            return QStringLiteral("age");
        return m.IndexEvent == QLatin1String("M") ? QStringLiteral("spouse's surname")
                                                  : QStringLiteral("mother's maiden name");
    case Field::District:
        return QStringLiteral("district");
    case Field::Volume:
        return QStringLiteral("volume");
    case Field::PageRef:
        return QStringLiteral("page");
    case Field::Extra1: // an annual index's one extra column is the month registered
        return block ? QStringLiteral("district number") : QStringLiteral("date");
    case Field::Extra2:
        return QStringLiteral("register");
    case Field::Extra3:
        return QStringLiteral("entry number");
    case Field::Extra4:
        return m.Fmt1994M ? QStringLiteral("volume") : QStringLiteral("date");
    case Field::Extra5:
        return QStringLiteral("date");
    }
    return QString();
}

} // namespace PrintedFields
