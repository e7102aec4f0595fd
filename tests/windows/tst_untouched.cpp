// A whole session leaves the user's files as they were: start screen, calibration, stepping, flags,
// reload, the Statistics window, the report saved as a PDF where there is no printer, and exit. The
// scan and the transcription keep every byte and their times, and nothing is written but the
// settings file and the PDF the user asked for.

#include "AppRun.h"

#include "desktop/QtReportPrinter.h"
#include "windows/Form3.h"
#include "windows/StartForm.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>

namespace {

struct FileFacts {
    QByteArray hash;
    QDateTime modified;
    qint64 size = 0;
    bool operator==(const FileFacts &o) const {
        return hash == o.hash && modified == o.modified && size == o.size;
    }
};

// Every file below root, by its path relative to root.
QMap<QString, FileFacts> snapshot(const QString &root) {
    QMap<QString, FileFacts> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        FileFacts facts;
        if (f.open(QIODevice::ReadOnly))
            facts.hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        const QFileInfo info(path);
        facts.modified = info.lastModified();
        facts.size = info.size();
        out.insert(QDir(root).relativeFilePath(path), facts);
    }
    return out;
}

} // namespace

class TestUntouched : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void wholeSessionChangesNothingOfTheUsers();
};

void TestUntouched::wholeSessionChangesNothingOfTheUsers() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The user's files, with times well in the past so that any write shows.
    const QString scan = home.filePath("pages/1995B-0123.gif");
    const QString transcription = home.filePath("pages/1995B-0123.SCA");
    QVERIFY(QDir(home.path()).mkpath("pages"));
    QVERIFY(QFile::copy(QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.gif"), scan));
    QVERIFY(QFile::copy(QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.SCA"), transcription));
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    for (const QString &p : {scan, transcription}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    const QMap<QString, FileFacts> before = snapshot(home.path());

    QtReportPrinter printer; // no printer here: the report is offered as a PDF
    const QString pdf = home.filePath("pages/report.pdf");
    const QString settings = home.filePath("config/Scanproof/Scanproof.conf");
    {
        AppRun r(settings, &printer);
        r.answerScanTypes({2, 1, true});
        // Every question answered as a user going on would: print everything, save the PDF.
        r.prompt.fallback = [](const ScriptedPrompt::Asked &a) {
            switch (a.buttons) {
            case Prompt::Buttons::YesNo:
            case Prompt::Buttons::YesNoCancel:
                return Prompt::Answer::Yes;
            default:
                return Prompt::Answer::Ok;
            }
        };
        r.chooser.answers = {scan, transcription, pdf};
        r.app->start();
        r.throughStartScreen();
        r.calibrate();
        for (int k = 0; k < 5; ++k)
            r.key(Qt::Key_Return);
        r.key(Qt::Key_M);
        r.key(Qt::Key_R);
        r.key(Qt::Key_Return);
        r.click("ShowStats");
        Form3 *stats = r.app->statisticsWindow();
        QVERIFY(stats && stats->isVisible());
        QTest::mouseClick(stats->printButton(), Qt::LeftButton);
        QTRY_VERIFY(QFileInfo::exists(pdf));
        r.click("ExitButton");
        QVERIFY(r.quit);
    }

    QMap<QString, FileFacts> after = snapshot(home.path());
    QVERIFY2(after.contains("config/Scanproof/Scanproof.conf"), "the settings were saved");
    QVERIFY(after.contains("pages/report.pdf"));
    after.remove("config/Scanproof/Scanproof.conf");
    after.remove("pages/report.pdf");
    QCOMPARE(after.keys(), before.keys());
    for (const QString &name : before.keys())
        QVERIFY2(after[name] == before[name], qPrintable(name + " changed"));
}

QTEST_MAIN(TestUntouched)
#include "tst_untouched.moc"
