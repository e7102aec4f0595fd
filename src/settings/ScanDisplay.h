#pragma once

#include "platform/ImageAdjust.h"

// How a scan is shown, as its record remembers it and the Image options menu ticks it. Each default
// here is the one a scan without a record shows with and the one the settings read when nothing is
// stored, so that a scan never recorded shows as on a first run.
struct ScanDisplay {
    bool Negative = false;
    ImageAdjust Adjust; // brightness, contrast, gamma; "Auto levels"
    bool AntiAlias = true;
    bool Smoothing = true;

    bool operator==(const ScanDisplay &o) const {
        return Negative == o.Negative && Adjust == o.Adjust && AntiAlias == o.AntiAlias &&
               Smoothing == o.Smoothing;
    }
    bool operator!=(const ScanDisplay &o) const { return !(*this == o); }
};
