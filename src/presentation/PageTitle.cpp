/*
 * Builds the caption from left to right out of the header's event, period and pages and the first
 * and last entries' surnames, for example "Deaths   Qtr 2 1890   Pages 12, 13   SMI-SMY". A part
 * whose value is unknown is left out.
 */
#include "presentation/PageTitle.h"

#include "transcription/EntrySearch.h"

namespace {
// First three letters of the surname of an entry, upper case; empty when the entry is missing.
QString surnameStem(const Transcription &m, int entry) {
    const int n = LineOfEntry(m, entry);
    if (n < 1 || n > m.LineCount)
        return QString();
    return m.at(n).Surname.left(3).toUpper();
}
} // namespace

QString PageTitle(const Transcription &m) {
    if (m.IndexEvent == QLatin1String("?"))
        return QString();

    QString t;
    if (m.IndexEvent == QLatin1String("D"))
        t = QStringLiteral("Deaths");
    else if (m.IndexEvent == QLatin1String("M"))
        t = QStringLiteral("Marriages");
    else if (m.IndexEvent == QLatin1String("B"))
        t = QStringLiteral("Births");

    // A year of -1 drops the quarter as well; quarter 0 shows the year alone.
    if (m.IndexYear != -1) {
        if (m.IndexQuarter >= 1)
            t += QStringLiteral("   Qtr %1 %2").arg(m.IndexQuarter).arg(m.IndexYear);
        else if (m.IndexQuarter == 0)
            t += QStringLiteral(" %1").arg(m.IndexYear);
    }

    if (m.PageCount == 1) {
        t += QStringLiteral("   Page %1").arg(m.PageNo.value(1));
    } else if (m.PageCount >= 2) {
        t += QStringLiteral("   Pages ");
        for (int k = 1; k <= m.PageCount; ++k) {
            if (k > 1)
                t += QStringLiteral(", ");
            t += QString::number(m.PageNo.value(k));
        }
    }

    // With a single entry both ends are the same, as in "SMI-SMI".
    if (m.EntryCount > 0)
        t += QStringLiteral("   ") + surnameStem(m, 1) + QLatin1Char('-') + surnameStem(m, m.EntryCount);
    return t;
}
