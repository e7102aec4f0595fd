/*
 * Builds a Transcription in memory, one line per call. Each adding method ends up in append, which
 * stores the text, the query mark and the first two fields; entry then fills in the rest. Counts
 * live in the model itself, so the order of calls is the order of lines, and flagged acts on the
 * latest one.
 */
#include "ModelBuilder.h"

#include <QStringList>

namespace {
bool hasQueryMark(const QString &text) {
    for (QChar c : text)
        if (QStringLiteral("*_?{[").contains(c))
            return true;
    return false;
}
} // namespace

TransLine &ModelBuilder::append(const QString &text) {
    Q_ASSERT(m_.LineCount < Transcription::MaxLines);
    ++m_.LineCount;
    TransLine &l = m_.lines[m_.LineCount];
    l = TransLine();
    // Only the stored text is cut; the query test and the field split use the whole line.
    l.LineText = text.size() > 100 ? text.left(100) + QStringLiteral(" ... ...") : text;
    l.HasQuery = hasQueryMark(text);
    const QStringList f = text.split(QLatin1Char(','));
    l.Surname = f.value(0);
    l.Forenames = f.value(1);
    return l;
}

ModelBuilder &ModelBuilder::header(const QString &line) {
    append(line);
    return *this;
}

ModelBuilder &ModelBuilder::page(int pageNo) {
    append(QStringLiteral("+PAGE,%1").arg(pageNo));
    // Past MaxPages the line itself stays, but its page is not collected.
    if (m_.PageCount < Transcription::MaxPages) {
        ++m_.PageCount;
        m_.PageNo[m_.PageCount] = static_cast<qint16>(pageNo);
        m_.PageLine[m_.PageCount] = m_.LineCount;
    }
    return *this;
}

ModelBuilder &ModelBuilder::comment(const QString &text) {
    append(text.startsWith(QLatin1Char('#')) ? text : QStringLiteral("#") + text);
    return *this;
}

ModelBuilder &ModelBuilder::blank() {
    append(QString());
    return *this;
}

ModelBuilder &ModelBuilder::entry(const QString &line) {
    TransLine &l = append(line);
    const QStringList f = line.split(QLatin1Char(','));
    if (l.Surname.isEmpty())
        l.Surname = QStringLiteral("(blank)");
    // Without a third column, "Brown,Ann,Leeds,9b,1" gives district Leeds (2), volume 9b (3), page
    // 1 (4); with one, each index is one higher. Missing fields come out empty.
    const int d = m_.HasThirdCol ? 3 : 2; // index of the district field
    if (m_.HasThirdCol)
        l.ThirdCol = f.value(2);
    l.District = f.value(d);
    l.Volume = f.value(d + 1);
    l.PageRef = f.value(d + 2);
    l.EntryNo = ++m_.EntryCount;
    l.LineJump = 1;
    return *this;
}

ModelBuilder &ModelBuilder::lines(const QStringList &lines) {
    for (const QString &l : lines) {
        // An empty string goes to entry, not blank: it takes an entry number and the surname
        // "(blank)".
        if (l.startsWith(QLatin1Char('#')))
            comment(l);
        else
            entry(l);
    }
    return *this;
}

ModelBuilder &ModelBuilder::flagged() {
    if (TransLine *l = m_.row(m_.LineCount))
        l->Flagged = true;
    return *this;
}
