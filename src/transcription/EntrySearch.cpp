/*
 * Finds an entry's line by scanning the line table from the top.
 */
#include "transcription/EntrySearch.h"

int LineOfEntry(const Transcription &m, int entry) {
    if (entry < 1)
        return 0;
    for (int n = 1; n <= m.LineCount; ++n)
        if (m.at(n).EntryNo == entry)
            return n;
    return m.LineCount + 1;
}
