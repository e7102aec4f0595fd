/*
 * Moves the box through the lines changed by the last reload, picking the next one by line number
 * and walking to it from a column top, so that box and current line move together.
 */
#include "commands/ChangedEntries.h"

#include "commands/RecordButtons.h"
#include "geometry/PageGeometry.h"
#include "state/RunState.h"

#include <algorithm>

namespace ChangedEntries {

QString noneNote() {
    return QStringLiteral("No changed entries since the last reload");
}
QString positionNote(int index, int of) {
    return QStringLiteral("Changed entry %1 of %2").arg(index).arg(of);
}

void NextChangedEntry(RunState &s) {
    if (s.calib.CalibStage != 0)
        return;
    const QVector<int> &lines = s.Changes.changedLines;
    if (lines.isEmpty()) {
        s.notes.set(Notes::AddNote, noneNote());
        return;
    }
    const int current = s.model.CurrentLine;
    const auto next = std::upper_bound(lines.cbegin(), lines.cend(), current);
    const int index = next == lines.cend() ? 0 : int(next - lines.cbegin());
    GoToEntry(s, lines[index]);
    s.notes.set(Notes::AddNote, positionNote(index + 1, int(lines.size())));
}

void GoToEntry(RunState &s, int target) {
    // From the top of the column the entry stands in, step down to it as ENTER would.
    int column = 1;
    const int columns = std::clamp<int>(s.layout.NumColumns, 1, 6);
    for (int c = 1; c <= columns; ++c)
        if (s.calib.ColFirst[c] >= 1 && s.calib.ColFirst[c] <= target)
            column = c;
    RecordButtons::GoToColumnTop(s, column);
    Transcription &m = s.model;
    // The guard ends the loop after at most LineCount + 1 steps, even if a step leaves the line
    // where it was.
    for (int guard = 0; m.CurrentLine < target && m.CurrentLine <= m.LineCount && guard <= m.LineCount;
         ++guard)
        PageGeometry::LineStep(s, +1);
    // Needed when the walk began or ended past the target.
    for (int guard = 0; m.CurrentLine > target && m.CurrentLine >= 1 && guard <= m.LineCount; ++guard)
        PageGeometry::LineStep(s, -1);
}

} // namespace ChangedEntries
