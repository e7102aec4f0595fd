/*
 * Takes the record box through calibration one confirmation at a time, with CalibStage as the only
 * memory of how far it has got. CalibrateTextbox picks the step: each one stores where the box
 * stands, proposes the next place, shows the record for it, writes the instruction and advances
 * the stage. Results gather in s.calib, while work for the window is left as flags in s.pending.
 * Columns already measured from the print can skip the steps through LinedUpFromPrint, which ends
 * in the same complete() as the manual road.
 */
#include "commands/CalibrationFlow.h"

#include "geometry/LineProposals.h"
#include "geometry/PageGeometry.h"
#include "platform/ScanTypeChooser.h"
#include "presentation/BoxLayout.h"
#include "presentation/Stepping.h"
#include "state/RunState.h"
#include "transcription/ScanTypes.h"

namespace CalibrationFlow {

namespace {
const QString CR = QStringLiteral("\r");
const QString MoveBox = QStringLiteral("Move this box using the mouse or the arrow keys until it ");

// Clears the notes first, so whatever must stay visible beside an instruction has to be added
// after this call.
void instruct(RunState &s, const QString &text) {
    s.notes.set(Notes::Clear, QString());
    // Where the page shows another layout, the note below says so and names C: the instruction does
    // not also name the guessed one.
    const bool otherLayout = s.calib.CalibStage <= 1 && !LineProposals::layoutNote(s).isEmpty();
    // section(CR, 0, 0) keeps the text before the first CR, so an instruction's line breaks also
    // decide what survives here.
    s.notes.set(Notes::AddComment, otherLayout ? text.section(CR, 0, 0).trimmed() : text);
    if (s.found.proposed)
        s.notes.set(Notes::AddNote, LineProposals::foundNote());
    if (s.calib.CalibStage <= 1) {
        for (const QString &note :
             {LineProposals::skewNote(s.found, s.RotationAngle, s.form.MenuMirrorChecked),
              LineProposals::layoutNote(s)})
            if (!note.isEmpty())
                s.notes.set(Notes::AddNote, note);
        if (s.FlagsRestored > 0 || s.FlagsUnplaced > 0)
            s.notes.set(Notes::AddNote, flagsRestoredNote(s.FlagsRestored, s.FlagsUnplaced));
    }
}

// Stage 0 to 1. The column buttons and the two menu entries stay disabled until complete() enables
// them again.
void start(RunState &s) {
    Calibration &c = s.calib;
    c.CalibStage = 1;
    for (int k = 1; k <= 6; ++k)
        s.form.TopColEnabled[k] = false;
    s.form.MenuCalibrateEnabled = false;
    s.form.MenuShowRptSurnamesEnabled = false;
    // Asked before the proposal and the instruction, since the answer can change the number of
    // columns, which the instruction quotes. Clearing AskScanType keeps a later start from asking
    // again.
    if (s.layout.AskScanType) {
        AskScanTypes(s);
        s.layout.AskScanType = false;
    }
    PageGeometry::CalcFramePosn(s, 1);
    Stepping::ShowRecord(s, 0);
    BoxLayout::RequestResize(s);
    instruct(s, firstEntryInstruction(s.layout));
    s.pending.keepInView = true;
    s.box.Visible = true;
    c.CalibStage = 1;
}

void confirmFirstEntry(RunState &s) {
    Calibration &c = s.calib;
    // Without a view the box cannot be read back, and the last PosnTop and PosnLeft are confirmed
    // as they are.
    if (s.im)
        PageGeometry::GetFramePosn(c, s.box, *s.im, s.twips);
    // Saved before CalcFramePosn, which overwrites PosnTop, PosnLeft and CurrentLine with its
    // proposal for the tenth entry.
    c.ColTop[1] = c.PosnTop;
    c.ColLeft[1] = c.PosnLeft;
    c.ColFirst[1] = s.model.CurrentLine;
    PageGeometry::CalcFramePosn(s, 10);
    Stepping::ShowRecord(s, 0);
    instruct(s, tenthEntryInstruction());
    s.pending.keepInView = true;
    c.CalibStage = 2;
}

// Shared end of both roads. It needs ColTop, ColLeft and ColFirst of column 1 filled in, because
// the box and the current entry return there.
void complete(RunState &s) {
    Calibration &c = s.calib;
    FormModel &f = s.form;
    c.OwnScroll = false;
    c.CalibStage = 0;
    c.CalibIncomplete = false;
    // A pause after the user's scroll may still be open; it ends here together with its message.
    if (c.AwaitResume) {
        f.RdFrameVisible = false;
        c.AwaitResume = false;
    }
    f.MenuCalibrateEnabled = true;
    BoxLayout::RequestResize(s);
    s.pending.stats = true;
    f.ShowStatsEnabled = true;
    f.MenuShowStatsEnabled = true;
    f.MenuShowRptSurnamesEnabled = true;
    s.notes.set(Notes::Clear, QString());
    s.model.CurrentLine = static_cast<qint16>(c.ColFirst[1]);
    Stepping::ShowRecord(s, 0);
    // Said once more as the checking starts, then no more for this scan.
    if (s.FlagsRestored > 0 || s.FlagsUnplaced > 0)
        s.notes.set(Notes::AddNote, flagsRestoredNote(s.FlagsRestored, s.FlagsUnplaced));
    // Zeroed only after the note above has used them, so a later calibration does not repeat it.
    s.FlagsRestored = s.FlagsUnplaced = 0;
    c.PosnTop = c.ColTop[1];
    c.PosnLeft = c.ColLeft[1];
    // With three columns, buttons 1 to 3 come back and 4 to 6 stay disabled as start() left them.
    for (int k = 1; k <= s.layout.NumColumns && k <= 6; ++k)
        f.TopColEnabled[k] = true;
    s.pending.keepInView = true;
    s.pending.calibrated = true;
}

// Stage 2 measures the line height in column 1; stage n from 3 on confirms the top of column n -
// 1. Three columns therefore end with stage 4, and a higher stage is ignored.
void confirmLaterStage(RunState &s) {
    Calibration &c = s.calib;
    const int stage = c.CalibStage;
    if (stage > s.layout.NumColumns + 1)
        return;
    const int k = stage - 1; // the column just placed
    if (s.im)
        PageGeometry::GetFramePosn(c, s.box, *s.im, s.twips);
    if (stage == 2) {
        // With no lines between the two entries the height of a line cannot be measured: the
        // previous increments stay.
        if (c.LinesTo10th != 0) {
            // Twips per printed line: a top going from 3000 to 5700 over 9 lines gives 300. The
            // left increment is the sideways drift per line, so 1000 to 1018 gives 2 on a slightly
            // turned page.
            c.LineIncrTop = static_cast<float>(double(c.PosnTop - c.ColTop[1]) / c.LinesTo10th);
            c.LineIncrLeft = static_cast<float>(double(c.PosnLeft - c.ColLeft[1]) / c.LinesTo10th);
        }
    } else {
        c.ColTop[k] = c.PosnTop;
        c.ColLeft[k] = c.PosnLeft;
        c.ColFirst[k] = s.model.CurrentLine;
        // Line jumps depend on the columns' first entries, so they are worked out again before the
        // next column is proposed.
        PageGeometry::CalcLineJump(s.model, s.layout, c.ColFirst);
    }
    // A one-column scan ends here straight from stage 2, as k is then 1.
    if (k >= s.layout.NumColumns) {
        complete(s);
        return;
    }
    const int next = k + 1;
    PageGeometry::CalcFramePosn(s, next);
    Stepping::ShowRecord(s, 0);
    instruct(s, columnInstruction(next));
    s.pending.keepInView = true;
    c.CalibStage = static_cast<qint16>(stage + 1);
}
} // namespace

// Counts of 2 and 1 give "2 flagged entries restored; 1 remembered flag could not be placed"; 0
// and 1 give only the second half. Callers ask only when a count is above zero.
QString flagsRestoredNote(int count, int unplaced) {
    const QString restored = count == 1 ? QStringLiteral("1 flagged entry restored")
                                        : QStringLiteral("%1 flagged entries restored").arg(count);
    if (unplaced < 1)
        return restored;
    const QString lost = unplaced == 1
                             ? QStringLiteral("1 remembered flag could not be placed")
                             : QStringLiteral("%1 remembered flags could not be placed").arg(unplaced);
    return count > 0 ? restored + QStringLiteral("; ") + lost : lost;
}

QString firstEntryInstruction(const PeriodLayout &layout) {
    const int t = layout.ScanType;
    const int n = ScanTypes::isDoublePage(t) ? 6 : layout.NumColumns;
    // The CR must stay between the two sentences: instruct() cuts there to drop the one about the
    // C key.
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

void AskScanTypes(RunState &s) {
    if (!s.scanTypes)
        return;
    // Where the page plainly shows another layout than the guess, the question opens on that one.
    int scanType = s.layout.ScanType, columns = s.layout.NumColumns;
    QString why;
    if (const auto shown = LineProposals::shownLayout(s)) {
        scanType = shown->scanType;
        columns = shown->numColumns;
        why = shown->why;
    }
    // The chooser opens on the values passed in, but the layout changes only through SetScanTypes
    // below.
    const ScanTypeChooser::Choice c = s.scanTypes->choose(scanType, columns, s.layout.SurnameOwnLine, why);
    // Asked, the answer stands, left as it was or not.
    s.layout.ScanTypeChosen = true;
    if (ScanTypes::SetScanTypes(s.layout, c.columns, c.page, c.surnameOwnLine))
        PageGeometry::CalcLineJump(s.model, s.layout, s.calib.ColFirst);
}

// Compares places rather than recording moves, so a box moved away and brought back exactly counts
// as untouched.
bool FirstStageUntouched(const RunState &s) {
    const Calibration &k = s.calib;
    return k.CalibStage == 1 && k.PosnTop == s.found.proposedTop && k.PosnLeft == s.found.proposedLeft &&
           s.model.CurrentLine == s.found.proposedLine;
}

namespace {
// Copies only the measured columns and increments; stage, box position and current entry are set
// by complete(). The layout must already be the final one, since CalcLineJump and the column
// buttons read it.
void take(RunState &s, const Calibration &c) {
    Calibration &k = s.calib;
    k.ColTop = c.ColTop;
    k.ColLeft = c.ColLeft;
    k.ColFirst = c.ColFirst;
    k.LinesTo10th = c.LinesTo10th;
    k.LineIncrTop = c.LineIncrTop;
    k.LineIncrLeft = c.LineIncrLeft;
    PageGeometry::CalcLineJump(s.model, s.layout, k.ColFirst);
    s.found.proposed = false;
    complete(s);
}
} // namespace

bool LinedUpFromPrint(RunState &s, const Calibration &c) {
    if (!FirstStageUntouched(s) || !s.found.proposed)
        return false;
    // The note follows take() because complete() clears the notes.
    take(s, c);
    s.notes.set(Notes::AddNote, linedUpNote());
    return true;
}

bool LinedUpFromPrint(RunState &s, const Calibration &c, const PeriodLayout &shown) {
    // The guess proposed no first stage; one proposed since (or a choice made) is the user's road.
    if (!FirstStageUntouched(s) || s.found.proposed || s.layout.ScanTypeChosen)
        return false;
    // A copy, taken before the layout is overwritten, so that the note can name both layouts.
    const PeriodLayout guessed = s.layout;
    s.layout.ScanType = shown.ScanType;
    s.layout.NumColumns = shown.NumColumns;
    take(s, c);
    s.notes.set(Notes::AddNote, linedUpNote(shown, guessed));
    return true;
}

QString linedUpNote() {
    return QStringLiteral("This page was lined up from its print: press ENTER to check each entry, or "
                          "the C key to calibrate by hand");
}

QString linedUpNote(const PeriodLayout &shown, const PeriodLayout &guessed) {
    return QStringLiteral(
               "This page was lined up from its print as %1, which its entries fill, not as %2 that "
               "its file name suggests: press ENTER to check each entry, or the C key to "
               "choose the type of scan and calibrate by hand")
        .arg(ScanTypes::describe(shown), ScanTypes::describe(guessed));
}

// Does nothing once a proposal from the lines stands, so the user's box is not reset by a second
// answer.
void LinesFound(RunState &s) {
    // The first stage was proposed before the finder answered: propose it again from the lines,
    // unless the user has moved the box since.
    if (s.calib.CalibStage != 1 || s.calib.PosnTop != s.found.proposedTop ||
        s.calib.PosnLeft != s.found.proposedLeft || s.found.proposed)
        return;
    PageGeometry::CalcFramePosn(s, 1);
    Stepping::ShowRecord(s, 0);
    instruct(s, firstEntryInstruction(s.layout));
    s.pending.keepInView = true;
}

// Three columns take five calls, the stage going 0, 1, 2, 3, 4 and back to 0. A negative stage is
// ignored.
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
