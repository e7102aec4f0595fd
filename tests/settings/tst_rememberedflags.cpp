// The flagged entries remembered with a scan: which lines they come back onto when the
// transcription was edited in between, and how they are kept in the settings file.

#include "ModelBuilder.h"
#include "platform/ScriptedPrompt.h"
#include "settings/RememberedFlags.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using RememberedFlags::Marks;

// A transcription of entry lines; a line written "*TEXT" is flagged.
Transcription modelOf(const QStringList &lines) {
    Transcription m;
    ModelBuilder b(m);
    b.header(QStringLiteral("+S,1866,Sep"));
    for (const QString &line : lines) {
        b.entry(line.startsWith(QLatin1Char('*')) ? line.mid(1) : line);
        if (line.startsWith(QLatin1Char('*')))
            b.flagged();
    }
    return m;
}

// The texts of the flagged lines, "*" before the line number.
QStringList flaggedOf(const Transcription &m) {
    QStringList out;
    for (int n = 1; n <= m.LineCount; ++n)
        if (m.at(n).Flagged)
            out << QString::number(n) + QLatin1Char(' ') + m.at(n).LineText;
    return out;
}

QString lineOf(int n, const QString &text) {
    return QString::number(n) + QLatin1Char(' ') + text;
}

const QString Smith = QStringLiteral("SMITH,John,Leeds,9b,12");
const QString Jones = QStringLiteral("JONES,Mary,York,9d,40");
const QString Brown = QStringLiteral("BROWN,Ann,Hull,9d,7");
const QString Green = QStringLiteral("GREEN,Tom,Bath,5c,3");

const QSize BigScreen(28800, 16200);

} // namespace

class TestRememberedFlags : public QObject {
    Q_OBJECT
private slots:
    void backOntoTheSameEntries_data();
    void backOntoTheSameEntries();
    void storedText();
    void damagedTextReadsWhatItCan();
    void keptInTheSettingsFile();
};

void TestRememberedFlags::backOntoTheSameEntries_data() {
    QTest::addColumn<QStringList>("checked"); // the transcription when the flags were taken
    QTest::addColumn<QStringList>("edited");  // the transcription when they are put back
    QTest::addColumn<QStringList>("flagged"); // line number and text of the lines flagged again
    QTest::addColumn<int>("restored");
    QTest::addColumn<int>("unplaced"); // marks that found no line of their own

    // Line 1 is the header, entries start on line 2.
    QTest::newRow("unchanged") << QStringList{Smith, "*" + Jones, Brown, "*" + Green}
                               << QStringList{Smith, Jones, Brown, Green}
                               << QStringList{lineOf(3, Jones), lineOf(5, Green)} << 2 << 0;
    QTest::newRow("line added above")
        << QStringList{Smith, "*" + Jones, Brown} << QStringList{Green, Smith, Jones, Brown}
        << QStringList{lineOf(4, Jones)} << 1 << 0;
    QTest::newRow("line removed above") << QStringList{Smith, Brown, "*" + Jones} << QStringList{Brown, Jones}
                                        << QStringList{lineOf(3, Jones)} << 1 << 0;
    // An entry corrected in the editor is another entry now: its flag is not put on anything, and
    // is counted for the note.
    QTest::newRow("flagged entry corrected")
        << QStringList{Smith, "*" + Jones, "*" + Brown} << QStringList{Smith, "JONES,Mary,York,9d,41", Brown}
        << QStringList{lineOf(4, Brown)} << 1 << 1;
    QTest::newRow("every flagged entry corrected")
        << QStringList{"*" + Smith, "*" + Jones}
        << QStringList{"SMITH,Jon,Leeds,9b,12", "JONES,Mary,York,9d,41"} << QStringList{} << 0 << 2;
    // Of two lines that read the same, the flag stays on the one it was on.
    QTest::newRow("second of a pair")
        << QStringList{Smith, Jones, "*" + Smith} << QStringList{Brown, Smith, Jones, Smith}
        << QStringList{lineOf(5, Smith)} << 1 << 0;
    QTest::newRow("both of a pair") << QStringList{"*" + Smith, "*" + Smith}
                                    << QStringList{Smith, Brown, Smith}
                                    << QStringList{lineOf(2, Smith), lineOf(4, Smith)} << 2 << 0;
    // The second of a pair flagged, the first removed: its occurrence is gone, the copy left keeps
    // the flag.
    QTest::newRow("second of a pair, the first removed")
        << QStringList{Smith, Jones, "*" + Smith} << QStringList{Jones, Smith}
        << QStringList{lineOf(3, Smith)} << 1 << 0;
    QTest::newRow("second of a pair, the second removed")
        << QStringList{Smith, "*" + Smith} << QStringList{Smith, Jones} << QStringList{lineOf(2, Smith)} << 1
        << 0;
    // The nearest copy is taken by the mark of its own occurrence: the other gets the free one.
    QTest::newRow("second and third of three, the first removed")
        << QStringList{Smith, "*" + Smith, "*" + Smith} << QStringList{Jones, Smith, Smith}
        << QStringList{lineOf(3, Smith), lineOf(4, Smith)} << 2 << 0;
    QTest::newRow("first and third of three, the second removed")
        << QStringList{"*" + Smith, Smith, Jones, "*" + Smith} << QStringList{Smith, Jones, Smith}
        << QStringList{lineOf(2, Smith), lineOf(4, Smith)} << 2 << 0;
    // Two flags and one line left: the line is flagged once, the other flag has nowhere to go.
    QTest::newRow("both of a pair, one removed")
        << QStringList{"*" + Smith, "*" + Smith} << QStringList{Smith, Jones} << QStringList{lineOf(2, Smith)}
        << 1 << 1;
    QTest::newRow("none flagged") << QStringList{Smith, Jones} << QStringList{Smith, Jones} << QStringList{}
                                  << 0 << 0;
}

void TestRememberedFlags::backOntoTheSameEntries() {
    QFETCH(QStringList, checked);
    QFETCH(QStringList, edited);
    QFETCH(QStringList, flagged);
    QFETCH(int, restored);
    QFETCH(int, unplaced);

    // Taken, kept as text and read back, as a save and the next run do.
    const Marks marks = RememberedFlags::read(RememberedFlags::write(RememberedFlags::of(modelOf(checked))));
    Transcription m = modelOf(edited);
    const RememberedFlags::Restored r = RememberedFlags::restore(m, marks);
    QCOMPARE(flaggedOf(m), flagged);
    QCOMPARE(r.flagged, restored);
    QCOMPARE(r.unplaced, unplaced);
    // Saved again, the flags put back are the ones remembered: a copy that kept a flag keeps it.
    QCOMPARE(int(RememberedFlags::of(m).size()), restored);
}

void TestRememberedFlags::storedText() {
    const Marks marks =
        RememberedFlags::of(modelOf({"*" + Smith, Jones, "*" + Smith, "*\"O'NEIL\",Sean,Cork"}));
    const QString text = RememberedFlags::write(marks);
    QCOMPARE(text, "1 " + Smith + "\n2 " + Smith + "\n1 \"O'NEIL\",Sean,Cork");
    const Marks back = RememberedFlags::read(text);
    QCOMPARE(int(back.size()), 3);
    QCOMPARE(back[2].text, QStringLiteral("\"O'NEIL\",Sean,Cork"));
    QCOMPARE(back[1].occurrence, 2);
    QVERIFY(RememberedFlags::write({}).isEmpty());
    QVERIFY(RememberedFlags::read(QString()).empty());
}

void TestRememberedFlags::damagedTextReadsWhatItCan() {
    // A file edited by hand: lines without a sensible count are left out, the others kept.
    const Marks marks =
        RememberedFlags::read(QStringLiteral("x SMITH\n0 JONES\n-2 BROWN\n1001 GREEN\nSMITH\n\n2 ") + Smith +
                              QStringLiteral("\n1 ") + Jones);
    QCOMPARE(int(marks.size()), 2);
    QCOMPARE(marks[0].text, Smith);
    QCOMPARE(marks[0].occurrence, 2);
    QCOMPARE(marks[1].text, Jones);
}

void TestRememberedFlags::keptInTheSettingsFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Scanproof.conf"));
    ScanRecord flagged;
    flagged.ImgFile = QStringLiteral("1866B3-0244.jpg");
    flagged.Flagged = RememberedFlags::of(modelOf({"*" + Smith, Jones, "*" + Smith}));
    ScanRecord plain;
    plain.ImgFile = QStringLiteral("1840D1-0031.tif");
    {
        SettingsStore store(path);
        History h;
        QVERIFY(SaveDefaults(store, false, {}, "1", "/s/" + flagged.ImgFile, flagged, h).error.isEmpty());
        QVERIFY(SaveDefaults(store, false, {}, "1", "/s/" + plain.ImgFile, plain, h).error.isEmpty());
    }
    // Only a scan with flags has the key: the sections of scans without any read as before.
    SettingsStore store(path);
    QVERIFY(store.exists(QStringLiteral("Scan1"), QStringLiteral("Flagged")));
    QVERIFY(!store.exists(QStringLiteral("Scan0"), QStringLiteral("Flagged")));

    ScriptedPrompt prompt;
    GlobalSettings g;
    History h;
    GetDefaults(store, BigScreen, prompt, g, h);
    QCOMPARE(h.records[1].ImgFile, plain.ImgFile);
    QVERIFY(h.records[1].Flagged.empty());
    QCOMPARE(h.records[2].ImgFile, flagged.ImgFile);
    QCOMPARE(QString(RememberedFlags::write(h.records[2].Flagged)), RememberedFlags::write(flagged.Flagged));

    // The scan saved once more with its flags cleared: the key goes.
    ScanRecord cleared = flagged;
    cleared.Flagged.clear();
    QVERIFY(SaveDefaults(store, false, g, "1", "/s/" + cleared.ImgFile, cleared, h).error.isEmpty());
    QVERIFY(!store.exists(QStringLiteral("Scan0"), QStringLiteral("Flagged")));
    QVERIFY(!store.exists(QStringLiteral("Scan1"), QStringLiteral("Flagged")));
}

QTEST_GUILESS_MAIN(TestRememberedFlags)
#include "tst_rememberedflags.moc"
