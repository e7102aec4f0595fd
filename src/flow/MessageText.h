#pragma once

#include <QString>

// A sentence told after "Error N ... - " or "FILE: ": it goes on the sentence before it, so it
// starts in lower case and loses its full stop, whether the window or the command line shows it.
inline QString asClause(QString sentence) {
    sentence = sentence.trimmed();
    if (sentence.size() >= 2 && sentence[0].isUpper() && sentence[1].isLower())
        sentence[0] = sentence[0].toLower();
    if (sentence.endsWith(QLatin1Char('.')))
        sentence.chop(1);
    return sentence;
}
