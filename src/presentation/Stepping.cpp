#include "presentation/Stepping.h"

#include "presentation/RecordText.h"
#include "state/RunState.h"

namespace Stepping {

namespace {
void clearNotes(RunState &s) {
    s.notes.set(Notes::Clear, QString());
    RecordText::refreshNotes(s);
}
} // namespace

void NextEntry(RunState &s) {
    Transcription &m = s.model;
    int n = m.CurrentLine < 0 ? 0 : m.CurrentLine;
    do {
        ++n;
    } while (n <= m.LineCount && m.at(n).EntryNo < 1);
    m.CurrentLine = static_cast<qint16>(n > m.LineCount ? m.LineCount + 1 : n);
    clearNotes(s);
}

void StepBackEntry(RunState &s) {
    Transcription &m = s.model;
    int n = m.CurrentLine > m.LineCount + 1 ? m.LineCount + 1 : m.CurrentLine;
    do {
        --n;
    } while (n >= 1 && m.at(n).EntryNo < 1);
    m.CurrentLine = static_cast<qint16>(n < 1 ? 0 : n);
}

void PrevEntry(RunState &s) {
    StepBackEntry(s);
    clearNotes(s);
}

int ShowRecord(RunState &s, int direction) {
    Transcription &m = s.model;
    int jump = 1;
    if (direction < 0) {
        if (m.CurrentLine >= 1 && m.CurrentLine <= m.LineCount)
            jump = m.at(m.CurrentLine).LineJump;
        else if (m.CurrentLine > m.LineCount)
            jump = 0;
        PrevEntry(s);
    } else if (direction > 0) {
        const bool fromStart = m.CurrentLine < 1;
        NextEntry(s);
        jump = fromStart ? 0 : m.at(m.CurrentLine).LineJump;
    }

    // The previous entry line, for the repeated-surname rule.
    const qint16 current = m.CurrentLine;
    StepBackEntry(s);
    const int previous = m.CurrentLine;
    m.CurrentLine = current;

    if (m.CurrentLine <= 0 || m.CurrentLine > m.LineCount) {
        RecordText::showLimit(s, m.CurrentLine <= 0);
        return 0;
    }
    RecordText::showEntry(s, previous);
    return jump;
}

} // namespace Stepping
