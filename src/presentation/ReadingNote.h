#pragma once

#include <QString>

struct Notes;
struct PrintReading;

// The note under a doubtful entry: what its print seems to say for the fields the typing disagrees
// with, each named ("Print reads: forenames Frederick, page 673").
namespace ReadingNote {

QString prefix();        // "Print reads: "
QString notReadPrefix(); // "Print not read: "

// The note for the entry on `line`: what its print reads where the typing disagrees, or why its
// print was not read; empty when the reading found nothing against it.
QString text(const PrintReading &reading, int line);

// The notes brought up to date for the entry on `line`: an older reading note goes, this entry's
// comes.
void show(const PrintReading &reading, int line, Notes &notes);

} // namespace ReadingNote
