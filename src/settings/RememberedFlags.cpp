#include "settings/RememberedFlags.h"

#include "transcription/Transcription.h"

#include <QHash>
#include <QStringList>
#include <cstdlib>

namespace RememberedFlags {

namespace {

// Places the occurrences wanted of one text on its lines: each on its own copy where that is free,
// the rest on the free copy nearest to theirs. Returns how many found no copy.
int place(Transcription &m, const QVector<int> &lines, const QVector<int> &occurrences, int &flagged) {
    QVector<bool> taken(lines.size());
    for (int k = 0; k < lines.size(); ++k)
        taken[k] = m.at(lines[k]).Flagged;
    const auto take = [&](int k) {
        taken[k] = true;
        if (TransLine *line = m.row(lines[k])) {
            line->Flagged = true;
            ++flagged;
        }
    };
    QVector<int> moved;
    for (int occurrence : occurrences) {
        const int k = occurrence - 1;
        if (k < lines.size() && !taken[k])
            take(k);
        else
            moved << k;
    }
    int unplaced = 0;
    for (int wanted : moved) {
        int best = -1;
        for (int k = 0; k < lines.size(); ++k)
            if (!taken[k] && (best < 0 || std::abs(k - wanted) < std::abs(best - wanted)))
                best = k;
        if (best < 0)
            ++unplaced;
        else
            take(best);
    }
    return unplaced;
}

} // namespace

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

Restored restore(Transcription &m, const Marks &marks) {
    Restored r;
    if (marks.empty())
        return r;
    QHash<QString, QVector<int>> linesOf;
    for (int n = 1; n <= m.LineCount; ++n)
        linesOf[m.at(n).LineText].append(n);
    // The marks of each text together, in the order of their first mark: copies are shared out
    // among the marks of their text only.
    QStringList texts;
    QHash<QString, QVector<int>> wanted;
    for (const Mark &mark : marks) {
        if (mark.occurrence < 1)
            continue;
        if (!wanted.contains(mark.text))
            texts << mark.text;
        wanted[mark.text].append(mark.occurrence);
    }
    for (const QString &text : texts)
        r.unplaced += place(m, linesOf.value(text), wanted.value(text), r.flagged);
    return r;
}

QString write(const Marks &marks) {
    QStringList lines;
    for (const Mark &mark : marks)
        lines << EntryMarks::write(mark);
    return lines.join(QLatin1Char('\n'));
}

Marks read(const QString &stored) {
    Marks marks;
    // A line of the transcription holds no line break, so a mark is one line of the stored text.
    for (const QString &line : stored.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (const std::optional<Mark> mark = EntryMarks::read(line))
            marks.push_back(*mark);
    return marks;
}

} // namespace RememberedFlags
