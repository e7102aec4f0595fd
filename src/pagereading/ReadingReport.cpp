/*
 * Turns a page's reading result into plain text for the report, and finds the neighbouring
 * doubtful entry when stepping through them. The section is put together in lines(), which takes
 * the count from summary(), then sets the doubtful entries, and ends with the blocks from
 * notReadLines() and unsureFieldLines(). Both of these shorten their entry numbers through runs().
 * Nothing is kept between calls, and the order of the doubtful entries is taken as the result
 * gives it. The title from heading() is not among the lines returned.
 */
#include "pagereading/ReadingReport.h"

namespace ReadingReport {

// The wordings speak of "their line" because notReadLines() sets each one before a list of
// entries. A value outside the cases falls through to an empty string.
QString whyText(EntryNotRead::Why why) {
    switch (why) {
    case EntryNotRead::Why::NotPlaced:
        return QStringLiteral("on no column lined up");
    case EntryNotRead::Why::OffScan:
        return QStringLiteral("lined up outside the scan");
    case EntryNotRead::Why::NoPrint:
        return QStringLiteral("no print found on their line");
    case EntryNotRead::Why::Blank:
        return QStringLiteral("most fields read as nothing (print too faint, or the line not theirs)");
    case EntryNotRead::Why::Unsure:
        return QStringLiteral("print too small or worn to read surely");
    }
    return QString();
}

namespace {

bool isEntry(const Transcription &m, int line) {
    // The range is tested first, so m.at() is not reached with a line outside 1 to LineCount.
    return line >= 1 && line <= m.LineCount && m.at(line).EntryNo >= 1;
}

// Lines as runs of entries that follow one another, each with the surnames it runs between:
// "lines 250-287 (ABBOTT to ACKROYD), 301 (BAKER)".
QString runs(const QList<int> &lines, const Transcription &m) {
    QStringList out;
    for (int i = 0; i < lines.size();) {
        int j = i;
        // The next entry below a line, passing over lines that are no entry: with 251 not an
        // entry, 250 and 252 still make the run "250-252". Past the last entry it gives LineCount
        // + 1, which matches no entry, so the run ends. Runs join up only when the lines come in
        // ascending order.
        auto next = [&](int line) {
            int k = line + 1;
            while (k <= m.LineCount && !isEntry(m, k))
                ++k;
            return k;
        };
        while (j + 1 < lines.size() && lines[j + 1] == next(lines[j]))
            ++j;
        const QString first = m.at(lines[i]).Surname, last = m.at(lines[j]).Surname;
        if (i == j)
            out << QStringLiteral("%1 (%2)").arg(lines[i]).arg(first);
        else
            out << QStringLiteral("%1-%2 (%3)")
                       .arg(lines[i])
                       .arg(lines[j])
                       .arg(first == last ? first : first + QStringLiteral(" to ") + last);
        i = j + 1;
    }
    // Singular goes by the number of entries, not of runs: "250-287" is a single run but still
    // takes "lines".
    return (lines.size() == 1 ? QStringLiteral("line ") : QStringLiteral("lines ")) +
           out.join(QStringLiteral(", "));
}

} // namespace

QString summary(const PageReadingResult &result) {
    const int notRead = int(result.notRead.size());
    // The total includes the entries not read: 375 with 38 not read leaves 337.
    const int read = result.total - notRead;
    if (notRead == 0)
        return QStringLiteral("%1 entries").arg(read);
    return QStringLiteral("%1 of %2 entries; %3 not read").arg(read).arg(result.total).arg(notRead);
}

QStringList notReadLines(const PageReadingResult &result, const Transcription &m) {
    QStringList out;
    if (result.notRead.isEmpty())
        return out;
    out << QStringLiteral("Not read: %1 %2, and why")
               .arg(result.notRead.size())
               .arg(result.notRead.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
    // This list sets the order of the reasons in the report. A reason missing from it would still
    // be counted in the line above but its entries would not be listed.
    for (const EntryNotRead::Why why :
         {EntryNotRead::Why::NotPlaced, EntryNotRead::Why::OffScan, EntryNotRead::Why::NoPrint,
          EntryNotRead::Why::Blank, EntryNotRead::Why::Unsure}) {
        QList<int> lines;
        for (const EntryNotRead &e : result.notRead)
            if (e.why == why)
                lines << e.line;
        // For an empty list runs() would give the bare word "lines", so a reason without entries
        // is passed over.
        if (!lines.isEmpty())
            out << QStringLiteral("    ") + whyText(why) + QStringLiteral(": ") + runs(lines, m);
    }
    return out;
}

QStringList unsureFieldLines(const PageReadingResult &result, const Transcription &m) {
    QStringList out;
    if (result.unsureFields.isEmpty())
        return out;
    // Counts fields, not entries: an entry unsure in both district and volume adds two.
    int fields = 0;
    for (const QList<int> &lines : result.unsureFields)
        fields += int(lines.size());
    out << QStringLiteral("Not compared: %1 %2 of the entries read, the print too small or worn to read "
                          "surely")
               .arg(fields)
               .arg(fields == 1 ? QStringLiteral("field") : QStringLiteral("fields"));
    for (auto it = result.unsureFields.cbegin(); it != result.unsureFields.cend(); ++it)
        out << QStringLiteral("    ") + PrintedFields::fieldName(it.key(), m) + QStringLiteral(": ") +
                   runs(it.value(), m);
    return out;
}

QString heading() {
    return QStringLiteral("Print Readings");
}

QStringList lines(const PageReadingResult &result, const Transcription &m, const QString &calibratedBy) {
    QStringList out;
    if (!calibratedBy.isEmpty())
        out << QStringLiteral("    Columns lined up by ") + calibratedBy;
    // Without a page read, the message stands in place of all the rest; only the line on how the
    // columns were lined up may come before it.
    if (result.status != PageReadingResult::Status::Read) {
        out << QStringLiteral("    ") + result.message;
        return out;
    }
    out << QStringLiteral("    Page read: %1, %2 doubtful (print and typing disagree), most doubtful first")
               .arg(summary(result))
               .arg(result.doubts.size());
    for (const QString &note : result.notes)
        out << QStringLiteral("    ") + note;
    for (const EntryDoubt &d : result.doubts) {
        // Pads the number on the left to three places, so that 7 and 250 end in the same column.
        out << QStringLiteral("    ") + (QStringLiteral("    ") + QString::number(d.line)).right(3) +
                   QLatin1Char(' ') + m.at(d.line).LineText;
        for (const FieldDoubt &f : d.fields)
            out << QStringLiteral("          %1: typed \"%2\", print reads \"%3\" (%4 %)")
                       .arg(PrintedFields::fieldName(f.field, m), f.typed, f.read)
                       .arg(f.confidence);
    }
    // The lines under each block's first line already carry four spaces, so they end up eight
    // deep, beneath it.
    for (const QString &line : notReadLines(result, m))
        out << QStringLiteral("    ") + line;
    for (const QString &line : unsureFieldLines(result, m))
        out << QStringLiteral("    ") + line;
    return out;
}

QString boxNote(const EntryDoubt &doubt, const Transcription &m) {
    QStringList parts;
    for (const FieldDoubt &f : doubt.fields)
        parts << PrintedFields::fieldName(f.field, m) + QLatin1Char(' ') + f.read;
    return parts.isEmpty() ? QString() : QStringLiteral("Print reads: ") + parts.join(QStringLiteral(", "));
}

int nextDoubtful(const QVector<EntryDoubt> &doubts, int line, int direction) {
    int best = 0;
    for (const EntryDoubt &d : doubts) {
        if (direction > 0 && d.line > line && (best == 0 || d.line < best))
            best = d.line;
        if (direction < 0 && d.line < line && d.line > best)
            best = d.line;
    }
    return best;
}

} // namespace ReadingReport
