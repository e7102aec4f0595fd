#pragma once

#include <QString>

// How the printed index of one period is set out, and which part of the page the scan shows.
struct PeriodLayout {
    qint16 NumColumns = 3; // index columns on the scan, both pages together for a double scan
    qint16 ScanType = 1;   // 1, 21, 22, 31, 32, 33, 40, 41, 42
    bool AskScanType = true;
    // The scan type was answered by the user or remembered with the scan, not guessed from the file
    // name: what the page seems to show does not overrule it.
    bool ScanTypeChosen = false;
    QString FontCode = QStringLiteral("T"); // "T" Times New Roman, "C" Courier New
    qint16 tabFname = 0;
    qint16 tabAge = 0;
    qint16 tabDist = 99;
    qint16 VolPageStyle = 0;
    float FirstLineDepth = 0.07f;
    bool SurnameOwnLine = false;
    bool GapEvery10 = false;
    qint16 ForenameWrapLen = 99;
    qint16 ThirdColWrapLen = 99;
};
