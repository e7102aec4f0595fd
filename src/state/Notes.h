#pragma once

#include <QString>
#include <array>

// The short lines of the notes label under the entry: status notes, then comment lines.
// Slots 1..3 of each list are used; an empty text is an empty slot.
struct Notes {
    std::array<QString, 4> NoteLines;
    std::array<QString, 4> CommentLines;

    enum Request { Clear = 0, AddNote = 1, AddComment = 2, RemoveNote = 3 };

    // Applies one request (unknown requests change nothing). Returns nothing; the caller rebuilds
    // the label with caption() when it asked for a refresh.
    void set(int request, const QString &text);

    // The label's text: notes then comments joined by CR, and a CR and a blank after a non-empty text.
    QString caption() const;

    static QString statisticsPointer() {
        return QStringLiteral("... use Show Statistics to see all comment lines after this entry");
    }
};
