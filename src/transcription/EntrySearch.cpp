#include "transcription/EntrySearch.h"

int LineOfEntry(const Transcription &m, int entry) {
    for (int n = 1; n <= m.LineCount; ++n)
        if (m.at(n).EntryNo == entry)
            return n;
    return entry >= 1 ? m.LineCount + 1 : 0;
}
