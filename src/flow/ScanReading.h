#pragma once

#include "pagereading/PageReading.h"

#include <QString>

struct History;
struct ScanRecord;

// `--check --scan`: the scan's print read without a window, lined up by the calibration the
// settings remember for the scan (as the window lines up a scan checked before), or else by the
// printed lines the line finder finds on it.
namespace ScanReading {

struct Outcome {
    PageReadingResult result;
    QString calibratedBy; // "the calibration remembered for this scan", "the lines found on the page", empty
    QString error;        // the scan could not be loaded or read: why
    Calibration calibration; // the columns the page was read by, when calibratedBy names them
};

// The columns a scan's own record remembers, as the window lines the scan up with them: false when
// the record holds no whole calibration for the layout's columns.
bool rememberedCalibration(const ScanRecord &r, const PeriodLayout &layout, const Transcription &m,
                           Calibration &c, PrintedLines::View &view);

// m has been read (its ScanFile set to scan); history as the settings hold it. readers: one reader a
// thread; threads 0: one for every core the process may run on.
Outcome read(const QString &scan, Transcription &m, History history, const FieldReaderFactory &readers,
             int threads = 0);

} // namespace ScanReading
