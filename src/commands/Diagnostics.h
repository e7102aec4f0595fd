#pragma once

#include <QString>

struct RunState;

// The diagnostics panel's text: screen, window, view, box and image measurements, for finding out
// why the box does not line up on a screen or a scan.
namespace Diagnostics {

// What the panel shows that the state does not hold itself: measured on the screen, twips.
struct Screen {
    double height = 0, width = 0;                                    // the whole screen
    double formHeight = 0, formWidth = 0, formTop = 0, formLeft = 0; // the main window, outer
};

// The figures, in the panel's order.
struct Figures {
    double screenHeight, screenWidth, tppY, tppX;
    double formHeight, formWidth, formTop, formLeft;
    double viewHeight, viewWidth, viewTop, viewLeft;
    double scrollY, scrollX;
    double posnTop, posnLeft;
    double boxTop, boxLeft, boxHeight, boxWidth, nameWidth, distWidth;
    double imageHeight, imageWidth, zoom, rotation;
    double tabFname, tabAge, tabDist;
};

Figures gather(const RunState &s, const Screen &screen);

// Eighteen lines joined by CR (none after the last). Lines 2..17: a 25-character label and values
// separated by one blank.
QString DiagBoxText(const Figures &f);

// A number as written with no format: a whole number without decimals, a fraction with its own.
QString plain(double value);

// The panel's designed text, before its first refresh.
QString designText();

} // namespace Diagnostics
