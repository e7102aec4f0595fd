#include "commands/Refresh.h"

#include "geometry/KeepInView.h"
#include "platform/ImageView.h"
#include "platform/TextMeasurer.h"
#include "presentation/BoxLayout.h"
#include "presentation/RecordText.h"
#include "state/RunState.h"

#include <algorithm>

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
        p.keepInView = false;
        if (s.im)
            KeepInView::EnsureFrameVisible(s.calib, box, s.form, *s.im, s.twips, p.dropped);
    }
    p.dropped = false;
    if (s.im) {
        // The column tops are where PAGE UP, PAGE DOWN and the column buttons jump to: the view may
        // keep ready to draw where it would stand after each jump.
        QList<QPoint> jumps;
        if (s.calib.CalibStage == 0)
            for (int k = 1; k <= std::min<int>(s.layout.NumColumns, 6); ++k)
                if (s.calib.ColTop[k] >= 0)
                    jumps.append(KeepInView::ScrollAfterJump(s.calib.ColTop[k], s.calib.ColLeft[k], box,
                                                             *s.im, s.twips));
        s.im->PrepareAround(jumps);
    }
}

} // namespace Refresh
