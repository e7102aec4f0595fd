// Reloading a transcription that was changed on disk while the scan is checked: the notice, every
// outcome of the reload, files broken between the load and the reload, and what changed.

#include "GeometryFixture.h"

#include "commands/ChangedEntries.h"
#include "commands/RecordButtons.h"
#include "flow/PageReadingRun.h"
#include "flow/Reload.h"
#include "flow/TranscriptionWatch.h"
#include "platform/FileStamp.h"
#include "transcription/TranscriptionReader.h"

#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Outcome = Reload::Outcome;

// Thirty entries, lines 3..32: columns start on lines 3, 13 and 23.
QStringList entries(int count = 30) {
    QStringList out;
    for (int k = 1; k <= count; ++k)
        out << QStringLiteral("NAME%1,John,Leeds,9b,%2").arg(k, 3, 10, QLatin1Char('0')).arg(k);
    return out;
}

QByteArray fileText(const QStringList &entryLines) {
    return (QStringList{QStringLiteral("+S,1866,Sep"), QStringLiteral("+PAGE,244")} + entryLines)
               .join(QLatin1Char('\n'))
               .toUtf8() +
           '\n';
}

// A transcription read from a file of its own, calibrated on three columns, the box on line 8.
struct Reloading {
    // The fixture holds the run's state and the scripted prompt; the folder goes away with this
    // struct, together with whatever a test has put in the file's place.
    GeometryFixture g;
    QTemporaryDir dir;
    QString path;

    // The file has to be written before it is read, and its stamp is taken after the reading, so
    // that the run starts out knowing the version on disk. A test that changes the file afterwards
    // then has a real difference to find.
    Reloading() {
        path = dir.filePath(QStringLiteral("1866B3-0244.SCA"));
        saveInPlace(fileText(entries()));
        RunState &s = g.s;
        s.model.TransFile = path;
        const auto read = TranscriptionReader::ReadTranscription(s.model, path, g.prompt);
        Q_ASSERT(read.status == TranscriptionReader::ReadResult::Read);
        s.TransFileStamp = FileStamp::of(path);
        s.layout.NumColumns = 3;
        // Tops, left edges and first lines of the three columns, in that order. With ten entries
        // to a column, the columns start at NAME001, NAME011 and NAME021.
        g.calibrate({1000, 1000, 1000}, {500, 4500, 8500}, {3, 13, 23});
        s.calib.LineIncrTop = 300;
        s.calib.LineIncrLeft = 0;
        // Stage 0 with nothing incomplete is the state of checking; tests set one of these two to
        // see what is held back during a calibration.
        s.calib.CalibStage = 0;
        s.calib.CalibIncomplete = false;
        s.model.CurrentLine = 8;
        s.calib.PosnTop = 2500;
        s.calib.PosnLeft = 500;
    }

    // An editor that writes the file where it is.
    void saveInPlace(const QByteArray &text) {
        // Opening with Truncate keeps the same file on disk, so a watch on it stays attached, but
        // the emptying and the writing may each be reported.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(text), qint64(text.size()));
    }
    // An editor that writes a new file and renames it over the old one.
    void saveByRename(const QByteArray &text) {
        // QSaveFile writes to a temporary file, and only commit puts it in place of the old one.
        // The path then leads to another file, which a watch on the old one would not follow. An
        // error in write makes commit fail, so checking commit covers both.
        QSaveFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        QVERIFY(f.commit());
    }

    // The outcome is carried out of the event by reference. Its starting value is a real outcome
    // too, so tests that expect Cancelled also check that the table is as it was.
    Outcome reload() {
        Outcome out = Outcome::Cancelled;
        g.event([&] { out = Reload::MenuReloadSCAFile_Click(g.s); });
        return out;
    }
    QStringList asked() const {
        QStringList out;
        for (const auto &a : g.prompt.asked)
            out << a.text;
        return out;
    }
    // Lines are numbered from 1 up to and including LineCount. Headers are taken in as well, so
    // two equal lists mean that the text of the whole table is the same.
    QStringList lineTexts() const {
        QStringList out;
        for (int n = 1; n <= g.s.model.LineCount; ++n)
            out << g.s.model.at(n).LineText;
        return out;
    }
    // The notes have slots 1 to 3; blank ones are skipped, so a test can compare the list with
    // just the notes it expects.
    QStringList noteLines() const {
        QStringList out;
        for (int k = 1; k <= 3; ++k)
            if (!g.s.notes.NoteLines[k].isEmpty())
                out << g.s.notes.NoteLines[k];
        return out;
    }
    // These are line numbers in the table, not positions on the scan, which are in ColTop. The
    // state counts columns from 1, the array from 0.
    std::array<int, 3> columnTops() const {
        return {g.s.calib.ColFirst[1], g.s.calib.ColFirst[2], g.s.calib.ColFirst[3]};
    }
};

enum Edit { Unchanged, InsertBelowTop1, AlterEntry, InsertThreeAtTop, InsertFourAtTop, RemoveTopOfColumn2 };

QStringList edited(Edit edit) {
    QStringList e = entries();
    switch (edit) {
    case Unchanged:
        break;
    case InsertBelowTop1:
        e.insert(4, QStringLiteral("NAME005A,Ann,Leeds,9b,5"));
        break;
    case AlterEntry:
        e[6] = QStringLiteral("NAME007,Johnny,Leeds,9b,7");
        break;
    case InsertThreeAtTop:
    case InsertFourAtTop:
        for (int k = 0; k < (edit == InsertThreeAtTop ? 3 : 4); ++k)
            e.insert(0, QStringLiteral("AARON%1,Abel,York,9d,1").arg(k));
        break;
    case RemoveTopOfColumn2:
        e.removeAt(10);
        break;
    }
    return e;
}

// Runs the event loop until the watch reports or a second has passed; the count of reports.
int waitForReport(TranscriptionWatch &watch, int &reports) {
    // Reports are counted from here, so those of earlier waits are left out. The first one ends
    // the wait; if none comes, the timer ends it after five seconds and the result is 0.
    const int before = reports;
    QEventLoop loop;
    watch.changed = [&] {
        ++reports;
        loop.quit();
    };
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (reports == before)
        loop.exec();
    // The handler used for the wait refers to the local loop and must not outlive it. This one
    // goes on counting and touches only the caller's counter.
    watch.changed = [&reports] { ++reports; };
    return reports - before;
}

} // namespace

// The tests that reload or watch a file each build a Reloading of their own, so no table, stamp or
// scripted answer passes from one to the next.
class TestReload : public QObject {
    Q_OBJECT
private slots:
    void reload_data();
    void reload();
    void columnOnFirstLinesSearchedFromLineOne();
    void recordFollowsTheReload();
    void brokenFileKeepsTheTable_data();
    void brokenFileKeepsTheTable();
    void refusedWhileCalibrating();
    void flaggedEntries_data();
    void flaggedEntries();
    void noticeOncePerSave_data();
    void noticeOncePerSave();
    void noNoticeWhileNotChecking_data();
    void noNoticeWhileNotChecking();
    void watchFollowsRenamedSaves();
    void entryChanges_data();
    void entryChanges();
    void nextChangedEntry();
};

void TestReload::reload_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("outcome");
    // The first lines expected for the three columns. The list is empty where the reload leads to
    // a new calibration, since the test returns before comparing them.
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<int>>("changes"); // added, removed, altered
    QTest::newRow("saved unchanged") << int(Unchanged) << int(Outcome::Reloaded) << QList<int>{3, 13, 23}
                                     << QList<int>{0, 0, 0};
    QTest::newRow("one entry inserted below column 1's top")
        << int(InsertBelowTop1) << int(Outcome::Reloaded) << QList<int>{3, 14, 24} << QList<int>{1, 0, 0};
    QTest::newRow("one entry altered")
        << int(AlterEntry) << int(Outcome::Reloaded) << QList<int>{3, 13, 23} << QList<int>{0, 0, 1};
    // A shift of three lines is still followed: 3, 13 and 23 become 6, 16 and 26. The next row,
    // with a shift of four, is the nearest case that is not.
    QTest::newRow("three entries at the top")
        << int(InsertThreeAtTop) << int(Outcome::Reloaded) << QList<int>{6, 16, 26} << QList<int>{3, 0, 0};
    QTest::newRow("four entries at the top")
        << int(InsertFourAtTop) << int(Outcome::Recalibrating) << QList<int>{} << QList<int>{4, 0, 0};
    QTest::newRow("column 2's first entry removed")
        << int(RemoveTopOfColumn2) << int(Outcome::Recalibrating) << QList<int>{} << QList<int>{0, 1, 0};
}

void TestReload::reload() {
    QFETCH(int, edit);
    QFETCH(int, outcome);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, changes);
    Reloading r;
    const QString kept = r.g.s.model.at(8).LineText;
    r.saveByRename(fileText(edited(Edit(edit))));

    QCOMPARE(int(r.reload()), outcome);
    RunState &s = r.g.s;
    QCOMPARE(QList<int>({s.Changes.added, s.Changes.removed, s.Changes.altered}), changes);
    // The stamp moves on even when a new calibration is needed, because the new table is already
    // in use by then; otherwise the same version would be noticed again.
    QCOMPARE(s.TransFileStamp, FileStamp::of(r.path));
    QCOMPARE(r.g.statsCalls, 1);
    if (outcome == int(Outcome::Recalibrating)) {
        QCOMPARE(r.asked(),
                 QStringList{QStringLiteral("The transcription file has changed - need to recalibrate")});
        QCOMPARE(s.calib.CalibStage, qint16(1));
        QVERIFY(!s.calib.CalibIncomplete); // leaving before it ends still saves
        // What follows holds only where the calibration was kept: the columns found again, the box
        // left in place and the notes about the reload.
        return;
    }
    QVERIFY2(r.asked().isEmpty(), qPrintable(r.asked().join(QLatin1Char('|'))));
    const auto got = r.columnTops();
    QCOMPARE(QList<int>(got.begin(), got.end()), tops);
    QCOMPARE(s.calib.CalibStage, qint16(0));
    // The box stays where it was, on an entry line of the new table.
    QCOMPARE(s.calib.PosnTop, 2500);
    // Header lines have an EntryNo below 1, so this fails if the box were left on one of them.
    QVERIFY(s.model.at(s.model.CurrentLine).EntryNo >= 1);
    // Of the edits that get this far, only these two leave the entries down to the box as they
    // were. Where lines were inserted above it, the same place on the scan may belong to another
    // entry.
    if (edit == Unchanged || edit == AlterEntry)
        QCOMPARE(s.model.at(s.model.CurrentLine).LineText, kept);
    QVERIFY(r.noteLines().contains(Reload::reloadedNote()));
    QVERIFY(r.noteLines().contains(Reload::changesNote(s.Changes)));
    QVERIFY(s.box.NotesBox.Caption.contains(QStringLiteral("*** Transcription file reloaded ***")));
}

void TestReload::columnOnFirstLinesSearchedFromLineOne() {
    // Column 1 starts on line 2, under "+PAGE"; with that line taken out it starts on line 1.
    Reloading r;
    const QStringList e = entries();
    r.saveInPlace((QStringList{QStringLiteral("+PAGE,244")} + e).join(QLatin1Char('\n')).toUtf8());
    RunState &s = r.g.s;
    QVERIFY(TranscriptionReader::ReadTranscription(s.model, r.path, r.g.prompt).status ==
            TranscriptionReader::ReadResult::Read);
    s.TransFileStamp = FileStamp::of(r.path);
    r.g.calibrate({1000, 1000, 1000}, {500, 4500, 8500}, {2, 12, 22});
    // Reading a file with a header missing may already have asked something; that must not mix
    // with the questions of the reload.
    r.g.prompt.asked.clear();
    r.saveInPlace(e.join(QLatin1Char('\n')).toUtf8());
    r.g.prompt.answers = {Prompt::Answer::Ok}; // the reader's question about the missing headers
    QCOMPARE(r.reload(), Outcome::Reloaded);
    const auto got = r.columnTops();
    QCOMPARE(QList<int>(got.begin(), got.end()), (QList<int>{1, 11, 21}));
}

void TestReload::recordFollowsTheReload() {
    // The scan's record remembers the columns as calibrated; four entries added at the top are too
    // many to keep them, and while they are calibrated again the page is read by the record.
    Reloading r;
    RunState &s = r.g.s;
    s.model.ScanFile = r.dir.filePath(QStringLiteral("1866B3-0244.jpg"));
    // A reference into the history, so the checks after the reload see what it wrote there.
    // HistIndex 1 makes this record the current one.
    ScanRecord &rec = s.history.records[1];
    rec.ImgFile = QStringLiteral("1866B3-0244.jpg");
    s.history.HistIndex = 1;
    rec.Scale = 100;
    rec.LineIncrTop = 300;
    for (int c = 1; c <= 3; ++c) {
        rec.Top[c] = s.calib.ColTop[c];
        rec.Left[c] = s.calib.ColLeft[c];
        rec.First[c] = s.calib.ColFirst[c];
        rec.FirstEntry[c] = EntryMarks::of(s.model, s.calib.ColFirst[c]);
    }
    r.saveByRename(fileText(edited(InsertFourAtTop)));
    QCOMPARE(r.reload(), Outcome::Recalibrating);
    // Each column has moved down by the four new lines, 3 to 7, 13 to 17 and 23 to 27, although
    // that is too far for the calibration in use to be kept.
    QCOMPARE((std::array<int, 3>{rec.First[1], rec.First[2], rec.First[3]}), (std::array<int, 3>{7, 17, 27}));
    const std::optional<PageReadingRun::Ask> a = PageReadingRun::ask(s, QSize(800, 2000), 1);
    QVERIFY(a);
    // The live calibration has started over by now, so these lines can only be right if the
    // request took the record's columns as the reload had moved them.
    QCOMPARE(s.model.at(a->calibration.ColFirst[1]).LineText, QStringLiteral("NAME001,John,Leeds,9b,1"));
    QCOMPARE(s.model.at(a->calibration.ColFirst[2]).LineText, QStringLiteral("NAME011,John,Leeds,9b,11"));
}

void TestReload::brokenFileKeepsTheTable_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message"); // in the last message
    // On Linux these are the system's numbers for a missing file (ENOENT) and for a folder
    // (EISDIR). The row for the socket leaves the number out and checks only the words after it.
    QTest::newRow("deleted") << "deleted"
                             << "Error 2 reloading the transcription file - ";
    QTest::newRow("replaced by a folder") << "folder"
                                          << "Error 21 reloading the transcription file - ";
    // A socket stands where the file was: it exists, is no folder, and opening it fails for every
    // user, root too, as an unreadable file does.
    QTest::newRow("cannot be opened") << "unopenable"
                                      << "reloading the transcription file - ";
    QTest::newRow("emptied, warnings confirmed") << "emptied-ok" << Reload::noEntriesMessage();
    // Only the question about the flags has a scripted answer in this row. The warning that
    // follows gets none, and the row expects that to count as a cancel.
    QTest::newRow("emptied, warning cancelled")
        << "emptied-cancel"
        << "Could not find any transcribed birth, marriage or death entries";
    QTest::newRow("binary, warning cancelled") << "binary"
                                               << "Could not find any +INFO";
    // The file has 1001 entries below two headers, 1003 lines in all.
    QTest::newRow("grown past 1000 lines") << "long"
                                           << "You've exceeded the limit of 1000 records";
}

void TestReload::brokenFileKeepsTheTable() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    Reloading r;
    RunState &s = r.g.s;
    // A flagged entry brings up the question about losing flags before anything else. It is
    // answered with OK, so the test shows that a reload that fails later still keeps the flag.
    s.model.lines[8].Flagged = true;
    r.g.prompt.answers = {Prompt::Answer::Ok}; // the flags question
    const QStringList before = r.lineTexts();
    const FileStamp stamp = s.TransFileStamp;
    int socket = -1;
    // The guard holds the variable by reference, so it sees the socket opened later, and it also
    // runs when a failed check returns early. A value of -1 means there is nothing to close.
    const auto closeSocket = qScopeGuard([&socket] {
        if (socket >= 0)
            ::close(socket);
    });

    if (damage == "deleted") {
        QVERIFY(QFile::remove(r.path));
    } else if (damage == "folder") {
        QVERIFY(QFile::remove(r.path));
        QVERIFY(QDir().mkdir(r.path));
    } else if (damage == "unopenable") {
        // The name must be free first, for bind refuses a path that exists.
        QVERIFY(QFile::remove(r.path));
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socket >= 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(r.path);
        // The address is zeroed and the path must be shorter than its field, so at least one zero
        // byte is left to end it.
        QVERIFY(size_t(native.size()) < sizeof(addr.sun_path));
        memcpy(addr.sun_path, native.constData(), size_t(native.size()));
        // It is bind that makes the socket's entry in the folder, at the transcription's own path.
        QCOMPARE(::bind(socket, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    } else if (damage.startsWith("emptied")) {
        r.saveByRename(QByteArray());
        if (damage == "emptied-ok")
            r.g.prompt.answers << Prompt::Answer::Ok << Prompt::Answer::Ok;
    } else if (damage == "binary") {
        QByteArray junk;
        // As 37 is odd, each run of 256 steps gives every byte value once (11, 48, 85 and so on).
        // The file thus holds zero bytes and stray line ends too, and is the same on every run.
        for (int k = 0; k < 4096; ++k)
            junk.append(char((k * 37 + 11) % 256));
        r.saveByRename(junk);
    } else {
        r.saveByRename(fileText(entries(1001)));
    }

    QCOMPARE(r.reload(), Outcome::NotReloaded);
    QVERIFY(!r.asked().isEmpty());
    // The question about the flags comes first, so the message about the damage is looked for at
    // the end.
    QVERIFY2(r.asked().last().contains(message), qPrintable(r.asked().join(QLatin1Char('|'))));
    QCOMPARE(r.lineTexts(), before);
    QVERIFY(s.model.at(8).Flagged);
    QCOMPARE(s.model.CurrentLine, qint16(8));
    const auto got = r.columnTops();
    QCOMPARE(QList<int>(got.begin(), got.end()), (QList<int>{3, 13, 23}));
    QCOMPARE(s.calib.CalibStage, qint16(0));
    // The old stamp stays with the old table, as the version on disk was never taken in.
    QCOMPARE(s.TransFileStamp, stamp);
    QCOMPARE(r.g.statsCalls, 0);
    QVERIFY(r.noteLines().contains(Reload::notReloadedNote()));
}

void TestReload::refusedWhileCalibrating() {
    Reloading r;
    r.g.s.calib.CalibStage = 2;
    // The file really differs, so the table could only stay the same because the reload was
    // refused. The refusal must also leave the calibration at its stage.
    r.saveInPlace(fileText(edited(AlterEntry)));
    const QStringList before = r.lineTexts();
    QCOMPARE(r.reload(), Outcome::Calibrating);
    QCOMPARE(r.asked(), QStringList{QStringLiteral("Cannot reload while you are calibrating")});
    QCOMPARE(r.lineTexts(), before);
    QCOMPARE(r.g.s.calib.CalibStage, qint16(2));
}

void TestReload::flaggedEntries_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestReload::flaggedEntries() {
    QFETCH(bool, confirm);
    Reloading r;
    RunState &s = r.g.s;
    for (int n : {4, 9, 20})
        s.model.lines[n].Flagged = true;
    r.saveInPlace(fileText(edited(AlterEntry)));
    r.g.prompt.answers = {confirm ? Prompt::Answer::Ok : Prompt::Answer::Cancel};
    const QStringList before = r.lineTexts();

    QCOMPARE(r.reload(), confirm ? Outcome::Reloaded : Outcome::Cancelled);
    QCOMPARE(r.g.prompt.asked.size(), 1);
    QCOMPARE(r.g.prompt.asked[0].text, QStringLiteral("All the flagged records will lose their flag"));
    QCOMPARE(r.g.prompt.asked[0].buttons, Prompt::Buttons::OkCancel);
    int flagged = 0;
    for (int n = 1; n <= s.model.LineCount; ++n)
        flagged += s.model.at(n).Flagged;
    QCOMPARE(flagged, confirm ? 0 : 3);
    QCOMPARE(r.lineTexts() == before, !confirm);
    QCOMPARE(r.g.statsCalls, confirm ? 1 : 0);
}

void TestReload::noticeOncePerSave_data() {
    QTest::addColumn<bool>("byRename");
    QTest::newRow("written in place") << false;
    QTest::newRow("new file renamed over it") << true;
}

void TestReload::noticeOncePerSave() {
    QFETCH(bool, byRename);
    Reloading r;
    RunState &s = r.g.s;
    const auto save = [&](Edit e) {
        byRename ? r.saveByRename(fileText(edited(e))) : r.saveInPlace(fileText(edited(e)));
    };
    const auto check = [&] {
        bool noticed = false;
        // The check runs as an event of its own, and its result tells whether this call gave the
        // notice, not whether the file still differs from the table.
        r.g.event([&] { noticed = Reload::CheckForChange(s); });
        return noticed;
    };
    QVERIFY(!check()); // a repaint without a change

    save(AlterEntry);
    QVERIFY(check());
    QCOMPARE(r.noteLines(), QStringList{Reload::changedNotice()});
    QVERIFY(s.box.NotesBox.Caption.startsWith(Reload::changedNotice()));
    // The file still differs from the table, but this version has been noticed, so a second check
    // stays quiet.
    QVERIFY(!check());

    // Saved again at once, with the same size: still a new version.
    save(Unchanged);
    // This save brings back the very text that was loaded, and it is noticed all the same: what
    // counts is that the file was written, not what is in it.
    QVERIFY(check());
    QVERIFY(!check());
    // Two notices were given, but the line stands in the notes once.
    QCOMPARE(r.noteLines(), QStringList{Reload::changedNotice()});
    QVERIFY(r.asked().isEmpty());
}

void TestReload::noNoticeWhileNotChecking_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("calibrating") << "calibrating";
    QTest::newRow("before a calibration was completed") << "incomplete";
    QTest::newRow("file deleted") << "deleted";
}

void TestReload::noNoticeWhileNotChecking() {
    QFETCH(QString, situation);
    Reloading r;
    RunState &s = r.g.s;
    // The change comes first, so that there is something to notice and only the situation set up
    // next can hold the notice back.
    r.saveInPlace(fileText(edited(AlterEntry)));
    if (situation == "calibrating")
        s.calib.CalibStage = 1;
    else if (situation == "incomplete")
        s.calib.CalibIncomplete = true;
    else
        QVERIFY(QFile::remove(r.path));
    const FileStamp stamp = s.TransFileStamp;
    QVERIFY(!Reload::TransFileChanged(s));
    QVERIFY(!Reload::CheckForChange(s));
    QVERIFY(r.noteLines().isEmpty());
    // If the stamp took in the new version here, the change would pass as known once checking goes
    // on.
    QCOMPARE(s.TransFileStamp, stamp);
}

void TestReload::watchFollowsRenamedSaves() {
    Reloading r;
    TranscriptionWatch watch;
    int reports = 0;
    watch.watch(r.path);
    QVERIFY(watch.watchingFile());

    r.saveInPlace(fileText(edited(AlterEntry)));
    // One save may give several reports, for instance one for the emptying and one for the
    // writing, so the number is checked only from below.
    QVERIFY(waitForReport(watch, reports) >= 1);
    r.saveByRename(fileText(edited(Unchanged)));
    QVERIFY(waitForReport(watch, reports) >= 1);
    QVERIFY(watch.watchingFile()); // the new file is watched, not the one renamed away
    // A later save in place is still seen.
    r.saveInPlace(fileText(edited(InsertBelowTop1)));
    QVERIFY(waitForReport(watch, reports) >= 1);
    // Each version is noticed once however many reports it gave.
    QVERIFY(Reload::CheckForChange(r.g.s));
    QVERIFY(!Reload::CheckForChange(r.g.s));
}

void TestReload::entryChanges_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<int>>("counts"); // added, removed, altered
    QTest::addColumn<QList<int>>("lines");  // changed lines of the new table
    const QStringList e = entries(6);       // lines 3..8
    QStringList altered = e, added = e, removed = e, mixed = e;
    altered[2] = QStringLiteral("NAME003,Jon,Leeds,9b,3");
    added.insert(3, QStringLiteral("NAME003A,Ann,Leeds,9b,3"));
    removed.removeAt(1);
    mixed[0] = QStringLiteral("NAME001,Jack,Leeds,9b,1");
    mixed.removeAt(3);
    mixed.append(QStringLiteral("NAME999,Zoe,York,9d,9"));
    QTest::newRow("same") << e << e << QList<int>{0, 0, 0} << QList<int>{};
    QTest::newRow("one altered") << e << altered << QList<int>{0, 0, 1} << QList<int>{5};
    QTest::newRow("one added") << e << added << QList<int>{1, 0, 0} << QList<int>{6};
    // The changed lines are those of the new table, where a removed entry has no line, so the list
    // is empty though the count is 1.
    QTest::newRow("one removed") << e << removed << QList<int>{0, 1, 0} << QList<int>{};
    QTest::newRow("altered, removed and added") << e << mixed << QList<int>{1, 1, 1} << QList<int>{3, 8};
    // Six old entries face a single new one: one pair counts as altered, and the five old ones
    // left over as removed.
    QTest::newRow("all new") << e << entries(0) + QStringList{QStringLiteral("OTHER,A,B,1a,1")}
                             << QList<int>{0, 5, 1} << QList<int>{3};
}

void TestReload::entryChanges() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, lines);
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    Transcription a, b;
    const QString pa = dir.filePath(QStringLiteral("a.SCA")), pb = dir.filePath(QStringLiteral("b.SCA"));
    for (const auto &[path, lines2] : {std::pair{pa, before}, std::pair{pb, after}}) {
        // The file is closed at the end of each round, which puts its text on disk before the
        // reader opens it below.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fileText(lines2));
    }
    TranscriptionReader::ReadTranscription(a, pa, prompt);
    TranscriptionReader::ReadTranscription(b, pb, prompt);
    const EntryChanges c = EntryChanges::compare(a, b);
    QCOMPARE(QList<int>({c.added, c.removed, c.altered}), counts);
    QCOMPARE(QList<int>(c.changedLines.begin(), c.changedLines.end()), lines);
}

void TestReload::nextChangedEntry() {
    Reloading r;
    RunState &s = r.g.s;
    QStringList e = entries();
    e[5] = QStringLiteral("NAME006,Jim,Leeds,9b,6");   // line 8, column 1
    e[14] = QStringLiteral("NAME015,Jim,Leeds,9b,15"); // line 17, column 2
    r.saveInPlace(fileText(e));
    QCOMPARE(r.reload(), Outcome::Reloaded);
    QCOMPARE(QList<int>(s.Changes.changedLines.begin(), s.Changes.changedLines.end()), (QList<int>{8, 17}));
    QVERIFY(r.noteLines().contains(
        QStringLiteral("Entries changed: 0 added, 0 removed, 2 altered - N for the next")));

    // Where stepping with ENTER from the column's top would put the box.
    const auto expectedTop = [&](int column, int line) {
        int jumps = 0;
        for (int n = s.calib.ColFirst[column] + 1; n <= line; ++n)
            jumps += s.model.at(n).EntryNo >= 1 ? s.model.at(n).LineJump : 0;
        return s.calib.ColTop[column] + int(jumps * s.calib.LineIncrTop);
    };
    r.g.event([&] { RecordButtons::GoToColumnTop(s, 1); });
    r.g.event([&] { ChangedEntries::NextChangedEntry(s); });
    QCOMPARE(s.model.CurrentLine, qint16(8));
    QCOMPARE(s.calib.PosnTop, expectedTop(1, 8));
    QCOMPARE(s.calib.PosnLeft, s.calib.ColLeft[1]);
    QVERIFY(r.noteLines().contains(ChangedEntries::positionNote(1, 2)));

    r.g.event([&] { ChangedEntries::NextChangedEntry(s); });
    QCOMPARE(s.model.CurrentLine, qint16(17));
    QCOMPARE(s.calib.PosnTop, expectedTop(2, 17));
    QCOMPARE(s.calib.PosnLeft, s.calib.ColLeft[2]);

    r.g.event([&] { ChangedEntries::NextChangedEntry(s); }); // after the last, the first again
    QCOMPARE(s.model.CurrentLine, qint16(8));

    s.calib.CalibStage = 1;
    r.g.event([&] { ChangedEntries::NextChangedEntry(s); });
    QCOMPARE(s.model.CurrentLine, qint16(8));
    s.calib.CalibStage = 0;

    // With no changes recorded, the box stays where it is and a note says that there are none.
    s.Changes = EntryChanges();
    r.g.event([&] { ChangedEntries::NextChangedEntry(s); });
    QCOMPARE(s.model.CurrentLine, qint16(8));
    QVERIFY(r.noteLines().contains(ChangedEntries::noneNote()));
}

QTEST_MAIN(TestReload)
#include "tst_reload.moc"
