#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QImage;

// What kind of text a printed field holds; the reader reads each kind with the characters it can
// have, so that a page number is never read as letters.
enum class FieldKind {
    Name,   // letters, spaces, apostrophes, hyphens (and the comma after a surname)
    Digits, // page, age, entry number, district number, date
    Volume, // a volume: digits and a letter ("8d") or a roman numeral ("XXI")
    Code,   // capitals and digits ("A12")
    Date,   // a date of birth: day, month as the period abbreviates it, year ("16 Je 1948")
};

// Another character the reader saw in a character's place: how strongly, as a share of its belief
// in the character it read, 0..100.
struct CharChoice {
    QChar ch;
    int share = 0;
};

struct FieldText {
    QString text;
    int confidence = 0;      // 0..100, the reader's own for the whole field; 0 when nothing was read
    QVector<int> characters; // the same for each character of text (empty: each as the whole)
    // For each character of text, the others seen there (empty: none known).
    QVector<QVector<CharChoice>> choices = {};
    // Read without looking for the others (FieldReader::readText): choices is empty whatever the
    // reader saw, and read() gives them.
    bool choicesLeftOut = false;
};

// Reads the text of one printed field from a small 8-bit grey picture of it (dark print on light
// paper, one line). An object is used by one thread at a time.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual FieldText read(const QImage &field, FieldKind kind) = 0;
    // The same reading without the other characters seen at each (choicesLeftOut set), where the
    // reader can leave them out for less work: the text and the confidences are read()'s. Most
    // fields read as typed, and only a difference is weighed by them.
    virtual FieldText readText(const QImage &field, FieldKind kind) { return read(field, kind); }
};

// Makes one reader for each thread that reads; null when no reader can be made.
using FieldReaderFactory = std::function<std::unique_ptr<FieldReader>()>;
