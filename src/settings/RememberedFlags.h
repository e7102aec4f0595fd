#pragma once

#include <QString>
#include <vector>

struct Transcription;

// The entries a checker flagged, remembered with the scan from one run to the next. An entry is
// known by its text, not its line number, so that a flag stays on its entry when lines are added or
// removed above it in the editor; of several lines with the same text, the flag names which one.
namespace RememberedFlags {

struct Mark {
    QString text;       // the line's LineText
    int occurrence = 1; // 1: the first line of the file with this text, 2: the second ...
};
using Marks = std::vector<Mark>;

// The flagged lines of the transcription, in file order.
Marks of(const Transcription &m);

// Flags the lines the marks name; a mark whose text is no longer there is dropped. Returns how many
// lines it flagged.
int restore(Transcription &m, const Marks &marks);

// The text kept in the settings store: one mark a line, its occurrence, a blank and the text.
// Reading skips a line that is not of that form.
QString write(const Marks &marks);
Marks read(const QString &stored);

} // namespace RememberedFlags
