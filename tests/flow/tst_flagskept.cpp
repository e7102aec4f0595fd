// Flags kept from one run to the next: entries flagged, the program closed and started again on the
// same scan; the transcription edited in between; and the reload, which takes every flag away,
// remembered ones too.

#include "AppRun.h"
#include "commands/CalibrationFlow.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QFile>
#include <QSaveFile>
#include <QtTest>

namespace {

QString sample(const QString &name) {
    return QStringLiteral(SCANPROOF_SOURCE_DIR "/samples/") + name;
}

// The flagged lines of the run's transcription, by line number.
QList<int> flaggedLines(const RunState &s) {
    QList<int> out;
    for (int n = 1; n <= s.model.LineCount; ++n)
        if (s.model.at(n).Flagged)
            out << n;
    return out;
}

bool noted(const RunState &s, const QString &text) {
    return std::find(s.notes.NoteLines.begin(), s.notes.NoteLines.end(), text) != s.notes.NoteLines.end();
}

// One run of the program on the sample scan, with the settings file that outlives it.
struct Run : AppRun {
    explicit Run(const QString &storePath) : AppRun(storePath) {}
    void open(const QString &transcription) {
        app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), transcription);
        QTRY_VERIFY(window() && window()->isVisible());
        QTRY_VERIFY(s().calib.CalibStage >= 1);
    }
    // Flags the entry `steps` ENTERs below the top of column 1.
    void flagBelowTop(int steps) {
        key(Qt::Key_Home);
        for (int k = 0; k < steps; ++k)
            key(Qt::Key_Return);
        key(Qt::Key_M);
    }
    // Closed with the window's close control: the settings are saved as the program ends.
    void close() {
        window()->close();
        QVERIFY(quit);
    }
};

// Inserts a line before line `before` of the file.
void insertLine(const QString &path, int before, const QByteArray &text) {
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    lines.insert(before - 1, text);
    QSaveFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(lines.join('\n'));
    QVERIFY(out.commit());
}

// The file's lines as they are, each with its own line end.
QList<QByteArray> fileLines(const QString &path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll().split('\n');
}

void saveLines(const QString &path, const QList<QByteArray> &lines) {
    QSaveFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(lines.join('\n'));
    QVERIFY(out.commit());
}

} // namespace

class TestFlagsKept : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void keptFromRunToRun();
    void duplicateAndVanishedEntries();
};

void TestFlagsKept::keptFromRunToRun() {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Scanproof.conf"));
    const QString trans = dir.filePath(QStringLiteral("1866B3-0244.SCA"));
    QVERIFY(QFile::copy(sample(QStringLiteral("1866B3-0244.SCA")), trans));
    QFile::setPermissions(trans, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // First run: two entries flagged half way down the page, then the program is closed.
    QStringList flaggedTexts;
    QList<int> flagged;
    int firstEntry = 0;
    {
        Run r(store);
        r.open(trans);
        r.calibrate();
        r.flagBelowTop(2);
        r.flagBelowTop(5);
        flagged = flaggedLines(r.s());
        QCOMPARE(flagged.size(), 2);
        for (int n : flagged)
            flaggedTexts << r.s().model.at(n).LineText;
        firstEntry = r.s().calib.ColFirst[1];
        r.close();
    }

    // The same scan opened again: the flags are back on the same entries, and the notes say so.
    {
        Run r(store);
        r.open(trans);
        const RunState &s = r.s();
        QCOMPARE(flaggedLines(s).size(), 2);
        for (int n : flaggedLines(s))
            QVERIFY(flaggedTexts.contains(s.model.at(n).LineText));
        QVERIFY(noted(s, CalibrationFlow::flagsRestoredNote(2)));
        r.calibrate();
        QVERIFY(noted(s, CalibrationFlow::flagsRestoredNote(2)));
        r.key(Qt::Key_Return); // said once: the next entry's notes are its own
        QVERIFY(!noted(s, CalibrationFlow::flagsRestoredNote(2)));
        QVERIFY(r.prompt.asked.isEmpty());
        r.close();
    }

    // Edited in between: a comment line above the entries. The flags follow their entries down.
    insertLine(trans, firstEntry, "#a line added in the editor");
    {
        Run r(store);
        r.open(trans);
        RunState &s = r.s();
        QCOMPARE(flaggedLines(s), (QList<int>{flagged[0] + 1, flagged[1] + 1}));
        for (int n : flaggedLines(s))
            QVERIFY2(flaggedTexts.contains(s.model.at(n).LineText), qPrintable(s.model.at(n).LineText));
        QCOMPARE(s.model.at(firstEntry).LineText, QStringLiteral("#a line added in the editor"));

        // The reload keeps its question, and takes every flag away.
        r.calibrate();
        r.key(Qt::Key_R);
        QCOMPARE(r.prompt.asked.size(), 1);
        QCOMPARE(r.prompt.asked[0].text, QStringLiteral("All the flagged records will lose their flag"));
        QVERIFY(flaggedLines(s).isEmpty());
        QCOMPARE(int(s.history.records[s.history.HistIndex].Flagged.size()), 0);
        r.close();
    }

    // The flags the reload took are not remembered either.
    QVERIFY(!SettingsStore(store).exists(QStringLiteral("Scan0"), QStringLiteral("Flagged")));
    {
        Run r(store);
        r.open(trans);
        QVERIFY(flaggedLines(r.s()).isEmpty());
        QVERIFY(!noted(r.s(), CalibrationFlow::flagsRestoredNote(2)));
        r.calibrate();
        r.close();
    }
}

void TestFlagsKept::duplicateAndVanishedEntries() {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Scanproof.conf"));
    const QString trans = dir.filePath(QStringLiteral("1866B3-0244.SCA"));
    QVERIFY(QFile::copy(sample(QStringLiteral("1866B3-0244.SCA")), trans));
    QFile::setPermissions(trans, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The second entry typed twice: lines 5 and 6 read the same.
    QList<QByteArray> lines = fileLines(trans);
    QVERIFY(lines[4].startsWith("EDWARDS,Mary,"));
    lines.insert(5, lines[4]);
    saveLines(trans, lines);

    // The second of the two flagged, and an entry further down.
    QString twice, corrected;
    {
        Run r(store);
        r.open(trans);
        r.calibrate();
        r.flagBelowTop(2);
        r.flagBelowTop(5);
        const RunState &s = r.s();
        QCOMPARE(flaggedLines(s), (QList<int>{6, 9}));
        twice = s.model.at(6).LineText;
        QCOMPARE(s.model.at(5).LineText, twice);
        corrected = s.model.at(9).LineText;
        r.close();
    }

    // The first of the two removed in the editor, the other entry corrected.
    lines = fileLines(trans);
    lines.removeAt(4);
    QVERIFY(lines[7].startsWith(corrected.toUtf8()));
    lines[7].replace(corrected.toUtf8(), corrected.toUtf8() + "1");
    saveLines(trans, lines);
    {
        Run r(store);
        r.open(trans);
        RunState &s = r.s();
        // The copy left keeps the flag; the corrected entry's flag has no line, and the note says so.
        QCOMPARE(flaggedLines(s), QList<int>{5});
        QCOMPARE(s.model.at(5).LineText, twice);
        const QString note = CalibrationFlow::flagsRestoredNote(1, 1);
        QVERIFY(note.contains(QStringLiteral("1 remembered flag could not be placed")));
        QVERIFY(noted(s, note));
        r.calibrate();
        QVERIFY(noted(s, note));
        r.close();
    }
    // Saved again, the flag on the copy is remembered.
    QCOMPARE(SettingsStore(store).GetSetting(QStringLiteral("Scan0"), QStringLiteral("Flagged"), QString()),
             QStringLiteral("1 ") + twice);
}

QTEST_MAIN(TestFlagsKept)
#include "tst_flagskept.moc"
