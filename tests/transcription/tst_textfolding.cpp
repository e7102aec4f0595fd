/*
 * Checks the folding of text to plain ASCII and the reading of year, quarter, event letter and
 * page from a scan's file name. Folding gets a table of short strings and one sweep over 256 code
 * values, which pins down that one character in gives one character out. The file name table goes
 * from full names to broken and out-of-range ones and fixes how much is still reported: -1 marks a
 * missing number, an empty string a missing event, and quarter 0 an annual index.
 */
#include "transcription/TextFolding.h"

#include <QtTest>

using namespace TextFolding;

class TestTextFolding : public QObject {
    Q_OBJECT
private slots:
    void fold_data();
    void fold();
    void foldWholeCodePage();
    void parseFileName_data();
    void parseFileName();
};

void TestTextFolding::fold_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("folded");
    // A character that cannot be kept becomes one space and is not dropped, so positions in the
    // folded text match those in the input.
    QTest::newRow("apostrophe and hyphen") << "O'Brien-Smith"
                                           << "O Brien Smith";
    QTest::newRow("umlaut") << QString::fromUtf8("Müller") << "Muller";
    QTest::newRow("digits kept") << "Page 12b"
                                 << "Page 12b";
    QTest::newRow("punctuation") << "a.b,c;d:e(f)g*h?i"
                                 << "a b c d e f g h i";
    QTest::newRow("bracket codes") << "@[`{~"
                                   << "     ";
    QTest::newRow("accented capitals") << QString::fromUtf8("ÀÇÈÌÐÑÒØÙÝ") << "ACEIDNOOUY";
    QTest::newRow("accented small") << QString::fromUtf8("àçèìðñòøùýÿ") << "aceionoouyy";
    QTest::newRow("no letters") << QString::fromUtf8("×÷ßÞþ") << "     ";
    // These code points lie above 255, so even Ł and Š become spaces rather than L and S.
    QTest::newRow("outside the code page") << QString::fromUtf8("ŁŠ€•") << "    ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextFolding::fold() {
    QFETCH(QString, input);
    QFETCH(QString, folded);
    QCOMPARE(ConvTo7BitASCII(input), folded);
}

void TestTextFolding::foldWholeCodePage() {
    QString all;
    // QChar(c) gives the code points 0 to 255. The null character is among them, so the size check
    // below also shows that it does not end the string.
    for (int c = 0; c < 256; ++c)
        all.append(QChar(c));
    const QString f = ConvTo7BitASCII(all);
    QCOMPARE(f.size(), 256);
    // The blocks follow the code values: 48 spaces, 16 from the digit 0, 32 for each of the two
    // letter ranges, 64 spaces for 128 to 191 and twice 32 for the accented letters, 256 together.
    const QString expected = QString(48, ' ') + "0123456789      " + " ABCDEFGHIJKLMNOPQRSTUVWXYZ     " +
                             " abcdefghijklmnopqrstuvwxyz     " + QString(64, ' ') +
                             "AAAAAAACEEEEIIIIDNOOOOO OUUUUY  " + "aaaaaaaceeeeiiiionooooo ouuuuy y";
    QCOMPARE(f, expected);
}

void TestTextFolding::parseFileName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("page");
    QTest::newRow("full name") << "/scans/1866B1-0123.jpg" << 1866 << 1 << "B" << 123;
    QTest::newRow("two-digit year") << "66B1-0123.jpg" << 1866 << 1 << "B" << 123;
    // Two digits leave the century open: 36 is read as 1936 but 66 as 1866, and a written-out 1836
    // is refused further down.
    QTest::newRow("36 means 1936") << "36B1-0123.jpg" << 1936 << 1 << "B" << 123;
    QTest::newRow("00 means 1900") << "00D4_7.jpg" << 1900 << 4 << "D" << 7;
    QTest::newRow("lower-case letter") << "1866m3p0244.sca" << 1866 << 3 << "M" << 244;
    QTest::newRow("letter not B, M or D") << "1866X1-0123.jpg" << -1 << -1 << "" << -1;
    // An annual year needs no quarter digit, so the 0 of 0123 belongs to the page; 1850 without
    // that digit gives quarter -1 below.
    QTest::newRow("annual 1990") << "1990B0123.jpg" << 1990 << 0 << "B" << 123;
    QTest::newRow("annual with separator") << "1984D-12.tif" << 1984 << 0 << "D" << 12;
    QTest::newRow("digits only") << "12345.jpg" << -1 << -1 << "" << -1;
    // Reading stops at the first part that does not fit but keeps what came before it: year and
    // letter stay, quarter and page are -1.
    QTest::newRow("no quarter digit") << "1850M.jpg" << 1850 << -1 << "M" << -1;
    QTest::newRow("quarter 5") << "1850M5-0001.jpg" << 1850 << -1 << "M" << -1;
    QTest::newRow("no page") << "1866B3.jpg" << 1866 << 3 << "B" << -1;
    QTest::newRow("no extension, no page") << "1866B3" << 1866 << 3 << "B" << -1;
    QTest::newRow("page 9998") << "1866B3-9998.jpg" << 1866 << 3 << "B" << 9998;
    // 9998 passes in the row above, so it is the largest page number accepted.
    QTest::newRow("page 9999 too big") << "1866B3-9999.jpg" << 1866 << 3 << "B" << -1;
    QTest::newRow("page digits beyond 9999") << "1866B3-1234567.jpg" << 1866 << 3 << "B" << -1;
    QTest::newRow("year too early") << "1836B1-0001.jpg" << -1 << -1 << "" << -1;
    QTest::newRow("year too late") << "2001B-0001.jpg" << -1 << -1 << "" << -1;
    QTest::newRow("many leading digits") << "186612345B1-0001.jpg" << -1 << -1 << "" << -1;
    QTest::newRow("no leading digit") << "B1866-0001.jpg" << -1 << -1 << "" << -1;
    // The last path component alone counts; with a slash at the end, as in the next row, that
    // component is empty and nothing is found.
    QTest::newRow("folder digits ignored") << "/1900D1/x/1866B3-0244.jpg" << 1866 << 3 << "B" << 244;
    QTest::newRow("folder only") << "/scans/1866B3-0244/" << -1 << -1 << "" << -1;
    QTest::newRow("windows separators") << "C:\\scans\\1866B3-0244.jpg" << 1866 << 3 << "B" << 244;
    QTest::newRow("empty") << "" << -1 << -1 << "" << -1;
}

void TestTextFolding::parseFileName() {
    QFETCH(QString, path);
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(QString, event);
    QFETCH(int, page);
    const FileNameFacts f = ParseFileName(path);
    QCOMPARE(f.year, year);
    QCOMPARE(f.quarter, quarter);
    QCOMPARE(f.event, event);
    QCOMPARE(f.page, page);
}

// The guiless main sets up a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestTextFolding)
#include "tst_textfolding.moc"
