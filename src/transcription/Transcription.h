#pragma once

#include <QString>
#include <QVector>

// One row of the line table. Texts are already in the display code page (see platform/CodePage.h).
struct TransLine {
    QString Surname; // entry: the surname or "(blank)"; header: its tag; very long line: empty
    QString Forenames;
    QString ThirdCol; // age at death, mother's maiden name or spouse's surname; empty when none
    QString District;
    QString Volume;
    QString PageRef;
    QString ExtraCols;   // annual-index extra field or the fixed-width block of the late layouts
    QString LineText;    // the line as shown; over 100 characters: its first 100 and " ... ..."
    qint16 EntryNo = -1; // 1-based entry number; -1 for a line that is not an entry
    qint16 LineJump = 0; // printed lines from the previous entry (1..3); 0 for other lines
    bool Flagged = false;
    bool HasQuery = false;
};

// The loaded transcription: line table rows 1..LineCount (row 0 is never filled), header facts,
// counters and the cursor. Plain data; the reader fills it, everything else reads it.
struct Transcription {
    static constexpr int MaxLines = 1000;
    static constexpr int MaxFields = 20;
    static constexpr int MaxPages = 30;

    Transcription() : lines(MaxLines + 1), PageNo(MaxPages + 1, 0), PageLine(MaxPages + 1, 0) {}

    QVector<TransLine> lines; // index = line number, 0..MaxLines

    // Line n, or an empty non-entry line for any n outside 1..MaxLines (the cursor may stand on
    // 0 or LineCount + 1, and some rules look one line beyond the table).
    const TransLine &at(int n) const {
        static const TransLine none;
        return (n >= 1 && n <= MaxLines) ? lines[n] : none;
    }
    TransLine *row(int n) { return (n >= 1 && n <= MaxLines) ? &lines[n] : nullptr; }

    QString IndexEvent = QStringLiteral("?"); // "B", "M", "D" or "?"
    qint16 IndexYear = -1;                    // 1837..2000, -1 unknown
    qint16 IndexQuarter = -1;                 // 1..4, 0 annual, -1 unknown
    bool AnnualIndex = false;
    qint32 CodePage = 0; // Windows code page number of +INFO, 0 none
    qint16 PageCount = 0;
    QVector<qint16> PageNo;   // 1..PageCount
    QVector<qint16> PageLine; // 1..PageCount
    bool HasThirdCol = false;
    bool Fmt1993BD = false;
    bool Fmt1993M = false;
    bool Fmt1994M = false;

    qint16 LineCount = 0;
    qint16 EntryCount = 0;
    qint16 CurrentLine = 0; // 0 before the first line, LineCount + 1 after the last

    QString TransFile; // full path; empty when none was read
    QString ScanFile;  // full path of the scan image, empty when none
};
