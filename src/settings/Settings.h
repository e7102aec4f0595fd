#pragma once

#include "settings/ScanRecord.h"

#include <QDateTime>
#include <QSize>
#include <QString>

class Prompt;
class SettingsStore;

// The trimmed text as a number rounded to single precision when it is one and lies in
// minV..maxV; defV otherwise.
float ValidateDefault(const QString &value, float minV, float maxV, float defV);

// A single as the store writes it: at most seven significant digits, a point, no blanks and no zero
// before the point between -1 and 1 (".3", "-.5").
QString FormatSingle(float value);

// The "Global" values the main window holds from one save to the next. Window placement in twips.
struct GlobalSettings {
    qint16 TextBoxColour = 1; // 1..6
    bool ShowRptSurnames = false;
    bool Magnifier = false;
    qint16 FormHeight = 12000;
    qint16 FormWidth = 14200;
    qint16 FormTop = 100;
    qint16 FormLeft = 100;
};

// The message shown when the store was written with another layout: five lines joined by CR.
QString layoutChangedMessage();

// Reads the Global values and the ten remembered scans (records 1..10 of history). screenTwips is
// the screen's size in twips now. A store of another layout is reported through prompt and emptied
// first; a damaged file is reported once (SettingsStore::damageNotice). Values that are missing,
// not numbers or out of range take their defaults silently. Keys the tables do not list are no
// longer kept in the store (SettingsStore::keepOnly; its notice goes through prompt).
void GetDefaults(SettingsStore &store, QSize screenTwips, Prompt &prompt, GlobalSettings &globals,
                 History &history);

// The ten remembered scans alone, for a reader that must leave the store as it is: false, and
// history untouched, when the store was written with another layout (or never).
bool ReadHistory(const SettingsStore &store, History &history);

// The start screen's "skip these steps" tick. It is read when the start screen opens and saved on its
// own the moment it changes, not with the other Global values. Saving returns the store's error
// (empty when it was written).
bool ReadSkipOpenScreen(const SettingsStore &store);
QString SaveSkipOpenScreen(SettingsStore &store, bool skip);

// Whether the store holds settings a save has written (a Global Version): only then is there
// anything to restore to the defaults.
bool HoldsSavedSettings(const SettingsStore &store);

struct SaveResult {
    bool wrote = false; // false when nothing was written (calibration incomplete)
    QString error;      // the store could not be written (empty when it was, or nothing was due)
};

// Writes the Global values and, when scanFile names an image, makes record1 (the scan being checked,
// see RecordFromState) the first of history and writes all ten records. The others are the
// remembered scans as the file holds them at the save, so that what another window saved meanwhile
// stays; history then holds the ten as written. Nothing at all is written while calibIncomplete is
// set. versionText is the program's version without "Version ".
SaveResult SaveDefaults(SettingsStore &store, bool calibIncomplete, const GlobalSettings &globals,
                        const QString &versionText, const QString &scanFile, const ScanRecord &record1,
                        History &history);
