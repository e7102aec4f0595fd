/*
 * Brings each remembered column's first line up to date with the edited transcription, or gives
 * the column up.
 */
#include "settings/RememberedColumns.h"

#include "settings/ScanRecord.h"
#include "transcription/Transcription.h"

namespace RememberedColumns {

int follow(ScanRecord &r, const Transcription &m) {
    int lost = 0;
    for (int c = 1; c <= 6; ++c) {
        EntryMark &entry = r.FirstEntry[c];
        if (r.First[c] < 1 || !entry.known())
            continue;
        const int line = EntryMarks::find(m, entry, r.First[c]);
        if (line >= 1) {
            r.First[c] = line;
            // Taken anew because find may have settled on another copy, whose occurrence differs
            // from the stored one.
            entry = EntryMarks::of(m, line);
        } else {
            r.First[c] = -1;
            entry = EntryMark();
            ++lost;
        }
    }
    return lost;
}

} // namespace RememberedColumns
