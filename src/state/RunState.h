#pragma once

#include "settings/ScanRecord.h"
#include "state/Calibration.h"
#include "state/FooterLayout.h"
#include "state/FormModel.h"
#include "state/Notes.h"
#include "state/RecordBox.h"
#include "state/ZoomState.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QDateTime>

#include <functional>

class ImageView;
class TextMeasurer;
class Prompt;

// Everything one run of the main window owns, as plain data, and the few services the procedures
// reach through interfaces. The procedures (CalcFramePosn, EnsureFrameVisible, ShowRecord ...) take
// this by reference; the widgets show it. Tests build one with fakes.
struct RunState {
    Transcription model;
    PeriodLayout layout;
    Calibration calib;
    ZoomState zoom;
    RecordBox box;
    Notes notes;
    History history;
    FormModel form;
    FooterLayout footer;        // places of the footer controls (ArrangeFooter moves them)
    bool ScanTypesOpen = false; // the scan-type dialog is up: the view leaves the focus alone

    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
    std::int16_t BoxDesignHeight = 735;

    // Per-scan flags of the main window.
    float RotationAngle = 0;      // total turn of the scan since it was loaded, degrees
    bool RotateHintShown = false; // the rotation hints were shown for this scan
    std::int16_t StatsView = 0;   // the statistics view shown, 0..4
    bool StatsClicked = false;    // "Show statistics" was just used
    QDateTime TransFileTime;      // the transcription's last change when it was read
    QString VersionText;          // "Version X.Y.Z / date", handed over by the start screen

    ImageView *im = nullptr;
    TextMeasurer *measure = nullptr;
    Prompt *prompt = nullptr;

    // Calls into parts that live with the widgets; each may be left empty.
    struct Hooks {
        std::function<void()> UpdateStats;    // rebuild the statistics window
        std::function<void()> DiagBoxRefresh; // refresh the diagnostics panel
        std::function<void()> ShowScanTypes;  // modal scan-type dialog
        std::function<void()> FocusDummyBox;  // give the keys back to the main window
        std::function<void()> BoxChanged;     // the record box model changed: repaint it

        // Keys and calibration.
        // "Reload transcription file" (R key).
        std::function<void()> ReloadTranscription;
        // "Commands help ..." (F1).
        std::function<void()> CommandsHelp;
        // Flips the diagnostics panel's visibility (ALT+D); DiagBoxRefresh follows.
        std::function<void()> ToggleDiagFrame;
        // A calibration completed: the start screen's Stage4 takes the focus when it is visible.
        std::function<void()> StartStage4Focus;

        // Start-up.
        // Applies form.Left/Top/Width/Height to the window and lays it out (Form_Resize).
        std::function<void()> PlaceWindow;
        // Shows the main window.
        std::function<void()> ShowMainWindow;
    } hooks;

    static void call(const std::function<void()> &f) {
        if (f)
            f();
    }

    // W and H: the zoomed scan's size in twips.
    double W() const;
    double H() const;
};
