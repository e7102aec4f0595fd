#include "presentation/ReadingNote.h"

#include "state/Notes.h"
#include "state/PrintReading.h"

#include <QStringList>

namespace ReadingNote {

namespace {
// A name reads as itself; any other field is named before what it reads.
bool isName(const QString &field) {
    return field == QLatin1String("surname") || field == QLatin1String("forenames") ||
           field == QLatin1String("name");
}
} // namespace

QString prefix() {
    return QStringLiteral("Print reads: ");
}

QString text(const PrintReading &reading, int line) {
    const auto d = reading.doubts.constFind(line);
    if (d == reading.doubts.cend() || d->fields.isEmpty())
        return QString();
    QStringList parts;
    for (const PrintReading::Field &f : d->fields)
        parts << (isName(f.name) ? f.read : f.name + QLatin1Char(' ') + f.read);
    return prefix() + parts.join(QLatin1String(", "));
}

void show(const PrintReading &reading, int line, Notes &notes) {
    // The reading's note keeps its slot when it is shown again (a flag set or cleared, the entry
    // refreshed), so that the notes do not change their order under the user.
    const QString note = text(reading, line);
    int at = 0;
    for (int k = 1; k <= 3; ++k)
        if (notes.NoteLines[k].startsWith(prefix())) {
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
