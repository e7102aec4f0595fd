#pragma once

#include "settings/RememberedFlags.h"
#include "settings/ScanDisplay.h"

#include <QString>
#include <array>
#include <optional>

// One remembered scan (a "Scan0".."Scan9" group of the settings store). Positions are twips on the
// scan as displayed at zoom Scale. A record with an empty ImgFile is unused.
struct ScanRecord {
    QString ImgFile;    // scan image file name, no folder
    QString SCAFile;    // transcription file name, no folder
    QString ImgFileDir; // folder of the scan, ending in the separator; empty for none
    QString SCAFileDir;
    qint16 NumColumns = 0;
    qint16 ScanType = 0;
    qint16 RecNo = 0;            // line count of the transcription when saved
    QString LastChecked;         // "dd MMM yyyy hh:mm"
    std::array<qint32, 7> Top{}; // 1..6
    std::array<qint32, 7> Left{};
    std::array<qint32, 7> First{}; // line of the column's first entry
    // The entry on line First, by its text; RememberedColumns finds it again when lines were added
    // or removed above it. None in records written before it was kept.
    std::array<EntryMark, 7> FirstEntry{};
    float LineIncrTop = 0;
    float LineIncrLeft = 0;
    qint16 FrameFontSize = 0;
    float BoxPerCent = 0;
    float Scale = 0;
    ScanDisplay Display;                // the image options
    std::optional<bool> SurnameOwnLine; // none: nothing was recorded for the scan
    RememberedFlags::Marks Flagged;     // the entries flagged when it was saved

    bool used() const { return !ImgFile.isEmpty(); }
};

// Records 1..10 most recent first; record 0 always empty and stands for "no record".
struct History {
    std::array<ScanRecord, 11> records;
    qint16 HistIndex = 0;    // record of the scan being checked, by exact image name; 0 none
    qint16 HistFallback = 0; // record of a scan of the same year and event; 0 none

    // The record the scan uses: HistIndex, else HistFallback (0 = the empty record).
    int current() const { return HistIndex != 0 ? HistIndex : HistFallback; }
    const ScanRecord &currentRecord() const {
        const int k = current();
        return records[(k >= 0 && k <= 10) ? k : 0];
    }
};
