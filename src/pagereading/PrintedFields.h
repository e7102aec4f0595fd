#pragma once

#include "pagereading/FieldReader.h"

#include <QByteArray>
#include <QList>
#include <QPair>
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

// The white gaps that run down a column, in pixels from its left edge (from, to), left to right.
using Gaps = QList<QPair<double, double>>;

// The gaps that run down a column of print: rows holds, for each of its lines, which pixels from
// the column's left edge have ink (non-zero); up to end. White is where all but a few lines (a long
// name running on, a speck) are white; a gap at the line's start is no field's edge, and two gaps
// parted by a sliver of ink (a speck a few lines share) are one.
Gaps gapsDownColumn(const QList<QByteArray> &rows, double end, double pitch);

// Where each field of starts (the table's places for the fields after the first, in pixels) starts
// on a page whose column shows gaps: the table gives the fields' order and rough places, the page
// their pixels. Each start is moved into a gap of its own, in order, the gaps chosen that lie
// nearest the table's places altogether; within its gap a field starts a little before the print
// after it (a long name may run into the gap, never past it). -1 for a start given no gap (none
// within a few letters of where it lies, or none left in order). pitch: the print's line pitch.
QList<double> startsInGaps(const QList<double> &starts, const Gaps &gaps, double pitch);

// A line of a period that sets "SURNAME, Forenames" as read, parted: where the surname ends (its
// comma, or a point read for it straight after the surname) and the forenames start; -1 when the
// line shows no such mark. A point further on ends an initial ("Edith M.").
int surnameEnd(const QString &read);

// The typed text of a field of an entry, as the print sets it.
QString typed(const TransLine &line, const Transcription &m, Field field);

// Whether the field can hold what was read, as far as its kind and the period tell: a month
// registered over 12, an age over 120, a date of birth on a day over 31, in a month the print does
// not abbreviate so or in a year after the index's or long before it, a volume numbered 0, with two
// letters (its letter read as a lower-case a to h) or beyond those the period had. What it cannot
// hold is no reading of it.
bool canHold(Field field, const Transcription &m, const QString &read);

// The field's name in reports: "surname", "forenames", "district", "volume", "page", "age" ...
QString fieldName(Field field, const Transcription &m);

} // namespace PrintedFields
