#pragma once

#include "pagereading/FieldReader.h"
#include "pagereading/PrintedFields.h"

#include <QString>
#include <QVector>

// The typed text of a field against what the print reads, as the print sets it: letter case,
// accents, punctuation and spaces do not count (a name folded onto a second line reads as one),
// nor do the characters the print and the reader confuse for the field's kind (O and 0, l, I and 1
// in a name; O, l, S and B for digits in a number, and in a volume's number).
namespace FieldCompare {

// The text reduced to what the comparison goes by.
QString normalised(const QString &text, FieldKind kind);

bool agree(const QString &typed, const QString &read, FieldKind kind);

// A date of birth in its parts, as typed or read: the day and the year (-1 when there is none) and
// the month as the print abbreviates it from 1969, in capitals ("JE"; a month written out or in
// three letters or as its number is taken to that), or the letters found in its place. Figures the reader
// takes for letters count as what they stand for in each part ("O1" a day of 1, "0c" October).
struct DateParts {
    int day = -1;
    QString month;
    int year = -1;
};
DateParts dateParts(const QString &text);

// Whether the month is one the print abbreviates so ("JE", "SE").
bool isMonth(const QString &month);

// How far apart the two are: edits (a change, a letter left out or added, two swapped count one)
// after reduction.
int distance(const QString &typed, const QString &read, FieldKind kind);

// How sure the reader is of the difference: over the edits that turn the typed into the read text,
// the greatest confidence of the read characters each edit rests on (a letter left out: the two
// read either side of the gap). -1 when the two agree. characters: the confidence of each character
// of read (empty: confidence for all). A character changed counts the less the more strongly the
// reader also saw the typed one in its place (choices: for each character of read, the others it saw).
int doubtConfidence(const QString &typed, const QString &read, const QVector<int> &characters, int confidence,
                    FieldKind kind, const QVector<QVector<CharChoice>> &choices = {});

} // namespace FieldCompare

// A field whose print and typing disagree.
struct FieldDoubt {
    PrintedFields::Field field;
    QString typed;
    QString read;
    int confidence = 0; // how sure the reader is of the difference, 0..100 (doubtConfidence)
};

// An entry with doubtful fields; the higher the score, the surer the reading disagrees.
struct EntryDoubt {
    int line = 0; // in the transcription
    QVector<FieldDoubt> fields;
    double score = 0;
};
