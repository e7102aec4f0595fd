/*
 * Checks how remembered scans are looked up, reordered and used to place file dialogs. The
 * histories are built in memory from bare image names, so neither a settings file nor a prompt
 * takes part. Places 1 to 10 hold the records, newest first, and HistIndex and HistFallback point
 * into them, with 0 meaning none. SetScanCurrent sets both pointers for a chosen image, while
 * RotateHistory puts a record on top and points HistIndex at it. Qt Test runs a test once for each
 * row that the slot of the same name ending in _data supplies.
 */
#include "settings/ScanHistory.h"

#include <QtTest>

namespace {
ScanRecord rec(const QString &img, const QString &scaDir = QString(), const QString &sca = QString()) {
    ScanRecord r;
    r.ImgFile = img;
    r.SCAFileDir = scaDir;
    r.SCAFile = sca;
    return r;
}
// A history holding these image names as records 1, 2, ...
History historyOf(const QStringList &names) {
    // Place 0 stays at its default, because the pointers use 0 for "no record".
    History h;
    for (int i = 0; i < names.size(); ++i)
        h.records[i + 1] = rec(names[i]);
    return h;
}
QStringList names(const History &h) {
    // The list has ten entries however few records are used, so comparing it also proves that the
    // remaining places are empty.
    QStringList out;
    for (int k = 1; k <= 10; ++k)
        out << h.records[k].ImgFile;
    return out;
}
} // namespace

class TestScanHistory : public QObject {
    Q_OBJECT
private slots:
    void pathParts_data();
    void pathParts();
    void matching_data();
    void matching();
    void rotationMovesRememberedScanToTop();
    void rotationOfNewScanDropsOldest();
    void rotationIntoEmptyHistory();
    void transcriptionCheck_data();
    void transcriptionCheck();
    void dialogStarts_data();
    void dialogStarts();
};

void TestScanHistory::pathParts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("nested") << "/home/u/scans/1880B0123.jpg"
                            << "/home/u/scans/"
                            << "1880B0123.jpg";
    // "/a/" is as long as "C:/", which the drive root row expects to be dropped, so a rule that
    // looked at length alone would fail one of the two.
    QTest::newRow("short folder kept") << "/a/x.jpg"
                                       << "/a/"
                                       << "x.jpg";
    // A file straight in the root gives an empty folder, not "/".
    QTest::newRow("root") << "/1880B0123.jpg"
                          << ""
                          << "1880B0123.jpg";
    QTest::newRow("drive root") << "C:/1880B0123.jpg"
                                << ""
                                << "1880B0123.jpg";
    QTest::newRow("drive folder") << "C:/s/1880B0123.jpg"
                                  << "C:/s/"
                                  << "1880B0123.jpg";
    QTest::newRow("no folder") << "scan.jpg"
                               << ""
                               << "scan.jpg";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // A path that ends in a slash is all folder, and the name comes back empty.
    QTest::newRow("folder only") << "/home/u/"
                                 << "/home/u/"
                                 << "";
}

void TestScanHistory::pathParts() {
    QFETCH(QString, path);
    QTEST(ScanHistory::folderPart(path), "folder");
    QTEST(ScanHistory::fileNamePart(path), "name");
}

void TestScanHistory::matching_data() {
    QTest::addColumn<QStringList>("remembered");
    QTest::addColumn<QString>("scanFile");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("fallback");
    const QStringList three{"1875D0001.jpg", "1880M0009.jpg", "1880B0123.jpg"};
    QTest::newRow("empty history") << QStringList() << "/s/1880B0123.jpg" << 0 << 0;
    QTest::newRow("exact, record 3") << three << "/s/1880B0123.jpg" << 3 << 0;
    // Record 1 shares 1880B with the scan and would do as a fallback, yet the exact match at 2
    // wins and leaves the fallback at 0.
    QTest::newRow("exact wins over earlier fallback")
        << QStringList{"1880B0999.jpg", "1880B0123.jpg"} << "/x/1880B0123.jpg" << 2 << 0;
    // The lower-case b rules out the exact match with record 3 and also the fallback, since 1880b
    // and 1880B count as different beginnings.
    QTest::newRow("exact is case sensitive") << three << "/s/1880b0123.jpg" << 0 << 0;
    QTest::newRow("same year and event")
        << QStringList{"1875D0001.jpg", "1880B0123.jpg"} << "/s/1880B0124.jpg" << 0 << 2;
    // Both records share 1880B with the scan; the lowest place, 1, is taken.
    QTest::newRow("first of several fallbacks")
        << QStringList{"1880B0001.jpg", "1880B0002.jpg"} << "/s/1880B0124.jpg" << 0 << 1;
    QTest::newRow("lower-case event: prefix differs")
        << QStringList{"1880B0123.jpg"} << "/s/1880b0124.jpg" << 0 << 0;
    // A lower-case event letter is accepted as long as both names write it the same way.
    QTest::newRow("lower-case event on both") << QStringList{"1880b0123.jpg"} << "/s/1880b0124.jpg" << 0 << 1;
    QTest::newRow("19xx marriage") << QStringList{"1901M0500.tif"} << "/s/1901M0001.tif" << 0 << 1;
    // The same beginning is not enough: X gives no fallback, while B and M do in the rows above.
    QTest::newRow("other event letter") << QStringList{"1880X0123.jpg"} << "/s/1880X0124.jpg" << 0 << 0;
    // Years starting 17 or 20 give no fallback, unlike the 18 and 19 rows.
    QTest::newRow("17xx") << QStringList{"1780B0123.jpg"} << "/s/1780B0124.jpg" << 0 << 0;
    QTest::newRow("20xx") << QStringList{"2001B0123.jpg"} << "/s/2001B0124.jpg" << 0 << 0;
    QTest::newRow("year not digits") << QStringList{"18xxB0123.jpg"} << "/s/18xxB0124.jpg" << 0 << 0;
    QTest::newRow("plain name: no fallback") << QStringList{"scan.jpg"} << "/s/scan2.jpg" << 0 << 0;
    // An exact match does not need the year and event pattern.
    QTest::newRow("plain name exact") << QStringList{"scan.jpg"} << "/s/scan.jpg" << 1 << 0;
    QTest::newRow("no image chosen") << QStringList{"1880B0123.jpg"} << "" << 0 << 0;
}

void TestScanHistory::matching() {
    QFETCH(QStringList, remembered);
    QFETCH(QString, scanFile);
    History h = historyOf(remembered);
    // No row expects 7 or 5, so a value left standing would show up as a failure.
    h.HistIndex = 7; // stale values from the previous scan are cleared
    h.HistFallback = 5;
    SetScanCurrent(h, scanFile);
    QTEST(int(h.HistIndex), "index");
    QTEST(int(h.HistFallback), "fallback");
}

void TestScanHistory::rotationMovesRememberedScanToTop() {
    // The scan sits at 3, so a and b each move down one place while d stays at 4.
    History h = historyOf({"a.jpg", "b.jpg", "1880B0123.jpg", "d.jpg"});
    h.HistFallback = 4;
    ScanRecord current = rec("1880B0123.jpg");
    // The remembered copy has no such number, so finding 99 on top proves that the record passed
    // in replaces the old one.
    current.RecNo = 99;
    RotateHistory(h, current);
    QCOMPARE(names(h), (QStringList{"1880B0123.jpg", "a.jpg", "b.jpg", "d.jpg", "", "", "", "", "", ""}));
    QCOMPARE(h.records[1].RecNo, qint16(99));
    QCOMPARE(h.HistIndex, qint16(1));
    QCOMPARE(h.HistFallback, qint16(4)); // left for the next SetScanCurrent
    QVERIFY(!h.records[0].used());
}

void TestScanHistory::rotationOfNewScanDropsOldest() {
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("s%1.jpg").arg(i);
    History h = historyOf(ten);
    RotateHistory(h, rec("new.jpg"));
    QCOMPARE(names(h), (QStringList{"new.jpg", "s1.jpg", "s2.jpg", "s3.jpg", "s4.jpg", "s5.jpg", "s6.jpg",
                                    "s7.jpg", "s8.jpg", "s9.jpg"}));
    // The last record again: removed from place 10, nothing lost.
    RotateHistory(h, rec("s9.jpg"));
    QCOMPARE(names(h), (QStringList{"s9.jpg", "new.jpg", "s1.jpg", "s2.jpg", "s3.jpg", "s4.jpg", "s5.jpg",
                                    "s6.jpg", "s7.jpg", "s8.jpg"}));
}

void TestScanHistory::rotationIntoEmptyHistory() {
    History h;
    RotateHistory(h, rec("a.jpg"));
    // The second call finds the scan already at place 1, so no duplicate appears at 2.
    RotateHistory(h, rec("a.jpg"));
    QCOMPARE(names(h), (QStringList{"a.jpg", "", "", "", "", "", "", "", "", ""}));
}

void TestScanHistory::transcriptionCheck_data() {
    QTest::addColumn<int>("histIndex");
    QTest::addColumn<QString>("transFile");
    QTest::addColumn<bool>("differs");
    QTest::newRow("same file") << 2 << "/t/1880B0123.SCA" << false;
    QTest::newRow("other folder") << 2 << "/u/1880B0123.SCA" << true;
    QTest::newRow("case differs") << 2 << "/t/1880b0123.SCA" << true;
    // A cancelled choice is an empty path, which differs from the remembered "/t/1880B0123.SCA".
    QTest::newRow("cancelled") << 2 << "" << true;
    QTest::newRow("no record") << 0 << "/t/1880B0123.SCA" << true;
    // Without a record the remembered path is empty too, and empty equals empty.
    QTest::newRow("no record, cancelled") << 0 << "" << false;
}

void TestScanHistory::transcriptionCheck() {
    QFETCH(int, histIndex);
    QFETCH(QString, transFile);
    History h;
    // Record 1 is a decoy: were it used when HistIndex is 0, the row "no record, cancelled" would
    // report a difference.
    h.records[1] = rec("x.jpg", "/t/", "other.SCA");
    h.records[2] = rec("1880B0123.jpg", "/t/", "1880B0123.SCA");
    h.HistIndex = qint16(histIndex);
    QTEST(rememberedTranscriptionDiffers(h, transFile), "differs");
}

void TestScanHistory::dialogStarts_data() {
    QTest::addColumn<int>("histIndex");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    // The image dialog starts from record 1 even though HistIndex is 4.
    QTest::newRow("image: record 1") << 4 << FileKind::Scan << "/img1/"
                                     << "one.jpg";
    QTest::newRow("transcription of record 4") << 4 << FileKind::Transcription << "/sca4/"
                                               << "four.SCA";
    // Only the folder is borrowed from record 1; offering its file name would suggest a
    // transcription of another scan.
    QTest::newRow("transcription, no record: folder of 1") << 0 << FileKind::Transcription << "/sca1/"
                                                           << "";
}

void TestScanHistory::dialogStarts() {
    QFETCH(int, histIndex);
    QFETCH(FileKind, kind);
    History h;
    h.records[1] = rec("one.jpg", "/sca1/", "one.SCA");
    // rec() does not set the image folder. Record 4 is left without one, so reading the wrong
    // record would give an empty folder.
    h.records[1].ImgFileDir = "/img1/";
    h.records[4] = rec("four.jpg", "/sca4/", "four.SCA");
    h.HistIndex = qint16(histIndex);
    const DialogStart d = dialogStart(h, kind);
    QTEST(d.folder, "folder");
    QTEST(d.fileName, "name");
    // An empty history leaves both dialogs to their own folder with no name.
    const DialogStart none = dialogStart(History(), kind);
    QVERIFY(none.folder.isEmpty() && none.fileName.isEmpty());
}

QTEST_GUILESS_MAIN(TestScanHistory)
#include "tst_scanhistory.moc"
