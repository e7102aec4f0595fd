#pragma once

#include "settings/EntryMark.h"

#include <QString>
#include <vector>

struct Transcription;

// The entries a checker flagged, remembered with the scan from one run to the next. An entry is
// known by its text, not its line number, so that a flag stays on its entry when lines are added or
// removed above it in the editor; of several lines with the same text, the flag names which one.
namespace RememberedFlags {

using Mark = EntryMark;
using Marks = std::vector<Mark>;

// The flagged lines of the transcription, in file order.
Marks of(const Transcription &m);

struct Restored {
    int flagged = 0;  // lines flagged
    int unplaced = 0; // marks left without a line: their text is gone, or every line with it was taken
};

// Flags the lines the marks name. A mark whose occurrence is gone (a copy of its line was removed)
// goes to the nearest copy left that no other mark took; a mark whose text is gone is not placed.
Restored restore(Transcription &m, const Marks &marks);

// The text kept in the settings store: one mark a line, its occurrence, a blank and the text.
// Reading skips a line that is not of that form.
QString write(const Marks &marks);
Marks read(const QString &stored);

} // namespace RememberedFlags
