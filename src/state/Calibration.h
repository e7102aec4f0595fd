#pragma once

#include <array>
#include <cstdint>

// Where the columns of the scan are and where the box stands. Positions are twips from the top-left
// corner of the scan as displayed now (zoomed), independent of scrolling. -1 = not calibrated.
struct Calibration {
    Calibration() { reset(); }

    std::array<std::int32_t, 7> ColTop{};   // 1..6: box top under the first entry of column c
    std::array<std::int32_t, 7> ColLeft{};  // 1..6
    std::array<std::int32_t, 7> ColFirst{}; // 1..6: line number of that entry
    float LineIncrTop = -1;                 // twips down per printed line; -1 not measured
    float LineIncrLeft = 0;                 // twips right per printed line
    std::int16_t LinesTo10th = 0;
    std::int32_t PosnTop = 0;
    std::int32_t PosnLeft = 0;
    float BoxPerCent = 0.3f;         // box width / zoomed image width
    std::int16_t FrameFontSize = 10; // points of NameBox and DistBox

    std::int16_t CalibStage = 0; // 0 not calibrating, 1.., NumColumns + 1
    bool CalibIncomplete = true; // asked for and not finished: settings are not saved
    bool OwnScroll = false;      // the next Scrolled event is the program's own
    bool AwaitResume = false;    // the user scrolled; the box is parked until a key

    // Mouse on the record box: where inside the box a move was grabbed (twips from the box's
    // top-left corner), and whether the resize handle is held down.
    double GrabX = 0;
    double GrabY = 0;
    bool Resizing = false;

    // The per-scan start values.
    void reset() {
        ColTop.fill(-1);
        ColLeft.fill(-1);
        ColFirst.fill(-1);
        LineIncrTop = -1;
        LineIncrLeft = 0;
        LinesTo10th = 0;
        PosnTop = PosnLeft = 0;
        CalibStage = 0;
        CalibIncomplete = true;
        OwnScroll = AwaitResume = false;
        Resizing = false;
    }
};
