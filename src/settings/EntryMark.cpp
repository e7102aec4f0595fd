/*
 * Identifies a line by its exact text and its rank among identical lines, and finds it again after
 * edits. The search goes from the cheapest and surest answer to the loosest: the old line number,
 * the same occurrence, then the nearest copy.
 */
#include "settings/EntryMark.h"

#include "transcription/EntrySearch.h"
#include "transcription/Transcription.h"

#include <algorithm>

namespace EntryMarks {

EntryMark of(const Transcription &m, int line) {
    if (line < 1 || line > m.LineCount)
        return {};
    const QString &text = m.at(line).LineText;
    int occurrence = 0;
    for (int n = 1; n <= line; ++n)
        if (m.at(n).LineText == text)
            ++occurrence;
    return {text, occurrence};
}

int find(const Transcription &m, const EntryMark &mark, int line) {
    if (!mark.known())
        return 0;
    const auto holds = [&](const TransLine &l) { return l.LineText == mark.text; };
    if (line >= 1 && line <= m.LineCount && holds(m.at(line)))
        return line;
    // Lines added or removed elsewhere leave the occurrence as it was; only a copy of the line
    // added or removed above it moves it.
    int seen = 0;
    for (int n = 1; n <= m.LineCount; ++n)
        if (holds(m.at(n)) && ++seen == mark.occurrence)
            return n;
    // Reached when fewer copies remain than the occurrence asks for. The inner max keeps the
    // clamp's bounds in order when the table is empty.
    return NearestLine(m, std::clamp(line, 1, std::max<int>(1, m.LineCount)), holds);
}

QString write(const EntryMark &mark) {
    return QString::number(mark.occurrence) + QLatin1Char(' ') + mark.text;
}

std::optional<EntryMark> read(const QString &stored) {
    const int blank = stored.indexOf(QLatin1Char(' '));
    bool number = false;
    // Only the first blank separates, so "2 Ann Lee" gives occurrence 2 and text "Ann Lee".
    const int occurrence = blank > 0 ? stored.left(blank).toInt(&number) : 0;
    if (!number || occurrence < 1 || occurrence > Transcription::MaxLines || blank + 1 >= stored.size())
        return std::nullopt;
    return EntryMark{stored.mid(blank + 1), occurrence};
}

} // namespace EntryMarks
