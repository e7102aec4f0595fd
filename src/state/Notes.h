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

    // Puts text in note slot at (1..3), the notes from there on moving down one; a note pushed past
    // the last slot is lost. A note already shown is moved there. So a note that belongs in front
    // (the flag) takes the place it has when the entry is shown afresh, and the others keep their
    // order.
    void insertNote(int at, const QString &text);

    // The label's text: notes then comments joined by CR, and a CR and a blank after a non-empty text.
    QString caption() const;

    static QString statisticsPointer() {
        return QStringLiteral("... use Show Statistics to see all comment lines after this entry");
    }
};
