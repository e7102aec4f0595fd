/*
 * Builds the statistics window's texts as lists of lines from the transcription, the checks, the
 * scan history and the page reading. The three check views share sectionLines(), which walks the
 * check table, pulls the results of each check that applies and spaces them by the row's listing.
 * ViewLines() chooses among the views that need just the transcription and its layout; the history
 * and the doubtful entries are called directly because they take other data. The check and header
 * views put in a line of their own when there is nothing to list, so they are never empty.
 */
#include "statistics/StatsViews.h"

#include "checks/CheckTable.h"
#include "checks/Checks.h"
#include "presentation/PageTitle.h"
#include "state/PrintReading.h"
#include "transcription/TextFolding.h"

#include <QLocale>

namespace StatsViews {

namespace {

// Every result of one kind, pulled from the checks a line at a time.
QStringList pull(Checks &checks, int kind) {
    // title only serves the call; the headings come from the check table instead.
    QStringList results;
    QString title;
    QString line;
    while (checks.RunChecks(kind, title, line))
        results << line;
    return results;
}

// A section's checks in the table's order, "None" when none of them found anything.
QStringList sectionLines(CheckSection section, const Transcription &m, const PeriodLayout &layout) {
    // One Checks object serves the whole section, and pull() runs each kind until RunChecks()
    // returns false before the next kind begins.
    Checks checks(m, layout);
    QStringList out;
    bool firstGroup = true;
    for (const CheckRow &row : CheckTable()) {
        if (row.section != section || !Applies(row, m))
            continue;
        const QStringList results = pull(checks, row.kind);
        // Whole adds the results alone, Loose closes them with a blank line, and Grouped puts the
        // check's heading in front.
        switch (row.listing) {
        case Listing::Whole:
            out << results;
            break;
        case Listing::Loose:
            out << results;
            if (!results.isEmpty())
                out << QString();
            break;
        case Listing::Grouped:
            // A group is left out when empty; those after the first are set apart by a blank.
            if (!results.isEmpty()) {
                if (!firstGroup)
                    out << QString();
                out << QString(row.heading) << results;
            }
            firstGroup = false;
            break;
        }
    }
    // Headings and blanks are added only along with results, so an empty list means that no check
    // found anything.
    if (out.isEmpty())
        out << QStringLiteral("None");
    return out;
}

// The trailing blank belongs to the word, so an unknown letter adds nothing and the page's text
// starts with the year.
QString eventWord(const QString &letter) {
    if (letter == QLatin1String("B"))
        return QStringLiteral("Births ");
    if (letter == QLatin1String("M"))
        return QStringLiteral("Marriages ");
    if (letter == QLatin1String("D"))
        return QStringLiteral("Deaths ");
    return QString();
}

// The page a remembered transcription is of, from its name; the name itself when it gives no year.
QString pageOfName(const QString &scaFile) {
    // Event B, year 1901, quarter 2 and page 15 give "Births 1901 Qtr 2 Page 15". Page 0 still
    // counts as a page number; quarter 0 does not count as a quarter.
    const TextFolding::FileNameFacts f = TextFolding::ParseFileName(scaFile);
    if (f.year < 1)
        return scaFile;
    QString out = eventWord(f.event) + QString::number(f.year) + QLatin1Char(' ');
    if (f.quarter > 0)
        out += QStringLiteral("Qtr ") + QString::number(f.quarter);
    if (f.page >= 0) // a name without a page number says nothing of it
        out += QStringLiteral(" Page ") + QString::number(f.page);
    return out;
}

} // namespace

QString caption(int view) {
    // Indexed by the View enum, so the captions must stay in its order; a view outside the range
    // gets an empty caption.
    static const char *const captions[AllViews] = {"File Header",     "Queries", "Warnings",
                                                   "Flagged Records", "History", "Doubtful Entries"};
    return view >= 0 && view < AllViews ? QLatin1String(captions[view]) : QString();
}

// The title line is there even when it is empty, while the graphics line is left out when no scan
// file is known.
QStringList Summary(const Transcription &m) {
    QStringList out{PageTitle(m)};
    if (!m.ScanFile.isEmpty())
        out << QStringLiteral("Graphics file: ") + m.ScanFile;
    out << QStringLiteral("Transcription file: ") + m.TransFile << QString();
    out << QString::number(m.EntryCount) + QStringLiteral(" VRX entries in file, total of ") +
               QString::number(m.LineCount) + QStringLiteral(" lines in file");
    return out;
}

QStringList FileHeaderLines(const Transcription &m) {
    QStringList out;
    // Set by a listed line and cleared by the first entry after it, so a run of entries gives one
    // marker however long it is.
    bool afterListed = false;
    for (int n = 1; n <= m.LineCount; ++n) {
        const TransLine &l = m.at(n);
        if (l.EntryNo <= 0) {
            // Right-aligned in three; line 1000 takes a fourth place rather than losing its first digit.
            out << QStringLiteral("%1").arg(n, 3) + QStringLiteral("  ") + l.LineText;
            afterListed = true;
        } else if (afterListed) {
            out << QStringLiteral(" .. VRX records ..");
            afterListed = false;
        }
    }
    // A marker needs a listed line before it, so an empty list means that the file has no header
    // lines.
    if (out.isEmpty())
        out << QStringLiteral("No header lines found");
    return out;
}

QStringList QueriesLines(const Transcription &m, const PeriodLayout &layout) {
    return sectionLines(CheckSection::Queries, m, layout);
}

QStringList FlaggedLines(const Transcription &m, const PeriodLayout &layout) {
    return sectionLines(CheckSection::Flagged, m, layout);
}

QStringList WarningsLines(const Transcription &m, const PeriodLayout &layout) {
    return sectionLines(CheckSection::Warnings, m, layout);
}

QStringList HistoryLines(const ::History &history, const QDateTime &now) {
    QStringList out;
    for (int k = 1; k <= HistoryShown; ++k) {
        const ScanRecord &r = history.records[k];
        // An unused slot is passed over, not taken as the end of the list.
        if (!r.used())
            continue;
        QString line;
        // The scan being checked shows the present time instead of its stored one. The C locale
        // keeps the month names in English whatever the system's language.
        if (k == history.HistIndex)
            line = QLocale::c().toString(now, QStringLiteral("dd MMM yyyy hh:mm")) + QStringLiteral(" - ");
        else
            line = r.LastChecked.isEmpty() ? QStringLiteral("??? - ") : r.LastChecked + QStringLiteral(" - ");
        line += pageOfName(r.SCAFile) + QStringLiteral(" - ") + QString::number(r.RecNo) +
                QStringLiteral(" lines");
        out << line;
    }
    out << QStringLiteral(" -- only the last %1 pages checked are shown --").arg(HistoryShown);
    return out;
}

QStringList ViewLines(int view, const Transcription &m, const PeriodLayout &layout) {
    switch (view) {
    case Queries:
        return QueriesLines(m, layout);
    case Warnings:
        return WarningsLines(m, layout);
    case FlaggedRecords:
        return FlaggedLines(m, layout);
    // History and Doubtful end up here too, so a caller has to send those views to their own
    // functions first.
    default:
        return FileHeaderLines(m);
    }
}

QStringList DoubtfulLines(const Transcription &m, const PrintReading &reading) {
    QStringList out;
    if (!reading.status.isEmpty())
        out << reading.status;
    // The hint stands in only while there is no status, which would already say where the reading
    // stands.
    if (reading.phase == PrintReading::Phase::Idle && reading.status.isEmpty())
        out << QStringLiteral("The page is read once its columns are calibrated.");
    if (reading.doubts.isEmpty())
        return out;
    out << QString();
    // The map is sorted by its key, which gives the line order. The doubts hold only line numbers,
    // so m has to be the version of the transcription that was read, or the names of other entries
    // would appear.
    for (const PrintReading::Doubt &d : reading.doubts) {
        const TransLine &l = m.at(d.line);
        // Both names go in with one arg() call, so a "%3" inside a surname is not taken for a
        // place to fill.
        out << QStringLiteral("Line %1: %2, %3").arg(d.line).arg(l.Surname, l.Forenames);
        for (const PrintReading::Field &f : d.fields)
            out << QStringLiteral("    %1: typed \"%2\", print reads \"%3\"").arg(f.name, f.typed, f.read);
    }
    return out;
}

} // namespace StatsViews
