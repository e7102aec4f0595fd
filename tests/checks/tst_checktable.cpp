#include "ModelBuilder.h"
#include "checks/CheckTable.h"
#include "checks/Checks.h"

#include <QtTest>

namespace {
// The numbers the checks are asked for by.
enum Kind { Queries = 1, MissingSurnames = 5, FileNames = 6 };

// "kind:line", with "+" after the first line of a pair out of sequence.
QStringList where(const Findings &findings) {
    QStringList out;
    for (const Finding &f : findings)
        out << QStringLiteral("%1:%2%3").arg(int(f.kind)).arg(f.pos).arg(f.opensPair ? "+" : "");
    return out;
}

// A death index page with something for every check: lines 3 and 4 and lines 5 and 6 are out of
// order, 4 is aged 110, 5 has a query, 6 is flagged and has no surname, and the transcription is
// named for the wrong year.
void everyCheckFinds(Transcription &m) {
    m.IndexEvent = "D";
    m.IndexYear = 1900;
    m.IndexQuarter = 1;
    m.HasThirdCol = true;
    m.ScanFile = "/s/1900D1P12.jpg";
    m.TransFile = "/t/1901D1P12.sca";
    ModelBuilder(m)
        .header("+S,1900,Mar")
        .page(12)
        .entry("Cole,Ann,40,Leeds,9b,1")
        .entry("Brown,Bob,110,York,9c,2")
        .entry("Brown,C?rl,30,Hull,9d,3")
        .entry(",Dora,50,Bath,5c,4")
        .flagged();
}

QStringList textsOf(const Findings &findings, int kind) {
    QStringList out;
    for (const Finding &f : findings)
        if (f.kind == kind)
            out << f.text;
    return out;
}
} // namespace

class TestCheckTable : public QObject {
    Q_OBJECT
private slots:
    void rowsOfDistinctKinds();
    void findCheckOutsideTheTable_data();
    void findCheckOutsideTheTable();
    void findingsInTableOrder();
    void findingTexts();
    void ageFoundOnlyWithAThirdColumn();
    void nothingFound();
    void pullHandsOutTheFindings_data();
    void pullHandsOutTheFindings();
};

void TestCheckTable::rowsOfDistinctKinds() {
    const std::vector<CheckRow> &rows = CheckTable();
    QVERIFY(!rows.empty());
    QSet<int> kinds;
    for (const CheckRow &row : rows) {
        QVERIFY2(row.kind > 0 && !kinds.contains(row.kind), qPrintable(QString::number(row.kind)));
        kinds.insert(row.kind);
        QCOMPARE(FindCheck(row.kind), &row);
        QVERIFY(row.test);
    }
}

void TestCheckTable::findCheckOutsideTheTable_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("0") << 0;
    QTest::newRow("7") << 7;
    QTest::newRow("-1") << -1;
}

void TestCheckTable::findCheckOutsideTheTable() {
    QFETCH(int, kind);
    QVERIFY(!FindCheck(kind));
}

void TestCheckTable::findingsInTableOrder() {
    Transcription m;
    everyCheckFinds(m);
    PeriodLayout layout;
    QCOMPARE(where(FindAll(m, layout)),
             (QStringList{"4:6", "1:5", "6:2", "2:3+", "2:4", "2:5+", "2:6", "5:6", "3:4"}));
}

void TestCheckTable::findingTexts() {
    Transcription m;
    everyCheckFinds(m);
    PeriodLayout layout;
    const Findings all = FindAll(m, layout);
    QCOMPARE(textsOf(all, Queries), QStringList{"  5 Brown,C?rl,30,Hull,9d,3"});
    QCOMPARE(textsOf(all, MissingSurnames), QStringList{"  6 ,Dora,50,Bath,5c,4"});
    QCOMPARE(textsOf(all, FileNames),
             QStringList{"Year in transcription file name inconsistent with details in file header"});
}

// The age check applies only where the third column holds ages: without one, an age-like field
// of an entry is no age, and the check is left out of every listing.
void TestCheckTable::ageFoundOnlyWithAThirdColumn() {
    Transcription m;
    everyCheckFinds(m);
    m.HasThirdCol = false;
    PeriodLayout layout;
    QCOMPARE(where(FindAll(m, layout)),
             (QStringList{"4:6", "1:5", "6:2", "2:3+", "2:4", "2:5+", "2:6", "5:6"}));
}

void TestCheckTable::nothingFound() {
    Transcription m;
    m.HasThirdCol = true;
    ModelBuilder(m).header("+INFO").entry("Adams,Ann,40").entry("Brown,Bob,50");
    PeriodLayout layout;
    QVERIFY(FindAll(m, layout).empty());
}

void TestCheckTable::pullHandsOutTheFindings_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("hasThirdCol");
    QTest::newRow("C B A") << QStringList{"Cole,A,1", "Brown,A,2", "Adams,A,3"} << false;
    QTest::newRow("pairs apart") << QStringList{"Brown,A", "Adams,A", "Cole,A", "Cole,B", "Baker,Z"} << false;
    QTest::newRow("everything at once")
        << QStringList{"Dale,E?,120,Leeds", "#note", ",Ann,106,York", "Adams,B*,30,Hull", ",Cyril,1,Bath"}
        << true;
}

// What the statistics window pulls line by line is the findings list, kind by kind.
void TestCheckTable::pullHandsOutTheFindings() {
    QFETCH(QStringList, lines);
    QFETCH(bool, hasThirdCol);
    Transcription m;
    m.HasThirdCol = hasThirdCol;
    ModelBuilder(m).lines(lines);
    ModelBuilder(m).flagged();
    PeriodLayout layout;
    const Findings all = FindAll(m, layout);
    QVERIFY(!all.empty());
    Checks c(m, layout);
    for (const CheckRow &row : CheckTable()) {
        QStringList pulled;
        QString title, line;
        while (pulled.size() < 100 && c.RunChecks(row.kind, title, line))
            pulled << line;
        QCOMPARE(pulled, textsOf(all, row.kind));
    }
}

QTEST_GUILESS_MAIN(TestCheckTable)
#include "tst_checktable.moc"
