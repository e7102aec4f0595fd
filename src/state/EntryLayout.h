#pragma once

#include <QList>
#include <QString>

// How the print sets an entry down where its typing says otherwise: the entries laid down the
// printed lines found (geometry's placement) tell it, and the page reader reads each entry on the
// line the print gives it. A structure slip (a surname, a wrap, an entry left out or typed twice)
// makes the entry doubtful; a difference of spacing alone (a gap of ten moved by a slip above) does
// not.
struct EntryLayout {
    enum class Slip {
        None,             // spaced otherwise only (or a surname repeated at a column's top)
        ContinuesSurname, // typed with a new surname; the print goes on with the one above
        StartsSurname,    // typed as going on with the surname above; the print starts a new one
        WrapLost,         // typed on one line; the print wraps it onto a second
        WrapAdded,        // typed long enough to wrap; the print sets it on one line
        NotPrinted,       // the print has no entry for it (typed twice, or from elsewhere)
        EntryMissing,     // the print has an entry above it that the typing lacks
    };
    int line = 0; // the entry's line in the transcription
    Slip slip = Slip::None;
    int jump = 1;         // printed lines from the box of the entry above it in its column to its own
    int printedLines = 1; // its own printed lines, its heading left out; 0: not printed
    bool heading = false; // its surname printed on a line of its own above it
};

namespace EntryLayouts {

// The one an entry has in layouts; null when it stands as typed.
inline const EntryLayout *of(const QList<EntryLayout> &layouts, int line) {
    for (const EntryLayout &e : layouts)
        if (e.line == line)
            return &e;
    return nullptr;
}

// The entries typed with a new surname where the print goes on with the one above.
inline QList<int> withoutHeading(const QList<EntryLayout> &layouts) {
    QList<int> out;
    for (const EntryLayout &e : layouts)
        if (e.slip == EntryLayout::Slip::ContinuesSurname)
            out << e.line;
    return out;
}

// Why the entry is doubtful, in words; empty for no structure slip. above: the surname the print
// goes on with.
inline QString reason(EntryLayout::Slip slip, const QString &above) {
    switch (slip) {
    case EntryLayout::Slip::ContinuesSurname:
        return QStringLiteral("[goes on with %1, no new surname]").arg(above);
    case EntryLayout::Slip::StartsSurname:
        return QStringLiteral("[a new surname starts here]");
    case EntryLayout::Slip::WrapLost:
        return QStringLiteral("[wraps onto a second line]");
    case EntryLayout::Slip::WrapAdded:
        return QStringLiteral("[on one line, no wrap]");
    case EntryLayout::Slip::NotPrinted:
        return QStringLiteral("[no entry printed here]");
    case EntryLayout::Slip::EntryMissing:
        return QStringLiteral("[an entry above it not typed]");
    case EntryLayout::Slip::None:
        break;
    }
    return QString();
}

} // namespace EntryLayouts
