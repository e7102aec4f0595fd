/*
 * Two linear searches over the transcription's lines, numbered from 1: one by entry number, one
 * outward from a given line.
 */
#include "transcription/EntrySearch.h"

#include <algorithm>

int LineOfEntry(const Transcription &m, int entry) {
    if (entry < 1)
        return 0;
    for (int n = 1; n <= m.LineCount; ++n)
        if (m.at(n).EntryNo == entry)
            return n;
    return m.LineCount + 1;
}

int NearestLine(const Transcription &m, int line, const std::function<bool(const TransLine &)> &holds,
                int reach) {
    const auto inTable = [&](int n) { return n >= 1 && n <= m.LineCount; };
    const int farthest = std::max<int>(line - 1, m.LineCount - line);
    const int upTo = reach < 0 ? farthest : std::min(reach, farthest);
    for (int d = 0; d <= upTo; ++d) {
        if (inTable(line - d) && holds(m.at(line - d)))
            return line - d;
        if (d > 0 && inTable(line + d) && holds(m.at(line + d)))
            return line + d;
    }
    return 0;
}
