/*
 * Checks how the event, year and quarter of a transcription are turned into a page layout. The
 * packed table rows are first decoded one at a time and held against a readable copy, then whole
 * periods are looked up, and last come the cases where page numbers, the scan name, the entry
 * count or a history record change what the table says. Small helpers build a transcription or a
 * run state, run the set-up steps in order and flatten a layout to text, so that a test can
 * compare it in one go. Each test builds its own state, so none depends on another having run.
 */
#include "settings/ScanHistory.h"
#include "state/RunState.h"
#include "transcription/PeriodLayouts.h"

#include <QtTest>

using namespace PeriodLayouts;

namespace {

// The tables as printed, decoded: the event, the period ("defaults", "1837 Q3", "1984"), then the
// new value of each field in the order of the row, "-" for unchanged.
struct Decoded {
    const char *event;
    // Turned into the row's five-digit key by the decoding test: "defaults" gives 00000, "1837 Q3"
    // gives 18373, and a year without a quarter ends in 0, so "1984" gives 19840.
    const char *from;
    // The positions match those of fields(), so a new layout field has to be added at the same
    // place in both. Position 8 holds the depth as a decimal fraction, which the decoding test
    // converts separately from the whole numbers.
    std::array<const char *, 13> cells;
};
// Rows are matched to the packed table by position within their event, so the rows of one event
// must stay in ascending order of period with "defaults" first. The three events may differ in
// their number of rows.
const Decoded Tables[] = {
    {"B", "defaults", {"3", "01", "Y", "T", "00", "00", "99", "0", "0.07", "N", "N", "99", "99"}},
    {"B", "1837 Q3", {"1", "-", "-", "C", "17", "-", "35", "-", "-", "-", "-", "-", "-"}},
    {"B", "1866 Q1", {"3", "-", "N", "T", "00", "-", "00", "-", "-", "-", "-", "-", "-"}},
    {"B", "1868 Q1", {"-", "-", "-", "-", "-", "-", "99", "-", "-", "-", "-", "-", "-"}},
    {"B", "1870 Q1", {"-", "-", "-", "-", "-", "-", "-", "-", "0.17", "-", "-", "-", "-"}},
    {"B", "1871 Q1", {"-", "-", "-", "-", "-", "-", "-", "-", "0.07", "-", "-", "-", "-"}},
    {"B", "1889 Q1", {"-", "-", "-", "-", "-", "-", "-", "-", "0.17", "-", "-", "-", "-"}},
    {"B", "1892 Q1", {"-", "-", "-", "-", "-", "-", "-", "-", "0.07", "-", "-", "-", "-"}},
    {"B", "1910 Q3", {"2", "-", "-", "C", "-", "32", "32", "2", "-", "-", "-", "-", "-"}},
    {"B", "1911 Q3", {"-", "-", "-", "-", "-", "25", "36", "-", "-", "-", "-", "-", "-"}},
    {"B", "1963 Q1", {"-", "-", "-", "-", "-", "-", "-", "3", "-", "-", "-", "-", "-"}},
    {"B", "1963 Q2", {"-", "-", "-", "-", "-", "23", "36", "-", "-", "Y", "-", "-", "18"}},
    {"B", "1964 Q2", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "Y", "-", "19"}},
    {"B", "1966 Q1", {"-", "-", "-", "-", "-", "-", "-", "1", "-", "-", "-", "22", "13"}},
    {"B", "1974 Q2", {"-", "-", "-", "-", "-", "-", "-", "4", "-", "-", "-", "20", "16"}},
    {"B", "1984", {"-", "-", "-", "-", "-", "33", "46", "5", "-", "-", "-", "-", "-"}},
    {"B", "1993", {"-", "-", "-", "-", "-", "23", "34", "-", "0.16", "-", "-", "21", "09"}},
    {"M", "defaults", {"3", "01", "Y", "T", "00", "00", "99", "0", "0.07", "N", "N", "99", "99"}},
    {"M", "1837 Q3", {"1", "-", "-", "C", "12", "-", "26", "-", "-", "-", "-", "-", "-"}},
    {"M", "1843 Q1", {"-", "-", "N", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1844 Q1", {"-", "-", "Y", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1845 Q1", {"-", "-", "N", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1853 Q2", {"-", "-", "Y", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1853 Q3", {"-", "-", "N", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1854 Q1", {"-", "-", "Y", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1857 Q1", {"-", "-", "N", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1858 Q4", {"-", "-", "Y", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1859 Q1", {"-", "-", "N", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1860 Q2", {"-", "-", "Y", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1860 Q3", {"-", "-", "N", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"M", "1866 Q1", {"3", "-", "N", "T", "00", "-", "00", "-", "-", "-", "-", "-", "-"}},
    {"M", "1868 Q1", {"-", "-", "-", "-", "-", "-", "99", "-", "-", "-", "-", "-", "-"}},
    {"M", "1898 Q1", {"-", "-", "-", "-", "-", "-", "-", "-", "0.14", "-", "-", "-", "-"}},
    {"M", "1899 Q1", {"-", "-", "-", "-", "-", "-", "-", "-", "0.07", "-", "-", "-", "-"}},
    {"M", "1910 Q3", {"2", "-", "-", "C", "-", "32", "32", "2", "-", "-", "-", "-", "-"}},
    {"M", "1912 Q1", {"-", "-", "-", "-", "-", "24", "36", "-", "-", "-", "-", "-", "-"}},
    {"M", "1963 Q1", {"-", "-", "-", "-", "-", "-", "-", "3", "-", "-", "-", "-", "-"}},
    {"M", "1963 Q2", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "Y", "-", "-", "-"}},
    {"M", "1964 Q2", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "Y", "-", "-"}},
    {"M", "1966 Q1", {"-", "-", "-", "-", "-", "-", "-", "1", "-", "-", "-", "14", "12"}},
    {"M", "1974 Q2", {"-", "-", "-", "-", "-", "-", "-", "4", "-", "-", "-", "99", "14"}},
    {"M", "1984", {"-", "-", "-", "-", "-", "33", "46", "5", "-", "-", "-", "-", "-"}},
    {"M", "1994", {"-", "-", "-", "-", "-", "18", "29", "-", "0.16", "-", "-", "21", "11"}},
    {"D", "defaults", {"3", "01", "Y", "T", "00", "00", "99", "0", "0.07", "N", "N", "99", "99"}},
    {"D", "1837 Q3", {"1", "-", "-", "C", "12", "21", "26", "-", "-", "-", "-", "-", "-"}},
    {"D", "1866 Q1", {"3", "-", "N", "T", "00", "00", "00", "-", "-", "-", "-", "-", "-"}},
    {"D", "1868 Q1", {"-", "-", "-", "-", "-", "-", "99", "-", "-", "-", "-", "-", "-"}},
    {"D", "1896 Q1", {"-", "-", "-", "-", "-", "-", "-", "-", "0.14", "-", "-", "-", "-"}},
    {"D", "1897 Q1", {"-", "-", "-", "-", "-", "-", "-", "-", "0.07", "-", "-", "-", "-"}},
    {"D", "1910 Q3", {"2", "-", "-", "C", "-", "25", "32", "2", "-", "-", "-", "-", "-"}},
    {"D", "1912 Q1", {"-", "-", "-", "-", "-", "30", "37", "-", "-", "-", "-", "-", "-"}},
    {"D", "1963 Q1", {"-", "-", "-", "-", "-", "-", "-", "3", "-", "-", "-", "-", "-"}},
    {"D", "1963 Q2", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "Y", "-", "-", "-"}},
    {"D", "1964 Q2", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "Y", "-", "-"}},
    {"D", "1966 Q1", {"-", "-", "-", "-", "-", "-", "-", "1", "-", "-", "-", "20", "-"}},
    {"D", "1974 Q2", {"-", "-", "-", "-", "-", "-", "-", "4", "-", "-", "-", "-", "-"}},
    {"D", "1984", {"-", "-", "-", "-", "-", "33", "46", "5", "-", "-", "-", "-", "-"}},
    {"D", "1993", {"-", "-", "-", "-", "-", "23", "32", "-", "0.16", "-", "-", "21", "09"}},
};

// Year and quarter are narrowed to 16 bits, which keeps the -1 that the tests use for an unknown
// one. A quarter of 0 stands for a period given by year alone.
Transcription period(const QString &event, int year, int quarter) {
    Transcription m;
    m.IndexEvent = event;
    m.IndexYear = static_cast<qint16>(year);
    m.IndexQuarter = static_cast<qint16>(quarter);
    return m;
}

// Every field of a layout as text, in row order, to compare whole layouts at once.
QStringList fields(const PeriodLayout &l) {
    // Numbers lose their leading zeros here, so a cell printed "01" comes out as "1". Expected
    // values must be written the same way or converted before they are compared.
    return {QString::number(l.NumColumns),
            QString::number(l.ScanType),
            l.AskScanType ? "Y" : "N",
            l.FontCode,
            QString::number(l.tabFname),
            QString::number(l.tabAge),
            QString::number(l.tabDist),
            QString::number(l.VolPageStyle),
            QString::number(double(l.FirstLineDepth)),
            l.SurnameOwnLine ? "Y" : "N",
            l.GapEvery10 ? "Y" : "N",
            QString::number(l.ForenameWrapLen),
            QString::number(l.ThirdColWrapLen)};
}

// A layout with every field set to a value no table uses, to see what a row leaves alone.
PeriodLayout marked() {
    PeriodLayout l;
    l.NumColumns = l.ScanType = l.tabFname = l.tabAge = l.tabDist = l.VolPageStyle = 77;
    l.ForenameWrapLen = l.ThirdColWrapLen = 77;
    l.FontCode = "Z";
    l.FirstLineDepth = 0.77f;
    l.AskScanType = l.SurnameOwnLine = l.GapEvery10 = false;
    return l;
}

// Builds a run with the given pages and scan. The default of 20 entries stays well below the count
// at which the deaths rows expect a double page, so a test that is not about entries can leave it
// out.
RunState state(const QString &event, int year, int quarter, const QString &scan, QList<int> pages,
               int entries = 20) {
    RunState s;
    s.model = period(event, year, quarter);
    s.model.ScanFile = scan;
    s.model.PageCount = static_cast<qint16>(pages.size());
    // Page numbers are stored from index 1, so for pages {5, 6} PageNo[1] is 5 and PageNo[2] is 6.
    // PageCount is the number of pages and also the last index in use.
    for (int k = 0; k < pages.size(); ++k)
        s.model.PageNo[k + 1] = static_cast<qint16>(pages[k]);
    s.model.EntryCount = static_cast<qint16>(entries);
    return s;
}

// The layout and the box's face, as the main window's start-up settles them.
void setup(RunState &s) {
    // A true result means that the remembered record no longer applies. Both history indexes are
    // then cleared, so that a later reader does not pick up a record that disagrees with the
    // layout just chosen.
    if (SetupIndexLayout(s.model, s.layout, rememberedLayout(s.history))) {
        s.history.HistIndex = 0;
        s.history.HistFallback = 0;
    }
    // This has to follow the layout step, because the face depends on the font code that the step
    // has put into the layout.
    s.box.FontFace = BoxFontFace(s.layout, s.box.FontFace);
}

} // namespace

// Qt Test calls the private slots as tests, except those ending in _data, which supply the rows
// for the slot they are named after. A slot without such a partner runs once.
class TestPeriodLayouts : public QObject {
    Q_OBJECT
private slots:
    void rowsDecodeToTables();
    void rowLayout();
    void lookup_data();
    void lookup();
    void unknownPeriodGetsDefaults_data();
    void unknownPeriodGetsDefaults();
    void fonts_data();
    void fonts();
    void doublePageYears_data();
    void doublePageYears();
    void historyRecord();
    void leftPageRecordOfTwoPageTranscription();
};

// Decodes each packed row on its own, not on top of the rows before it. This shows both that a
// given cell is written and that a "-" cell leaves its field as it was, which a lookup through
// several rows could hide.
void TestPeriodLayouts::rowsDecodeToTables() {
    for (const QString event : {"B", "M", "D"}) {
        const QStringList rows = tableRows(event);
        QList<const Decoded *> expected;
        for (const Decoded &d : Tables)
            if (event == d.event)
                expected << &d;
        // QCOMPARE leaves the function when it fails, so the loop below cannot index past the end
        // of expected.
        QCOMPARE(rows.size(), expected.size());
        // Starting at -1 lets the defaults row, whose key is 0, pass the order check. A row that
        // applyRow refuses also returns -1 and so fails that check.
        int lastKey = -1;
        for (int i = 0; i < rows.size(); ++i) {
            const Decoded &d = *expected[i];
            // A fresh marked layout for each row keeps the values of one row from showing up as
            // unchanged fields in the next.
            PeriodLayout l = marked();
            const PeriodLayout before = l;
            const int key = applyRow(rows[i], l);
            // Keys must rise strictly, so a duplicate period fails as well as one out of order.
            // Later rows amend earlier ones, and the result for a period depends on that order.
            QVERIFY2(key > lastKey, qPrintable(rows[i]));
            lastKey = key;
            const QString from = d.from;
            const QString keyText = from == "defaults"    ? "00000"
                                    : from.contains(" Q") ? from.left(4) + from.right(1)
                                                          : from + "0";
            // Padding to five digits makes key 0 read "00000", the same text as built for the
            // defaults row.
            QCOMPARE(QString("%1").arg(key, 5, 10, QChar('0')), keyText);
            const QStringList got = fields(l), old = fields(before);
            for (int f = 0; f < 13; ++f) {
                QString cell = d.cells[f];
                if (cell == "-") {
                    QCOMPARE(got[f], old[f]);
                    continue;
                }
                // The expected cell is brought to the form fields() gives. The depth must be
                // tested first, since it also begins with a digit and toInt() would fail on "0.07"
                // and return 0. Other digits go through an integer, so "09" becomes "9", and
                // letters such as Y or C stay as they are.
                if (f == 8)
                    cell = QString::number(cell.toDouble());
                else if (cell[0].isDigit())
                    cell = QString::number(cell.toInt());
                QVERIFY2(got[f] == cell,
                         qPrintable(
                             QString("%1 %2 field %3: %4 != %5").arg(event, from).arg(f).arg(got[f], cell)));
            }
        }
    }
}

// Fixes the shape of a packed row: 28 characters in four groups split by blanks at positions 5, 10
// and 21. In "00000 301Y T000099007 NN9999" the second group reads as 3 columns, scan type 01 and
// Y, and the third as font T, tabs 00, 00 and 99, style 0 and depth 07, meaning 0.07.
void TestPeriodLayouts::rowLayout() {
    for (const QString event : {"B", "M", "D"}) {
        const QStringList rows = tableRows(event);
        QCOMPARE(rows.first(), QString("00000 301Y T000099007 NN9999"));
        for (const QString &row : rows) {
            QCOMPARE(row.size(), 28);
            QCOMPARE(row[5], QChar(' '));
            QCOMPARE(row[10], QChar(' '));
            QCOMPARE(row[21], QChar(' '));
        }
    }
    PeriodLayout l = marked();
    const QStringList before = fields(l);
    // A row of the wrong length or with a bad key must be refused before anything is written. Both
    // rows carry a 1 for the column count, so a partial decode would change 77 to 1 and show up in
    // the comparison after them.
    QCOMPARE(applyRow("18373 1--- C17--35--- -----", l), -1); // 27 characters
    QCOMPARE(applyRow("1837x 1--- C17--35--- ------", l), -1);
    QCOMPARE(fields(l), before);
    // A two-character number counts only if both characters are digits. "-9" and "1x" therefore
    // leave scan type and first tab at 77, while the good "35" later in the same row is still
    // applied and the key is returned.
    QCOMPARE(applyRow("18373 1-9- C1x--35--- ------", l), 18373); // a part-digit number is left alone
    QCOMPARE(l.ScanType, qint16(77));
    QCOMPARE(l.tabFname, qint16(77));
    QCOMPARE(l.tabDist, qint16(35));
}

void TestPeriodLayouts::lookup_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<QStringList>("expected");
    // Splits the expected layout into one text per field, in the order of fields(). Numbers are
    // written without leading zeros, as that function prints them.
    auto row = [](const char *text) { return QString(text).split(' '); };
    QTest::newRow("deaths 1900 Q1") << "D" << 1900 << 1 << row("3 1 N T 0 0 99 0 0.07 N N 99 99");
    // A result is built up from several rows. Here 2 columns and font C come from 1910 Q3, the
    // style 5 from 1984, the two Y flags from 1963 Q2 and 1964 Q2, and the tabs 23 and 34 with
    // depth 0.16 from 1993.
    QTest::newRow("births 1995") << "B" << 1995 << 0 << row("2 1 N C 0 23 34 5 0.16 Y Y 21 9");
    QTest::newRow("births 1995 Q3") << "B" << 1995 << 3 << row("2 1 N C 0 23 34 5 0.16 Y Y 21 9");
    QTest::newRow("deaths 1840") << "D" << 1840 << 2 << row("1 1 Y C 12 21 26 0 0.07 N N 99 99");
    // This row and the next sit on either side of a boundary: key 18674 still has the distance 0
    // set in 1866 Q1, while 18681 reaches the 1868 Q1 row and gets 99.
    QTest::newRow("births 1867 Q4") << "B" << 1867 << 4 << row("3 1 N T 0 0 0 0 0.07 N N 99 99");
    QTest::newRow("births 1868 Q1") << "B" << 1868 << 1 << row("3 1 N T 0 0 99 0 0.07 N N 99 99");
    // Key 18372 is one below the first dated row, 18373, so just the defaults apply.
    QTest::newRow("births 1837 Q2 before the first row")
        << "B" << 1837 << 2 << row("3 1 Y T 0 0 99 0 0.07 N N 99 99");
    QTest::newRow("births 1870 deeper first line")
        << "B" << 1870 << 2 << row("3 1 N T 0 0 99 0 0.17 N N 99 99");
    QTest::newRow("marriages 1853 Q2 asks") << "M" << 1853 << 2 << row("1 1 Y C 12 0 26 0 0.07 N N 99 99");
    QTest::newRow("marriages 1853 Q3 does not")
        << "M" << 1853 << 3 << row("1 1 N C 12 0 26 0 0.07 N N 99 99");
    // The wrap length 99 is a value set again by the 1974 Q2 row, after 1966 Q1 had lowered it to
    // 14. It is not the default showing through.
    QTest::newRow("marriages 1975") << "M" << 1975 << 1 << row("2 1 N C 0 24 36 4 0.07 Y Y 99 14");
    QTest::newRow("deaths 1966") << "D" << 1966 << 1 << row("2 1 N C 0 30 37 1 0.07 Y Y 20 99");
    QTest::newRow("marriages 2000") << "M" << 2000 << 0 << row("2 1 N C 0 18 29 5 0.16 Y Y 21 11");
}

void TestPeriodLayouts::lookup() {
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(QStringList, expected);
    // Starting from marked values proves that a lookup resets the whole layout and does not build
    // on what the caller had in it.
    PeriodLayout l = marked();
    LookupPeriodLayout(period(event, year, quarter), l);
    QCOMPARE(fields(l), expected);
}

void TestPeriodLayouts::unknownPeriodGetsDefaults_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    // One unknown part is enough to lose the period. The year 1995 in this row and in the quarter
    // row would otherwise bring in later table values, so plain defaults show that no dated row
    // was applied.
    QTest::newRow("unknown event") << "?" << 1995 << 1;
    QTest::newRow("unknown year") << "D" << -1 << 1;
    QTest::newRow("unknown quarter") << "M" << 1995 << -1;
}

void TestPeriodLayouts::unknownPeriodGetsDefaults() {
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(int, quarter);
    PeriodLayout l = marked();
    LookupPeriodLayout(period(event, year, quarter), l);
    // Ties the defaults of a newly constructed PeriodLayout to those a failed lookup gives, so the
    // two must be changed together.
    QCOMPARE(fields(l), fields(PeriodLayout()));
}

void TestPeriodLayouts::fonts_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("face");
    // Births of 1900 have font code T from the 1866 Q1 row, and those of 1920 have C from 1910 Q3.
    QTest::newRow("Times") << "B" << 1900 << "Times New Roman";
    QTest::newRow("Courier") << "B" << 1920 << "Courier New";
}

void TestPeriodLayouts::fonts() {
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(QString, face);
    RunState s = state(event, year, 1, "", {});
    // A face that neither code stands for, so the expected name can come only from the set-up.
    s.box.FontFace = "Arial";
    setup(s);
    QCOMPARE(s.box.FontFace, face);
}

void TestPeriodLayouts::doublePageYears_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("scanType");
    QTest::addColumn<bool>("ask");
    // The scan name ends in page 5 and the transcription has pages 5 and 6, so both halves of the
    // scan are covered. The table's 3 columns are doubled to 6, with scan type 40.
    QTest::newRow("births two pages")
        << "B" << 1870 << "/s/1870B1-0005.jpg" << QList<int>{5, 6} << 20 << 6 << 40 << false;
    // With one page, its distance from the page in the scan name decides the side. Page 5 is the
    // scan's own page and gives 41, the left; pages 6 to 12 are up to 7 further on and give 42,
    // the right. Page 13 is 8 further on and matches neither side, so the table's 3 columns and
    // type 1 stay and the user is to be asked.
    QTest::newRow("births left page")
        << "B" << 1870 << "/s/1870B1-0005.jpg" << QList<int>{5} << 20 << 3 << 41 << false;
    QTest::newRow("births right page")
        << "B" << 1870 << "/s/1870B1-0005.jpg" << QList<int>{6} << 20 << 3 << 42 << false;
    QTest::newRow("births right page +7")
        << "B" << 1870 << "/s/1870B1-0005.jpg" << QList<int>{12} << 20 << 3 << 42 << false;
    QTest::newRow("births page +8 asks")
        << "B" << 1870 << "/s/1870B1-0005.jpg" << QList<int>{13} << 20 << 3 << 1 << true;
    QTest::newRow("births second page too far asks")
        << "B" << 1870 << "/s/1870B1-0005.jpg" << QList<int>{5, 13} << 20 << 3 << 1 << true;
    // The table says N for births in 1870, so the true flag in this row and the other asking rows
    // of that year comes from the failed page match, not from the table.
    QTest::newRow("births no page in scan name asks")
        << "B" << 1870 << "/s/scan.jpg" << QList<int>{5, 6} << 20 << 3 << 1 << true;
    QTest::newRow("births three pages asks")
        << "B" << 1870 << "/s/1870B1-0005.jpg" << QList<int>{5, 6, 7} << 20 << 3 << 1 << true;
    // These pages would make a double page in 1870. Here they change nothing and do not raise the
    // question either, as the rule is tied to certain periods.
    QTest::newRow("births 1868 not a double year")
        << "B" << 1868 << "/s/1868B1-0005.jpg" << QList<int>{5, 6} << 20 << 3 << 1 << false;
    QTest::newRow("marriages two pages")
        << "M" << 1850 << "/s/1850M1-0005.jpg" << QList<int>{5, 6} << 20 << 2 << 40 << false;
    QTest::newRow("marriages left page")
        << "M" << 1850 << "/s/1850M1-0005.jpg" << QList<int>{5} << 20 << 1 << 41 << false;
    QTest::newRow("marriages right page")
        << "M" << 1860 << "/s/1860M4-0005.jpg" << QList<int>{7} << 20 << 1 << 42 << false;
    // The same year counts as a double-page year for marriages but not for births. The true flag
    // here is the table's own Y, which births keep from the defaults until 1866 Q1.
    QTest::newRow("births key is not a marriage year")
        << "B" << 1850 << "/s/1850B1-0005.jpg" << QList<int>{5, 6} << 20 << 1 << 1 << true;
    // For deaths the number of entries decides: 450 doubles the 3 columns to 6 but still asks,
    // although the table says N, while 400 in the next row leaves the table's layout alone.
    QTest::newRow("deaths 450 entries")
        << "D" << 1900 << "/s/1900D1-0005.jpg" << QList<int>{5} << 450 << 6 << 40 << true;
    QTest::newRow("deaths 400 entries")
        << "D" << 1900 << "/s/1900D1-0005.jpg" << QList<int>{5} << 400 << 3 << 1 << false;
}

void TestPeriodLayouts::doublePageYears() {
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(QString, scan);
    QFETCH(QList<int>, pages);
    QFETCH(int, entries);
    QFETCH(int, columns);
    QFETCH(int, scanType);
    QFETCH(bool, ask);
    RunState s = state(event, year, 1, scan, pages, entries);
    setup(s);
    QCOMPARE(int(s.layout.NumColumns), columns);
    QCOMPARE(int(s.layout.ScanType), scanType);
    QCOMPARE(s.layout.AskScanType, ask);
}

void TestPeriodLayouts::historyRecord() {
    // The record may be reached through the run's own index or through the fallback, and both must
    // give the same layout. Its 2 columns and type 22 win over the 6 and 40 that pages 5 and 6
    // would otherwise give, and the 500 entries do not matter either.
    for (const bool own : {true, false}) {
        RunState s = state("B", 1870, 1, "/s/1870B1-0005.jpg", {5, 6}, 500);
        s.history.records[3].ImgFile = "1870B1-0005.jpg";
        s.history.records[3].NumColumns = 2;
        s.history.records[3].ScanType = 22;
        (own ? s.history.HistIndex : s.history.HistFallback) = 3;
        setup(s);
        QCOMPARE(s.layout.NumColumns, qint16(2));
        QCOMPARE(s.layout.ScanType, qint16(22));
        QCOMPARE(s.layout.AskScanType, false); // from the table
        QCOMPARE(s.history.current(), 3);
    }
    // No record: an index of 0 or less means none.
    RunState s = state("B", 1870, 1, "/s/1870B1-0005.jpg", {5, 6});
    s.history.HistIndex = -2;
    // Gives record 0 a column count of its own, so that reading it by mistake would yield 1 column
    // instead of 6.
    s.history.records[0].NumColumns = 1;
    setup(s);
    QCOMPARE(s.layout.NumColumns, qint16(6)); // the double-page rule, not the empty record
    QCOMPARE(s.layout.ScanType, qint16(40));
}

// A record for the left page alone, with 3 columns and type 41, cannot describe a transcription of
// pages 5 and 6. The double-page layout must replace it, and both history indexes must be cleared,
// including the fallback that was not the one in use.
void TestPeriodLayouts::leftPageRecordOfTwoPageTranscription() {
    RunState s = state("B", 1870, 1, "/s/1870B1-0005.jpg", {5, 6});
    s.history.HistIndex = 2;
    s.history.HistFallback = 4;
    s.history.records[2].NumColumns = 3;
    s.history.records[2].ScanType = 41;
    setup(s);
    QCOMPARE(s.layout.NumColumns, qint16(6));
    QCOMPARE(s.layout.ScanType, qint16(40));
    QCOMPARE(s.history.HistIndex, qint16(0));
    QCOMPARE(s.history.HistFallback, qint16(0));

    // The same record for a one-page transcription stays as it is.
    RunState one = state("B", 1870, 1, "/s/1870B1-0005.jpg", {5});
    one.history.HistIndex = 2;
    one.history.records[2].NumColumns = 3;
    one.history.records[2].ScanType = 41;
    setup(one);
    // With page 5 alone the record and the page rule agree on type 41, so the index must stay at 2
    // for the record to remain in use.
    QCOMPARE(one.layout.ScanType, qint16(41));
    QCOMPARE(one.layout.NumColumns, qint16(3));
    QCOMPARE(one.history.HistIndex, qint16(2));
}

QTEST_GUILESS_MAIN(TestPeriodLayouts)
#include "tst_periodlayouts.moc"
