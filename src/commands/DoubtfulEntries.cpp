/*
 * Finds the neighbouring doubtful entry by binary search over the sorted line numbers, so the
 * current line need not be doubtful itself. Both public commands are Step with a fixed direction.
 */
#include "commands/DoubtfulEntries.h"

#include "commands/ChangedEntries.h"
#include "state/RunState.h"

namespace DoubtfulEntries {

QString noneNote() {
    return QStringLiteral("No doubtful entries: the print read agrees with the typing");
}
QString positionNote(int index, int of) {
    return QStringLiteral("Doubtful entry %1 of %2").arg(index).arg(of);
}

void Step(RunState &s, int direction) {
    if (s.calib.CalibStage != 0)
        return;
    const QList<int> lines = s.reading.doubts.keys(); // in line order
    if (lines.isEmpty()) {
        s.notes.set(Notes::AddNote, noneNote());
        return;
    }
    const int current = s.model.CurrentLine;
    int index = 0;
    if (direction > 0) {
        const auto next = std::upper_bound(lines.cbegin(), lines.cend(), current);
        index = next == lines.cend() ? 0 : int(next - lines.cbegin());
    } else {
        const auto at = std::lower_bound(lines.cbegin(), lines.cend(), current);
        index = at == lines.cbegin() ? int(lines.size()) - 1 : int(at - lines.cbegin()) - 1;
    }
    ChangedEntries::GoToEntry(s, lines[index]);
    s.notes.set(Notes::AddNote, positionNote(index + 1, int(lines.size())));
}

void NextDoubtfulEntry(RunState &s) {
    Step(s, +1);
}

void PreviousDoubtfulEntry(RunState &s) {
    Step(s, -1);
}

} // namespace DoubtfulEntries
