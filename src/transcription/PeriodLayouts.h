#pragma once

#include "transcription/PeriodLayout.h"

#include <QString>
#include <QStringList>
#include <optional>

struct Transcription;

// How the printed index looked in each period, and which part of the page a scan shows.
namespace PeriodLayouts {

// The change rows of one event's table, 28 characters each, in key order (see PeriodLayouts.cpp).
QStringList tableRows(const QString &event);

// Applies one 28-character row to layout: every position that is not "-" sets its field. A row
// of another length changes nothing. Returns the row's key (year * 10 + quarter), -1 when unreadable.
int applyRow(const QString &row, PeriodLayout &layout);

// The table key of a transcription: year * 10 + quarter, 0 when either is unknown.
int periodKey(const Transcription &m);

// Sets every field of layout from the table of m's event for m's year and quarter ("?": the
// defaults only). The line jumps depend on the result: the caller runs CalcLineJump afterwards.
void LookupPeriodLayout(const Transcription &m, PeriodLayout &layout);

// Years and events ("1866B") whose scans may show two printed pages side by side.
const QStringList &doublePageBirths();
const QStringList &doublePageMarriages();

// What a remembered scan says of its layout.
struct RememberedLayout {
    qint16 NumColumns = 0;
    qint16 ScanType = 0;
};

// LookupPeriodLayout on m into layout, then NumColumns, ScanType and AskScanType from the remembered
// scan or the double-page years and the page number in the scan's file name. Returns true when the
// remembered scan no longer applies (a left-hand page record of a two-page transcription): the
// caller then detaches it from the history. The caller runs CalcLineJump afterwards and shows the
// scan-type dialog when AskScanType is set.
bool SetupIndexLayout(const Transcription &m, PeriodLayout &layout,
                      const std::optional<RememberedLayout> &remembered);

// The face of the box's name and district labels for layout's FontCode; current when the code names
// no face.
QString BoxFontFace(const PeriodLayout &layout, const QString &current);

} // namespace PeriodLayouts
