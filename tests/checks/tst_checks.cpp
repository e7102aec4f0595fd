/*
 * Builds small transcriptions in memory through ModelBuilder, runs Checks over them and compares
 * the headings and report lines that come back. RunChecks hands out one finding per call and keeps
 * its place in the Checks object between calls, so runToEnd drains a run into a Run and the tests
 * compare the result as a whole. A few tests call RunChecks directly instead, to look at that
 * place or to break off a run halfway. Expected lines mostly come from reportLines, which uses the
 * program's own formatter; the format itself is pinned by literal texts in separate tests.
 */
#include "ModelBuilder.h"
#include "checks/Checks.h"

#include <QtTest>

using IntList = QList<int>;

namespace {
// The numbers the checks are asked for by.
enum Kind {
    // The numbers go to RunChecks as a plain int, so the tests can also pass ones outside 1 to 6,
    // such as 0, 7 and 9.
    Queries = 1,
    OutOfSequence = 2,
    SuspectAge = 3,
    FlaggedRecords = 4,
    MissingSurnames = 5,
    FileNames = 6
};

// One drained run. The calls include the last one, which found nothing, so an empty run has calls
// == 1 and two findings make 3.
struct Run {
    QString title;
    QStringList lines;
    int calls = 0;
};

// Calls RunChecks until it finds nothing; keeps the first title and checks that later ones are empty.
Run runToEnd(Checks &c, int kind) {
    // Title and line are declared outside the loop on purpose: they still hold the last call's
    // text, so a RunChecks that forgot to clear them is noticed.
    Run r;
    QString title, line;
    // The limit ends the loop if a check never reports its end; it leaves room for the longest
    // transcription here, 1000 lines.
    while (r.calls < 3000) {
        ++r.calls;
        const bool found = c.RunChecks(kind, title, line);
        if (r.calls == 1)
            r.title = title;
        else if (!title.isEmpty())
            r.title += QStringLiteral(" [title repeated]");
        // Wrong output is recorded as a marker text in the result, so the caller's comparison
        // fails and shows where it happened.
        if (!found) {
            if (!line.isEmpty())
                r.lines << QStringLiteral("[line when not found]");
            break;
        }
        r.lines << line;
    }
    return r;
}

// The report lines of the given line numbers of m.
QStringList reportLines(const Transcription &m, const IntList &numbers) {
    // Numbers count from 1 and may repeat: {1, 2, 2, 3} gives four lines, as a run of overlapping
    // pairs does.
    QStringList out;
    for (int n : numbers)
        out << Checks::reportLine(n, m.at(n).LineText);
    return out;
}
} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test of
// its own: it fills the table for the slot of the same name, which then runs once per row.
class TestChecks : public QObject {
    Q_OBJECT
private slots:
    void reportLine_data();
    void reportLine();
    void line1000ShowsThreeZeros();
    void headingEvenWhenNothingFound_data();
    void headingEvenWhenNothingFound();
    void runRestartsAfterItsEnd();
    void otherKindStartsAfreshAndBadKindResets();
    void queriesOnlyOnEntries();
    void outOfSequence_data();
    void outOfSequence();
    void outOfSequencePairTexts();
    void cursor_data();
    void cursor();
    void suspectAge_data();
    void suspectAge();
    void suspectAgeWithoutThirdColumn();
    void flaggedAnyLine();
    void missingSurnames();
    void fileNames_data();
    void fileNames();
};

void TestChecks::reportLine_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1") << 1 << "  1 text";
    QTest::newRow("42") << 42 << " 42 text";
    QTest::newRow("999") << 999 << "999 text";
    // The number takes three places, padded with blanks on the left; of a longer one the last
    // three digits remain, so 1000 becomes 000.
    QTest::newRow("1000") << 1000 << "000 text";
}

void TestChecks::reportLine() {
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(Checks::reportLine(n, "text"), expected);
}

void TestChecks::line1000ShowsThreeZeros() {
    Transcription m;
    PeriodLayout layout;
    ModelBuilder b(m);
    for (int n = 1; n < 1000; ++n)
        b.comment("#filler");
    b.entry("Smith,J?hn");
    QCOMPARE(int(m.LineCount), 1000);
    Checks c(m, layout);
    QCOMPARE(runToEnd(c, Queries).lines, QStringList{"000 Smith,J?hn"});
}

void TestChecks::headingEvenWhenNothingFound_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("heading");
    QTest::newRow("1") << 1 << "Queries";
    QTest::newRow("2") << 2 << "Names out of sequence ...";
    QTest::newRow("3") << 3 << "Suspect age at death ...";
    QTest::newRow("4") << 4 << "Flagged records";
    QTest::newRow("5") << 5 << "Missing surnames ...";
    QTest::newRow("6") << 6 << "File names ...";
    // 0 and 7 lie just outside the known kinds: no heading, no lines, and the same idle state
    // afterwards.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("7") << 7 << "";
}

void TestChecks::headingEvenWhenNothingFound() {
    QFETCH(int, kind);
    QFETCH(QString, heading);
    Transcription m;
    m.HasThirdCol = true;
    // Nothing here to find: the names ascend, the ages are ordinary, and there is no flag, query
    // mark or blank surname.
    ModelBuilder(m).header("+INFO").entry("Adams,Ann,40").entry("Brown,Bob,50");
    PeriodLayout layout;
    Checks c(m, layout);
    const Run r = runToEnd(c, kind);
    QCOMPARE(r.title, heading);
    QVERIFY(r.lines.isEmpty());
    // The heading arrives in the same call that says nothing was found, so a caller must take the
    // title even when the result is false.
    QCOMPARE(r.calls, 1);
    QCOMPARE(int(c.CheckKind), -1);
}

void TestChecks::runRestartsAfterItsEnd() {
    Transcription m;
    ModelBuilder(m).entry("Adams,A*").entry("Brown,B").entry("Cole,C?");
    PeriodLayout layout;
    // The same Checks serves both runs: reaching the end of the first must reset it, or the second
    // would lack its heading or its lines.
    Checks c(m, layout);
    const Run first = runToEnd(c, Queries);
    QCOMPARE(first.title, QString("Queries"));
    QCOMPARE(first.lines, reportLines(m, {1, 3}));
    const Run again = runToEnd(c, Queries);
    QCOMPARE(again.title, QString("Queries"));
    QCOMPARE(again.lines, first.lines);
}

void TestChecks::otherKindStartsAfreshAndBadKindResets() {
    Transcription m;
    ModelBuilder(m).entry("Adams,A*").flagged().entry("Brown,B?").flagged();
    PeriodLayout layout;
    Checks c(m, layout);
    QString title, line;
    QVERIFY(c.RunChecks(Queries, title, line));
    QCOMPARE(line, Checks::reportLine(1, "Adams,A*"));
    QVERIFY(c.RunChecks(FlaggedRecords, title, line)); // a new run from the top
    QCOMPARE(title, QString("Flagged records"));
    QCOMPARE(line, Checks::reportLine(1, "Adams,A*"));
    QVERIFY(!c.RunChecks(9, title, line));
    QVERIFY(title.isEmpty());
    QVERIFY(line.isEmpty());
    QCOMPARE(int(c.CheckKind), -1);
    QVERIFY(c.RunChecks(FlaggedRecords, title, line)); // starts again after the reset
    QCOMPARE(title, QString("Flagged records"));
    QCOMPARE(line, Checks::reportLine(1, "Adams,A*"));
}

void TestChecks::queriesOnlyOnEntries() {
    Transcription m;
    ModelBuilder(m)
        .header("+INFO,a,b,c,?")
        .comment("#what?")
        .entry("Adams,Ann")
        .entry("Ba[k]er,Bob")
        .entry("Cole,C_l");
    PeriodLayout layout;
    Checks c(m, layout);
    QCOMPARE(runToEnd(c, Queries).lines, reportLines(m, {4, 5}));
}

void TestChecks::outOfSequence_data() {
    // Each finding is a pair of neighbouring lines, so the numbers expected come in twos.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<IntList>("reported");

    QTest::newRow("in order") << QStringList{"Adams,A", "Brown,B", "Cole,C"} << IntList{};
    QTest::newRow("B A C: only the pair B A") << QStringList{"Brown,A", "Adams,A", "Cole,A"} << IntList{1, 2};
    QTest::newRow("A C B") << QStringList{"Adams,A", "Cole,A", "Brown,A"} << IntList{2, 3};
    // Brown is the second line of the pair Cole, Brown and the first of the pair Brown, Adams, so
    // it is reported twice.
    QTest::newRow("C B A: middle line twice")
        << QStringList{"Cole,A", "Brown,A", "Adams,A"} << IntList{1, 2, 2, 3};
    QTest::newRow("equal keys are in order") << QStringList{"Smith,John", "Smith,John"} << IntList{};
    QTest::newRow("forenames back") << QStringList{"Smith,John", "Smith,Adam"} << IntList{1, 2};
    // The words male and female may follow any forename of the same surname; without that, female
    // after Zachary would be reported.
    QTest::newRow("female after later forenames")
        << QStringList{"Smith,Zachary", "Smith,female", "Smith,Zoe"} << IntList{};
    QTest::newRow("Male in any case") << QStringList{"Smith,Zachary", "Smith,MALE"} << IntList{};
    QTest::newRow("male with blanks around") << QStringList{"Smith,Zachary", "Smith, Male "} << IntList{};
    QTest::newRow("males is a name") << QStringList{"Smith,Zachary", "Smith,Males"} << IntList{1, 2};
    // The exception covers forenames only: Smith after Taylor is still a surname out of order.
    QTest::newRow("male does not excuse a surname")
        << QStringList{"Taylor,John", "Smith,Male"} << IntList{1, 2};
    QTest::newRow("surname case ignored") << QStringList{"smith,John", "SMITH,Adam"} << IntList{1, 2};
    // In this row and the next two, the ignored character sorts before the letter opposite it, so
    // counting it would put the surnames in order and report nothing. Ignored, the surnames are
    // equal, and Adam after Zak is reported.
    QTest::newRow("apostrophe ignored") << QStringList{"O'Neil,Zak", "Oneil,Adam"} << IntList{1, 2};
    QTest::newRow("hyphen ignored") << QStringList{"Smith-Jones,Zak", "Smithjones,Adam"} << IntList{1, 2};
    QTest::newRow("inner space ignored") << QStringList{"De La Rue,Zak", "Delarue,Adam"} << IntList{1, 2};
    QTest::newRow("accent ignored") << QStringList{QString::fromUtf8("Étienne,Zak"), "Etienne,Adam"}
                                    << IntList{1, 2};
    QTest::newRow("shorter key first") << QStringList{"Smith,A", "Smithson,A", "Smith,B"} << IntList{2, 3};
    QTest::newRow("forenames trimmed") << QStringList{"Smith,John ", "Smith, John"} << IntList{};
    // Unlike in surnames, the space counts: it sorts before a letter, so Mary Ann belongs ahead of
    // Maryann.
    QTest::newRow("forenames keep inner spaces")
        << QStringList{"Smith,Maryann", "Smith,Mary Ann"} << IntList{1, 2};
    QTest::newRow("comment between breaks the pair")
        << QStringList{"Brown,A", "#note", "Adams,A"} << IntList{};
    QTest::newRow("blank surname sorts as blank")
        << QStringList{"Adams,A", ",Bob", "Cole,C", ",Dan"} << IntList{3, 4};
}

void TestChecks::outOfSequence() {
    QFETCH(QStringList, lines);
    QFETCH(IntList, reported);
    Transcription m;
    ModelBuilder(m).lines(lines);
    PeriodLayout layout;
    Checks c(m, layout);
    const Run r = runToEnd(c, OutOfSequence);
    QCOMPARE(r.title, QString("Names out of sequence ..."));
    QCOMPARE(r.lines, reportLines(m, reported));
}

void TestChecks::outOfSequencePairTexts() {
    Transcription m;
    ModelBuilder(m).header("+S,1866,Mar").entry("Brown,Ann").entry("Adams,Bob");
    PeriodLayout layout;
    Checks c(m, layout);
    QCOMPARE(runToEnd(c, OutOfSequence).lines, (QStringList{"  2 Brown,Ann", "  3 Adams,Bob"}));
}

void TestChecks::cursor_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("cursors");
    // "kind pos" after each call, "p" when the second line of a pair is pending.
    QTest::newRow("C B A") << int(OutOfSequence) << QStringList{"Cole,A", "Brown,A", "Adams,A"}
                           << QStringList{"2 2p", "2 2", "2 3p", "2 3", "-1 0"};
    // The place is the line just returned: the second call passes over Brown and stops at 3.
    QTest::newRow("queries") << int(Queries) << QStringList{"Adams,A*", "Brown,B", "Cole,C?"}
                             << QStringList{"1 1", "1 3", "-1 0"};
}

void TestChecks::cursor() {
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, cursors);
    Transcription m;
    ModelBuilder(m).lines(lines);
    PeriodLayout layout;
    Checks c(m, layout);
    QStringList seen;
    QString title, line;
    bool found = true;
    // Bounded by the expected list too, so a run that doesn't end fails the comparison instead of
    // looping.
    while (found && seen.size() < cursors.size()) {
        found = c.RunChecks(kind, title, line);
        seen << QStringLiteral("%1 %2%3").arg(c.CheckKind).arg(c.CheckPos).arg(c.CheckPending ? "p" : "");
    }
    QCOMPARE(seen, cursors);
}

void TestChecks::suspectAge_data() {
    QTest::addColumn<QString>("age");
    QTest::addColumn<bool>("reported");
    QTest::newRow("105 passes") << "105" << false;
    QTest::newRow("106") << "106" << true;
    // The limit is compared with the fraction kept: 105 passes, 105.5 does not.
    QTest::newRow("105.5") << "105.5" << true;
    QTest::newRow("blanks around") << " 107 " << true;
    // The middle character is the letter O, so this is no number and is passed over.
    QTest::newRow("not numeric") << "1O6" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("infant") << "0" << false;
}

void TestChecks::suspectAge() {
    QFETCH(QString, age);
    QFETCH(bool, reported);
    Transcription m;
    m.HasThirdCol = true;
    ModelBuilder(m).header("+S,1866,Mar").entry("Adams,Ann," + age + ",Leeds,9b,1");
    PeriodLayout layout;
    Checks c(m, layout);
    const Run r = runToEnd(c, SuspectAge);
    QCOMPARE(r.title, QString("Suspect age at death ..."));
    QCOMPARE(r.lines, reported ? reportLines(m, {2}) : QStringList{});
}

void TestChecks::suspectAgeWithoutThirdColumn() {
    Transcription m;
    m.HasThirdCol = true;
    // At 120 the age would be reported if the index had the column; the entry is added with the
    // setting on, and the check runs with it off.
    ModelBuilder(m).entry("Adams,Ann,120,Leeds");
    m.HasThirdCol = false; // the column is there but the index has none
    PeriodLayout layout;
    Checks c(m, layout);
    const Run r = runToEnd(c, SuspectAge);
    QCOMPARE(r.title, QString("Suspect age at death ..."));
    QVERIFY(r.lines.isEmpty());
}

void TestChecks::flaggedAnyLine() {
    Transcription m;
    ModelBuilder(m).header("+INFO").entry("Adams,A").flagged().comment("#c").flagged().entry("Brown,B");
    PeriodLayout layout;
    Checks c(m, layout);
    const Run r = runToEnd(c, FlaggedRecords);
    QCOMPARE(r.title, QString("Flagged records"));
    QCOMPARE(r.lines, reportLines(m, {2, 3}));
}

void TestChecks::missingSurnames() {
    Transcription m;
    ModelBuilder(m).header("+INFO").entry(",Ann").entry("Brown,B").entry(",Cyril").comment("#(blank)");
    PeriodLayout layout;
    Checks c(m, layout);
    const Run r = runToEnd(c, MissingSurnames);
    QCOMPARE(r.title, QString("Missing surnames ..."));
    QCOMPARE(r.lines, (QStringList{"  2 ,Ann", "  4 ,Cyril"}));
}

void TestChecks::fileNames_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("trans");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<IntList>("pages");
    QTest::addColumn<int>("scanType");
    QTest::addColumn<QStringList>("expected");

    // Each file gives at most one line, the scan's first: the details that differ, in the order
    // Year, Quarter, BMorD, Page, and then one of these endings.
    const QString tail = " file name inconsistent with details in file header";
    const QString g = " in graphics" + tail;
    const QString t = " in transcription" + tail;
    const IntList pages{244, 245};

    QTest::newRow("all agree") << "/s/1866B3P244.jpg"
                               << "/t/1866B3P245.sca"
                               << "B" << 1866 << 3 << pages << 1 << QStringList{};
    QTest::newRow("scan year") << "/s/1867B3P244.jpg"
                               << "/t/1866B3P244.sca"
                               << "B" << 1866 << 3 << pages << 1 << QStringList{"Year" + g};
    QTest::newRow("scan year and quarter")
        << "/s/1867B2P244.jpg"
        << "/t/1866B3P244.sca"
        << "B" << 1866 << 3 << pages << 1 << QStringList{"Year, Quarter" + g};
    // Against 1866, B, 3 and pages 244 to 245, the name 1867D2P300 differs in year (1867), quarter
    // (2), event (D) and page (300).
    QTest::newRow("everything on both")
        << "/s/1867D2P300.jpg"
        << "/t/1870M4P1.sca"
        << "B" << 1866 << 3 << pages << 1
        << QStringList{"Year, Quarter, BMorD, Page" + g, "Year, Quarter, BMorD, Page" + t};
    QTest::newRow("transcription only") << "/s/1866B3P244.jpg"
                                        << "/t/1866D3P244.sca"
                                        << "B" << 1866 << 3 << pages << 1 << QStringList{"BMorD" + t};
    QTest::newRow("page below the range") << "/s/1866B3P243.jpg"
                                          << "/t/1866B3P244.sca"
                                          << "B" << 1866 << 3 << pages << 1 << QStringList{"Page" + g};
    // With scan type 42 the scan's page number counts as one higher, so 123 in its name agrees
    // with page 124 in the header.
    QTest::newRow("right-hand page scan named for the left")
        << "/s/1866B3P123.jpg"
        << "/t/1866B3P124.sca"
        << "B" << 1866 << 3 << IntList{124} << 42 << QStringList{};
    QTest::newRow("same names, ordinary scan")
        << "/s/1866B3P123.jpg"
        << "/t/1866B3P124.sca"
        << "B" << 1866 << 3 << IntList{124} << 1 << QStringList{"Page" + g};
    QTest::newRow("right-hand page: the transcription is not shifted")
        << "/s/1866B3P123.jpg"
        << "/t/1866B3P123.sca"
        << "B" << 1866 << 3 << IntList{124} << 42 << QStringList{"Page" + t};
    // An unknown header leaves nothing to compare with, so nothing is reported even though the two
    // names disagree with each other.
    QTest::newRow("header unknown") << "/s/1867D2P300.jpg"
                                    << "/t/1870M4P1.sca"
                                    << "?" << -1 << -1 << IntList{} << 1 << QStringList{};
    // Quarter 0 in the header switches off that one comparison; the 3 in the names is then no
    // difference.
    QTest::newRow("annual header ignores the quarter") << "/s/1866B3P244.jpg"
                                                       << "/t/1866B3P244.sca"
                                                       << "B" << 1866 << 0 << pages << 1 << QStringList{};
    QTest::newRow("no scan, unparsed transcription") << ""
                                                     << "/t/notes.sca"
                                                     << "B" << 1866 << 3 << pages << 1 << QStringList{};
}

void TestChecks::fileNames() {
    QFETCH(QString, scan);
    QFETCH(QString, trans);
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(IntList, pages);
    QFETCH(int, scanType);
    QFETCH(QStringList, expected);

    Transcription m;
    m.ScanFile = scan;
    m.TransFile = trans;
    m.IndexEvent = event;
    // The table carries int, while the model's fields are narrower, hence the casts here and for
    // ScanType.
    m.IndexYear = static_cast<qint16>(year);
    m.IndexQuarter = static_cast<qint16>(quarter);
    ModelBuilder b(m);
    for (int p : pages)
        b.page(p);
    b.entry("Adams,A");
    PeriodLayout layout;
    layout.ScanType = static_cast<qint16>(scanType);
    Checks c(m, layout);
    const Run r = runToEnd(c, FileNames);
    QCOMPARE(r.title, QString("File names ..."));
    QCOMPARE(r.lines, expected);
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestChecks)
#include "tst_checks.moc"
