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

// One entry per code, as printed or as typed: a letter its surname (tripled), its case and a mark
// after it its forenames: upper case "Ann", lower case a name of 20 letters (at the wrapping length
// of 20), '+' after the letter a name of 14 (under it), '~' after the letter a surname one letter off
// the one before (a typing slip).
Transcription typed(const QString &codes, const PeriodLayout &layout) {
    Transcription m;
    ModelBuilder b(m);
    for (int k = 0; k < codes.size(); ++k) {
        const QChar c = codes[k];
        if (!c.isLetter())
            continue;
        const QChar mark = k + 1 < codes.size() ? codes[k + 1] : QChar();
        QString surname = QString(c.toUpper()).repeated(3);
        if (mark == QLatin1Char('~'))
            surname[2] = QLatin1Char('X');
        const QString forenames = mark == QLatin1Char('+') ? QStringLiteral("Mary Elizabeth")
                                  : c.isLower()            ? QStringLiteral("Mary Elizabeth Annie")
                                                           : QStringLiteral("Ann");
        b.entry(QStringLiteral("%1,%2,Leeds,9b,1").arg(surname, forenames));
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
    void typingSlips_data();
    void typingSlips();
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

void TestEntryPlacement::typingSlips_data() {
    QTest::addColumn<QString>("typing");
    QTest::addColumn<bool>("surnameOwnLine");
    QTest::addColumn<QList<int>>("lines"); // as the print shows them
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QList<int>>("firsts");
    QTest::addColumn<int>("corrections");

    const QString sixty = QString(60, QLatin1Char('A'));
    QTest::newRow("as printed") << sixty << false << QList<int>{20, 20, 20} << true << QList<int>{1, 21, 41}
                                << 0;
    // Entry 25's forenames typed a letter long: the typing wraps them, the print does not.
    QString longer = sixty;
    longer[24] = QLatin1Char('a');
    QTest::newRow("wraps in the typing, not in the print")
        << longer << false << QList<int>{20, 20, 20} << true << QList<int>{1, 21, 41} << 1;
    // Entry 25 printed on two lines, one of its forenames left out in the typing.
    QString shorter = sixty;
    shorter.insert(25, QLatin1Char('+'));
    QTest::newRow("wraps in the print, not in the typing")
        << shorter << false << QList<int>{20, 21, 20} << true << QList<int>{1, 21, 41} << 1;
    // Where the entry might wrap at the very top of its column, the column's top is not told.
    QString atTop = sixty;
    atTop.insert(21, QLatin1Char('+'));
    QTest::newRow("a wrap it may be at a column's top")
        << atTop << false << QList<int>{20, 21, 20} << false << QList<int>() << 0;
    // A line too many at the top of a column whose entries none of which may wrap: a title, not
    // a wrap.
    QTest::newRow("a title line, no entry that may wrap")
        << sixty << false << QList<int>{21, 20, 20} << false << QList<int>() << 0;
    // Groups of 3, 5 and 4 entries under their headings, 15 lines, twice to a column. The second
    // entry of the first group of B's typed BBX: the typing starts two groups where the print
    // carries one on.
    const QString groups = QStringLiteral("AAABBBBBCCCC").repeated(4);
    QTest::newRow("surnames as printed")
        << groups << true << QList<int>{30, 30} << true << QList<int>{1, 25} << 0;
    QString slip = groups;
    slip.insert(5, QLatin1Char('~'));
    QTest::newRow("a surname mistyped in its group")
        << slip << true << QList<int>{30, 30} << true << QList<int>{1, 25} << 2;
    // Three forenames typed long in 40 entries: more slips than are tolerated.
    QString three = QString(40, QLatin1Char('A'));
    for (int k : {4, 11, 24})
        three[k] = QLatin1Char('a');
    QTest::newRow("slips too many for the entries")
        << three << false << QList<int>{20, 20} << false << QList<int>() << 0;
    three[11] = QLatin1Char('A');
    QTest::newRow("slips few enough")
        << three << false << QList<int>{20, 20} << true << QList<int>{1, 21} << 2;
    // The entries of another page lie on about as many lines: with no slips to explain the line
    // they differ by, they do not fit.
    QTest::newRow("another page's entries")
        << QStringLiteral("AAABBBCCCCCAAABBBBBBCCCCAAABBBBBCCCCAAABBBBBCCCCC") << true << QList<int>{30, 30}
        << false << QList<int>() << 0;
}

// The typing may differ from the print by a few entries taking another number of printed lines;
// the entries are laid down the lines as the print stands (fewest such entries), and where that
// leaves a column's top in doubt, or needs more of them than a few, they do not fit.
void TestEntryPlacement::typingSlips() {
    QFETCH(QString, typing);
    QFETCH(bool, surnameOwnLine);
    QFETCH(QList<int>, lines);
    QFETCH(bool, fits);
    QFETCH(QList<int>, firsts);
    QFETCH(int, corrections);
    PeriodLayout layout;
    layout.SurnameOwnLine = surnameOwnLine;
    layout.ForenameWrapLen = 20;
    const Transcription m = typed(typing, layout);
    std::array<std::int32_t, 7> none;
    none.fill(-1);
    QList<EntryPlacement::Found> columns;
    for (int n : lines)
        columns << EntryPlacement::Found{n, false, {}};
    const EntryPlacement::Placement p = EntryPlacement::Place(m, layout, columns, {0, 1, 0, false}, none);
    QCOMPARE(p.fits, fits);
    if (!fits)
        return;
    QList<int> got;
    for (const EntryPlacement::Column &c : p.columns)
        got << c.first;
    QCOMPARE(got, firsts);
    QCOMPARE(p.corrections, corrections);
}

QTEST_MAIN(TestEntryPlacement)
#include "tst_entryplacement.moc"
