#include "pagereading/PrintedLines.h"

#include "state/Calibration.h"
#include "transcription/PeriodLayout.h"
#include "transcription/PeriodPrint.h"
#include "transcription/Transcription.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace PrintedLines {

namespace {

// The range test comes first, so m.at is not asked for a line outside 1..LineCount.
bool isEntry(const Transcription &m, int line) {
    return line >= 1 && line <= m.LineCount && m.at(line).EntryNo >= 1;
}

} // namespace

QVector<Place> placesOf(const Transcription &m, const PeriodLayout &layout, const Calibration &c,
                        const View &view, const QList<int> &withoutHeading,
                        const QList<EntryLayout> &printedAs, QVector<LeftOut> *leftOut) {
    QVector<Place> out;
    QVector<LeftOut> left;
    const int n = std::clamp<int>(layout.NumColumns, 1, 6);
    if (c.LineIncrTop <= 0 || view.zoomFactor <= 0 || view.imageSize.isEmpty())
        return out;
    for (int k = 1; k <= n; ++k)
        if (c.ColTop[k] < 0 || c.ColLeft[k] < 0 || !isEntry(m, c.ColFirst[k]))
            return out;
    // Twips on the turned, zoomed view to pixels of the picture as loaded.
    const double w = view.imageSize.width(), h = view.imageSize.height();
    QTransform toImage;
    toImage.translate(w / 2, h / 2);
    toImage.rotate(view.rotation);
    toImage.translate(-w / 2, -h / 2);
    toImage = QTransform::fromScale(1.0 / (view.zoomFactor * view.twipsPerPixelX),
                                    1.0 / (view.zoomFactor * view.twipsPerPixelY)) *
              toImage;
    auto at = [&](double left, double top) { return toImage.map(QPointF(left, top)); };
    const QPointF step = at(c.LineIncrLeft, c.LineIncrTop) - at(0, 0);
    const double pitch = std::hypot(step.x(), step.y());
    if (pitch < 2)
        return out;
    // Whatever no column holds is named, never dropped unsaid.
    auto leave = [&](int line, LeftOut::Why why) { left << LeftOut{line, why}; };
    int firstPlaced = m.LineCount + 1;
    for (int k = 1; k <= n; ++k)
        firstPlaced = std::min<int>(firstPlaced, c.ColFirst[k]);
    for (int line = 1; line < firstPlaced; ++line)
        if (isEntry(m, line))
            leave(line, LeftOut::Why::NoColumn);
    const QPointF down = step / pitch, along(down.y(), -down.x());

    // Columns in the order of their first entries, each running to the next one's first entry.
    QVector<int> order;
    for (int k = 1; k <= n; ++k)
        order << k;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return c.ColFirst[a] < c.ColFirst[b]; });
    for (int i = 0; i < order.size(); ++i) {
        const int k = order[i];
        const int end = i + 1 < order.size() ? c.ColFirst[order[i + 1]] : m.LineCount + 1;
        const QPointF top = at(c.ColLeft[k], c.ColTop[k]);
        // The column's room across: to the next column's left edge on the same page, else as wide as
        // the one before it, else to the page's margin.
        double width = 0;
        if (k < n)
            width = QPointF::dotProduct(at(c.ColLeft[k + 1], c.ColTop[k + 1]) - top, along);
        if ((width <= 0 || k == n) && k > 1)
            width = QPointF::dotProduct(top - at(c.ColLeft[k - 1], c.ColTop[k - 1]), along);
        if (width <= 0 || n == 1)
            width = w * 0.97 - QPointF::dotProduct(top, along);
        if (width <= pitch) {
            for (int line = c.ColFirst[k]; line < end && line <= m.LineCount; ++line)
                if (isEntry(m, line))
                    leave(line, LeftOut::Why::NoColumn);
            continue;
        }
        int lines = 0;
        QString previous;
        for (int before = c.ColFirst[k] - 1; before >= 1; --before)
            if (isEntry(m, before)) {
                previous = m.at(before).Surname;
                break;
            }
        for (int line = c.ColFirst[k]; line < end && line <= m.LineCount; ++line) {
            if (!isEntry(m, line))
                continue;
            const TransLine &t = m.at(line);
            const PeriodPrint::EntryLines typed = PeriodPrint::Lines(t, t.Surname != previous, layout);
            const bool typedHeading = typed.heading;
            const EntryLayout *printed = printedAs.isEmpty() ? nullptr : EntryLayouts::of(printedAs, line);
            const bool continues = typedHeading && (printedAs.isEmpty() ? withoutHeading.contains(line)
                                                                        : printed && !printed->heading);
            if (line != c.ColFirst[k])
                lines += printed ? printed->jump : t.LineJump - (continues && printedAs.isEmpty() ? 1 : 0);
            previous = t.Surname;
            if (printed && printed->printedLines == 0)
                continue; // not printed: nothing to read
            Place p;
            p.line = line;
            p.column = k;
            p.foot = top + step * lines;
            p.along = along;
            p.down = down;
            p.pitch = pitch;
            p.width = width;
            p.printedLines = printed ? printed->printedLines : typed.lines();
            p.heading = printed ? printed->heading : typedHeading && !continues;
            p.continuesSurname = continues;
            const QPointF first = p.foot - down * (pitch * (p.printedLines + (p.heading ? 1 : 0)));
            // A last column taken as wide as the one before runs past the picture's edge where the
            // page's right margin is narrower than the gutter was: its room ends at the edge. Only
            // an entry cut off well inside its print is not on the scan.
            if (along.x() > 0) {
                const double room = (w + pitch - std::max(p.foot.x(), first.x())) / along.x();
                p.width = std::min(width, room);
            }
            if (first.y() < 0 || p.foot.y() >= h || first.x() < 0 || p.foot.x() < 0 ||
                p.width < 0.75 * width) {
                leave(line, LeftOut::Why::OffScan);
                continue;
            }
            out << p;
        }
    }
    std::sort(out.begin(), out.end(), [](const Place &a, const Place &b) { return a.line < b.line; });
    if (leftOut) {
        std::sort(left.begin(), left.end(),
                  [](const LeftOut &a, const LeftOut &b) { return a.line < b.line; });
        *leftOut = left;
    }
    return out;
}

} // namespace PrintedLines
