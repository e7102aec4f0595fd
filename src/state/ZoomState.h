#pragma once

// Zoom in percent; the view's zoom factor is Scale / 100. FitScale is the percent at which the
// scan's width fills the view (0 until the scan has been set up).
struct ZoomState {
    float Scale = 100;
    float FitScale = 0;
    float MinScale = 0;
    float MaxScale = 0;
    double ViewWidth = 0; // twips
};
