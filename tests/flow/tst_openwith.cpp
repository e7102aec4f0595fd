// The program opened by a file manager ("Open With"), where no terminal shows what goes wrong: a scan
// alone starts at the start screen with the scan chosen and asks for its transcription in the scan's
// folder; files that do not go together are told in a message box.

#include "AppRun.h"
#include "flow/CommandLine.h"

#include <QtTest>

namespace {

QString sample(const QString &name) {
    return QStringLiteral(SCANPROOF_SOURCE_DIR "/samples/") + name;
}

CommandLine fileManager(const QStringList &files) {
    return CommandLine::parse(QStringList{QStringLiteral("scanproof")} + files);
}

} // namespace

class TestOpenWith : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void scanAloneAsksForItsTranscription();
    void filesThatDoNotGoTogether_data();
    void filesThatDoNotGoTogether();
};

void TestOpenWith::scanAloneAsksForItsTranscription() {
    AppRun r;
    // The scan in a folder of its own, its transcription beside it in lower case among others.
    const QString scan = r.dir.filePath(QStringLiteral("1866B3-0244.jpg"));
    QVERIFY(QFile::copy(sample(QStringLiteral("1866B3-0244.jpg")), scan));
    QVERIFY(QFile::copy(sample(QStringLiteral("1866B3-0244.SCA")),
                        r.dir.filePath(QStringLiteral("1866B3-0244.sca"))));
    QVERIFY(QFile::copy(sample(QStringLiteral("1866B3-0244.SCA")),
                        r.dir.filePath(QStringLiteral("1866B3-0245.SCA"))));
    const CommandLine cl = fileManager({scan});
    QCOMPARE(cl.mode, CommandLine::Mode::Window);

    bool startScreenShown = false;
    QString scanLoaded;
    r.chooser.onChoose = [&](const FileChooser::Request &) {
        startScreenShown = r.app->startForm()->isVisible();
        scanLoaded = r.s().model.ScanFile;
    };
    r.chooser.answers = {r.dir.filePath(QStringLiteral("1866B3-0244.sca"))};
    r.app->openCommandLine(cl);

    QCOMPARE(r.chooser.requests.size(), 1);
    const FileChooser::Request &asked = r.chooser.requests[0];
    QCOMPARE(asked.title, QStringLiteral("Select the file containing your transcription"));
    QCOMPARE(QDir(asked.folder).canonicalPath(), QDir(r.dir.path()).canonicalPath());
    QCOMPARE(asked.fileName, QStringLiteral("1866B3-0244.sca"));
    QVERIFY(startScreenShown);
    QCOMPARE(scanLoaded, QFileInfo(scan).absoluteFilePath());
    QVERIFY(r.prompt.asked.isEmpty());
    // And on to the lining up, as the start screen goes on for files given.
    r.calibrate();
    QVERIFY(!r.app->ended());
}

void TestOpenWith::filesThatDoNotGoTogether_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("said");
    QTest::newRow("two scans") << QStringList{"a.jpg", "b.tif"} << "Two scans were given (a.jpg and b.tif)";
    QTest::newRow("two transcriptions")
        << QStringList{"a.SCA", "b.VRX"} << "Two transcriptions were given (a.SCA and b.VRX)";
    QTest::newRow("neither") << QStringList{"notes.txt"}
                             << "The file notes.txt is neither a scan nor a transcription";
}

void TestOpenWith::filesThatDoNotGoTogether() {
    QFETCH(QStringList, files);
    QFETCH(QString, said);
    AppRun r;
    const CommandLine cl = fileManager(files);
    QCOMPARE(cl.mode, CommandLine::Mode::Error);
    r.app->openCommandLine(cl);
    QCOMPARE(r.prompt.asked.size(), 1);
    const QString text = r.prompt.asked[0].text;
    QVERIFY2(text.contains(said), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("give ")), qPrintable(text)); // and what is needed
    QCOMPARE(r.prompt.asked[0].buttons, Prompt::Buttons::Ok);
    QVERIFY(r.app->ended());
    QVERIFY(r.chooser.requests.isEmpty());
    QVERIFY(!r.app->startForm()->isVisible());
}

QTEST_MAIN(TestOpenWith)
#include "tst_openwith.moc"
