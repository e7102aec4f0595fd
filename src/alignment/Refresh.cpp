/*
 * Carries out the work that event handling left in s.pending, sizing the box first so that text
 * fitting, label placing and scrolling use its new dimensions.
 */
#include "alignment/Refresh.h"

#include "alignment/KeepInView.h"
#include "platform/TextMeasurer.h"
#include "presentation/BoxLayout.h"
#include "presentation/RecordText.h"
#include "state/RunState.h"

namespace Refresh {

void AfterEvent(RunState &s) {
    Pending &p = s.pending;
    RecordBox &box = s.box;
    const auto size = s.calib.FrameFontSize;
    if (p.boxLayout) {
        BoxLayout::ResizeFrame(box, size, s.BoxDesignHeight, s.twips);
        // The record text is measured in the font the name and district labels show.
        if (s.measure)
            s.measure->setFont(box.FontFace, size);
        p.boxLayout = false;
    }
    if (p.record) {
        RecordText::FitRecord(s);
        p.record = false;
    }
    box.NotesBox.Caption = s.notes.caption();
    BoxLayout::PlaceBoxLabels(box, size, s.BoxDesignHeight);
    if (p.keepInView) {
        // Cleared even when there is no view, so the request is dropped rather than kept for a
        // view that appears later.
        p.keepInView = false;
        if (s.im)
            KeepInView::EnsureFrameVisible(s.calib, box, s.form, *s.im, s.twips);
    }
}

} // namespace Refresh
