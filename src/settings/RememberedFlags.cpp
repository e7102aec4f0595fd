/*
 * Carries flags between runs as pairs of line text and occurrence. Marks taken by of pass through
 * write and read as stored text, and restore finds their lines again in a transcription that may
 * have changed.
 */
#include "settings/RememberedFlags.h"

#include "transcription/Transcription.h"

#include <QHash>
#include <QStringList>

namespace RememberedFlags {

Marks of(const Transcription &m) {
    Marks marks;
    QHash<QString, int> seen;
    for (int n = 1; n <= m.LineCount; ++n) {
        const TransLine &line = m.at(n);
        // Lines without a flag count too, since restore numbers equal lines the same way: the last
        // of three gets 3 even when it alone is flagged.
        const int occurrence = ++seen[line.LineText];
        if (line.Flagged)
            marks.push_back({line.LineText, occurrence});
    }
    return marks;
}

int restore(Transcription &m, const Marks &marks) {
    if (marks.empty())
        return 0;
    QHash<QString, QVector<int>> linesOf;
    for (int n = 1; n <= m.LineCount; ++n)
        linesOf[m.at(n).LineText].append(n);
    int flagged = 0;
    for (const Mark &mark : marks) {
        const QVector<int> lines = linesOf.value(mark.text);
        if (mark.occurrence < 1 || mark.occurrence > lines.size())
            continue;
        TransLine *line = m.row(lines[mark.occurrence - 1]);
        // A line already flagged is not counted, so a duplicate mark adds nothing to the result.
        if (line && !line->Flagged) {
            line->Flagged = true;
            ++flagged;
        }
    }
    return flagged;
}

QString write(const Marks &marks) {
    QStringList lines;
    for (const Mark &mark : marks)
        lines << QString::number(mark.occurrence) + QLatin1Char(' ') + mark.text;
    return lines.join(QLatin1Char('\n'));
}

Marks read(const QString &stored) {
    Marks marks;
    // A line of the transcription holds no line break, so a mark is one line of the stored text.
    for (const QString &line : stored.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int blank = line.indexOf(QLatin1Char(' '));
        bool number = false;
        // Only the first blank splits the line, so "2 A B" gives occurrence 2 and text "A B".
        const int occurrence = blank > 0 ? line.left(blank).toInt(&number) : 0;
        if (number && occurrence >= 1 && occurrence <= Transcription::MaxLines)
            marks.push_back({line.mid(blank + 1), occurrence});
    }
    return marks;
}

} // namespace RememberedFlags
