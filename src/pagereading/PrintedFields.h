#pragma once

#include "pagereading/FieldReader.h"

#include <QList>
#include <QString>

struct PeriodLayout;
struct TransLine;
struct Transcription;

// Where the print of a period sets each field of an entry on its line. Places are shares of the
// printed line measured from the column's left edge to the right end of the line's print (the last
// field of every period is set flush right to a fixed place, so that end is found on the page
// itself whatever the type's size); a field's edges are then moved into the white gaps nearest them.
namespace PrintedFields {

enum class Field {
    Surname,
    Forenames,
    Name,
    ThirdCol,
    District,
    Volume,
    PageRef,
    Extra1,
    Extra2,
    Extra3,
    Extra4,
    Extra5
};

struct Place {
    Field field;
    FieldKind kind;
    double from = 0, to = 0; // shares of the line, see above
};

struct Table {
    QString period;      // what it is called in figures: "1866-1910 serif", "1837-1865 fixed pitch" ...
    QList<Place> places; // left to right
    // The surname and forenames stand in one field parted by a comma (Field::Name); a line whose
    // name starts indented leaves the surname to the line above.
    bool nameWithComma = false;
    // A new surname stands on a line of its own above its first entry (its share of that line).
    bool surnameHeading = false;
    double headingTo = 0.4;
};

// The table for the transcription's period; empty places when its print is not known.
Table tableFor(const Transcription &m, const PeriodLayout &layout);

// The typed text of a field of an entry, as the print sets it.
QString typed(const TransLine &line, const Transcription &m, Field field);

// The field's name in reports: "surname", "forenames", "district", "volume", "page", "age" ...
QString fieldName(Field field, const Transcription &m);

} // namespace PrintedFields
