// The entries laid down the columns of lines found: where each column starts, and whether the lines
// found fit the transcription at all (a grid of twice or half the true pitch must not).

#include "ModelBuilder.h"

#include "geometry/EntryPlacement.h"
#include "geometry/PageGeometry.h"
#include "transcription/PeriodLayout.h"

#include <QtTest>

namespace {

// One entry per letter, its surname the letter: lower case for an entry whose forenames wrap onto
// a second printed line.
Transcription model(const QString &entries, const PeriodLayout &layout) {
    Transcription m;
    ModelBuilder b(m);
    for (const QChar c : entries) {
        const QString surname = QString(c.toUpper()).repeated(3);
        b.entry(QStringLiteral("%1,%2,Leeds,9b,1")
                    .arg(surname, c.isLower() ? QStringLiteral("Wrapping Names") : QStringLiteral("Ann")));
    }
    std::array<std::int32_t, 7> none;
    none.fill(-1);
    PageGeometry::CalcLineJump(m, layout, none);
    return m;
}

} // namespace

class TestEntryPlacement : public QObject {
    Q_OBJECT
private slots:
    void columns_data();
    void columns();
};

void TestEntryPlacement::columns_data() {
    QTest::addColumn<QString>("entries");
    QTest::addColumn<bool>("surnameOwnLine");
    QTest::addColumn<QList<int>>("lines");
    // Per column whether the finder saw a faint line above its first: 'f', or '.' none.
    QTest::addColumn<QString>("above");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QList<int>>("firsts");       // entry lines that start each column, when it fits
    QTest::addColumn<QList<int>>("blankInFirst"); // lines of column 1 found without ink

    const QString thirty = QString(30, QLatin1Char('A'));
    QTest::newRow("three full columns") << thirty << false << QList<int>{10, 10, 10} << QString() << true
                                        << QList<int>{1, 11, 21} << QList<int>();
    QTest::newRow("a short last column") << thirty.left(25) << false << QList<int>{10, 10, 5} << QString()
                                         << true << QList<int>{1, 11, 21} << QList<int>();
    QTest::newRow("twice the pitch: half the lines")
        << thirty << false << QList<int>{5, 5, 5} << QString() << false << QList<int>() << QList<int>();
    QTest::newRow("half the pitch: twice the lines")
        << thirty << false << QList<int>{20, 20, 20} << QString() << false << QList<int>() << QList<int>();
    QTest::newRow("entries of another page") << thirty.left(27) << false << QList<int>{10, 10, 10}
                                             << QString() << false << QList<int>() << QList<int>();
    // Headings: A's at line 0, B's at 4; B carries on at the top of column 2 without one, C's at 2.
    QTest::newRow("surnames on lines of their own")
        << QStringLiteral("AAABBBBBCCCC") << true << QList<int>{8, 7} << QString() << true << QList<int>{1, 7}
        << QList<int>();
    QTest::newRow("a column one line short of them")
        << QStringLiteral("AAABBBBBCCCC") << true << QList<int>{7, 7} << QString() << false << QList<int>()
        << QList<int>();
    // The heading of column 1 too faint to be sure of: taken as the line above when its entry has
    // one; grain above column 2, whose entry has none, is left out.
    QTest::newRow("a faint heading above a column")
        << QStringLiteral("AAABBBBBCCCC") << true << QList<int>{7, 7} << QStringLiteral("ff") << true
        << QList<int>{1, 7} << QList<int>();
    QTest::newRow("a line too many") << QStringLiteral("AAABBBBBCCCC") << true << QList<int>{8, 8}
                                     << QString() << false << QList<int>() << QList<int>();
    // Entry 10 wraps onto line 10, too faint to be found: column 1 shows 10 lines.
    QTest::newRow("the faint end of a wrapped name")
        << QStringLiteral("AAAAAAAAAaBBBBB") << false << QList<int>{10, 5} << QString() << true
        << QList<int>{1, 11} << QList<int>();
    // As many lines as entries, but one of them blank: the gap between two groups of another page,
    // or a grid shifted by a line, never the place of an entry.
    QTest::newRow("an entry on a blank line")
        << thirty << false << QList<int>{10, 10, 10} << QString() << false << QList<int>() << QList<int>{4};
    // The column's titles, a blank line above its first entry, are taken into the column's lines;
    // without that blank line they are a line too many.
    QTest::newRow("column titles above the first entry")
        << thirty << false << QList<int>{12, 10, 10} << QString() << true << QList<int>{1, 11, 21}
        << QList<int>{1};
    QTest::newRow("titles with no blank line below")
        << thirty << false << QList<int>{11, 10, 10} << QString() << false << QList<int>() << QList<int>();
}

void TestEntryPlacement::columns() {
    QFETCH(QString, entries);
    QFETCH(bool, surnameOwnLine);
    QFETCH(QList<int>, lines);
    QFETCH(QString, above);
    QFETCH(bool, fits);
    QFETCH(QList<int>, firsts);
    QFETCH(QList<int>, blankInFirst);
    PeriodLayout layout;
    layout.SurnameOwnLine = surnameOwnLine;
    layout.ForenameWrapLen = 12;
    const Transcription m = model(entries, layout);
    std::array<std::int32_t, 7> none;
    none.fill(-1);
    QList<EntryPlacement::Found> columns;
    for (int c = 0; c < lines.size(); ++c)
        columns << EntryPlacement::Found{lines[c], above.mid(c, 1) == QLatin1String("f"),
                                         c == 0 ? blankInFirst : QList<int>()};
    const EntryPlacement::Start start{0, 1, 0, false};
    const EntryPlacement::Placement p = EntryPlacement::Place(m, layout, columns, start, none);
    QCOMPARE(p.fits, fits);
    if (!fits)
        return;
    QList<int> got;
    for (const EntryPlacement::Column &c : p.columns)
        got << c.first;
    QCOMPARE(got, firsts);
}

QTEST_MAIN(TestEntryPlacement)
#include "tst_entryplacement.moc"
