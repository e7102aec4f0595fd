#include "geometry/Rotation.h"

#include "platform/ImageView.h"
#include "state/RunState.h"

namespace Rotation {

void RotateScan(RunState &s, float step) {
    s.RotationAngle += step;
    // The view turns the picture as loaded by the total; an angle of exactly 0 shows it untouched.
    s.im->SetRotation(s.RotationAngle);
    s.pending.keepInView = true;
    if (s.RotateHintShown)
        return;
    s.notes.set(Notes::AddNote,
                QStringLiteral("Press the rotation key repeatedly until the scan is correctly aligned"));
    if (s.calib.CalibStage == 0)
        s.notes.set(Notes::AddNote, QStringLiteral("You may then need to recalibrate by pressing the C key"));
    s.RotateHintShown = true;
}

} // namespace Rotation
