#pragma once

#include "settings/ScanDisplay.h"

#include <QString>
#include <array>

// State of the main window's own controls that the procedures set: enabled flags, menu checks,
// the pause notice and the window's outer placement (twips). The widgets copy it to the screen.
struct FormModel {
    // Outer placement of the main window, twips.
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 14200;
    std::int32_t Height = 12000;
    QString Caption = QStringLiteral("Scanproof");

    std::array<bool, 7> TopColEnabled{}; // 1..6
    bool MenuCalibrateEnabled = false;
    bool MenuShowRptSurnamesEnabled = false;
    bool MenuShowRptSurnamesChecked = false;
    bool MenuShowStatsEnabled = false;
    bool ShowStatsEnabled = false;
    bool ZoomInEnabled = true;
    bool ZoomOutEnabled = true;

    // "Adjust columns"
    bool AdjColsVisible = false;
    std::array<bool, 4> AdjColEnabled{};
    std::array<bool, 4> AdjColVisible{};
    std::array<QString, 2> AdjColText;
    std::array<bool, 2> AdjColTextVisible{};
    std::array<bool, 2> AdjColTextEnabled{};

    // Image options menu
    bool MenuMagnifierChecked = false;
    ScanDisplay Display; // Negative, the adjustments, Anti alias and Smoothing: the scan's own
    bool MenuMirrorChecked = false;
    int BoxColourIndex = 1; // 1..6, the ticked colour item

    // "Press any key to resume", on the client area, twips
    std::int32_t RdFrameLeft = 0;
    std::int32_t RdFrameTop = 0;
    bool RdFrameVisible = false;

    bool DiagFrameVisible = false; // the diagnostics panel, ALT+D
    QString DiagText;              // its lines, rebuilt after every event while it shows
};
