// A scan's remembered columns checked against its transcription when it is opened again: each
// column's first entry found by its text where lines were added or removed above it, and a column
// whose entry is gone no longer taken as calibrated; and the entries as the settings file keeps them.

#include "ModelBuilder.h"
#include "platform/ScriptedPrompt.h"
#include "settings/RememberedColumns.h"
#include "settings/ScanRecord.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A transcription: line 1 the header, then one line each, "#..." a comment, the others entries.
Transcription modelOf(const QStringList &lines) {
    Transcription m;
    ModelBuilder b(m);
    b.header(QStringLiteral("+S,1866,Sep"));
    for (const QString &line : lines)
        if (line.startsWith(QLatin1Char('#')))
            b.comment(line);
        else
            b.entry(line);
    return m;
}

// The record of a scan calibrated on `checked` with its columns starting on lines `firsts`.
ScanRecord recordOf(const Transcription &checked, const QList<int> &firsts) {
    ScanRecord r;
    r.ImgFile = QStringLiteral("1866B3-0244.jpg");
    r.NumColumns = qint16(firsts.size());
    r.RecNo = checked.LineCount;
    r.First.fill(-1);
    r.Top.fill(-1);
    r.Left.fill(-1);
    for (int c = 1; c <= firsts.size(); ++c) {
        r.Top[c] = 1000;
        r.Left[c] = 500 + 4000 * (c - 1);
        r.First[c] = firsts[c - 1];
        r.FirstEntry[c] = EntryMarks::of(checked, firsts[c - 1]);
    }
    return r;
}

QList<int> firstsOf(const ScanRecord &r, int columns) {
    QList<int> out;
    for (int c = 1; c <= columns; ++c)
        out << r.First[c];
    return out;
}

const QString A = QStringLiteral("ADAMS,John,Leeds,9b,12");
const QString B = QStringLiteral("BAKER,Mary,York,9d,40");
const QString C = QStringLiteral("CLARK,Ann,Hull,9d,7");
const QString D = QStringLiteral("DAVIS,Tom,Bath,5c,3");
const QString E = QStringLiteral("EVANS,Ann,Derby,7b,691");
const QString F = QStringLiteral("FOX,Jane,Leek,6b,55");
const QString Comment = QStringLiteral("#checked twice");

const QSize BigScreen(28800, 16200);

} // namespace

class TestRememberedColumns : public QObject {
    Q_OBJECT
private slots:
    void followTheirEntries_data();
    void followTheirEntries();
    void recordOfBeforeLeftAsItWas();
    void keptInTheSettingsFile();
};

void TestRememberedColumns::followTheirEntries_data() {
    QTest::addColumn<QStringList>("checked"); // the transcription when the scan was calibrated
    QTest::addColumn<QList<int>>("firsts");   // its columns' first lines then
    QTest::addColumn<QStringList>("edited");  // the transcription when the scan is opened again
    QTest::addColumn<QList<int>>("followed"); // the columns' first lines now, -1: to be calibrated again
    QTest::addColumn<int>("lost");

    // Line 1 is the header, the lines given start on line 2.
    QTest::newRow("unchanged") << QStringList{A, B, C, D, E, F} << QList<int>{2, 4, 6}
                               << QStringList{A, B, C, D, E, F} << QList<int>{2, 4, 6} << 0;
    // The comment takes line 2: every column starts a line further down, on its own entry.
    QTest::newRow("comment added above the entries")
        << QStringList{A, B, C, D, E, F} << QList<int>{2, 4, 6} << QStringList{Comment, A, B, C, D, E, F}
        << QList<int>{3, 5, 7} << 0;
    QTest::newRow("comment added in column 2")
        << QStringList{A, B, C, D, E, F} << QList<int>{2, 4, 6} << QStringList{A, B, C, Comment, D, E, F}
        << QList<int>{2, 4, 7} << 0;
    QTest::newRow("lines removed above") << QStringList{Comment, A, B, C, D, E, F} << QList<int>{3, 5, 7}
                                         << QStringList{A, B, C, D, E, F} << QList<int>{2, 4, 6} << 0;
    // Column 2 starts on an entry corrected in the editor: it is no longer known where it starts.
    QTest::newRow("first entry of column 2 corrected")
        << QStringList{A, B, C, D, E, F} << QList<int>{2, 4, 6}
        << QStringList{Comment, A, B, QStringLiteral("CLARK,Ann,Hull,9d,8"), D, E, F} << QList<int>{3, -1, 7}
        << 1;
    QTest::newRow("first entry of column 2 removed")
        << QStringList{A, B, C, D, E, F} << QList<int>{2, 4, 6} << QStringList{A, B, D, E, F}
        << QList<int>{2, -1, 5} << 1;
    // Of two lines alike, the one the column started on: by its occurrence where lines were added
    // above (the other copy is nearer), the copy left where the one before it was removed.
    QTest::newRow("second of two alike, lines added above")
        << QStringList{A, C, B, C} << QList<int>{2, 5} << QStringList{D, E, F, A, C, B, C} << QList<int>{5, 8}
        << 0;
    QTest::newRow("second of two alike, the first removed")
        << QStringList{A, C, B, C, D} << QList<int>{2, 5} << QStringList{A, B, C, D} << QList<int>{2, 4} << 0;
}

void TestRememberedColumns::followTheirEntries() {
    QFETCH(QStringList, checked);
    QFETCH(QList<int>, firsts);
    QFETCH(QStringList, edited);
    QFETCH(QList<int>, followed);
    QFETCH(int, lost);

    const Transcription before = modelOf(checked);
    ScanRecord r = recordOf(before, firsts);
    const Transcription now = modelOf(edited);
    QCOMPARE(RememberedColumns::follow(r, now), lost);
    QCOMPARE(firstsOf(r, firsts.size()), followed);
    for (int c = 1; c <= firsts.size(); ++c) {
        if (followed[c - 1] < 1) {
            QVERIFY(!r.FirstEntry[c].known());
            continue;
        }
        QCOMPARE(now.at(r.First[c]).LineText, before.at(firsts[c - 1]).LineText);
        // Found once, found where it is: opened again, nothing moves.
        QCOMPARE(r.FirstEntry[c].text, now.at(r.First[c]).LineText);
    }
    ScanRecord again = r;
    QCOMPARE(RememberedColumns::follow(again, now), 0);
    QCOMPARE(firstsOf(again, firsts.size()), firstsOf(r, firsts.size()));
    // The places on the scan stay: the print did not move.
    for (int c = 1; c <= firsts.size(); ++c)
        QCOMPARE(r.Top[c], 1000);
}

void TestRememberedColumns::recordOfBeforeLeftAsItWas() {
    // A record written before the entries were kept names none: its lines are taken as they are.
    ScanRecord r = recordOf(modelOf({A, B, C, D}), {2, 4});
    r.FirstEntry = {};
    QCOMPARE(RememberedColumns::follow(r, modelOf({Comment, A, B, C, D})), 0);
    QCOMPARE(firstsOf(r, 2), (QList<int>{2, 4}));
}

void TestRememberedColumns::keptInTheSettingsFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Scanproof.conf"));
    const Transcription m = modelOf({A, C, B, C, D});
    ScanRecord calibrated = recordOf(m, {2, 5, 6});
    ScanRecord before = calibrated; // as a program that kept no entries wrote it
    before.ImgFile = QStringLiteral("1840D1-0031.tif");
    before.FirstEntry = {};
    {
        SettingsStore store(path);
        History h;
        QVERIFY(
            SaveDefaults(store, false, {}, "1", "/s/" + calibrated.ImgFile, calibrated, h).error.isEmpty());
        QVERIFY(SaveDefaults(store, false, {}, "1", "/s/" + before.ImgFile, before, h).error.isEmpty());
    }
    SettingsStore store(path);
    const QString Scan0 = QStringLiteral("Scan0"), Scan1 = QStringLiteral("Scan1");
    QCOMPARE(store.GetSetting(Scan1, QStringLiteral("Col2FirstText"), QString()), "2 " + C);
    QCOMPARE(store.GetSetting(Scan1, QStringLiteral("Col3FirstText"), QString()), "1 " + D);
    QVERIFY(!store.exists(Scan1, QStringLiteral("Col4FirstText")));
    QVERIFY(!store.exists(Scan0, QStringLiteral("Col1FirstText")));

    ScriptedPrompt prompt;
    GlobalSettings g;
    History h;
    GetDefaults(store, BigScreen, prompt, g, h);
    const ScanRecord &back = h.records[2];
    QCOMPARE(back.ImgFile, calibrated.ImgFile);
    for (int c = 1; c <= 6; ++c) {
        QCOMPARE(back.First[c], calibrated.First[c]);
        QCOMPARE(back.FirstEntry[c].text, calibrated.FirstEntry[c].text);
        QCOMPARE(back.FirstEntry[c].occurrence, calibrated.FirstEntry[c].occurrence);
    }
    // The record of before reads as it did: its lines, and no entries.
    QCOMPARE(h.records[1].First[2], 5);
    for (int c = 1; c <= 6; ++c)
        QVERIFY(!h.records[1].FirstEntry[c].known());
}

QTEST_GUILESS_MAIN(TestRememberedColumns)
#include "tst_rememberedcolumns.moc"
