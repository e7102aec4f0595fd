/*
 * Gives the size of the scan as displayed, zoom factor times image size through
 * Numeric::roundEven, or 0 while im is null.
 */
#include "mainwindow/Form1State.h"

#include "platform/ImageView.h"
#include "transcription/Numeric.h"

double Form1State::W() const {
    return im ? Numeric::roundEven(im->ZoomFactor() * im->ImageWidth()) : 0;
}
double Form1State::H() const {
    return im ? Numeric::roundEven(im->ZoomFactor() * im->ImageHeight()) : 0;
}
