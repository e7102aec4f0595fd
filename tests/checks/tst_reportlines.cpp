/*
 * Checks the lines ComposeReport builds from a transcription, in both report scopes. The
 * full-report test glues the text constants into the expected plain text, ordered differently for
 * each scope, and compares the underlined headings separately because plain text does not show
 * them. The other tests build small models with ModelBuilder and mostly use section() to cut out
 * what stands under one heading. They cover reports with no findings, a model without header
 * lines, and line numbers of up to four digits.
 */
#include "ReportModel.h"
#include "checks/ReportLines.h"

#include <QtTest>

namespace {

const char *const SummaryAndFlagged = R"(
Scanproof Report for Births   Qtr 3 1866   Page 244   BRO-CAR

    Graphics file: /scans/1866B3P244.jpg
    Transcription file: /t/1866B3P245.sca

    4 VRX entries in file, total of 8 lines in file

Flagged VRX Records

      7 ,Cyril,Hull,9d,3

)";

const char *const FileHeader = R"(File Header

      1  +INFO,1,2,3,BIRTHS
      2  +S,1866,Sep
      3  +PAGE,244
     .. VRX records ..
      6  #check this page
     .. VRX records ..

)";

const char *const QueriesAndWarnings = R"(Queries

      8 Carter,D?vid,Leeds,9b,4

Warnings

  Page in transcription file name inconsistent with details in file header

  Names out of sequence ...
      4 Brown,Ann,Leeds,9b,1
      5 Adams,Bob,York,9c,2

  Missing surnames ...
      7 ,Cyril,Hull,9d,3

)";

const char *const AllRecords = R"(VRX Records

      1  +INFO,1,2,3,BIRTHS
      2  +S,1866,Sep
      3  +PAGE,244
      4  Brown,Ann,Leeds,9b,1
      5  Adams,Bob,York,9c,2
      6  #check this page
      7  ,Cyril,Hull,9d,3
      8  Carter,D?vid,Leeds,9b,4

)";

QStringList underlinedTexts(const QVector<ReportLine> &lines) {
    QStringList out;
    for (const ReportLine &l : lines)
        if (l.underlined)
            out << l.text;
    return out;
}

// Every report line from the heading `from` (plain text) up to the next underlined heading.
QStringList section(const QVector<ReportLine> &lines, const QString &from) {
    QStringList out;
    // Each underlined line switches collecting on or off and is itself left out. If no heading
    // matches, the result is empty, just as for a heading with nothing under it.
    bool in = false;
    for (const ReportLine &l : lines) {
        if (l.underlined)
            in = l.text == from;
        else if (in)
            out << l.text;
    }
    return out;
}
// Sections above end every line, blanks included, with a newline; the plain text has none after
// its last line.
QString joined(const QString &sections) {
    return sections.chopped(1);
}
} // namespace

class TestReportLines : public QObject {
    Q_OBJECT
private slots:
    void fullReport_data();
    void fullReport();
    void nothingFoundShowsNone_data();
    void nothingFoundShowsNone();
    void entriesOnlyHaveNoHeaderLines();
    void line1000InSevenCharacters();
    void printedLine();
};

void TestReportLines::fullReport_data() {
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("underlined");
    const QString title = "Scanproof Report for Births   Qtr 3 1866   Page 244   BRO-CAR";
    // The scope travels as an int, a type the data table can hold without registering the enum;
    // fullReport casts it back.
    QTest::newRow("No: file header") << int(ReportScope::FileHeader)
                                     << joined(QString(SummaryAndFlagged) + FileHeader + QueriesAndWarnings)
                                     << QStringList{title, "Flagged VRX Records", "File Header", "Queries",
                                                    "Warnings"};
    QTest::newRow("Yes: all records")
        << int(ReportScope::AllRecords)
        << joined(QString(SummaryAndFlagged) + QueriesAndWarnings + AllRecords)
        << QStringList{title, "Flagged VRX Records", "Queries", "Warnings", "VRX Records"};
}

void TestReportLines::fullReport() {
    QFETCH(int, scope);
    QFETCH(QString, expected);
    QFETCH(QStringList, underlined);
    Transcription m;
    reportModel(m);
    PeriodLayout layout;
    const QVector<ReportLine> lines = ComposeReport(m, layout, static_cast<ReportScope>(scope));
    // Comparing lists of lines lets a failure name the first line that differs, instead of
    // printing two long texts.
    QCOMPARE(ReportPlainText(lines).split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));
    QCOMPARE(underlinedTexts(lines), underlined);
}

void TestReportLines::nothingFoundShowsNone_data() {
    QTest::addColumn<bool>("hasThirdCol");
    QTest::addColumn<QStringList>("warnings");
    // A file name warning has no "None" form: with nothing wrong it simply does not appear, so it
    // is missing from this list.
    const QStringList common{
        "", "  Names out of sequence ...", "        None", "", "  Missing surnames ...", "        None", ""};
    QTest::newRow("without third column") << false << common;
    // The age group is listed only when the third column holds ages. The ages used, 40 and 50, are
    // not suspect, so it too shows "None".
    QTest::newRow("with third column")
        << true << common + QStringList{"  Suspect age at death ...", "        None", ""};
}

// No scan, unknown header and clean entries: no graphics line, a bare title, and "None" everywhere.
void TestReportLines::nothingFoundShowsNone() {
    QFETCH(bool, hasThirdCol);
    QFETCH(QStringList, warnings);
    Transcription m;
    m.TransFile = "/t/page.sca";
    m.HasThirdCol = hasThirdCol;
    ModelBuilder(m).header("+INFO").entry("Adams,Ann,40,Leeds").entry("Brown,Bob,50,York");
    PeriodLayout layout;
    const QVector<ReportLine> lines = ComposeReport(m, layout, ReportScope::AllRecords);

    const QStringList head{"", "Scanproof Report",
                           "", "    Transcription file: /t/page.sca",
                           "", "    2 VRX entries in file, total of 3 lines in file",
                           ""};
    QStringList first;
    // Stopping at the shorter length makes a report that is too short fail in the comparison below
    // rather than index past its end.
    for (int k = 0; k < head.size() && k < lines.size(); ++k)
        first << lines[k].text;
    QCOMPARE(first, head);
    QCOMPARE(section(lines, "Flagged VRX Records"), (QStringList{"", "        None", ""}));
    QCOMPARE(section(lines, "Queries"), (QStringList{"", "    None", ""}));
    QCOMPARE(section(lines, "Warnings"), warnings);
}

void TestReportLines::entriesOnlyHaveNoHeaderLines() {
    Transcription m;
    ModelBuilder(m).entry("Adams,Ann").entry("Brown,Bob");
    PeriodLayout layout;
    const QVector<ReportLine> lines = ComposeReport(m, layout, ReportScope::FileHeader);
    QCOMPARE(section(lines, "File Header"), (QStringList{"", "    No header lines found", ""}));
    QVERIFY(section(lines, "VRX Records").isEmpty());
}

void TestReportLines::line1000InSevenCharacters() {
    Transcription m;
    ModelBuilder b(m);
    b.header("+INFO");
    for (int n = 2; n <= 1000; ++n)
        b.entry(QStringLiteral("Name%1,A").arg(n, 4, 10, QLatin1Char('0')));
    PeriodLayout layout;
    const QStringList records = section(ComposeReport(m, layout, ReportScope::AllRecords), "VRX Records");
    QCOMPARE(records.size(), 1002); // a blank, 1000 lines, a blank
    // Index 0 is the blank after the heading, so record n sits at index n. The number is
    // right-aligned in seven characters, six blanks before 1 and three before 1000, and two blanks
    // follow it.
    QCOMPARE(records.at(1), QString("      1  +INFO"));
    QCOMPARE(records.at(1000), QString("   1000  Name1000,A"));
}

void TestReportLines::printedLine() {
    const ReportLine l = PrintedLine("03/05/2024 14:07:09");
    QCOMPARE(l.text, QString("Printed 03/05/2024 14:07:09"));
    QVERIFY(!l.underlined);
    // A default ReportLine is an empty line without underline. The plain text puts a line break
    // between lines but none after the last.
    QCOMPARE(ReportPlainText({ReportLine{"a", true}, ReportLine{}, l}),
             QString("a\n\nPrinted 03/05/2024 14:07:09"));
}

QTEST_GUILESS_MAIN(TestReportLines)
#include "tst_reportlines.moc"
