#pragma once

#include <QRect>
#include <QtGlobal>

class QScreen;

// Twips (1440 to the inch) and screen pixels. Geometry is kept in twips; every widget converts at
// its boundary through this one converter, with the screen's logical DPI (15 twips a pixel at 96 DPI).
struct Twips {
    double PerPixelX = 15;
    double PerPixelY = 15;

    // The primary screen's logical DPI; 96 DPI when there is no screen.
    static Twips ofScreen(const QScreen *screen);

    int toPixelsX(double twips) const { return qRound(twips / PerPixelX); }
    int toPixelsY(double twips) const { return qRound(twips / PerPixelY); }
    // A rectangle given in twips, on the pixel grid.
    QRect toPixels(double left, double top, double width, double height) const {
        return QRect(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
    }

    double fromPixelsX(double pixels) const { return pixels * PerPixelX; }
    double fromPixelsY(double pixels) const { return pixels * PerPixelY; }
};
