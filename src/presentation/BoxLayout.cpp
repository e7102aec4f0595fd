#include "presentation/BoxLayout.h"

#include <cmath>

#include "platform/Twips.h"
#include "presentation/Stepping.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"

#include <algorithm>

namespace BoxLayout {

namespace {
// The box heights are 16-bit values; a product out of range is held at the limit.
std::int16_t mul16(int a, int b) {
    return static_cast<std::int16_t>(std::clamp(a * b, -32768, 32767));
}
} // namespace

void ResizeFrame(RecordBox &b, std::int16_t size, std::int16_t designHeight, const Twips &twips) {
    const double w = b.Width;
    const qint32 handle = b.ResizeBox.Width;

    b.NameBox.Top = 0;
    b.NameBox.Left = 0;
    b.NameBox.Width = Numeric::round32(w / 2);
    b.NameBox.FontSize = size;

    b.DistBox.Top = 0;
    b.DistBox.Left = b.NameBox.Width;
    b.DistBox.Width = Numeric::round32(w / 2 - handle);
    b.DistBox.FontSize = size;

    b.NotesBox.Left = 0;
    b.NotesBox.Width = b.Width - handle;
    // A label reports its size snapped to whole screen pixels (8 points come back as 8.25 at 96 DPI),
    // and the box heights are worked out from the reported size.
    const double notesPoints = size > 16 ? size / 2 : 8;
    const double pointsPerPixel = twips.PerPixelY / 20.0;
    b.NotesBox.FontSize = std::round(notesPoints / pointsPerPixel) * pointsPerPixel;

    b.ResizeBox.Top = 0;
    b.ResizeBox.Left = b.Width - handle;

    PlaceBoxLabels(b, size, designHeight);
    b.NotesBox.Top = b.NameBox.Height;
}

void PlaceBoxLabels(RecordBox &b, std::int16_t size, std::int16_t designHeight) {
    const int k = designHeight / 24; // twips per point

    std::int16_t points = size;
    if (!b.NotesBox.Caption.isEmpty()) {
        const int lines = 1 + b.NotesBox.Caption.count(QChar(13));
        points = Numeric::round16(size + lines * b.NotesBox.FontSize);
    }
    b.Height = mul16(k, points);
    b.NameBox.Height = mul16(k, size);
    b.DistBox.Height = b.NameBox.Height;
    b.NotesBox.Height = static_cast<std::int16_t>(std::clamp(b.Height - b.NameBox.Height, -32768, 32767));
    b.ResizeBox.Height = b.Height;
}

void RequestResize(RunState &s) {
    s.pending.boxLayout = true;
    Stepping::ShowRecord(s, 0);
}

} // namespace BoxLayout
