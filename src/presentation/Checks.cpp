/*
 * Searches the transcription's lines, or its two file names, and hands out one finding per call.
 * RunChecks either starts a run or steps the cursor past the last finding, then searches on from
 * there, stores where it stopped and returns. When the search runs out, the cursor is reset and
 * the call returns false. A caller therefore repeats the same kind until false; asking for another
 * kind midway drops the first run's place.
 */
#include "presentation/Checks.h"

#include "transcription/Numeric.h"
#include "transcription/TextFolding.h"

namespace {
const double MaxPlausibleAge = 105;

QString foldedKey(const QString &text) {
    return TextFolding::ConvTo7BitASCII(text).toLower().trimmed();
}

// Apostrophes, hyphens and spaces do not count in the order of surnames.
QString surnameKey(const QString &surname) {
    // "O'Brien" and "OBrien" both give "obrien", so neither counts as out of order beside the
    // other.
    QString k = foldedKey(surname);
    k.remove(QLatin1Char(' '));
    k.remove(QLatin1Char('\''));
    k.remove(QLatin1Char('-'));
    return k;
}
} // namespace

QString Checks::heading(int kind) {
    switch (kind) {
    case Queries:
        return QStringLiteral("Queries");
    case OutOfSequence:
        return QStringLiteral("Names out of sequence ...");
    case SuspectAge:
        return QStringLiteral("Suspect age at death ...");
    case FlaggedRecords:
        return QStringLiteral("Flagged records");
    case MissingSurnames:
        return QStringLiteral("Missing surnames ...");
    case FileNames:
        return QStringLiteral("File names ...");
    default:
        return QString();
    }
}

QString Checks::reportLine(int n, const QString &lineText) {
    return (QStringLiteral("    ") + QString::number(n)).right(3) + QLatin1Char(' ') + lineText;
}

void Checks::reset() {
    // No valid kind equals -1, so the next call starts a new run even for the kind just finished.
    CheckKind = -1;
    CheckPos = 0;
    CheckPending = false;
}

bool Checks::matches(int kind, int n) const {
    const TransLine &l = m_.at(n);
    switch (kind) {
    case Queries:
        // Lines without an entry number are passed over here and in the age test, but not in the
        // flag and surname tests below.
        return l.EntryNo >= 1 && l.HasQuery;
    case SuspectAge: {
        double age = 0;
        // The limit itself passes: 105 is not reported, 106 is. Text that does not parse as a
        // number is not reported either.
        return !l.ThirdCol.isEmpty() && l.EntryNo >= 1 && Numeric::parse(l.ThirdCol, age) &&
               age > MaxPlausibleAge;
    }
    case FlaggedRecords:
        return l.Flagged;
    case MissingSurnames:
        return l.Surname == QLatin1String("(blank)");
    default:
        return false;
    }
}

// Lines n-1 and n, both entries, in the wrong order. Unnamed children ("male", "female") stand
// after the named ones of their surname, so only the surname order counts for them.
bool Checks::outOfOrder(int n) const {
    const TransLine &prev = m_.at(n - 1);
    const TransLine &cur = m_.at(n);
    // Only neighbouring lines are compared, so two entries with a non-entry line between them are
    // never judged against each other.
    if (prev.EntryNo < 1 || cur.EntryNo < 1)
        return false;
    const QString surPrev = surnameKey(prev.Surname);
    const QString surCur = surnameKey(cur.Surname);
    if (surCur < surPrev)
        return true;
    if (surCur != surPrev)
        return false;
    const QString foreCur = foldedKey(cur.Forenames);
    // "Male" after "William" of the same surname is accepted, though it sorts before it.
    if (foreCur == QLatin1String("male") || foreCur == QLatin1String("female"))
        return false;
    return foreCur < foldedKey(prev.Forenames);
}

QString Checks::fileNameWarning(int pos) const {
    const bool scan = pos == 1;
    const TextFolding::FileNameFacts f = TextFolding::ParseFileName(scan ? m_.ScanFile : m_.TransFile);
    QString list;
    // Year, quarter and event are compared only when both the file name and the header give one,
    // so a detail absent from either side raises no warning.
    if (f.year > 0 && m_.IndexYear >= 1 && f.year != m_.IndexYear)
        list += QStringLiteral("Year, ");
    if (f.quarter > 0 && m_.IndexQuarter >= 1 && f.quarter != m_.IndexQuarter)
        list += QStringLiteral("Quarter, ");
    if (!f.event.isEmpty() && m_.IndexEvent != QLatin1String("?") && f.event != m_.IndexEvent)
        list += QStringLiteral("BMorD, ");
    // Adjusted in a copy before the range test: with layout 42, a scan named for page 120 is
    // checked as page 121.
    int page = f.page;
    // A right-hand-page scan is named after the left-hand page of the pair.
    if (scan && layout_.ScanType == 42)
        ++page;
    // The page need only lie between the header's first and last page numbers.
    if (page >= 1 && m_.PageCount >= 1 && (page < m_.PageNo.value(1) || page > m_.PageNo.value(m_.PageCount)))
        list += QStringLiteral("Page, ");
    if (list.isEmpty())
        return QString();
    // Drops the last comma and blank: "Year, Page, " becomes "Year, Page".
    list.chop(2);
    return list + QStringLiteral(" in ") +
           (scan ? QStringLiteral("graphics") : QStringLiteral("transcription")) +
           QStringLiteral(" file name inconsistent with details in file header");
}

bool Checks::RunChecks(int kind, QString &title, QString &line) {
    line.clear();
    if (kind < Queries || kind > FileNames) {
        title.clear();
        reset();
        return false;
    }
    // The same kind again continues one place past the last finding.
    if (kind == CheckKind && CheckPos > 0) {
        ++CheckPos;
        title.clear();
    } else {
        CheckKind = static_cast<qint16>(kind);
        CheckPos = 1;
        CheckPending = false;
        // The heading is given even when the run then finds nothing and returns false.
        title = heading(kind);
    }

    switch (kind) {
    case OutOfSequence:
        if (CheckPending) {
            // CheckPos stands one past the second line of the pair: hand it out, then go on with
            // the pair it starts.
            --CheckPos;
            CheckPending = false;
            line = reportLine(CheckPos, m_.at(CheckPos).LineText);
            return true;
        }
        for (int n = qMax<int>(CheckPos, 2); n <= m_.LineCount; ++n)
            if (outOfOrder(n)) {
                CheckPos = static_cast<qint16>(n);
                CheckPending = true;
                line = reportLine(n - 1, m_.at(n - 1).LineText);
                return true;
            }
        break;
    case FileNames:
        // After a finding at 2 the next call arrives with 3, skips the loop and ends the run.
        for (int pos = CheckPos; pos <= 2; ++pos) {
            const QString warning = fileNameWarning(pos);
            if (!warning.isEmpty()) {
                CheckPos = static_cast<qint16>(pos);
                line = warning;
                return true;
            }
        }
        break;
    case SuspectAge:
        if (!m_.HasThirdCol)
            break;
        [[fallthrough]];
    default:
        for (int n = CheckPos; n <= m_.LineCount; ++n)
            if (matches(kind, n)) {
                CheckPos = static_cast<qint16>(n);
                line = reportLine(n, m_.at(n).LineText);
                return true;
            }
        break;
    }
    reset();
    return false;
}
