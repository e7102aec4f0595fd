/*
 * Walks the user through placing the box on known entries, from which the page's geometry is
 * measured. CalibrateTextbox drives it and CalibStage holds the progress: 0 starts, 1 takes the
 * top of column 1, 2 takes the tenth entry, and stage n from 3 on takes the top of column n - 1. A
 * confirmation reads the box's position first, then moves the record, the box and the instruction
 * to the next target; the last one returns the stage to 0.
 */
#include "alignment/CalibrationFlow.h"

#include "alignment/KeepInView.h"
#include "alignment/PageGeometry.h"
#include "presentation/BoxLayout.h"
#include "presentation/RecordText.h"
#include "presentation/Stepping.h"
#include "state/RunState.h"

namespace CalibrationFlow {

namespace {
const QString CR = QStringLiteral("\r");
const QString MoveBox = QStringLiteral("Move this box using the mouse or the arrow keys until it ");

void setNotes(RunState &s, int request, const QString &text, bool refresh) {
    s.notes.set(request, text);
    if (refresh)
        RecordText::refreshNotes(s);
}

// Clears without refreshing, so the old text gives way to the new in a single refresh.
void instruct(RunState &s, const QString &text) {
    setNotes(s, Notes::Clear, QString(), false);
    setNotes(s, Notes::AddComment, text, true);
}

void start(RunState &s) {
    Calibration &c = s.calib;
    c.CalibStage = 1;
    for (int k = 1; k <= 6; ++k)
        s.form.TopColEnabled[k] = false;
    s.form.MenuCalibrateEnabled = false;
    s.form.MenuShowRptSurnamesEnabled = false;
    // The question comes before the first instruction is built, because that text reads ScanType
    // and NumColumns. Clearing the flag keeps a later calibration from asking again unless it is
    // set anew.
    if (s.layout.AskScanType) {
        RunState::call(s.hooks.ShowScanTypes);
        s.layout.AskScanType = false;
        RunState::call(s.hooks.FocusDummyBox);
    }
    PageGeometry::CalcFramePosn(s, 1);
    Stepping::ShowRecord(s, 0);
    BoxLayout::ResizeFrame(s);
    instruct(s, firstEntryInstruction(s));
    KeepInView::EnsureFrameVisible(s);
    s.box.Visible = true;
    RunState::call(s.hooks.BoxChanged);
    c.CalibStage = 1;
}

void confirmFirstEntry(RunState &s) {
    Calibration &c = s.calib;
    PageGeometry::GetFramePosn(s);
    c.ColTop[1] = c.PosnTop;
    c.ColLeft[1] = c.PosnLeft;
    c.ColFirst[1] = s.model.CurrentLine;
    PageGeometry::CalcFramePosn(s, 10);
    Stepping::ShowRecord(s, 0);
    instruct(s, tenthEntryInstruction());
    KeepInView::EnsureFrameVisible(s);
    c.CalibStage = 2;
}

void complete(RunState &s) {
    Calibration &c = s.calib;
    FormModel &f = s.form;
    c.OwnScroll = false;
    c.CalibStage = 0;
    c.CalibIncomplete = false;
    if (c.AwaitResume) {
        f.RdFrameVisible = false;
        c.AwaitResume = false;
    }
    f.MenuCalibrateEnabled = true;
    BoxLayout::ResizeFrame(s);
    RunState::call(s.hooks.UpdateStats);
    f.ShowStatsEnabled = true;
    f.MenuShowStatsEnabled = true;
    f.MenuShowRptSurnamesEnabled = true;
    setNotes(s, Notes::Clear, QString(), true);
    s.model.CurrentLine = static_cast<qint16>(c.ColFirst[1]);
    Stepping::ShowRecord(s, 0);
    // The stored corner of column 1 goes back in before EnsureFrameVisible, so the run ends with
    // both the record and the position on the first entry.
    c.PosnTop = c.ColTop[1];
    c.PosnLeft = c.ColLeft[1];
    // Starting disabled all six; only columns the layout has come back, so with three, 4 to 6 stay
    // disabled.
    for (int k = 1; k <= s.layout.NumColumns && k <= 6; ++k)
        f.TopColEnabled[k] = true;
    KeepInView::EnsureFrameVisible(s);
    RunState::call(s.hooks.StartStage4Focus);
}

void confirmLaterStage(RunState &s) {
    Calibration &c = s.calib;
    const int stage = c.CalibStage;
    if (stage > s.layout.NumColumns + 1)
        return;
    // Stage 2 gives 1, as the tenth entry is still in column 1, so a one-column page completes
    // there. With three columns, stage 4 gives 3 and ends the run.
    const int k = stage - 1; // the column just placed
    PageGeometry::GetFramePosn(s);
    if (stage == 2) {
        // With no lines between the two entries the height of a line cannot be measured: the
        // previous increments stay.
        if (c.LinesTo10th != 0) {
            // A box moved from 1000 to 3250 over 9 lines gives 250 a line. The left increment
            // records the sideways drift per line in the same way.
            c.LineIncrTop = static_cast<float>(double(c.PosnTop - c.ColTop[1]) / c.LinesTo10th);
            c.LineIncrLeft = static_cast<float>(double(c.PosnLeft - c.ColLeft[1]) / c.LinesTo10th);
        }
    } else {
        c.ColTop[k] = c.PosnTop;
        c.ColLeft[k] = c.PosnLeft;
        // The record on show is stored, so a different entry chosen with + or - becomes the
        // column's first.
        c.ColFirst[k] = s.model.CurrentLine;
        PageGeometry::CalcLineJump(s);
    }
    if (k >= s.layout.NumColumns) {
        complete(s);
        return;
    }
    const int next = k + 1;
    PageGeometry::CalcFramePosn(s, next);
    Stepping::ShowRecord(s, 0);
    instruct(s, columnInstruction(next));
    KeepInView::EnsureFrameVisible(s);
    // Advanced last, so the calls above still run under the stage just confirmed.
    c.CalibStage = static_cast<qint16>(stage + 1);
}
} // namespace

QString firstEntryInstruction(const RunState &s) {
    const int t = s.layout.ScanType;
    const int n = (t == 40 || t == 41 || t == 42) ? 6 : s.layout.NumColumns;
    return MoveBox + QStringLiteral("is just below the 1st record in column 1, then press the ENTER key. ") +
           CR + QStringLiteral("If this is not a ") + QString::number(n) +
           QStringLiteral(" column scan then press the ") +
           QStringLiteral("C key to specify how many there are.");
}

QString tenthEntryInstruction() {
    return MoveBox + QStringLiteral("is just below the 10th record in column 1,") + CR +
           QStringLiteral("then press the ENTER key.");
}

QString columnInstruction(int column) {
    return MoveBox + QStringLiteral("is just below the 1st record in column ") + QString::number(column) +
           QStringLiteral(", ") + CR + QStringLiteral("then use the + and - keys to select the correct ") +
           QStringLiteral("VRX entry, then press the ENTER key.");
}

void CalibrateTextbox(RunState &s) {
    switch (s.calib.CalibStage) {
    case 0:
        start(s);
        break;
    case 1:
        confirmFirstEntry(s);
        break;
    default:
        if (s.calib.CalibStage > 1)
            confirmLaterStage(s);
        break;
    }
}

} // namespace CalibrationFlow
