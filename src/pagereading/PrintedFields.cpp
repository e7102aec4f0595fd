#include "pagereading/PrintedFields.h"

#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QStringList>

namespace PrintedFields {

namespace {

// Fixed-pitch lines are described in character cells; end is the cell the line's print ends at.
Place cells(Field f, FieldKind k, double from, double to, double end) {
    return Place{f, k, from / end, to / end};
}

} // namespace

Table tableFor(const Transcription &m, const PeriodLayout &layout) {
    Table t;
    const bool fixedPitch = layout.FontCode == QLatin1String("C");
    if (m.Fmt1993BD) {
        // Forenames under their surname's heading, mother's surname, district, then the district's
        // number, the register, the entry and the month of registration, the last flush with 67.
        const double end = 67;
        t.period = QStringLiteral("1993- fixed pitch");
        t.surnameHeading = true;
        t.headingTo = 24 / end;
        t.places << cells(Field::Forenames, FieldKind::Name, 1.5, 23.5, end)
                 << cells(Field::ThirdCol, FieldKind::Name, 23.5, 33.5, end)
                 << cells(Field::District, FieldKind::Name, 33.5, 48.5, end)
                 << cells(Field::Extra1, FieldKind::Digits, 48.5, 53.5, end)
                 << cells(Field::Extra2, FieldKind::Code, 53.5, 57.5, end)
                 << cells(Field::Extra3, FieldKind::Digits, 57.5, 62.5, end)
                 << cells(Field::Extra4, FieldKind::Digits, 62.5, 67, end);
        return t;
    }
    if (m.Fmt1993M || m.Fmt1994M || layout.VolPageStyle == 5)
        return t; // the marriage blocks of the 1990s: not described yet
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
    if (!fixedPitch && !m.HasThirdCol) {
        // Three columns in a serif face: "SURNAME, Forenames", district at a little over half the
        // column, volume at four fifths, page flush right.
        t.period = QStringLiteral("1866-1910 serif");
        t.nameWithComma = true;
        t.places << Place{Field::Name, FieldKind::Name, 0, 0.525}
                 << Place{Field::District, FieldKind::Name, 0.525, 0.81}
                 << Place{Field::Volume, FieldKind::Volume, 0.81, 0.875}
                 << Place{Field::PageRef, FieldKind::Digits, 0.875, 1.0};
        return t;
    }
    return t;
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
    }
    return QString();
}

QString fieldName(Field field, const Transcription &m) {
    switch (field) {
    case Field::Surname:
        return QStringLiteral("surname");
    case Field::Forenames:
        return QStringLiteral("forenames");
    case Field::Name:
        return QStringLiteral("name");
    case Field::ThirdCol:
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
    case Field::Extra1:
        return QStringLiteral("district number");
    case Field::Extra2:
        return QStringLiteral("register");
    case Field::Extra3:
        return QStringLiteral("entry number");
    case Field::Extra4:
        return QStringLiteral("date");
    }
    return QString();
}

} // namespace PrintedFields
