/*
 * Turns the live run into what the settings keep: program-wide window values and one record of the
 * scan being checked. SaveDefaults drives the other two functions, which only read the state, and
 * hands their results to the settings save together with the run's history.
 */
#include "flow/SaveRun.h"

#include "settings/EntryMark.h"
#include "settings/RememberedFlags.h"
#include "settings/ScanHistory.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"

#include <QLocale>

namespace SaveRun {

GlobalSettings GlobalsFromForm(const FormModel &form) {
    GlobalSettings g;
    g.TextBoxColour = qint16(form.BoxColourIndex);
    g.ShowRptSurnames = form.MenuShowRptSurnamesChecked;
    g.Magnifier = form.MenuMagnifierChecked;
    // Sizes are not range-checked here: InitialiseForm1 replaces one of 100 or less, or too large
    // for the screen.
    g.FormHeight = Numeric::round16(form.Height);
    g.FormWidth = Numeric::round16(form.Width);
    g.FormTop = Numeric::round16(form.Top);
    g.FormLeft = Numeric::round16(form.Left);
    return g;
}

ScanRecord RecordFromState(const RunState &s, const QDateTime &now) {
    ScanRecord r;
    // Kept by the paths the next run compares them by.
    const QString scan = ScanHistory::keyPath(s.model.ScanFile);
    const QString trans = ScanHistory::keyPath(s.model.TransFile);
    r.ImgFile = ScanHistory::fileNamePart(scan);
    r.ImgFileDir = ScanHistory::folderPart(scan);
    r.SCAFile = ScanHistory::fileNamePart(trans);
    r.SCAFileDir = ScanHistory::folderPart(trans);
    r.NumColumns = s.layout.NumColumns;
    r.ScanType = s.layout.ScanType;
    r.RecNo = s.model.LineCount;
    // English month names, whatever the user's locale, so that the text reads the same everywhere.
    r.LastChecked = QLocale::c().toString(now, QStringLiteral("dd MMM yyyy hh:mm"));
    // Columns count from 1. With NumColumns 3, slots 4 to 6 get -1 and an empty mark, which
    // rememberedCalibration refuses as positions should a later layout need them.
    for (int c = 1; c <= 6; ++c) {
        const bool placed = c <= s.layout.NumColumns;
        r.Top[c] = placed ? s.calib.ColTop[c] : -1;
        r.Left[c] = placed ? s.calib.ColLeft[c] : -1;
        r.First[c] = placed ? s.calib.ColFirst[c] : -1;
        r.FirstEntry[c] = placed ? EntryMarks::of(s.model, s.calib.ColFirst[c]) : EntryMark();
    }
    r.LineIncrTop = s.calib.LineIncrTop;
    r.LineIncrLeft = s.calib.LineIncrLeft;
    r.FrameFontSize = s.calib.FrameFontSize;
    r.BoxPerCent = s.calib.BoxPerCent;
    // A percentage: rememberedCalibration divides it by 100, so 150 comes back as a zoom factor of
    // 1.5.
    r.Scale = s.zoom.Scale;
    r.Display = s.form.Display;
    r.SurnameOwnLine = s.layout.SurnameOwnLine;
    r.Flagged = RememberedFlags::of(s.model);
    return r;
}

SaveResult SaveDefaults(SettingsStore &store, RunState &s, GlobalSettings &globals,
                        const QString &versionText, const QDateTime &now) {
    // Leaves before globals is assigned, so a half-finished calibration changes neither the
    // caller's values nor the store.
    if (s.calib.CalibIncomplete)
        return {};
    globals = GlobalsFromForm(s.form);
    return ::SaveDefaults(store, false, globals, versionText, s.model.ScanFile, RecordFromState(s, now),
                          s.history);
}

} // namespace SaveRun
