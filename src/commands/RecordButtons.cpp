/*
 * Turns footer clicks into changes of the shared RunState. The record buttons and re-calibration
 * branch on CalibStage, where zero means no calibration is running; the column buttons do not look
 * at it. Column jumps and adjustments redraw the entry through ShowRecord and leave a keepInView
 * request in s.pending, which Refresh::AfterEvent carries out when the event ends.
 */
#include "commands/RecordButtons.h"

#include "commands/CalibrationFlow.h"
#include "geometry/PageGeometry.h"
#include "presentation/Stepping.h"
#include "state/RunState.h"

namespace RecordButtons {

void NextRec_Click(RunState &s) {
    if (s.calib.CalibStage > 0)
        CalibrationFlow::CalibrateTextbox(s);
    else
        PageGeometry::LineStep(s, +1);
}

void PrevRec_Click(RunState &s) {
    if (s.calib.CalibStage == 0)
        PageGeometry::LineStep(s, -1);
}

void GoToColumnTop(RunState &s, int column) {
    // Columns count from 1; any other number returns before it can index the calibration arrays,
    // with nothing changed.
    if (column < 1 || column > 6)
        return;
    Calibration &c = s.calib;
    s.model.CurrentLine = static_cast<qint16>(c.ColFirst[column]);
    c.PosnTop = c.ColTop[column];
    c.PosnLeft = c.ColLeft[column];
    s.notes.set(Notes::Clear, QString());
    Stepping::ShowRecord(s, 0);
    s.pending.keepInView = true;
}

void TopCol_Click(RunState &s, int index) {
    GoToColumnTop(s, index);
}

void AdjCol_Click(RunState &s, int index) {
    // The range test comes first because index addresses the enabled flags. Each limit is tested
    // before its step: with tabAge at 13 a click on 0 gives 12, and the next one changes nothing.
    if (index >= 0 && index <= 3 && s.form.AdjColEnabled[index]) {
        PeriodLayout &p = s.layout;
        if (index == 0 && p.tabAge > 12)
            --p.tabAge;
        else if (index == 1 && p.tabAge < 50)
            ++p.tabAge;
        else if (index == 2 && p.tabDist > 16)
            --p.tabDist;
        else if (index == 3 && p.tabDist < 80)
            ++p.tabDist;
    }
    Stepping::ShowRecord(s, 0);
    s.pending.keepInView = true;
}

void MenuCalibrate_Click(RunState &s) {
    if (s.calib.CalibStage == 0) {
        s.calib.CalibIncomplete = true;
        CalibrationFlow::CalibrateTextbox(s);
    }
}

} // namespace RecordButtons
