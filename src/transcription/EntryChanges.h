#pragma once

#include "transcription/Transcription.h"

#include <QVector>

// What a new reading of a transcription changed in its entries. The entry lines of both tables are
// compared by their text in file order (a longest common run of unchanged entries); between two
// unchanged entries, as many entries as both sides hold count as altered, the rest of the new side
// as added and the rest of the old side as removed.
struct EntryChanges {
    int added = 0;
    int removed = 0;
    int altered = 0;
    QVector<int> changedLines; // line numbers in the new table of the added and altered entries, ascending

    int total() const { return added + removed + altered; }

    static EntryChanges compare(const Transcription &before, const Transcription &after);
};
