/*
 * Checks how an index entry is printed in its period and how volume and page are set in fixed
 * pitch. The entry tests turn event, year and quarter into a layout through layoutOf, build a line
 * of given lengths and compare wrap, surname heading and line counts. The volume and page tests go
 * by style number and need no layout: FixedVolPage makes the text, the print's positions say where
 * it is looked for, and a last test ties the two together by length.
 */
#include "transcription/PeriodLayouts.h"
#include "transcription/PeriodPrint.h"
#include "transcription/Transcription.h"

#include <QtTest>

using namespace PeriodPrint;

namespace {

// Fills in just the three index fields the period is looked up by and leaves the rest of the
// transcription default-made. The lookup writes its answer into the second argument.
PeriodLayout layoutOf(const QString &event, int year, int quarter) {
    Transcription m;
    m.IndexEvent = event;
    m.IndexYear = qint16(year);
    m.IndexQuarter = qint16(quarter);
    PeriodLayout layout;
    PeriodLayouts::LookupPeriodLayout(m, layout);
    return layout;
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row, so
// a pair has to be renamed together.
class TestPeriodPrint : public QObject {
    Q_OBJECT
private slots:
    void entryLines_data();
    void entryLines();
    void volPage_data();
    void volPage();
    void boxAndReaderAgreeOnTheBlocksWidth();
};

// Each period's wrap lengths and surname headings, just under and at the length that wraps.
void TestPeriodPrint::entryLines_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("forenames"); // letters typed
    QTest::addColumn<int>("thirdCol");
    QTest::addColumn<bool>("newSurname");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<bool>("heading");
    QTest::newRow("births 1850: no wrap, no heading")
        << "B" << 1850 << 2 << 60 << 0 << true << false << false;
    // 60 forename letters stay on one line here, so in this period it is the third column that
    // decides: 17 letters fit, 18 wrap.
    QTest::newRow("births 1963 Q2: third column under")
        << "B" << 1963 << 2 << 60 << 17 << true << false << true;
    QTest::newRow("births 1963 Q2: third column at") << "B" << 1963 << 2 << 0 << 18 << true << true << true;
    // A year later the limit has moved by one: 18 letters, which wrap in 1963 Q2, still fit, and
    // 19 wrap.
    QTest::newRow("births 1964 Q2: third column under")
        << "B" << 1964 << 2 << 0 << 18 << false << false << false;
    QTest::newRow("births 1964 Q2: third column at") << "B" << 1964 << 2 << 0 << 19 << false << true << false;
    // Two limits hold at once: 21 forename letters beside a third column of 12 fit, while 22 in
    // the one or 13 in the other is enough to wrap with the other column empty.
    QTest::newRow("births 1966: forenames under") << "B" << 1966 << 1 << 21 << 12 << true << false << true;
    QTest::newRow("births 1966: forenames at") << "B" << 1966 << 1 << 22 << 0 << true << true << true;
    QTest::newRow("births 1966: third column at") << "B" << 1966 << 1 << 0 << 13 << false << true << false;
    QTest::newRow("births 1974 Q2: forenames under") << "B" << 1974 << 2 << 19 << 15 << true << false << true;
    QTest::newRow("births 1974 Q2: forenames at") << "B" << 1974 << 2 << 20 << 0 << true << true << true;
    QTest::newRow("births 1993: third column under") << "B" << 1993 << 1 << 20 << 8 << true << false << true;
    QTest::newRow("births 1993: third column at") << "B" << 1993 << 1 << 0 << 9 << true << true << true;
    QTest::newRow("marriages 1966: forenames at") << "M" << 1966 << 1 << 14 << 0 << false << true << false;
    QTest::newRow("marriages 1975: third column under")
        << "M" << 1975 << 1 << 60 << 13 << true << false << true;
    // Here the forenames decide: 19 fit even beside 60 letters in the third column, and 20 wrap
    // with that column empty.
    QTest::newRow("deaths 1966: forenames under") << "D" << 1966 << 1 << 19 << 60 << true << false << true;
    QTest::newRow("deaths 1966: forenames at") << "D" << 1966 << 1 << 20 << 0 << true << true << true;
}

void TestPeriodPrint::entryLines() {
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(int, forenames);
    QFETCH(int, thirdCol);
    QFETCH(bool, newSurname);
    QFETCH(bool, wraps);
    QFETCH(bool, heading);
    const PeriodLayout layout = layoutOf(event, year, quarter);
    TransLine line;
    line.Surname = "SMITH";
    line.Forenames = QString(forenames, QLatin1Char('a'));
    line.ThirdCol = QString(thirdCol, QLatin1Char('b'));
    const EntryLines lines = Lines(line, newSurname, layout);
    QCOMPARE(lines.wraps, wraps);
    QCOMPARE(lines.heading, heading);
    QCOMPARE(Wraps(line, layout), wraps);
    QCOMPARE(lines.lines(), wraps ? 2 : 1);
    // lines() leaves the heading out and total() counts it, so a wrapped entry under a new surname
    // in births 1963 Q2 gives 2 and 3.
    QCOMPARE(lines.total(), 1 + (wraps ? 1 : 0) + (heading ? 1 : 0));
}

// What the box shows for the volume and page (none: it spaces them out as in proportional print),
// and where the reader looks for them.
void TestPeriodPrint::volPage_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("registered");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("period");
    QTest::addColumn<double>("volumeFrom");
    QTest::addColumn<double>("pageFrom");
    QTest::addColumn<double>("end");
    const QString none;
    QTest::newRow("0 proportional") << 0 << "8d"
                                    << "123" << none << false << none << "" << -0.5 << 0.0 << 0.0;
    QTest::newRow("7 unknown") << 7 << "8d"
                               << "123" << none << false << none << "" << -0.5 << 0.0 << 0.0;
    // Numbers below and above the known styles must give the same result as style 0.
    QTest::newRow("-1 unknown") << -1 << "8d"
                                << "123" << none << false << none << "" << -0.5 << 0.0 << 0.0;
    const QString p1 = "1966-1974 fixed pitch", p2 = "1910-1962 fixed pitch", p3 = "1963-1965 fixed pitch",
                  p4 = "1974-1983 fixed pitch", p5 = "1984-1992 fixed pitch";
    QTest::newRow("1 page in four") << 1 << "8d"
                                    << "123" << none << true << "8d 123" << p1 << -0.5 << 2.5 << 6.0;
    QTest::newRow("1 page too long") << 1 << "8d"
                                     << "12345" << none << false << none << p1 << -0.5 << 2.5 << 6.0;
    // The volume's figure and letter stand a cell apart and the page is right-aligned in six
    // cells: 3 + 6 = 9, the value of end.
    QTest::newRow("2 letter apart") << 2 << "8d"
                                    << "1234" << none << true << "8 d  1234" << p2 << -0.5 << 3.5 << 9.0;
    // With no volume the gap cell remains, so the text is 1 + 6 = 7 characters long.
    QTest::newRow("2 no volume") << 2 << ""
                                 << "12" << none << true << "     12" << p2 << -0.5 << 3.5 << 9.0;
    QTest::newRow("2 five figures fit")
        << 2 << "10a"
        << "12345" << none << true << "10 a 12345" << p2 << -0.5 << 3.5 << 9.0;
    QTest::newRow("2 six too long") << 2 << "10a"
                                    << "123456" << none << false << none << p2 << -0.5 << 3.5 << 9.0;
    QTest::newRow("3 page in five") << 3 << "5c"
                                    << "123" << none << true << "5c  123" << p3 << -0.5 << 2.5 << 7.0;
    QTest::newRow("3 page too long") << 3 << "5c"
                                     << "12345" << none << false << none << p3 << -0.5 << 2.5 << 7.0;
    // A one-figure volume is padded to two cells and the page right-aligned in five, 2 + 5 = 7. An
    // empty volume gets no padding, so the row without one expects 5 characters.
    QTest::newRow("4 one figure padded") << 4 << "7"
                                         << "123" << none << true << "7   123" << p4 << -0.5 << 2.5 << 7.0;
    QTest::newRow("4 two figures") << 4 << "10"
                                   << "1234" << none << true << "10 1234" << p4 << -0.5 << 2.5 << 7.0;
    QTest::newRow("4 no volume") << 4 << ""
                                 << "12" << none << true << "   12" << p4 << -0.5 << 2.5 << 7.0;
    QTest::newRow("4 page too long") << 4 << "7"
                                     << "12345" << none << false << none << p4 << -0.5 << 2.5 << 7.0;
    // Registered, two spaces, the volume padded to four cells, then the page unpadded: 4 + 2 + 4 +
    // 4 = 14. A longer page runs on past that, so 123456 gives 16.
    QTest::newRow("5 registered first") << 5 << "12"
                                        << "1234"
                                        << "0385" << true << "0385  12  1234" << p5 << 5.0 << 8.5 << 14.0;
    QTest::newRow("5 any page fits") << 5 << "7"
                                     << "123456"
                                     << "0385" << true << "0385  7   123456" << p5 << 5.0 << 8.5 << 14.0;
    // The volume keeps its first four characters, 1234, and the page 1 follows directly. The two
    // spaces stay although registered is empty.
    QTest::newRow("5 volume cut to four") << 5 << "12345"
                                          << "1"
                                          << "" << true << "  12341" << p5 << 5.0 << 8.5 << 14.0;
}

void TestPeriodPrint::volPage() {
    QFETCH(int, style);
    QFETCH(QString, volume);
    QFETCH(QString, page);
    QFETCH(QString, registered);
    QFETCH(bool, fixed);
    QFETCH(QString, text);
    QFETCH(QString, period);
    QFETCH(double, volumeFrom);
    QFETCH(double, pageFrom);
    QFETCH(double, end);
    const VolPage &print = VolPageOf(style);
    const std::optional<QString> got = FixedVolPage(print, volume, page, registered);
    QCOMPARE(got.has_value(), fixed);
    if (got)
        QCOMPARE(*got, text);
    QCOMPARE(QString::fromLatin1(print.period), period);
    QCOMPARE(print.fixed(), !period.isEmpty());
    QCOMPARE(print.registeredFirst, style == 5);
    // Positions are compared for fixed prints only; in the rows for styles 0, 7 and -1 they are
    // fillers.
    if (print.fixed()) {
        QCOMPARE(print.volumeFrom, volumeFrom);
        QCOMPARE(print.pageFrom, pageFrom);
        QCOMPARE(print.end, end);
    }
}

// A volume of two and the longest page the box sets fixed fill the cells the reader expects, so the
// box shows what the reader reads.
void TestPeriodPrint::boxAndReaderAgreeOnTheBlocksWidth() {
    // Style 5 is left out: its rows let a six-figure page run past end, so text length and block
    // width need not match there.
    for (int style = 1; style <= 4; ++style) {
        const VolPage &print = VolPageOf(style);
        const std::optional<QString> text =
            FixedVolPage(print, "8d", QString(print.longestPage, QLatin1Char('9')), QString());
        QVERIFY2(text, qPrintable(QString::number(style)));
        QCOMPARE(double(text->length()), print.end);
    }
}

QTEST_GUILESS_MAIN(TestPeriodPrint)
#include "tst_periodprint.moc"
