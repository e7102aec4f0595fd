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
    for (int k = 3; k >= 1; --k)
        if (notes.NoteLines[k].startsWith(prefix()) || notes.NoteLines[k].startsWith(notReadPrefix())) {
            const QString old = notes.NoteLines[k];
            notes.set(Notes::RemoveNote, old);
        }
    const QString note = text(reading, line);
    if (!note.isEmpty())
        notes.set(Notes::AddNote, note);
}

} // namespace ReadingNote
