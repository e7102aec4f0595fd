#include "presentation/ReadingNote.h"

#include "state/Notes.h"
#include "state/PrintReading.h"

#include <QStringList>

namespace ReadingNote {

QString prefix() {
    return QStringLiteral("Print reads: ");
}

QString notReadPrefix() {
    return QStringLiteral("Print not read: ");
}

QString text(const PrintReading &reading, int line) {
    const auto d = reading.doubts.constFind(line);
    if (d == reading.doubts.cend() || d->fields.isEmpty()) {
        const auto why = reading.notRead.constFind(line);
        return why == reading.notRead.cend() ? QString() : notReadPrefix() + *why;
    }
    QStringList parts;
    for (const PrintReading::Field &f : d->fields)
        parts << f.name + QLatin1Char(' ') + f.read; // every field named, a name too
    return prefix() + parts.join(QLatin1String(", "));
}

void show(const PrintReading &reading, int line, Notes &notes) {
    // The reading's note keeps its slot when it is shown again (a flag set or cleared, the entry
    // refreshed), so that the notes do not change their order under the user.
    const QString note = text(reading, line);
    int at = 0;
    for (int k = 1; k <= 3; ++k)
        if (notes.NoteLines[k].startsWith(prefix()) || notes.NoteLines[k].startsWith(notReadPrefix())) {
            at = k;
            break;
        }
    if (at == 0) {
        if (!note.isEmpty())
            notes.set(Notes::AddNote, note);
    } else if (note.isEmpty()) {
        const QString old = notes.NoteLines[at];
        notes.set(Notes::RemoveNote, old);
    } else {
        notes.NoteLines[at] = note;
    }
}

} // namespace ReadingNote
