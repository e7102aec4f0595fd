// A scan calibrated, the program closed, and its transcription edited before it is opened again:
// the columns start on the entries they started on, in the window and in `--check --scan`, and a
// column whose first entry is gone from the file is calibrated again rather than started anywhere.

#include "AppRun.h"
#include "flow/ScanReading.h"
#include "settings/Settings.h"
#include "transcription/TranscriptionReader.h"

#include <QFile>
#include <QSaveFile>
#include <QtTest>

namespace {

QString sample(const QString &name) {
    return QStringLiteral(SCANPROOF_SOURCE_DIR "/samples/") + name;
}

// One run of the program on the sample scan, with the settings file that outlives it.
struct Run : AppRun {
    explicit Run(const QString &storePath) : AppRun(storePath) {}
    void open(const QString &transcription) {
        app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")), transcription);
        QTRY_VERIFY(window() && window()->isVisible());
        QTRY_VERIFY(s().calib.CalibStage >= 1);
    }
    // The text of each calibrated column's first line.
    QStringList firstTexts() {
        QStringList out;
        for (int c = 1; c <= s().layout.NumColumns; ++c)
            out << s().model.at(s().calib.ColFirst[c]).LineText;
        return out;
    }
    void close() {
        window()->close();
        QVERIFY(quit);
    }
};

// The sample's lines end in CR LF.
QList<QByteArray> linesOf(const QString &path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = in.readAll().split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

void save(const QString &path, const QList<QByteArray> &lines) {
    QSaveFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(lines.join("\r\n"));
    QVERIFY(out.commit());
}

// A reader that reads nothing: the page is lined up and cut into its entries, no print is read.
struct BlindReader : FieldReader {
    FieldText read(const QImage &, FieldKind) override { return {}; }
};

// `--check --scan` on the transcription with the settings the runs left.
ScanReading::Outcome checkFromCommandLine(const QString &store, const QString &trans, Transcription &m) {
    ScriptedPrompt prompt;
    m.TransFile = QFileInfo(trans).absoluteFilePath();
    TranscriptionReader::ReadTranscription(m, m.TransFile, prompt);
    SettingsStore settings(store);
    History history;
    ReadHistory(settings, history);
    return ScanReading::read(
        sample(QStringLiteral("1866B3-0244.jpg")), m, history, [] { return std::make_unique<BlindReader>(); },
        1);
}

const QString Remembered = QStringLiteral("the calibration remembered for this scan");

} // namespace

class TestColumnsKept : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void keptFromRunToRun();
};

void TestColumnsKept::keptFromRunToRun() {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Scanproof.conf"));
    const QString trans = dir.filePath(QStringLiteral("1866B3-0244.SCA"));
    QVERIFY(QFile::copy(sample(QStringLiteral("1866B3-0244.SCA")), trans));
    QFile::setPermissions(trans, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // First run: calibrated and closed.
    QStringList firsts;
    {
        Run r(store);
        r.open(trans);
        r.calibrate();
        firsts = r.firstTexts();
        QVERIFY(firsts.size() >= 2);
        r.close();
    }

    // A comment added under "+PAGE", above every column.
    QList<QByteArray> lines = linesOf(trans);
    const int page = int(lines.indexOf("+PAGE,244"));
    QVERIFY(page >= 0);
    lines.insert(page + 1, "#checked twice");
    save(trans, lines);
    {
        // The command line reads the page by the columns' own entries.
        Transcription m;
        const ScanReading::Outcome o = checkFromCommandLine(store, trans, m);
        QCOMPARE(o.calibratedBy, Remembered);
        for (int k = 1; k <= firsts.size(); ++k)
            QCOMPARE(m.at(o.calibration.ColFirst[k]).LineText, firsts[k - 1]);
    }
    {
        Run r(store);
        r.open(trans);
        RunState &s = r.s();
        // The box comes up under column 1's first entry, not under the comment.
        QCOMPARE(s.model.at(s.model.CurrentLine).LineText, firsts[0]);
        // The page reading lines the scan up by the record while the columns are gone over.
        Calibration c;
        PrintedLines::View view;
        QVERIFY(ScanReading::rememberedCalibration(s.history.records[s.history.HistIndex], s.layout, s.model,
                                                   c, view));
        for (int k = 1; k <= firsts.size(); ++k)
            QCOMPARE(s.model.at(c.ColFirst[k]).LineText, firsts[k - 1]);
        r.calibrate();
        QCOMPARE(r.firstTexts(), firsts);
        r.close();
    }

    // Column 2's first entry corrected in the editor: where column 2 starts is no longer known.
    lines = linesOf(trans);
    const int top2 = int(lines.indexOf(firsts[1].toUtf8()));
    QVERIFY(top2 >= 0);
    lines[top2] = lines[top2] + "0";
    save(trans, lines);
    {
        // The command line lines the scan up some other way, or says it cannot.
        Transcription m;
        QVERIFY(checkFromCommandLine(store, trans, m).calibratedBy != Remembered);
    }
    {
        Run r(store);
        r.open(trans);
        RunState &s = r.s();
        const ScanRecord &record = s.history.records[s.history.HistIndex];
        QCOMPARE(record.First[2], -1);
        QCOMPARE(s.model.at(record.First[1]).LineText, firsts[0]);
        Calibration c;
        PrintedLines::View view;
        QVERIFY(!ScanReading::rememberedCalibration(record, s.layout, s.model, c, view));
        r.calibrate();
        r.close();
    }
}

QTEST_MAIN(TestColumnsKept)
#include "tst_columnskept.moc"
