/*
 * Reduces each transcription to one key string per entry, fills a table of longest common runs
 * from the back, then walks both sides from the front. Entries without a partner collect in a gap,
 * which is tallied as altered, added or removed at the next match and once more at the end.
 */
#include "transcription/EntryChanges.h"

#include <QStringList>
#include <vector>

namespace {

struct Entry {
    QString text;
    int line;
};

// Every field of the entry as read, with the line as shown: an edit in any of them counts.
QVector<Entry> entriesOf(const Transcription &m) {
    QVector<Entry> out;
    for (int n = 1; n <= m.LineCount; ++n) {
        const TransLine &l = m.at(n);
        if (l.EntryNo < 1)
            continue;
        const QStringList parts{l.Surname, l.Forenames, l.ThirdCol,  l.District,
                                l.Volume,  l.PageRef,   l.ExtraCols, l.LineText};
        // The separator keeps the field borders in the key, so text that moves from one field to
        // its neighbour counts as an edit.
        out.append({parts.join(QChar(0x1f)), n});
    }
    return out;
}

} // namespace

EntryChanges EntryChanges::compare(const Transcription &before, const Transcription &after) {
    const QVector<Entry> a = entriesOf(before);
    const QVector<Entry> b = entriesOf(after);
    const int na = a.size(), nb = b.size();

    // lcs[i][j]: unchanged entries common to a[i..] and b[j..]. Both sides hold at most 1000 entries.
    std::vector<std::vector<quint16>> lcs(na + 1, std::vector<quint16>(nb + 1, 0));
    // Backwards, since each cell needs the row below and the column to its right; the extra row
    // and column stay 0.
    for (int i = na - 1; i >= 0; --i)
        for (int j = nb - 1; j >= 0; --j)
            lcs[i][j] = a[i].text == b[j].text ? quint16(lcs[i + 1][j + 1] + 1)
                                               : std::max(lcs[i + 1][j], lcs[i][j + 1]);

    EntryChanges c;
    int i = 0, j = 0, gapA = 0;
    QVector<int> gapB;
    const auto closeGap = [&] {
        // With 3 old and 5 new entries in the gap: 3 altered, 2 added, 0 removed.
        const int both = std::min(gapA, int(gapB.size()));
        c.altered += both;
        c.added += int(gapB.size()) - both;
        c.removed += gapA - both;
        c.changedLines += gapB;
        gapA = 0;
        gapB.clear();
    };
    while (i < na || j < nb) {
        if (i < na && j < nb && a[i].text == b[j].text) {
            closeGap();
            ++i;
            ++j;
        } else if (j < nb && (i >= na || lcs[i][j + 1] >= lcs[i + 1][j])) {
            gapB.append(b[j++].line);
        } else {
            ++gapA;
            ++i;
        }
    }
    closeGap();
    return c;
}
