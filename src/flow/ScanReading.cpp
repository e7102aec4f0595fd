#include "flow/ScanReading.h"

#include "geometry/EntryPlacement.h"
#include "geometry/LineProposals.h"
#include "geometry/PageGeometry.h"
#include "pagelines/LineFinder.h"
#include "platform/ScanLoader.h"
#include "settings/RememberedColumns.h"
#include "settings/ScanHistory.h"
#include "transcription/PeriodLayouts.h"

#include <algorithm>

namespace ScanReading {

namespace {

// Twips a pixel of the screen the calibration was taken on: a standard screen's (there is none here).
constexpr double ScreenTwips = 15;

// The entries laid down the lines found from the first entry at the top of column 1, with those the
// lines show otherwise than typed (placement).
bool placeOnLines(const PageLines::Found &f, const PeriodLayout &layout, const Transcription &m,
                  Calibration &c, PrintedLines::View &view, EntryPlacement::Placement &placement) {
    if (!f.confident() || f.columns.size() != layout.NumColumns)
        return false;
    int first = 1;
    while (first <= m.LineCount && m.at(first).EntryNo < 1)
        ++first;
    const QList<EntryPlacement::Found> columns = LineProposals::foundColumns(f);
    std::array<std::int32_t, 7> none;
    none.fill(-1);
    const EntryPlacement::Placement placed =
        EntryPlacement::Place(m, layout, columns, {0, first, 0, false}, none);
    if (!placed.fits || placed.columns.size() != layout.NumColumns)
        return false;
    for (int k = 1; k <= layout.NumColumns; ++k) {
        const QPointF at = f.pointAt(k - 1, placed.columns[k - 1].gridLine);
        c.ColTop[k] = qRound(at.y() * ScreenTwips);
        c.ColLeft[k] = qRound(at.x() * ScreenTwips);
        c.ColFirst[k] = placed.columns[k - 1].first;
    }
    const QPointF step = f.lineStep();
    c.LineIncrTop = float(step.y() * ScreenTwips);
    c.LineIncrLeft = float(step.x() * ScreenTwips);
    view.zoomFactor = 1;
    placement = placed;
    return true;
}

// The layout's part of the page; else, for one page of two that the scan shows alone (a name that
// says left or right-hand page), the whole page, as the window's note would have the user choose.
bool fromLinesFound(const QImage &image, PeriodLayout &layout, const Transcription &m, Calibration &c,
                    PrintedLines::View &view, EntryPlacement::Placement &placement) {
    const PageLines::Reading reading = PageLines::read(image);
    if (placeOnLines(LineProposals::partRead(reading, layout), layout, m, c, view, placement))
        return true;
    if (layout.ScanType != 41 && layout.ScanType != 42)
        return false;
    PeriodLayout whole = layout;
    whole.ScanType = 1;
    if (!placeOnLines(LineProposals::partRead(reading, whole), whole, m, c, view, placement))
        return false;
    layout = whole;
    return true;
}

} // namespace

bool rememberedCalibration(const ScanRecord &r, const PeriodLayout &layout, const Transcription &m,
                           Calibration &c, PrintedLines::View &view) {
    if (r.Scale <= 0 || r.LineIncrTop <= 0)
        return false;
    for (int k = 1; k <= layout.NumColumns && k <= 6; ++k) {
        if (r.Top[k] < 0 || r.Left[k] < 0 || r.First[k] < 1 || r.First[k] > m.LineCount)
            return false;
        c.ColTop[k] = r.Top[k];
        c.ColLeft[k] = r.Left[k];
        c.ColFirst[k] = r.First[k];
    }
    c.LineIncrTop = r.LineIncrTop;
    c.LineIncrLeft = r.LineIncrLeft;
    view.zoomFactor = r.Scale / 100.0;
    return true;
}

Outcome read(const QString &scan, Transcription &m, History history, const FieldReaderFactory &readers,
             int threads) {
    Outcome out;
    const LoadedScan loaded = loadScan(scan);
    if (loaded.error != ScanError::None) {
        out.error = loaded.errorText;
        return out;
    }
    const QImage image = loaded.image.convertToFormat(QImage::Format_Grayscale8);
    m.ScanFile = scan;

    // As the window settles a scan: its record in the history, the layout it remembers, and the line
    // jumps with the columns it fixed.
    SetScanCurrent(history, scan);
    if (history.HistIndex >= 1 && rememberedTranscriptionDiffers(history, m.TransFile))
        history.HistIndex = 0;
    PeriodLayout layout;
    if (PeriodLayouts::SetupIndexLayout(m, layout, rememberedLayout(history)))
        history.HistIndex = history.HistFallback = 0;
    // Only the scan's own record says where its columns are; a record of another scan of the year
    // only proposes a start.
    ScanRecord &record = history.records[std::clamp<int>(history.HistIndex, 0, 10)];
    if (history.HistIndex >= 1)
        RememberedColumns::follow(record, m); // as the window does when it reads the transcription
    if (record.SurnameOwnLine)
        layout.SurnameOwnLine = *record.SurnameOwnLine;

    Calibration c;
    PrintedLines::View view;
    EntryPlacement::Placement placement;
    view.twipsPerPixelX = view.twipsPerPixelY = ScreenTwips;
    view.imageSize = image.size();
    if (history.HistIndex >= 1 && rememberedCalibration(record, layout, m, c, view)) {
        out.calibratedBy = QStringLiteral("the calibration remembered for this scan");
    } else {
        c = Calibration();
        PageGeometry::CalcLineJump(m, layout, c.ColFirst);
        if (fromLinesFound(image, layout, m, c, view, placement))
            out.calibratedBy =
                QStringLiteral("the lines found on the page (no calibration remembered for this scan)");
    }
    if (out.calibratedBy.isEmpty()) {
        out.result.status = PageReadingResult::Status::NotCalibrated;
        out.result.message =
            QStringLiteral("The print could not be read: no calibration is remembered for this "
                           "scan and its printed lines were not found.");
        return out;
    }
    PageGeometry::CalcLineJump(m, layout, c.ColFirst);
    c.CalibIncomplete = false;
    out.calibration = c;
    PageReadingInput in{image,
                        std::make_shared<const Transcription>(m),
                        layout,
                        c,
                        view,
                        placement.withoutHeading,
                        placement.printedAs};
    PageReading job(in, readers);
    job.setThreads(threads);
    out.result = job.run();
    return out;
}

} // namespace ScanReading
