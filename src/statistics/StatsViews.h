#pragma once

#include "settings/ScanRecord.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QDateTime>
#include <QStringList>

struct PrintReading;

// What the statistics window shows, as lines of text: the summary, its five views and the page reading's
// Doubtful Entries. Built from scratch on every call from the model, the checks and the history, so it always
// shows them as they are at that moment.
namespace StatsViews {

enum View { FileHeader = 0, Queries = 1, Warnings = 2, FlaggedRecords = 3, History = 4, Doubtful = 5 };
constexpr int ViewCount = 5; // the row of view buttons; Doubtful has a button of its own below
constexpr int AllViews = 6;
// How many remembered scans the History view lists.
constexpr int HistoryShown = 10;

// The buttons' captions, by view.
QString caption(int view);

// The summary: the page title, the files, the counts.
QStringList Summary(const Transcription &m);

// Views 0 to 3. The findings are pulled from the checks one line at a time.
QStringList FileHeaderLines(const Transcription &m);
QStringList QueriesLines(const Transcription &m, const PeriodLayout &layout);
QStringList WarningsLines(const Transcription &m, const PeriodLayout &layout);
QStringList FlaggedLines(const Transcription &m, const PeriodLayout &layout);

// View 4: the remembered scans, most recent first; the scan being checked (HistIndex) is shown
// as checked now.
QStringList HistoryLines(const ::History &history, const QDateTime &now);

// The Doubtful Entries view: the entries whose print the page reading found at odds with the
// typing, in line order, each field as typed and as the print reads it; or where the reading stands.
QStringList DoubtfulLines(const Transcription &m, const PrintReading &reading);

// One of views 0..3 (a view out of range is the File Header).
QStringList ViewLines(int view, const Transcription &m, const PeriodLayout &layout);

} // namespace StatsViews
