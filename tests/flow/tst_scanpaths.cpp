// A scan and its transcription named however the user types them (from the scan's own folder, with
// "./" or "..", through a link, in full) are the same scan to the history: `--check --scan` lines the
// page up by the calibration remembered for it, and a save keeps the folders the next run compares.

#include "flow/SaveRun.h"
#include "flow/ScanReading.h"
#include "platform/ScriptedPrompt.h"
#include "settings/ScanHistory.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "state/RunState.h"
#include "transcription/TranscriptionReader.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QString Scan = QStringLiteral("1866B3-0244.jpg");
const QString Trans = QStringLiteral("1866B3-0244.SCA");
const QString Remembered = QStringLiteral("the calibration remembered for this scan");

// A reader that reads nothing: only how the page is lined up matters here.
struct BlindReader : FieldReader {
    FieldText read(const QImage &, FieldKind) override { return {}; }
};

// The current folder for the life of one test function, put back after it.
struct InFolder {
    QString before = QDir::currentPath();
    explicit InFolder(const QString &folder) { QDir::setCurrent(folder); }
    ~InFolder() { QDir::setCurrent(before); }
};

} // namespace

class TestScanPaths : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void checkUsesTheRememberedCalibration_data();
    void checkUsesTheRememberedCalibration();
    void saveKeepsFullFolders_data();
    void saveKeepsFullFolders();

private:
    QTemporaryDir m_dir; // scans/ with the sample, other/ with a copy of its transcription, link -> scans
    QString m_settings;
};

void TestScanPaths::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QDir root(m_dir.path());
    QVERIFY(root.mkpath("scans") && root.mkpath("other"));
    for (const QString &name : {Scan, Trans})
        QVERIFY(QFile::copy(QStringLiteral(SCANPROOF_SAMPLES "/") + name, root.filePath("scans/" + name)));
    QVERIFY(QFile::copy(QStringLiteral(SCANPROOF_SAMPLES "/") + Trans, root.filePath("other/" + Trans)));
    QVERIFY(QFile::link(root.filePath("scans"), root.filePath("link")));

    // The scan as the window saves it after a calibration, given by its full path.
    const QString scans = QFileInfo(root.filePath("scans")).canonicalFilePath() + QLatin1Char('/');
    ScanRecord r;
    r.ImgFile = Scan;
    r.ImgFileDir = scans;
    r.SCAFile = Trans;
    r.SCAFileDir = scans;
    r.NumColumns = 3;
    r.ScanType = 1;
    r.RecNo = 69;
    r.LastChecked = QStringLiteral("04 Jan 2027 10:00");
    for (int k = 1; k <= 6; ++k) {
        r.Top[k] = k <= 3 ? 1500 : -1;
        r.Left[k] = k <= 3 ? 600 + 4000 * (k - 1) : -1;
        r.First[k] = k <= 3 ? 4 + 22 * (k - 1) : -1;
    }
    r.LineIncrTop = 180;
    r.LineIncrLeft = 0;
    r.FrameFontSize = 10;
    r.BoxPerCent = 0.3f;
    r.Scale = 50;
    m_settings = root.filePath("Scanproof.conf");
    SettingsStore store(m_settings);
    History history;
    const SaveResult saved =
        SaveDefaults(store, false, GlobalSettings{}, QStringLiteral("0.1.0"), scans + Scan, r, history);
    QVERIFY2(saved.wrote && saved.error.isEmpty(), qPrintable(saved.error));
    QString error;
    QVERIFY2(store.sync(error), qPrintable(error));
}

void TestScanPaths::checkUsesTheRememberedCalibration_data() {
    QTest::addColumn<QString>("folder"); // the current folder, under the test's own
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("trans");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("from the scan's folder") << "scans" << Scan << Trans << true;
    QTest::newRow("with ./") << "scans"
                             << "./" + Scan << "./" + Trans << true;
    QTest::newRow("from the folder above") << "."
                                           << "scans/" + Scan << "scans/" + Trans << true;
    QTest::newRow("through ..") << "other"
                                << "../scans/" + Scan << "../scans/" + Trans << true;
    QTest::newRow("through a link") << "link" << Scan << Trans << true;
    QTest::newRow("full paths") << ""
                                << ""
                                << "" << true;
    // Another file of the same name is another transcription: its calibration is not taken.
    QTest::newRow("another transcription") << "scans" << Scan << "../other/" + Trans << false;
}

void TestScanPaths::checkUsesTheRememberedCalibration() {
    QFETCH(QString, folder);
    QFETCH(QString, scan);
    QFETCH(QString, trans);
    QFETCH(bool, remembered);
    const QDir root(m_dir.path());
    if (scan.isEmpty()) {
        scan = root.filePath("scans/" + Scan);
        trans = root.filePath("scans/" + Trans);
    }
    InFolder here(root.filePath(folder));
    QVERIFY(QFileInfo::exists(scan) && QFileInfo::exists(trans));

    // As `--check --scan SCAN FILE` reads them: the names as given.
    Transcription m;
    m.TransFile = trans;
    ScriptedPrompt prompt;
    TranscriptionReader::ReadTranscription(m, trans, prompt);
    QVERIFY(m.LineCount > 0);
    History history;
    QVERIFY(ReadHistory(SettingsStore(m_settings), history));
    const ScanReading::Outcome o = ScanReading::read(
        scan, m, history, [] { return std::make_unique<BlindReader>(); }, 1);
    QVERIFY2(o.error.isEmpty(), qPrintable(o.error));
    QCOMPARE(o.calibratedBy == Remembered, remembered);
    if (remembered)
        QCOMPARE(o.calibration.ColFirst[2], 26);
}

void TestScanPaths::saveKeepsFullFolders_data() {
    checkUsesTheRememberedCalibration_data();
}

// What the window saves for a scan given by a relative path names the folders in full, so that the
// next run, from any folder, finds them.
void TestScanPaths::saveKeepsFullFolders() {
    QFETCH(QString, folder);
    QFETCH(QString, scan);
    QFETCH(QString, trans);
    const QDir root(m_dir.path());
    if (scan.isEmpty()) {
        scan = root.filePath("scans/" + Scan);
        trans = root.filePath("scans/" + Trans);
    }
    InFolder here(root.filePath(folder));
    RunState s;
    s.model.ScanFile = scan;
    s.model.TransFile = trans;
    const ScanRecord r = SaveRun::RecordFromState(s, QDateTime(QDate(2027, 1, 4), QTime(10, 0)));
    QCOMPARE(r.ImgFile, Scan);
    QCOMPARE(r.ImgFileDir, QFileInfo(root.filePath("scans")).canonicalFilePath() + QLatin1Char('/'));
    QCOMPARE(r.SCAFile, Trans);
    QCOMPARE(r.SCAFileDir + r.SCAFile, QFileInfo(trans).canonicalFilePath());
    QVERIFY(QDir::isAbsolutePath(r.SCAFileDir));
}

QTEST_MAIN(TestScanPaths)
#include "tst_scanpaths.moc"
