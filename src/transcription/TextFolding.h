#pragma once

#include <QString>

// Name folding for comparisons, and the facts that the naming convention puts at the start of a
// scan or transcription file name.
namespace TextFolding {

// Folds each character to a letter, digit or space by its code in the display code page
// (Windows-1252); accented Western letters lose their accents, punctuation becomes a space.
// The length never changes.
QString ConvTo7BitASCII(const QString &inp);

struct FileNameFacts {
    int year = -1;
    int quarter = -1;
    QString event; // "B", "M", "D" or empty
    int page = -1;
};

// Year, quarter, event letter and page from the file name part of path (after the last "/" or backslash).
FileNameFacts ParseFileName(const QString &path);

} // namespace TextFolding
