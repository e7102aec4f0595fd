#pragma once

#include "settings/Settings.h"

struct FormModel;
struct RunState;

// What the main window's settings save takes from the run: the Global values and the record of the
// scan being checked.
namespace SaveRun {

// The Global values to save, from the main window's controls: box colour, menu ticks and placement.
GlobalSettings GlobalsFromForm(const FormModel &form);

// Record 1 for the scan of this run: files, layout, calibration, zoom, options and line count.
ScanRecord RecordFromState(const RunState &s, const QDateTime &now);

// The main window's save: captures the Global values into globals (unless calibration is incomplete)
// and saves them with the scan of s, whose history it rotates.
SaveResult SaveDefaults(SettingsStore &store, RunState &s, GlobalSettings &globals,
                        const QString &versionText, const QDateTime &now);

} // namespace SaveRun
