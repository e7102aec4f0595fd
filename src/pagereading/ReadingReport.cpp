#include "pagereading/ReadingReport.h"

namespace ReadingReport {

QString heading() {
    return QStringLiteral("Print Readings");
}

QStringList lines(const PageReadingResult &result, const Transcription &m, const QString &calibratedBy) {
    QStringList out;
    if (!calibratedBy.isEmpty())
        out << QStringLiteral("    Columns lined up by ") + calibratedBy;
    if (result.status != PageReadingResult::Status::Read) {
        out << QStringLiteral("    ") + result.message;
        return out;
    }
    out << QStringLiteral("    %1 entries read, %2 doubtful (print and typing disagree), most doubtful first")
               .arg(result.entries.size())
               .arg(result.doubts.size());
    for (const QString &note : result.notes)
        out << QStringLiteral("    ") + note;
    for (const EntryDoubt &d : result.doubts) {
        out << QStringLiteral("    ") + (QStringLiteral("    ") + QString::number(d.line)).right(3) +
                   QLatin1Char(' ') + m.at(d.line).LineText;
        for (const FieldDoubt &f : d.fields)
            out << QStringLiteral("          %1: typed \"%2\", print reads \"%3\" (%4 %)")
                       .arg(PrintedFields::fieldName(f.field, m), f.typed, f.read)
                       .arg(f.confidence);
    }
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
