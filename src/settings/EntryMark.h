#pragma once

#include <QString>
#include <optional>

struct Transcription;

// An entry remembered by its text, not its line number, so that it is found again when lines are
// added or removed above it in the editor; of several lines with the same text, the occurrence
// names which one.
struct EntryMark {
    QString text;       // the line's LineText; empty: no entry is remembered
    int occurrence = 1; // 1: the first line of the file with this text, 2: the second ...

    bool known() const { return !text.isEmpty(); }
};

namespace EntryMarks {

// The mark of line n; none for a line outside the table.
EntryMark of(const Transcription &m, int line);

// The line that holds the mark now, 0 when its text is gone: line itself when it still holds the
// text, else the line of the same occurrence of it, else the line with the text nearest to line.
int find(const Transcription &m, const EntryMark &mark, int line);

// The text kept in the settings store: the occurrence, a blank and the text. Reading gives none
// for a text not of that form.
QString write(const EntryMark &mark);
std::optional<EntryMark> read(const QString &stored);

} // namespace EntryMarks
