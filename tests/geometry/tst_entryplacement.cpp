// The entries laid down the columns of lines found: where each column starts, and whether the lines
// found fit the transcription at all (a grid of twice or half the true pitch must not).

#include "ModelBuilder.h"

#include "geometry/EntryPlacement.h"
#include "geometry/PageGeometry.h"
#include "transcription/PeriodLayout.h"

#include <QRandomGenerator>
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

// One entry per code, as printed or as typed: a letter its surname (tripled), its case its
// forenames: upper case "Ann", lower case a name of 20 letters (at the wrapping length of 20); '~'
// after the letter a surname one letter off the one before (a typing slip).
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
        const QString forenames =
            c.isLower() ? QStringLiteral("Mary Elizabeth Annie") : QStringLiteral("Ann");
        b.entry(QStringLiteral("%1,%2,Leeds,9b,1").arg(surname, forenames));
    }
    std::array<std::int32_t, 7> none;
    none.fill(-1);
    PageGeometry::CalcLineJump(m, layout, none);
    return m;
}

// The columns the print lays the entries of printed down, from entry line firsts[c] at the top of
// column c, each line with where its ink starts: a surname heading at the column's edge, an entry set
// in under it (or at the edge, starting its surname, where surnames have no line of their own), a
// wrapped second line set in further. repeatTop: a surname going on at a column's top printed there
// again.
QList<EntryPlacement::Found> printedColumns(const Transcription &printed, const PeriodLayout &layout,
                                            const QList<int> &firsts, bool repeatTop = false) {
    QList<EntryPlacement::Found> columns;
    QString previous;
    for (int i = 1; i <= printed.LineCount; ++i) {
        const TransLine &e = printed.at(i);
        if (e.EntryNo < 1)
            continue;
        const bool top = firsts.contains(i);
        if (top || columns.isEmpty())
            columns << EntryPlacement::Found{0, false, {}, {}};
        QList<double> &indents = columns.last().indents;
        const bool starts = e.Surname != previous;
        if (layout.SurnameOwnLine && (starts || (top && repeatTop)))
            indents << 0.0;
        indents << (layout.SurnameOwnLine || !starts ? 0.8 : 0.0);
        if (PageGeometry::Wraps(e, layout))
            indents << 2.0;
        previous = e.Surname;
    }
    for (EntryPlacement::Found &c : columns)
        c.lines = int(c.indents.size());
    return columns;
}

} // namespace

class TestEntryPlacement : public QObject {
    Q_OBJECT
private slots:
    void columns_data();
    void columns();
    void typingSlips_data();
    void typingSlips();
    void structureSlips_data();
    void structureSlips();
    void anotherPageNeverFits();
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
        columns << EntryPlacement::Found{
            lines[c], above.mid(c, 1) == QLatin1String("f"), c == 0 ? blankInFirst : QList<int>(), {}};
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
    // Entry 25's forenames typed long enough to wrap, or short of wrapping where the print wraps
    // them: such an entry is not told from another page's, and is not tolerated.
    QString longer = sixty;
    longer[24] = QLatin1Char('a');
    QTest::newRow("wraps in the typing, not in the print")
        << longer << false << QList<int>{20, 20, 20} << false << QList<int>() << 0;
    QTest::newRow("wraps in the print, not in the typing")
        << sixty << false << QList<int>{20, 21, 20} << false << QList<int>() << 0;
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
    // Column 1's last entry wrapping onto its last line: one slip fewer would fit as well, its
    // second line taken for one below the last found (the faint end of a name), the entries from the
    // slip to the column's foot laid a line low.
    QString wrapped = groups;
    wrapped[23] = QLatin1Char('c');
    wrapped.insert(5, QLatin1Char('~'));
    QTest::newRow("a surname mistyped in its group, the column ending on a wrapped entry")
        << wrapped << true << QList<int>{31, 30} << true << QList<int>{1, 25} << 2;
    // Two surnames mistyped (four slips) in 60 entries: more than are tolerated.
    QString two = groups;
    two.insert(5, QLatin1Char('~'));
    two.insert(30, QLatin1Char('~'));
    QTest::newRow("slips too many for the entries")
        << two.left(two.size() - 12) << true << QList<int>{30, 15} << false << QList<int>() << 0;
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
        columns << EntryPlacement::Found{n, false, {}, {}};
    const EntryPlacement::Placement p = EntryPlacement::Place(m, layout, columns, {0, 1, 0, false}, none);
    QCOMPARE(p.fits, fits);
    if (!fits)
        return;
    QList<int> got;
    for (const EntryPlacement::Column &c : p.columns)
        got << c.first;
    QCOMPARE(got, firsts);
    QCOMPARE(p.corrections, corrections);
    QCOMPARE(p.withoutHeading.size(), corrections);
}

void TestEntryPlacement::structureSlips_data() {
    QTest::addColumn<QString>("print"); // codes as typed(): the entries as printed
    QTest::addColumn<QString>("typing");
    QTest::addColumn<bool>("ownLine");   // surnames on lines of their own, else on their entries' first
    QTest::addColumn<bool>("repeatTop"); // the surname going on at column 2's top printed again
    QTest::addColumn<bool>("fits");
    // Typing lines at the columns' tops; where it does not fit, column 1's where the lines still tell it.
    QTest::addColumn<QList<int>>("firsts");
    QTest::addColumn<int>("slip");      // EntryLayout::Slip of the one slipped entry
    QTest::addColumn<QList<int>>("at"); // the lines it may stand on (the alignment may not tell)

    // Groups of 3, 5 and 4 entries under their headings, 60 entries; column 2 from entry 31, a B
    // going on from column 1.
    const QString page = QStringLiteral("AAABBBBBCCCC").repeated(5);
    const int none = int(EntryLayout::Slip::None);
    QTest::newRow("as printed") << page << page << true << false << true << QList<int>{1, 31} << none
                                << QList<int>();
    QString wraps = page;
    wraps[5] = QLatin1Char('b');
    QTest::newRow("a wrap the typing lacks") << wraps << page << true << false << true << QList<int>{1, 31}
                                             << int(EntryLayout::Slip::WrapLost) << QList<int>{6};
    QString typedWrap = page;
    typedWrap[6] = QLatin1Char('b');
    QTest::newRow("a wrap the print lacks") << page << typedWrap << true << false << true << QList<int>{1, 31}
                                            << int(EntryLayout::Slip::WrapAdded) << QList<int>{7};
    QString leftOut = page;
    leftOut.remove(6, 1);
    QTest::newRow("an entry left out") << page << leftOut << true << false << true << QList<int>{1, 30}
                                       << int(EntryLayout::Slip::EntryMissing) << QList<int>{4, 5, 6, 7, 8};
    // Column 1's last entry, of a run going on at column 2's top: the lines cannot tell which side of
    // column 1's foot the entry is missing from, so not column 2's top; column 1's they do.
    QString leftAtFoot = page;
    leftAtFoot.remove(29, 1);
    QTest::newRow("an entry left out at a column's foot, its surname going on")
        << page << leftAtFoot << true << false << false << QList<int>{1} << none << QList<int>();
    QString twice = page;
    twice.insert(4, QLatin1Char('B'));
    QTest::newRow("an entry typed twice") << page << twice << true << false << true << QList<int>{1, 32}
                                          << int(EntryLayout::Slip::NotPrinted) << QList<int>{5, 6};
    // A surname far from its group's (not a letter's slip), typed where the print goes on with it.
    QString newSurname = page;
    newSurname[5] = QLatin1Char('Q');
    QTest::newRow("a new surname where the print goes on with one")
        << page << newSurname << true << false << true << QList<int>{1, 31}
        << int(EntryLayout::Slip::ContinuesSurname) << QList<int>{6};
    // The same below a group's first entry, both it and the slipped one wrapping: the slipped one's
    // heading may as well be taken for the wrapped line above, at the cost of that wrap, and the
    // entry below, typed with its group's surname again, still goes on with it as typed.
    QString wrapsAbove = page;
    wrapsAbove[3] = QLatin1Char('b');
    wrapsAbove[4] = QLatin1Char('b');
    QString newBelowWrap = wrapsAbove;
    newBelowWrap[4] = QLatin1Char('q');
    QTest::newRow("a new surname where the print goes on with one, below a wrapped entry")
        << wrapsAbove << newBelowWrap << true << false << true << QList<int>{1, 31}
        << int(EntryLayout::Slip::ContinuesSurname) << QList<int>{5};
    QTest::newRow("a surname going on at a column's top, printed there again")
        << page << page << true << true << true << QList<int>{1, 31} << none << QList<int>();
    QTest::newRow("a wrap the typing lacks, the surname printed again at the top")
        << wraps << page << true << true << true << QList<int>{1, 31} << int(EntryLayout::Slip::WrapLost)
        << QList<int>{6};
    // Surnames printed on their entries' first lines, at the column's edge, the entries going on with
    // one set in.
    QTest::newRow("a new surname where the print goes on with one, surnames on the entries' lines")
        << page << newSurname << false << false << true << QList<int>{1, 31}
        << int(EntryLayout::Slip::ContinuesSurname) << QList<int>{6};
    QTest::newRow("an entry typed twice, surnames on the entries' lines")
        << page << twice << false << false << true << QList<int>{1, 32} << int(EntryLayout::Slip::NotPrinted)
        << QList<int>{5, 6};
    // As many entries, in groups of other sizes: every group's heading falls elsewhere.
    QTest::newRow("another page's transcription")
        << page << QStringLiteral("AAAABBBCCCCC").repeated(5) << true << false << false << QList<int>()
        << none << QList<int>();
    QTest::newRow("another page's transcription, surnames on the entries' lines")
        << page << QStringLiteral("AAAABBBCCCCC").repeated(5) << false << false << false << QList<int>()
        << none << QList<int>();
    QTest::newRow("another page's, an entry fewer")
        << page << QStringLiteral("AABBBBBBCCCC").repeated(5).left(59) << true << false << false
        << QList<int>() << none << QList<int>();
}

// The typing may differ from the print in the structure of a few entries: the entries are aligned
// to the printed lines by the lines' kinds, the slipped entry named with its slip, and another page's
// entries fit nowhere.
void TestEntryPlacement::structureSlips() {
    QFETCH(QString, print);
    QFETCH(QString, typing);
    QFETCH(bool, ownLine);
    QFETCH(bool, repeatTop);
    QFETCH(bool, fits);
    QFETCH(QList<int>, firsts);
    QFETCH(int, slip);
    QFETCH(QList<int>, at);
    PeriodLayout layout;
    layout.SurnameOwnLine = ownLine;
    layout.ForenameWrapLen = 20;
    const QList<EntryPlacement::Found> columns =
        printedColumns(typed(print, layout), layout, {1, 31}, repeatTop);
    std::array<std::int32_t, 7> none;
    none.fill(-1);
    const EntryPlacement::Placement p =
        EntryPlacement::Place(typed(typing, layout), layout, columns, {0, 1, 0, false}, none);
    QCOMPARE(p.fits, fits);
    QList<int> got;
    for (const EntryPlacement::Column &c : p.columns)
        got << c.first;
    if (!fits) {
        QCOMPARE(p.firstTold, !firsts.isEmpty());
        if (p.firstTold)
            QCOMPARE(got, firsts);
        return;
    }
    QCOMPARE(got, firsts);
    QList<EntryLayout> slipped;
    for (const EntryLayout &e : p.printedAs)
        if (e.slip != EntryLayout::Slip::None)
            slipped << e;
    if (slip == int(EntryLayout::Slip::None)) {
        QVERIFY(slipped.isEmpty());
        QCOMPARE(p.corrections, 0);
    } else {
        QCOMPARE(slipped.size(), 1);
        QCOMPARE(int(slipped.first().slip), slip);
        QVERIFY2(at.contains(slipped.first().line), qPrintable(QString::number(slipped.first().line)));
    }
    if (repeatTop) {
        const EntryLayout *top = EntryLayouts::of(p.printedAs, firsts.last());
        QVERIFY(top && top->heading);
        QCOMPARE(p.columns.last().gridLine, 1);
    }
}

// Pages of two columns of surname groups under their headings, forenames wrapping now and then,
// drawn at random: the slips tolerated let the lines of one page take no entries of another of about
// as many entries that they do not take as typed, and take the page's own with a surname mistyped.
// With the lines' kinds told (where each line's ink starts), the page's own entries are taken with
// one entry's structure slipped (a wrap lost or added, an entry left out or typed twice), and no
// other page's at all, not even one of as many lines.
void TestEntryPlacement::anotherPageNeverFits() {
    PeriodLayout layout;
    layout.SurnameOwnLine = true;
    layout.ForenameWrapLen = 20;
    QRandomGenerator rng(2024);
    auto page = [&](int entries) {
        Transcription m;
        ModelBuilder b(m);
        while (entries > 0) {
            QString surname;
            for (int k = 0; k < 6; ++k)
                surname += QChar('A' + int(rng.bounded(26)));
            for (int n = 1 + int(rng.bounded(5)); n > 0 && entries > 0; --n, --entries)
                b.entry(QStringLiteral("%1,%2,Leeds,9b,1")
                            .arg(surname, QStringLiteral("Ann Mary Elizabeth Jane Louise Annie")
                                              .left(3 + int(rng.bounded(28)))
                                              .trimmed()));
        }
        return m;
    };
    std::array<std::int32_t, 7> none;
    none.fill(-1);
    auto jumped = [&](Transcription m) {
        PageGeometry::CalcLineJump(m, layout, none);
        return m;
    };
    // The page's two columns as printed, the second from its middle entry.
    auto linesOf = [&](const Transcription &m) {
        QList<EntryPlacement::Found> columns{{0, false, {}, {}}, {0, false, {}, {}}};
        const int middle = m.LineCount / 2 + 1;
        QString previous;
        for (int i = 1; i <= m.LineCount; ++i) {
            const TransLine &e = m.at(i);
            const int own = 1 + (PageGeometry::Wraps(e, layout) ? 1 : 0);
            EntryPlacement::Found &c = columns[i < middle ? 0 : 1];
            c.lines += i == 1 || i == middle ? own + (e.Surname != previous ? 1 : 0) : e.LineJump;
            previous = e.Surname;
        }
        return columns;
    };
    int tolerated = 0, ownWithSlip = 0, slipped = 0, otherByKinds = 0, ownByKinds = 0, structureSlips = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const Transcription printed = jumped(page(80 + int(rng.bounded(40))));
        const QList<EntryPlacement::Found> lines = linesOf(printed);
        QVERIFY(EntryPlacement::Place(printed, layout, lines, {0, 1, 0, false}, none).fits);
        const Transcription other = jumped(page(printed.LineCount - 3 + int(rng.bounded(7))));
        const EntryPlacement::Placement p =
            EntryPlacement::Place(other, layout, lines, {0, 1, 0, false}, none);
        tolerated += p.fits && p.corrections > 0 ? 1 : 0;
        // The same columns with their lines' kinds.
        const int middle = printed.LineCount / 2 + 1;
        const QList<EntryPlacement::Found> kinds = printedColumns(printed, layout, {1, middle});
        QCOMPARE(kinds.value(0).lines, lines.value(0).lines);
        QCOMPARE(kinds.value(1).lines, lines.value(1).lines);
        QVERIFY(EntryPlacement::Place(printed, layout, kinds, {0, 1, 0, false}, none).fits);
        // Not even column 1's top told from another page's entries.
        const EntryPlacement::Placement otherPlaced =
            EntryPlacement::Place(other, layout, kinds, {0, 1, 0, false}, none);
        otherByKinds += otherPlaced.fits || otherPlaced.firstTold ? 1 : 0;
        // One entry's structure slipped in the typing, inside column 1, away from its top and foot.
        Transcription slip = printed;
        const int at = 5 + int(rng.bounded(middle - 12));
        switch (trial % 4) {
        case 0: // its forenames typed long enough to wrap, or short of it
            slip.lines[at].Forenames = PageGeometry::Wraps(slip.at(at), layout)
                                           ? QStringLiteral("Ann")
                                           : QStringLiteral("Mary Elizabeth Annie");
            break;
        case 1: // left out
            slip.lines.removeAt(at);
            slip.lines.append(TransLine()); // the table keeps its size
            --slip.LineCount;
            break;
        case 2: // typed twice
            slip.lines.insert(at, slip.lines[at]);
            slip.lines.removeLast();
            ++slip.LineCount;
            break;
        default: // its surname that of no group, where the print goes on with the one above
            if (slip.at(at).Surname == slip.at(at - 1).Surname)
                slip.lines[at].Surname = QStringLiteral("QQQQQQ");
            break;
        }
        ++structureSlips;
        ownByKinds += EntryPlacement::Place(jumped(slip), layout, kinds, {0, 1, 0, false}, none).fits ? 1 : 0;
        // The page's own entries, the surname of an entry inside a group (not at a column's top)
        // typed a letter off.
        Transcription typo = printed;
        for (int i = 3; i < typo.LineCount - 1; ++i)
            if (i != typo.LineCount / 2 + 1 && typo.at(i).Surname == typo.at(i - 1).Surname &&
                typo.at(i).Surname == typo.at(i + 1).Surname) {
                typo.lines[i].Surname[0] = QLatin1Char('Q');
                ++slipped;
                ownWithSlip +=
                    EntryPlacement::Place(jumped(typo), layout, lines, {0, 1, 0, false}, none).fits;
                break;
            }
    }
    QCOMPARE(tolerated, 0);
    QCOMPARE(otherByKinds, 0);
    QVERIFY2(ownByKinds >= structureSlips * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 pages with a structure slip lined up")
                            .arg(ownByKinds)
                            .arg(structureSlips)));
    QVERIFY2(ownWithSlip >= slipped * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 pages with a slip lined up").arg(ownWithSlip).arg(slipped)));
}

QTEST_MAIN(TestEntryPlacement)
#include "tst_entryplacement.moc"
