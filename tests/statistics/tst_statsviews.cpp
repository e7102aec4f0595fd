/*
 * Pins the exact text of the statistics views: summary, file header, queries, flagged records,
 * warnings and history. A test fills a model or a history, a StatsViews function turns it into
 * lines, and the whole list is compared, so order, padding and blank lines count as much as the
 * words. Some views are also reached by number through ViewLines, which must give the same lines
 * as the direct call.
 */
#include "ReportModel.h"
#include "statistics/StatsViews.h"

#include <QtTest>

namespace {

ScanRecord remembered(const QString &sca, const QString &lastChecked, int lines) {
    ScanRecord r;
    r.ImgFile = sca.section('.', 0, 0) + ".jpg";
    r.SCAFile = sca;
    r.LastChecked = lastChecked;
    r.RecNo = qint16(lines);
    return r;
}
} // namespace

class TestStatsViews : public QObject {
    Q_OBJECT
private slots:
    void summary_data();
    void summary();
    void fileHeader_data();
    void fileHeader();
    void findingsViews();
    void nothingFoundReadsNone();
    void warningsOrderAndBlanks_data();
    void warningsOrderAndBlanks();
    void history();
};

void TestStatsViews::summary_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QStringList>("expected");
    // The title says page 244 although the file name says 245. BRO-CAR names the first and last
    // entries in file order; Adams comes between them and does not widen the range.
    const QString title = "Births   Qtr 3 1866   Page 244   BRO-CAR";
    QTest::newRow("with a scan") << "/scans/1866B3P244.jpg"
                                 << QStringList{title, "Graphics file: /scans/1866B3P244.jpg",
                                                "Transcription file: /t/1866B3P245.sca", "",
                                                "4 VRX entries in file, total of 8 lines in file"};
    QTest::newRow("statistics alone: no graphics line")
        << ""
        << QStringList{title, "Transcription file: /t/1866B3P245.sca", "",
                       "4 VRX entries in file, total of 8 lines in file"};
}

void TestStatsViews::summary() {
    QFETCH(QString, scan);
    QFETCH(QStringList, expected);
    Transcription m;
    reportModel(m);
    m.ScanFile = scan;
    QCOMPARE(StatsViews::Summary(m), expected);
}

void TestStatsViews::fileHeader_data() {
    QTest::addColumn<QString>("shape"); // H header, E entry, C comment
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("headers only: every line, numbered")
        << "HHC" << QStringList{"  1  +S,1866,Sep", "  2  +S,1866,Sep", "  3  #note"};
    QTest::newRow("a marker for each run of entries after a listed line")
        << "HEECEE"
        << QStringList{"  1  +S,1866,Sep", " .. VRX records ..", "  4  #note", " .. VRX records .."};
    QTest::newRow("entries before the first header add nothing")
        << "EEHE" << QStringList{"  3  +S,1866,Sep", " .. VRX records .."};
    QTest::newRow("entries only") << "EEE" << QStringList{"No header lines found"};
    QTest::newRow("no lines at all") << "" << QStringList{"No header lines found"};
}

void TestStatsViews::fileHeader() {
    QFETCH(QString, shape);
    QFETCH(QStringList, expected);
    Transcription m;
    ModelBuilder b(m);
    // Entry names use the line count plus 10, two digits from the start, so that they rise in text
    // order as well.
    for (QChar c : shape) {
        if (c == 'H')
            b.header("+S,1866,Sep");
        else if (c == 'C')
            b.comment("note");
        else
            b.entry(QStringLiteral("Smith%1,John,Leeds,9b,1").arg(m.LineCount + 10));
    }
    QCOMPARE(StatsViews::FileHeaderLines(m), expected);
    QCOMPARE(StatsViews::ViewLines(StatsViews::FileHeader, m, PeriodLayout()), expected);
}

void TestStatsViews::findingsViews() {
    Transcription m;
    reportModel(m);
    PeriodLayout layout;
    QCOMPARE(StatsViews::QueriesLines(m, layout), QStringList{"  8 Carter,D?vid,Leeds,9b,4"});
    QCOMPARE(StatsViews::FlaggedLines(m, layout), QStringList{"  7 ,Cyril,Hull,9d,3"});
    // Sections are parted by blanks. A sequence warning lists both lines of the pair, here Brown
    // and then Adams; entry 7, with no surname, is reported on its own and sets off no sequence
    // warning.
    QCOMPARE(StatsViews::WarningsLines(m, layout),
             (QStringList{"Page in transcription file name inconsistent with details in file header", "",
                          "Names out of sequence ...", "  4 Brown,Ann,Leeds,9b,1", "  5 Adams,Bob,York,9c,2",
                          "", "Missing surnames ...", "  7 ,Cyril,Hull,9d,3"}));
    // Flagging an entry shows at the next rebuild: the views hold nothing of their own.
    m.lines[4].Flagged = true;
    QCOMPARE(StatsViews::ViewLines(StatsViews::FlaggedRecords, m, layout),
             (QStringList{"  4 Brown,Ann,Leeds,9b,1", "  7 ,Cyril,Hull,9d,3"}));
}

void TestStatsViews::nothingFoundReadsNone() {
    Transcription m;
    m.IndexEvent = "B";
    m.IndexYear = 1866;
    m.TransFile = "/t/1866B3P244.sca";
    ModelBuilder(m).header("+S,1866,Sep").entry("Adams,Ann,Leeds,9b,1").entry("Brown,Bob,York,9c,2");
    for (int view : {StatsViews::Queries, StatsViews::Warnings, StatsViews::FlaggedRecords})
        QCOMPARE(StatsViews::ViewLines(view, m, PeriodLayout()), QStringList{"None"});
}

void TestStatsViews::warningsOrderAndBlanks_data() {
    QTest::addColumn<QString>("transFile");
    QTest::addColumn<bool>("thirdCol");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");
    const QString nameWarning = "Page in transcription file name inconsistent with details in file header";
    QTest::newRow("file names only: their lines and a blank")
        << "/t/1866B3P245.sca" << false << QStringList{"Adams,Ann,Leeds,9b,1"}
        << QStringList{nameWarning, ""};
    QTest::newRow("missing surnames alone open with a blank")
        << "/t/1866B3P244.sca" << false << QStringList{",Ann,Leeds,9b,1"}
        << QStringList{"", "Missing surnames ...", "  2 ,Ann,Leeds,9b,1"};
    QTest::newRow("ages only where there is a third column")
        << "/t/1866D3P244.sca" << true << QStringList{"Adams,Ann,150,Leeds,9b,1"}
        << QStringList{"", "Suspect age at death ...", "  2 Adams,Ann,150,Leeds,9b,1"};
    QTest::newRow("no third column: no ages")
        << "/t/1866D3P244.sca" << false << QStringList{"Adams,Ann,Leeds,9b,1"} << QStringList{"None"};
}

void TestStatsViews::warningsOrderAndBlanks() {
    QFETCH(QString, transFile);
    QFETCH(bool, thirdCol);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);
    Transcription m;
    // The event follows the file name, D3 for deaths, so that name and index agree and only the
    // page can differ from 244.
    m.IndexEvent = transFile.contains("D3") ? "D" : "B";
    m.IndexYear = 1866;
    m.IndexQuarter = 3;
    m.HasThirdCol = thirdCol;
    m.TransFile = transFile;
    ModelBuilder b(m);
    b.page(244);
    for (const QString &e : entries)
        b.entry(e);
    QCOMPARE(StatsViews::WarningsLines(m, PeriodLayout()), expected);
}

void TestStatsViews::history() {
    History h;
    h.records[1] = remembered("1866B3P244.sca", "01 Feb 2024 09:15", 61);
    h.records[2] = remembered("1995M-0017.sca", "", 40);            // no quarter from 1984 on, never dated
    h.records[4] = remembered("notes.sca", "03 Mar 2023 12:00", 5); // record 3 unused
    h.records[5] = remembered("1901D4P3.sca", "05 May 2023 08:00", 7);
    // Makes record 5 the current one: its line shows now, 06 May 2024 10:30, in place of the
    // stored 05 May 2023.
    h.HistIndex = 5;
    const QDateTime now(QDate(2024, 5, 6), QTime(10, 30));
    QCOMPARE(
        StatsViews::HistoryLines(h, now),
        (QStringList{"01 Feb 2024 09:15 - Births 1866 Qtr 3 Page 244 - 61 lines",
                     "??? - Marriages 1995  Page 17 - 40 lines", "03 Mar 2023 12:00 - notes.sca - 5 lines",
                     "06 May 2024 10:30 - Deaths 1901 Qtr 4 Page 3 - 7 lines",
                     " -- only the last 10 pages checked are shown --"}));
    // An empty history still gives the closing line, and not None as the findings views do.
    QCOMPARE(StatsViews::HistoryLines(History(), now),
             QStringList{" -- only the last 10 pages checked are shown --"});
}

QTEST_GUILESS_MAIN(TestStatsViews)
#include "tst_statsviews.moc"
