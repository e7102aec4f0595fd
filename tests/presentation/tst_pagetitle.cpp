/*
 * Checks the one-line title of a page, built from event, year, quarter, page numbers and the first
 * and last surnames, and the lookup from an entry's number to its line. ModelBuilder fills a
 * Transcription row by row, and the functions under test then read that model. Parts of the title
 * that are unknown or empty are left out, spacing included.
 */
#include "ModelBuilder.h"
#include "presentation/PageTitle.h"
#include "transcription/EntrySearch.h"

#include <QtTest>

using IntList = QList<int>;

class TestPageTitle : public QObject {
    Q_OBJECT
private slots:
    void title_data();
    void title();
    void entriesFoundByNumberNotPosition();
    void lineOfEntry_data();
    void lineOfEntry();
};

void TestPageTitle::title_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<IntList>("pages");
    QTest::addColumn<QStringList>("surnames");
    QTest::addColumn<QString>("expected");

    QTest::newRow("quarter, two pages, range")
        << "B" << 1866 << 3 << IntList{244, 245} << QStringList{"Abbott", "Abel", "Ackroyd"}
        << "Births   Qtr 3 1866   Pages 244, 245   ABB-ACK";
    // Quarter 0 stands for a whole year and is joined by one space, without the "Qtr" wording.
    QTest::newRow("annual, nothing else") << "B" << 1990 << 0 << IntList{} << QStringList{} << "Births 1990";
    QTest::newRow("one page") << "M" << 1901 << 4 << IntList{17} << QStringList{"smith"}
                              << "Marriages   Qtr 4 1901   Page 17   SMI-SMI";
    QTest::newRow("three pages") << "D" << 1990 << 0 << IntList{1, 2, 3} << QStringList{}
                                 << "Deaths 1990   Pages 1, 2, 3";
    QTest::newRow("unknown year keeps pages and range")
        << "D" << -1 << 2 << IntList{12} << QStringList{"Jones", "Kay"} << "Deaths   Page 12   JON-KAY";
    // A year is shown only when the quarter is known too, so -1 here takes 1870 out although the
    // year itself is valid.
    QTest::newRow("unknown quarter drops the year")
        << "B" << 1870 << -1 << IntList{5} << QStringList{} << "Births   Page 5";
    // A surname shorter than three letters is used whole. An empty one comes through as "(blank)",
    // whose first three characters in capitals are "(BL".
    QTest::newRow("short and blank surnames")
        << "B" << 1850 << 1 << IntList{} << QStringList{"Li", ""} << "Births   Qtr 1 1850   LI-(BL";
    QTest::newRow("unknown event") << "?" << 1866 << 3 << IntList{244} << QStringList{"Abbott"} << "";
}

void TestPageTitle::title() {
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(IntList, pages);
    QFETCH(QStringList, surnames);
    QFETCH(QString, expected);

    Transcription m;
    m.IndexEvent = event;
    m.IndexYear = static_cast<qint16>(year);
    m.IndexQuarter = static_cast<qint16>(quarter);
    ModelBuilder b(m);
    // The header says BIRTHS in every row, even where Marriages or Deaths is expected, which shows
    // that the title follows IndexEvent and not this text.
    b.header("+INFO,a,b,c,BIRTHS");
    for (int p : pages)
        b.page(p);
    for (const QString &s : surnames)
        b.entry(s + ",John,District,1a,1");
    QCOMPARE(PageTitle(m), expected);
}

// The range comes from entries 1 and EntryCount, wherever they stand among other lines and
// whatever a row beyond LineCount still holds from an earlier load.
void TestPageTitle::entriesFoundByNumberNotPosition() {
    Transcription m;
    m.IndexEvent = "B";
    m.lines[5].Surname = "Zebedee";
    m.lines[5].EntryNo = 3;
    ModelBuilder b(m);
    b.header("+INFO").comment("#start").entry("Baker,A").comment("#mid").entry("Cole,B").blank();
    QCOMPARE(PageTitle(m), QString("Births   BAK-COL"));
}

void TestPageTitle::lineOfEntry_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("line");
    QTest::newRow("first") << 1 << 2;
    QTest::newRow("after a comment") << 2 << 4;
    // The model has five lines, and an entry number beyond the last gives the line after them, 6.
    // Numbers below 1 give 0.
    QTest::newRow("past the last") << 3 << 6;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative is not a comment line") << -1 << 0;
}

void TestPageTitle::lineOfEntry() {
    QFETCH(int, entry);
    QFETCH(int, line);
    Transcription m;
    ModelBuilder(m).header("+S,1866,Mar").entry("Ames,A").comment("#c").entry("Bell,B").comment("#end");
    QCOMPARE(LineOfEntry(m, entry), line);
}

QTEST_GUILESS_MAIN(TestPageTitle)
#include "tst_pagetitle.moc"
