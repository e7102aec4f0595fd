#pragma once

// A sample page's transcription read and laid out as the program does, and calibrated from where
// its entries are really printed (its .truth file), for the tests of the page reader.

#include "SamplePages.h"

#include "geometry/PageGeometry.h"
#include "pagereading/PrintedLines.h"
#include "platform/ScriptedPrompt.h"
#include "presentation/PageTitle.h"
#include "state/Calibration.h"
#include "transcription/PeriodLayouts.h"
#include "transcription/TranscriptionReader.h"

#include <QHash>

#include <cmath>
#include <memory>

// The transcription read and laid out as the program does, and calibrated from the truth: each
// column's first entry where it is printed, the line height from column 1's first to its last entry,
// positions taken to the screen's pixel at zoom.
struct Calibrated {
    std::shared_ptr<Transcription> model = std::make_shared<Transcription>();
    PeriodLayout layout;
    Calibration calib;
    PrintedLines::View view;
    bool ok = false;
};

inline Calibrated calibrate(const SamplePages::Result &made, const SamplePages::Truth &truth, double zoom) {
    Calibrated c;
    Transcription &m = *c.model;
    ScriptedPrompt prompt;
    prompt.fallback = [](const ScriptedPrompt::Asked &) { return Prompt::Answer::Yes; };
    QString path = made.transcriptionPath;
    m.TransFile = path;
    m.ScanFile = made.scanPath;
    TranscriptionReader::ReadTranscription(m, path, prompt, PageTitle);
    PeriodLayouts::SetupIndexLayout(m, c.layout, std::nullopt);
    c.view.zoomFactor = zoom;
    c.view.imageSize = made.imageSize;
    auto screen = [&](double px) { return std::int32_t(std::lround(std::round(px * zoom) * 15)); };
    QHash<int, QList<SamplePages::TruthRow>> byColumn;
    for (const SamplePages::TruthRow &r : truth.rows)
        byColumn[r.column] << r;
    for (int col = 1; col <= c.layout.NumColumns; ++col) {
        if (byColumn.value(col).isEmpty())
            return c;
        const SamplePages::TruthRow &first = byColumn[col].first();
        c.calib.ColFirst[col] = first.line;
        c.calib.ColTop[col] = screen(first.y);
        c.calib.ColLeft[col] = screen(first.x);
    }
    PageGeometry::CalcLineJump(m, c.layout, c.calib.ColFirst);
    const SamplePages::TruthRow &a = byColumn[1].first(), &b = byColumn[1].last();
    int lines = 0;
    for (int i = a.line + 1; i <= b.line; ++i)
        if (m.at(i).EntryNo >= 1)
            lines += m.at(i).LineJump;
    if (lines < 1)
        return c;
    c.calib.LineIncrTop = float((screen(b.y) - screen(a.y)) / double(lines));
    c.calib.LineIncrLeft = float((screen(b.x) - screen(a.x)) / double(lines));
    c.calib.CalibIncomplete = false;
    c.ok = true;
    return c;
}
