#pragma once

#include <QString>

struct EntryChanges;
struct RunState;

// A transcription saved again by its editor while the scan is being checked: the notice, and the
// reload in place that keeps the calibration when every column still starts with its entry.
namespace Reload {

// The texts the user sees.
QString changedNotice();                    // the notice under the entry
QString reloadedNote();                     // after a reload that kept the calibration
QString changesNote(const EntryChanges &c); // what that reload changed
QString notReloadedNote();                  // a reload that kept the entries read before
QString noEntriesMessage();                 // the file now holds no entries

// True when the transcription has been saved anew since it was read or last noticed, while the
// box is being used for checking (not calibrating, a calibration completed). Changes nothing; a
// file that cannot be examined gives false.
bool TransFileChanged(const RunState &s);

// The change check of every repaint: when TransFileChanged, takes the file's new version as seen
// and adds the notice, once for that version. Returns whether it did.
bool CheckForChange(RunState &s);

enum class Outcome {
    Calibrating,   // refused: a calibration is under way
    Cancelled,     // the user kept the flags
    NotReloaded,   // the file could not be read, was given up or holds no entries: nothing changed
    Recalibrating, // a column lost its first entry: a new calibration has started
    Reloaded       // the calibration kept, the current entry shown again
};

// "Reload transcription file" and the R key. Reads the same path again into a new table and takes
// it only when it was read in full; until then the table, the flags and the calibration stay.
// The statistics are asked to refresh through s.pending.stats.
Outcome MenuReloadSCAFile_Click(RunState &s);

} // namespace Reload
