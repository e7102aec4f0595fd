/*
 * Edits two fixed lists of short lines and joins them into one text on demand. Additions fill gaps
 * and removals close them, but insertNote can leave one, so caption skips empty slots.
 */
#include "state/Notes.h"

#include <QStringList>

namespace {
// Puts text into the first empty slot unless a slot holds it already. Returns false when full.
bool addTo(std::array<QString, 4> &slotList, const QString &text) {
    // All slots are searched before one is filled, as a gap may stand ahead of the same text.
    for (int k = 1; k <= 3; ++k)
        if (slotList[k] == text)
            return true;
    for (int k = 1; k <= 3; ++k)
        if (slotList[k].isEmpty()) {
            slotList[k] = text;
            return true;
        }
    return false;
}
} // namespace

void Notes::set(int request, const QString &text) {
    switch (request) {
    case Clear:
        for (int k = 1; k <= 3; ++k) {
            NoteLines[k].clear();
            CommentLines[k].clear();
        }
        break;
    case AddNote:
        addTo(NoteLines, text);
        break;
    case AddComment:
        // A fourth distinct comment also costs the third its place: a, b, c plus d leaves a, b and
        // the pointer.
        if (!addTo(CommentLines, text))
            CommentLines[3] = statisticsPointer();
        break;
    case RemoveNote:
        for (int k = 1; k <= 3; ++k)
            if (NoteLines[k] == text) {
                for (int j = k; j < 3; ++j)
                    NoteLines[j] = NoteLines[j + 1];
                NoteLines[3].clear();
                break;
            }
        break;
    default:
        break;
    }
}

void Notes::insertNote(int at, const QString &text) {
    if (text.isEmpty())
        return;
    set(RemoveNote, text);
    // The removal above frees the slot of a note being moved: B to 1 in A, B, C gives B, A, C;
    // shifting alone would lose C.
    at = qBound(1, at, 3);
    for (int k = 3; k > at; --k)
        NoteLines[k] = NoteLines[k - 1];
    NoteLines[at] = text;
}

QString Notes::caption() const {
    QStringList parts;
    for (int k = 1; k <= 3; ++k)
        if (!NoteLines[k].isEmpty())
            parts << NoteLines[k];
    for (int k = 1; k <= 3; ++k)
        if (!CommentLines[k].isEmpty())
            parts << CommentLines[k];
    if (parts.isEmpty())
        return QString();
    return parts.join(QLatin1Char('\r')) + QLatin1String("\r ");
}
