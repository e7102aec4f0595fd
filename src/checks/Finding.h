#pragma once

#include <QString>

#include <vector>

// One result of a check: the check that found it, where, and the report line shown for it.
struct Finding {
    int kind = 0; // the kind of the check's row, set by the table, not by the check's test
    int pos = 0;  // a line number, or for file names 1 the scan and 2 the transcription
    QString text;
    // A pair out of sequence gives two findings; this marks the first, the second follows it.
    bool opensPair = false;
};

using Findings = std::vector<Finding>;

// "nnn text": n right-aligned in three characters (line 1000 shows as "000"), a blank, text.
inline QString NumberedLine(int n, const QString &lineText) {
    return (QStringLiteral("    ") + QString::number(n)).right(3) + QLatin1Char(' ') + lineText;
}
