/*
 * Tests how a line of the transcription and a place on the scan are worked out from each other:
 * finding an entry's line, counting printed lines per entry, and proposing the box's position for
 * a column start, for the tenth entry and for a step of one line. A test fills the fixture's state
 * (entries, layout, calibrated columns, remembered scans) before the call, then reads the result
 * back from that same state, chiefly PosnTop, PosnLeft and CurrentLine. Positions are in twips, 15
 * to a pixel, and lines are counted from 1. Columns already calibrated come before a remembered
 * scan, and that before an estimate from the page, so the order in which a test fills these in
 * matters less than which of them it leaves out.
 */
#include "GeometryFixture.h"

#include "geometry/PageGeometry.h"
#include "transcription/EntrySearch.h"

#include <QtTest>

using PageGeometry::CalcFramePosn;

// Qt Test pairs the slots by name: a slot ending in _data fills a table, and the slot without the
// ending runs once for each row. Renaming one of a pair without the other breaks the link. Each
// run builds its own GeometryFixture, so no state passes from row to row.
class TestPageGeometry : public QObject {
    Q_OBJECT
private slots:
    void lineOfEntry_data();
    void lineOfEntry();
    void lineJump_data();
    void lineJump();
    void getFramePosnAddsScrollAndPlacement();
    void firstEntryOfColumn1_data();
    void firstEntryOfColumn1();
    void firstEntryFollowsScanPage_data();
    void firstEntryFollowsScanPage();
    void rememberedScanIsRescaled_data();
    void rememberedScanIsRescaled();
    void rememberedPlaceOffThePageIsNotFollowed_data();
    void rememberedPlaceOffThePageIsNotFollowed();
    void laterColumns_data();
    void laterColumns();
    void laterColumnFromRememberedScan_data();
    void laterColumnFromRememberedScan();
    void laterColumnEndsBeforeNextPage();
    void doubleScanSecondPage_data();
    void doubleScanSecondPage();
    void tenthEntryPosition_data();
    void tenthEntryPosition();
    void tenthEntryLineCount_data();
    void tenthEntryLineCount();
    void otherTargetsChangeNothing_data();
    void otherTargetsChangeNothing();
    void lineStep_data();
    void lineStep();
};

// Lines 1..4 are comments, lines 5..40 entries 1..36.
void TestPageGeometry::lineOfEntry_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("duplicateOnLine"); // 0: none
    QTest::addColumn<int>("line");
    QTest::newRow("entry 5 on line 9") << 5 << 0 << 9;
    QTest::newRow("first entry") << 1 << 0 << 5;
    QTest::newRow("last entry") << 36 << 0 << 40;
    // A number that is not found gives LineCount + 1, here 40 + 1 = 41, while zero and negative
    // numbers give 0. Callers can thus tell the two ends apart, and neither result is a line of
    // the table.
    QTest::newRow("missing entry: past the end") << 999 << 0 << 41;
    QTest::newRow("entry 0: before the start") << 0 << 0 << 0;
    QTest::newRow("negative entry: before the start") << -3 << 0 << 0;
    QTest::newRow("two lines with the same number: first wins") << 5 << 20 << 9;
    QTest::newRow("duplicate before the original") << 30 << 6 << 6;
}

void TestPageGeometry::lineOfEntry() {
    QFETCH(int, entry);
    QFETCH(int, duplicateOnLine);
    QFETCH(int, line);
    GeometryFixture f;
    for (int k = 0; k < 4; ++k)
        f.addOther();
    f.addEntries(36);
    // The duplicate overwrites the number of a line already there, so the line count stays 40 and
    // only the search order decides the result.
    if (duplicateOnLine)
        f.s.model.lines[duplicateOnLine].EntryNo = static_cast<qint16>(entry);
    QCOMPARE(int(LineOfEntry(f.s.model, entry)), line);
}

// entries: one per line, "Surname" or "Surname/forenames/third"; "#" is a comment line.
void TestPageGeometry::lineJump_data() {
    QTest::addColumn<QStringList>("lines");
    // ownLine and gap are the two layout switches under test. The wrap lengths are in characters,
    // and 99 is longer than any name in the table, so it turns wrapping off.
    QTest::addColumn<bool>("ownLine");
    QTest::addColumn<bool>("gap");
    QTest::addColumn<int>("forenameWrap");
    QTest::addColumn<int>("thirdWrap");
    QTest::addColumn<int>("columnStart"); // a line that is ColFirst(2); 0 none
    QTest::addColumn<QList<int>>("jumps");

    QTest::newRow("plain: every entry one line") << QStringList{"A", "A", "B", "#", "C"} << false << false
                                                 << 99 << 99 << 0 << QList<int>{1, 1, 1, 0, 1};
    // With the surname on its own line, the first entry of each run of equal surnames takes one
    // printed line more: A, A, B, B, B, C gives 2, 1, 2, 1, 1, 2.
    QTest::newRow("surname on its own line") << QStringList{"A", "A", "B", "B", "B", "C"} << true << false
                                             << 99 << 99 << 0 << QList<int>{2, 1, 2, 1, 1, 2};
    // A name wraps when its length reaches the limit, not only when it passes it. The first entry
    // counts 1 for itself, 1 for the surname line and 1 for the wrapped forenames, making 3; the
    // second has no new surname and takes 2; the third has 19 letters and stays at 1.
    QTest::newRow("own line, forenames of 20 wrap at 20")
        << QStringList{"A/Abcdefghijklmnopqrst", "A/Abcdefghijklmnopqrst", "A/Abcdefghijklmnopqrs"} << true
        << false << 20 << 99 << 0 << QList<int>{3, 2, 1};
    QTest::newRow("third column wraps") << QStringList{"A/John/Smithsonian", "B/John/Smith"} << false << false
                                        << 99 << 10 << 0 << QList<int>{2, 1};
    QTest::newRow("surname compare is case-sensitive")
        << QStringList{"Smith", "SMITH"} << true << false << 99 << 99 << 0 << QList<int>{2, 2};

    QStringList twelve;
    for (int k = 0; k < 12; ++k)
        twelve << "A";
    // The blank line after ten entries is counted on the eleventh, so its jump is 2 and the
    // twelfth is back to 1.
    QTest::newRow("gap after ten of one surname") << (twelve + QStringList{"B"}) << false << true << 99 << 99
                                                  << 0 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1};
    QStringList eleven = twelve.mid(1);
    // The eleventh A would carry the gap, but the surname changes straight after it, so its jump
    // goes back to 1. The method therefore has to correct a line it has already passed.
    QTest::newRow("run of eleven: gap taken back at the new surname")
        << (eleven + QStringList{"B", "B"}) << false << true << 99 << 99 << 0
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QStringList sixteen = twelve + QStringList{"A", "A", "A", "A"};
    QTest::newRow("a column start restarts the count")
        << sixteen << false << true << 99 << 99 << 6
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    QTest::newRow("comment lines are never given a jump")
        << QStringList{"A", "#", "#", "B"} << false << true << 99 << 99 << 0 << QList<int>{1, 0, 0, 1};
}

// Builds the table from the short notation, runs the count and compares the jumps of all lines in
// order, comment lines included.
void TestPageGeometry::lineJump() {
    QFETCH(QStringList, lines);
    QFETCH(bool, ownLine);
    QFETCH(bool, gap);
    QFETCH(int, forenameWrap);
    QFETCH(int, thirdWrap);
    QFETCH(int, columnStart);
    QFETCH(QList<int>, jumps);

    GeometryFixture f;
    for (const QString &l : lines) {
        if (l == "#") {
            f.addOther();
            continue;
        }
        const QStringList parts = l.split('/');
        // A missing second part becomes "John" and a missing third part is empty, so a row spells
        // out only the names whose length matters to it.
        f.addEntry(parts[0], parts.value(1, "John"), parts.value(2));
    }
    f.s.layout.SurnameOwnLine = ownLine;
    f.s.layout.GapEvery10 = gap;
    f.s.layout.ForenameWrapLen = static_cast<qint16>(forenameWrap);
    f.s.layout.ThirdColWrapLen = static_cast<qint16>(thirdWrap);
    f.s.calib.ColFirst[1] = 1;
    if (columnStart)
        f.s.calib.ColFirst[2] = columnStart;

    // Run a second time over its own result it gives the same jumps.
    for (int run = 1; run <= 2; ++run) {
        // The jumps are written into the same lines they are worked out from. The second run shows
        // that a 2 left by the first is replaced and not added to.
        PageGeometry::CalcLineJump(f.s.model, f.s.layout, f.s.calib.ColFirst);
        QList<int> got;
        for (int i = 1; i <= f.s.model.LineCount; ++i)
            got << f.s.model.at(i).LineJump;
        QCOMPARE(got, jumps);
    }
}

// The reverse of placing the box: the scroll offset in twips is added to the box's place in the
// window, and the view's own corner (15, 10) is taken off. Here left is 150 + 1015 - 15 = 1150 and
// top is 3000 + 510 - 10 = 3500.
void TestPageGeometry::getFramePosnAddsScrollAndPlacement() {
    GeometryFixture f;
    f.view.scrollX = 10;
    f.view.scrollY = 200;
    f.s.box.Left = 1015;
    f.s.box.Top = 510;
    PageGeometry::GetFramePosn(f.s.calib, f.s.box, f.view, f.s.twips);
    QCOMPARE(f.s.calib.PosnLeft, 15 * 10 + 1015 - 15);
    QCOMPARE(f.s.calib.PosnTop, 15 * 200 + 510 - 10);
}

void TestPageGeometry::firstEntryOfColumn1_data() {
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("colTop1"); // -1 uncalibrated
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("entry");
    // W 12000, H 30000, FirstLineDepth 0.07, box 735 high, 300 entries (N 375 for three columns).
    QTest::newRow("whole page") << 1 << -1 << 2100 << 800 << 1;
    QTest::newRow("top half") << 21 << -1 << 2100 << 800 << 1;
    // Half the scan's width is added to the usual left margin of W / 15: 6000 + 800 = 6800.
    QTest::newRow("right-hand page") << 42 << -1 << 2100 << 6800 << 1;
    // A lower part of a page has no heading above its first line, so the top is one box height,
    // 735, instead of a share of the scan's height.
    QTest::newRow("bottom half: entry half-way down column 1") << 22 << -1 << 735 << 800 << 62; // 62.5 -> 62
    // A column holds 375 / 3 = 125 entries. The middle third starts after 125 / 3 = 41.67, which
    // gives 42, and the bottom third after 83.3, which gives 83.
    QTest::newRow("middle third") << 32 << -1 << 735 << 800 << 42;
    QTest::newRow("bottom third") << 33 << -1 << 735 << 800 << 83;
    // The calibrated top and left are kept, but the calibrated first line, 200, is not: the entry
    // is worked out again and comes to 1.
    QTest::newRow("earlier calibration kept, entry afresh") << 1 << 2500 << 2500 << 444 << 1;
}

void TestPageGeometry::firstEntryOfColumn1() {
    QFETCH(int, scanType);
    QFETCH(int, colTop1);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, entry);
    GeometryFixture f;
    f.addEntries(300);
    f.s.layout.ScanType = static_cast<qint16>(scanType);
    // A negative colTop1 skips the calibration, leaving column 1 as the fixture made it, so that
    // the estimate is what gets tested.
    if (colTop1 >= 0)
        f.calibrate({colTop1}, {444}, {200});
    CalcFramePosn(f.s, 1);
    QCOMPARE(f.s.calib.PosnTop, top);
    QCOMPARE(f.s.calib.PosnLeft, left);
    QCOMPARE(int(f.s.model.CurrentLine), entry); // entries are lines 1..300
}

void TestPageGeometry::firstEntryFollowsScanPage_data() {
    QTest::addColumn<QString>("scanFile");
    QTest::addColumn<bool>("onItsPage"); // else the first entry of the file
    QTest::newRow("the scan's page") << "/scans/1866B1-0123.jpg" << true;
    QTest::newRow("a page the file does not have") << "/scans/1866B1-0999.jpg" << false;
}

void TestPageGeometry::firstEntryFollowsScanPage() {
    QFETCH(QString, scanFile);
    QFETCH(bool, onItsPage);
    GeometryFixture f;
    f.addPage(122);
    f.addEntries(5); // lines 2..6, below the first page's line
    f.addPage(123);
    f.addOther(); // a comment before the page's first entry
    const int firstOfPage = f.addEntry("Zed");
    f.addEntries(3);
    f.s.model.ScanFile = scanFile;
    CalcFramePosn(f.s, 1);
    QCOMPARE(int(f.s.model.CurrentLine), onItsPage ? firstOfPage : 2);
}

// Each row spoils one value of the record and leaves the others plausible, so each check is tried
// alone. A zoom of 0 has to be caught before rescaling, which divides by it.
void TestPageGeometry::rememberedPlaceOffThePageIsNotFollowed_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::newRow("zoom of 0") << 0.f << 2000 << 601;
    QTest::newRow("top far below the page") << 100.f << 900000 << 601;
    QTest::newRow("left far right of the page") << 100.f << 2000 << 500000;
    QTest::newRow("negative top") << 100.f << -5 << 601;
}

// One bad value discards the remembered top and left together: the position returns to 0.1 x 30000
// = 3000 down and 12000 / 15 = 800 across.
void TestPageGeometry::rememberedPlaceOffThePageIsNotFollowed() {
    // The scan is 12000 x 30000 twips at zoom 1: the layout's proposal is W/15 across and
    // FirstLineDepth down.
    QFETCH(float, scale);
    QFETCH(int, top);
    QFETCH(int, left);
    GeometryFixture f;
    f.addEntries(50);
    f.s.layout.FirstLineDepth = 0.1f;
    ScanRecord &rec = f.s.history.records[1];
    rec.ImgFile = "a.jpg";
    rec.Scale = scale;
    rec.Top[1] = rec.Top[2] = top;
    rec.Left[1] = rec.Left[2] = left;
    rec.First[1] = 7;
    f.s.history.HistIndex = 1;
    CalcFramePosn(f.s, 1);
    QCOMPARE(f.s.calib.PosnTop, 3000);
    QCOMPARE(f.s.calib.PosnLeft, 800);
    QCOMPARE(int(f.s.model.CurrentLine), 7); // the remembered entry is still the one proposed
}

void TestPageGeometry::rememberedScanIsRescaled_data() {
    QTest::addColumn<bool>("ownRecord"); // besides the fallback, one of the scan's own
    QTest::addColumn<int>("line");
    QTest::addColumn<float>("boxPerCent");
    QTest::addColumn<int>("width");
    QTest::newRow("the fallback") << false << 7 << 0.5f << 7200;
    // HistIndex wins over the fallback; a record without a first line proposes the first entry.
    QTest::newRow("the scan's own before the fallback") << true << 1 << 0.2f << 3600;
}

// Remembered positions are multiplied by the present zoom over the recorded one, 150 / 100. The
// top becomes 3000 and the left 901.5, which rounds to the even 902. The font size and the box's
// share of the width are taken over unscaled.
void TestPageGeometry::rememberedScanIsRescaled() {
    QFETCH(bool, ownRecord);
    QFETCH(int, line);
    QFETCH(float, boxPerCent);
    QFETCH(int, width);
    GeometryFixture f;
    f.addEntries(50);
    ScanRecord &rec = f.s.history.records[3];
    rec.ImgFile = "a.jpg";
    rec.Scale = 100;
    rec.Top[1] = 2000;
    rec.Left[1] = 601;
    rec.First[1] = 7;
    rec.FrameFontSize = 14;
    rec.BoxPerCent = 0.5f;
    f.s.history.HistFallback = 3;
    if (ownRecord) {
        ScanRecord &own = f.s.history.records[1];
        // The own record starts as a copy of the fallback and differs only in first line and box
        // share, so these two show which record was used. Its box is 0.2 x 18000 = 3600 wide,
        // while the fallback's 9000 is cut to 0.8 x 9000 = 7200.
        own = rec;
        own.First[1] = 0;
        own.BoxPerCent = 0.2f;
        f.s.history.HistIndex = 1;
    }
    f.s.zoom.Scale = 150;
    f.view.zoom = 1.5; // W 18000: half of it is more than 0.8 x the view's 9000
    CalcFramePosn(f.s, 1);
    QCOMPARE(f.s.calib.PosnTop, 3000);
    QCOMPARE(f.s.calib.PosnLeft, 902); // 901.5 -> 902
    QCOMPARE(int(f.s.model.CurrentLine), line);
    QCOMPARE(int(f.s.calib.FrameFontSize), 14);
    QCOMPARE(f.s.calib.BoxPerCent, boxPerCent);
    QCOMPARE(f.s.box.Width, width);
}

void TestPageGeometry::laterColumns_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("line");

    // W = 12000. Entries are lines 1..entries; column 1 starts at entry 1.
    QTest::newRow("column 2 of three")
        << 2 << 1 << 3 << 300 << QList<int>{1000} << QList<int>{600} << 1000 << 4200 << 126;
    QTest::newRow("column 2, left-hand page")
        << 2 << 41 << 3 << 300 << QList<int>{1000} << QList<int>{600} << 1000 << 2400 << 126;
    QTest::newRow("column 2, right-hand page")
        << 2 << 42 << 3 << 300 << QList<int>{1000} << QList<int>{600} << 1000 << 3857 << 126;
    // Half a page further down, the column starts half a column's entries later: 126 + 63 = 189.
    QTest::newRow("column 2, bottom half")
        << 2 << 22 << 3 << 300 << QList<int>{1000} << QList<int>{600} << 1000 << 4200 << 189;
    // The spacing of the two fixed columns is carried on: top 1200 + 200 = 1400, left 4300 + 4000
    // = 8300. The line is two full columns from column 1, 2 x 126 = 252.
    QTest::newRow("column 3 extrapolated")
        << 3 << 1 << 3 << 300 << QList<int>{1000, 1200} << QList<int>{300, 4300} << 1400 << 8300 << 252;
    // The file holds 360 entries, so these are shared among the columns in place of the assumed
    // 375: 360 / 3 + 1 = 121.
    QTest::newRow("full page: the file's own count")
        << 2 << 1 << 3 << 360 << QList<int>{1000} << QList<int>{600} << 1000 << 4200 << 121;
    // The top carries on the last step, 1150 + 50 = 1200, but the left does not: the last spacing
    // would give 9000, while 6800 is expected, the same left a right-hand page proposes for its
    // first column.
    QTest::newRow("column 4") << 4 << 1 << 4 << 300 << QList<int>{1000, 1100, 1150}
                              << QList<int>{300, 3000, 6000} << 1200 << 6800 << 243;
    // 300 entries where a full page of six columns holds 750: the estimate over the full page lies
    // past the last entry (504, 630), so the entries there are share the columns instead.
    QTest::newRow("column 5 of a short page") << 5 << 1 << 6 << 300 << QList<int>{1000, 1100, 1150, 1300}
                                              << QList<int>{300, 2000, 4000, 6500} << 1350 << 8500 << 204;
    // Here 300 / 6 = 50 entries make a column, and each column counts one more, so column 6 starts
    // at 5 x 51 = 255. For column 5 it is 4 x 51 = 204, and its position uses the spacing from
    // column 2 to 3, not the wider one from 3 to 4.
    QTest::newRow("column 6 of a short page")
        << 6 << 1 << 6 << 300 << QList<int>{1000, 1100, 1150, 1300, 1350}
        << QList<int>{300, 2000, 4000, 6500, 8500} << 1400 << 10500 << 255;
}

void TestPageGeometry::laterColumns() {
    QFETCH(int, target);
    QFETCH(int, scanType);
    QFETCH(int, columns);
    QFETCH(int, entries);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, lefts);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, line);
    GeometryFixture f;
    f.addEntries(entries);
    f.s.layout.ScanType = static_cast<qint16>(scanType);
    f.s.layout.NumColumns = static_cast<qint16>(columns);
    // The calibration needs a first line for every fixed column. All of them are set to 1, so the
    // expected lines can only come from counting on from column 1.
    QList<int> firsts{1};
    while (firsts.size() < tops.size())
        firsts << 1;
    f.calibrate(tops, lefts, firsts);
    CalcFramePosn(f.s, target);
    QCOMPARE(f.s.calib.PosnTop, top);
    QCOMPARE(f.s.calib.PosnLeft, left);
    QCOMPARE(int(f.s.model.CurrentLine), qMin(line, f.s.model.LineCount + 1));

    // Once the column is calibrated its own values are proposed.
    f.s.calib.ColTop[target] = 4321;
    f.s.calib.ColLeft[target] = 1234;
    // The first line is set along with the position, since for a later column all three calibrated
    // values are taken as they stand, unlike column 1, whose entry is worked out afresh.
    f.s.calib.ColFirst[target] = 17;
    CalcFramePosn(f.s, target);
    QCOMPARE(f.s.calib.PosnTop, 4321);
    QCOMPARE(f.s.calib.PosnLeft, 1234);
    QCOMPARE(int(f.s.model.CurrentLine), 17);
}

void TestPageGeometry::laterColumnFromRememberedScan_data() {
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("recFirst");
    QTest::addColumn<int>("line");
    // 300 lines now. Estimate for column 2 of three: line 126.
    QTest::newRow("entry before the record's end") << 250 << 150 << 150;
    // A first line equal to the record's line count is still accepted, which fixes the edge of the
    // comparison.
    QTest::newRow("same line count") << 300 << 300 << 300;
    QTest::newRow("entry beyond a shorter file's end: estimate") << 120 << 150 << 126;
    QTest::newRow("column unknown to the record: estimate") << 250 << -1 << 126;
}

// The position comes from the record in every row, doubled because it was stored at a scale of 50:
// 501 gives 1002 and 2001 gives 4002. Only the line may fall back to the estimate, when the
// record's first line is unknown or lies past its own line count.
void TestPageGeometry::laterColumnFromRememberedScan() {
    QFETCH(int, recNo);
    QFETCH(int, recFirst);
    QFETCH(int, line);
    GeometryFixture f;
    f.addEntries(300);
    f.calibrate({1000}, {600}, {1});
    ScanRecord &rec = f.s.history.records[2];
    rec.ImgFile = "a.jpg";
    rec.Scale = 50;
    rec.RecNo = static_cast<qint16>(recNo);
    rec.Top[2] = 501;
    rec.Left[2] = 2001;
    rec.First[2] = recFirst;
    f.s.history.HistIndex = 2;
    CalcFramePosn(f.s, 2);
    QCOMPARE(f.s.calib.PosnTop, 1002);
    QCOMPARE(f.s.calib.PosnLeft, 4002);
    QCOMPARE(int(f.s.model.CurrentLine), line);
}

void TestPageGeometry::laterColumnEndsBeforeNextPage() {
    // Two printed pages in the file; the scan shows page 7, whose last entry is entry 90.
    GeometryFixture f;
    f.addPage(7);
    f.addEntries(90);
    f.addPage(8);
    f.addEntries(90);
    f.s.model.ScanFile = "/x/1901D2-007.tif";
    f.calibrate({1000}, {600}, {2});
    CalcFramePosn(f.s, 2);
    // Int((90 - 1 + 1) / 3 + 0.99) + 1 = 31, on line 32
    QCOMPARE(int(f.s.model.CurrentLine), 32);
}

void TestPageGeometry::doubleScanSecondPage_data() {
    QTest::addColumn<int>("firstPageEntries");
    QTest::addColumn<int>("line");
    // 720 entries, six columns: the estimate for column 4 is entry 363.
    QTest::newRow("second page starts near the estimate") << 360 << 363;
    QTest::newRow("second page too far: the estimate") << 599 << 364;
}

void TestPageGeometry::doubleScanSecondPage() {
    QFETCH(int, firstPageEntries);
    QFETCH(int, line);
    GeometryFixture f;
    f.s.layout.ScanType = 40;
    f.s.layout.NumColumns = 6;
    f.addPage(1);
    f.addEntries(firstPageEntries);
    f.addPage(2);
    f.addEntries(720 - firstPageEntries);
    f.calibrate({1000, 1000, 1000}, {300, 2000, 4000}, {2, 100, 200});
    CalcFramePosn(f.s, 4);
    QCOMPARE(int(f.s.model.CurrentLine), line);
}

void TestPageGeometry::tenthEntryPosition_data() {
    QTest::addColumn<float>("incrTop");
    QTest::addColumn<float>("incrLeft");
    QTest::addColumn<bool>("record");
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("colTop1");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    // Ten entries, the 3rd and 7th taking two lines: LinesTo10th 11. ColLeft(1) 500; the box
    // starts at left 777.
    QTest::newRow("measured increments") << 240.f << -2.f << false << 1 << 3000 << 5640 << 478;
    // 11 x 220.5 = 2425.5, so a top of 195 gives 2620.5, rounded to 2620, and a top of 196 gives
    // 2621.5, rounded to 2622. The pair tells rounding to even from rounding always up or always
    // down.
    QTest::newRow("half-way goes to even, down") << 220.5f << 0.f << false << 1 << 195 << 2620 << 500;
    QTest::newRow("half-way goes to even, up") << 220.5f << 0.f << false << 1 << 196 << 2622 << 500;
    QTest::newRow("remembered increments rescaled") << -1.f << 0.f << true << 1 << 3000 << 6300 << 467;
    // An increment of -1 stands for not yet measured. The height left after taking the top margin
    // off both ends, 30000 - 2 x 2000 = 26000, is shared by 125 entries, 208 each, and ten of them
    // give 2080. A half page doubles this and a third page triples it. The left stays where the
    // box is, at 777.
    QTest::newRow("estimate from the page") << -1.f << 0.f << false << 1 << 2000 << 4080 << 777;
    QTest::newRow("estimate, half page") << -1.f << 0.f << false << 21 << 2000 << 6160 << 777;
    QTest::newRow("estimate, third page") << -1.f << 0.f << false << 33 << 2000 << 8240 << 777;
}

void TestPageGeometry::tenthEntryPosition() {
    QFETCH(float, incrTop);
    QFETCH(float, incrLeft);
    QFETCH(bool, record);
    QFETCH(int, scanType);
    QFETCH(int, colTop1);
    QFETCH(int, top);
    QFETCH(int, left);
    GeometryFixture f;
    f.addEntries(300);
    // The jumps are set by hand and CalcLineJump is not called, so the test rests only on how the
    // position adds them up.
    f.s.model.lines[3].LineJump = 2;
    f.s.model.lines[7].LineJump = 2;
    f.s.layout.ScanType = static_cast<qint16>(scanType);
    f.calibrate({colTop1}, {500}, {1});
    f.s.calib.LineIncrTop = incrTop;
    f.s.calib.LineIncrLeft = incrLeft;
    f.s.calib.PosnLeft = 777;
    if (record) {
        ScanRecord &rec = f.s.history.records[1];
        rec.ImgFile = "a.jpg";
        rec.Scale = 100;
        rec.LineIncrTop = 200;
        rec.LineIncrLeft = -2;
        f.s.history.HistIndex = 1;
        f.s.zoom.Scale = 150; // 11 x 200 x 1.5 = 3300; 11 x -2 x 1.5 = -33
    }
    CalcFramePosn(f.s, 10);
    QCOMPARE(int(f.s.calib.LinesTo10th), 11);
    QCOMPARE(int(f.s.model.CurrentLine), 10);
    QCOMPARE(f.s.calib.PosnTop, top);
    QCOMPARE(f.s.calib.PosnLeft, left);
}

void TestPageGeometry::tenthEntryLineCount_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("colFirst1");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("linesTo10th");
    QTest::addColumn<int>("top");
    // Lines: a comment, then the entries (entry k on line k + 1). Every jump 1. ColTop(1) 2000;
    // three columns: N = 375 unless the file holds more.
    QTest::newRow("tenth entry found") << 50 << 2 << 11 << 9 << 4080;
    QTest::newRow("column 1 fixed on the comment: counts from entry 1") << 50 << 1 << 10 << 9 << 4080;
    QTest::newRow("fewer than ten after the first: rows past the table count 0") << 5 << 2 << 7 << 4 << 4080;
    QTest::newRow("first entry is the last: nothing to count") << 5 << 6 << 7 << 0 << 4080;
}

// The top is the same in all rows, even with a count of 0: with no increment measured, the
// estimate uses ten average entries and not LinesTo10th.
void TestPageGeometry::tenthEntryLineCount() {
    QFETCH(int, entries);
    QFETCH(int, colFirst1);
    QFETCH(int, line);
    QFETCH(int, linesTo10th);
    QFETCH(int, top);
    GeometryFixture f;
    f.addOther();
    f.addEntries(entries);
    // Stale rows beyond the table must not count.
    f.s.model.lines[f.s.model.LineCount + 1].LineJump = 3;
    f.calibrate({2000}, {500}, {colFirst1});
    CalcFramePosn(f.s, 10);
    QCOMPARE(int(f.s.model.CurrentLine), line);
    QCOMPARE(int(f.s.calib.LinesTo10th), linesTo10th);
    QCOMPARE(f.s.calib.PosnTop, top);
}

// Targets 1 to 6 are used for columns and 10 for the tenth entry. The values here lie between and
// around those.
void TestPageGeometry::otherTargetsChangeNothing_data() {
    QTest::addColumn<int>("target");
    for (int t : {0, 7, 8, 9, 11, -1})
        QTest::newRow(qPrintable(QString("target %1").arg(t))) << t;
}

// The line and position are given values that no proposal would produce by chance, so any write to
// them shows.
void TestPageGeometry::otherTargetsChangeNothing() {
    QFETCH(int, target);
    GeometryFixture f;
    f.addEntries(30);
    f.s.model.CurrentLine = 12;
    f.s.calib.PosnTop = 1111;
    f.s.calib.PosnLeft = 2222;
    CalcFramePosn(f.s, target);
    QCOMPARE(int(f.s.model.CurrentLine), 12);
    QCOMPARE(f.s.calib.PosnTop, 1111);
    QCOMPARE(f.s.calib.PosnLeft, 2222);
    QCOMPARE(int(f.s.calib.LinesTo10th), 0);
}

void TestPageGeometry::lineStep_data() {
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<int>("startLine");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    // One column: entries on lines 1..5, line 3 two printed lines; LineIncrTop 310.25, LineIncrLeft
    // -1.5; box at (2000, 3000).
    QTest::newRow("forward one line") << false << 1 << 1 << 2 << 2310 << 2998; // 2310.25, 2998.5 -> 2998
    // Going forward, the distance is the jump of the line arrived at: 2 x 310.25 = 620.5.
    QTest::newRow("forward onto a two-line entry") << false << 2 << 1 << 3 << 2620 << 2997; // 2620.5 -> 2620
    // Going back, it is the jump of the line being left, so that the same entry takes the same
    // space both ways: 2000 - 620.5 = 1379.5, which rounds to the even 1380.
    QTest::newRow("back off a two-line entry") << false << 3 << -1 << 2 << 1380 << 3003;    // 1379.5 -> 1380
    // The current line may go one past either end, to 6 or to 0, but the box moves only when both
    // the old and the new line are entries.
    QTest::newRow("forward past the last entry: box stays") << false << 5 << 1 << 6 << 2000 << 3000;
    QTest::newRow("forward from before the first: box stays") << false << 0 << 1 << 1 << 2000 << 3000;
    QTest::newRow("back past the first: box stays") << false << 1 << -1 << 0 << 2000 << 3000;
    // Two columns: column 1 from line 1 at (1000, 500), column 2 from line 11 at (1010, 6000); 300
    // twips a line, line 5 two printed lines. The box was nudged 40 down in column 1.
    QTest::newRow("onto column 2's first") << true << 10 << 1 << 11 << 1010 << 6000;
    QTest::newRow("back onto column 1's last") << true << 11 << -1 << 10 << 1000 + 10 * 300 << 500;
    QTest::newRow("within column 1 the nudge carries on") << true << 4 << 1 << 5 << 1040 + 2 * 300 << 500;
}

// Within a column the step is added to where the box now stands; between columns the position
// comes from the calibrated column instead.
void TestPageGeometry::lineStep() {
    QFETCH(bool, twoColumns);
    QFETCH(int, startLine);
    QFETCH(int, direction);
    QFETCH(int, line);
    QFETCH(int, top);
    QFETCH(int, left);
    GeometryFixture f;
    if (twoColumns) {
        f.addEntries(20);
        f.s.model.lines[5].LineJump = 2;
        f.s.layout.NumColumns = 2;
        f.calibrate({1000, 1010}, {500, 6000}, {1, 11});
        f.s.calib.LineIncrTop = 300;
        f.s.calib.LineIncrLeft = 0;
        f.s.calib.PosnTop = startLine == 4 ? 1040 : 1040 + 300 * (startLine - 1);
        f.s.calib.PosnLeft = startLine >= 11 ? 6000 : 500;
    } else {
        f.addEntries(5);
        f.s.model.lines[3].LineJump = 2;
        f.s.calib.LineIncrTop = 310.25f;
        f.s.calib.LineIncrLeft = -1.5f;
        f.s.calib.PosnTop = 2000;
        f.s.calib.PosnLeft = 3000;
    }
    f.s.model.CurrentLine = static_cast<qint16>(startLine);
    f.event([&] { PageGeometry::LineStep(f.s, direction); });
    QCOMPARE(int(f.s.model.CurrentLine), line);
    QCOMPARE(f.s.calib.PosnTop, top);
    QCOMPARE(f.s.calib.PosnLeft, left);
}

QTEST_GUILESS_MAIN(TestPageGeometry)
#include "tst_pagegeometry.moc"
