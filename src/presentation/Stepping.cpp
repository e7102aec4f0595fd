/*
 * Steps CurrentLine over lines whose EntryNo is below 1, with 0 as the resting place before the
 * first entry and LineCount + 1 as the one after the last. ShowRecord steps first, then sets the
 * notes for the line reached. The distance it returns for a step is the LineJump of the later of
 * the two entries, whichever way the step goes.
 */
#include "presentation/Stepping.h"

#include "presentation/ReadingNote.h"
#include "presentation/RecordText.h"
#include "state/RunState.h"

namespace Stepping {

void NextEntry(Transcription &m, Notes &notes) {
    int n = m.CurrentLine < 0 ? 0 : m.CurrentLine;
    do {
        ++n;
    } while (n <= m.LineCount && m.at(n).EntryNo < 1);
    m.CurrentLine = static_cast<qint16>(n > m.LineCount ? m.LineCount + 1 : n);
    notes.set(Notes::Clear, QString());
}

void StepBackEntry(Transcription &m) {
    int n = m.CurrentLine > m.LineCount + 1 ? m.LineCount + 1 : m.CurrentLine;
    do {
        --n;
    } while (n >= 1 && m.at(n).EntryNo < 1);
    m.CurrentLine = static_cast<qint16>(n < 1 ? 0 : n);
}

void PrevEntry(Transcription &m, Notes &notes) {
    StepBackEntry(m);
    notes.set(Notes::Clear, QString());
}

int ShowRecord(RunState &s, int direction) {
    Transcription &m = s.model;
    int jump = 1;
    // While calibrating, + and - change the entry the box stands for, not the stage: its instruction
    // and notes stay in the box.
    const bool calibrating = s.calib.CalibStage != 0;
    const Notes stage = calibrating && direction != 0 ? s.notes : Notes();
    if (direction < 0) {
        // Read before PrevEntry changes CurrentLine: going back undoes the jump that led to the
        // entry being left.
        if (m.CurrentLine >= 1 && m.CurrentLine <= m.LineCount)
            jump = m.at(m.CurrentLine).LineJump;
        else if (m.CurrentLine > m.LineCount)
            jump = 0;
        PrevEntry(m, s.notes);
    } else if (direction > 0) {
        const bool fromStart = m.CurrentLine < 1;
        NextEntry(m, s.notes);
        jump = fromStart ? 0 : m.at(m.CurrentLine).LineJump;
    }

    if (calibrating && direction != 0) {
        // The step has just emptied the notes, so the calibration stage's copy goes back, without
        // any limit note from an earlier step.
        s.notes = stage;
        RecordText::clearLimitNotes(s.notes);
    }
    s.pending.record = true;
    if (m.CurrentLine <= 0 || m.CurrentLine > m.LineCount) {
        RecordText::noteLimit(s.notes, m.CurrentLine <= 0, s.calib.CalibStage != 0);
        return 0;
    }
    if (s.calib.CalibStage == 0) {
        RecordText::noteEntry(m, s.notes);
        ReadingNote::show(s.reading, m.CurrentLine, s.notes);
    }
    return jump;
}

} // namespace Stepping
