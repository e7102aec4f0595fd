#pragma once

#include "platform/FileStamp.h"
#include "platform/Twips.h"
#include "settings/ScanRecord.h"
#include "state/Calibration.h"
#include "state/FooterLayout.h"
#include "state/FormModel.h"
#include "state/FoundLines.h"
#include "state/Notes.h"
#include "state/Pending.h"
#include "state/PrintReading.h"
#include "state/RecordBox.h"
#include "state/ZoomState.h"
#include "transcription/EntryChanges.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QDateTime>

class ImageView;
class TextMeasurer;
class Prompt;
class ScanTypeChooser;

// Everything one run of the main window owns, as plain data, and the few services the procedures
// reach through interfaces. The procedures that run an event (Form_KeyDown, CalibrateTextbox,
// ApplyZoom ...) take this; the ones below them take the parts they work on. What the end of the
// event has to bring up to date is asked for in `pending`. The widgets show it; tests build one
// with fakes.
struct RunState {
    Transcription model;
    PeriodLayout layout;
    Calibration calib;
    ZoomState zoom;
    RecordBox box;
    Notes notes;
    History history;
    FormModel form;
    FooterLayout footer;  // places of the footer controls (ArrangeFooter moves them)
    FoundLines found;     // the printed lines the finder found on the scan
    PrintReading reading; // what the reading of the print found against the typing

    Twips twips; // the screen's, set when the main window is made
    std::int16_t BoxDesignHeight = 735;

    // Per-scan flags of the main window.
    float RotationAngle = 0;      // total turn of the scan since it was loaded, degrees
    bool RotateHintShown = false; // the rotation hints were shown for this scan
    std::int16_t StatsView = 0;   // the statistics view shown, 0..4
    bool StatsClicked = false;    // "Show statistics" was just used
    QDateTime TransFileTime;      // the transcription's last change when it was read
    FileStamp TransFileStamp;     // the version of the transcription last read or noticed
    FileStamp ModelStamp;         // the version the model holds: the one read, not one only noticed
    EntryChanges Changes;         // what the last reload changed; empty until one did
    QString VersionText;          // "Version X.Y.Z / date", handed over by the start screen
    // Flags put back onto their entries from the scan's record, until the notes said so.
    std::int16_t FlagsRestored = 0;
    std::int16_t FlagsUnplaced = 0; // remembered flags that found no line of their own

    Pending pending;

    // Services the procedures reach through interfaces; tests hand in fakes.
    ImageView *im = nullptr;
    TextMeasurer *measure = nullptr;
    Prompt *prompt = nullptr;
    ScanTypeChooser *scanTypes = nullptr;

    // W and H: the zoomed scan's size in twips.
    double W() const;
    double H() const;
};
