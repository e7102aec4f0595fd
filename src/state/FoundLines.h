#pragma once

#include "pagelines/LineFinder.h"

#include <QString>
#include <cstdint>

// What the line finder read on the scan now loaded, and what the calibration took from it.
struct FoundLines {
    PageLines::Reading reading; // every layout the page was read as
    bool ready = false;         // the finder has answered for scan
    QString scan;

    // The box's present calibration proposal came from the lines found.
    bool proposed = false;
    // Where the last proposal put the box (twips), to tell whether the user has moved it since.
    std::int32_t proposedTop = 0, proposedLeft = 0;
};
