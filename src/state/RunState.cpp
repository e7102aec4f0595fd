/*
 * Gives the scan's zoomed size in rounded twips, or 0 without an image view.
 */
#include "state/RunState.h"

#include "platform/ImageView.h"
#include "transcription/Numeric.h"

double RunState::W() const {
    return im ? Numeric::roundEven(im->ZoomFactor() * im->ImageWidth()) : 0;
}
double RunState::H() const {
    return im ? Numeric::roundEven(im->ZoomFactor() * im->ImageHeight()) : 0;
}
