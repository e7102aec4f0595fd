// Restore Defaults on the start screen of a run after a scan was checked: it asks first, No leaves
// the settings file as it was, and Yes leaves a copy of it that brings the scan back.

#include "AppRun.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QFile>
#include <QtTest>

namespace {

QString sample(const QString &name) {
    return QStringLiteral(SCANPROOF_SAMPLES "/") + name;
}

QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool remembersTheSample(const QString &store) {
    History h;
    return ReadHistory(SettingsStore(store), h) && h.records[1].ImgFile == QStringLiteral("1866B3-0244.jpg");
}

} // namespace

class TestRestoreDefaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void askedOnTheStartScreen();
};

void TestRestoreDefaults::askedOnTheStartScreen() {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Scanproof.conf"));
    {
        AppRun r(store);
        r.app->openFiles(sample(QStringLiteral("1866B3-0244.jpg")),
                         sample(QStringLiteral("1866B3-0244.SCA")));
        r.calibrate();
        r.window()->close();
        QVERIFY(r.quit);
    }
    QVERIFY(remembersTheSample(store));
    const QByteArray before = bytesOf(store);

    AppRun r(store);
    r.app->start();
    StartForm *f = r.app->startForm();
    QTRY_VERIFY(f->isVisible());
    f->skipSteps()->setChecked(true);
    const QByteArray ticked = bytesOf(store);

    // No: nothing goes, the tick stays.
    r.prompt.answers = {Prompt::Answer::No};
    QTest::mouseClick(f->restoreDefaults(), Qt::LeftButton);
    QCOMPARE(r.prompt.asked.size(), 1);
    QVERIFY2(r.prompt.asked[0].text.contains(QStringLiteral("the scan checked recently")),
             qPrintable(r.prompt.asked[0].text));
    QCOMPARE(bytesOf(store), ticked);
    QVERIFY(f->skipSteps()->isChecked());
    const QString copy = store + QStringLiteral(".before-restore-defaults");
    QVERIFY(!QFileInfo::exists(copy));

    // Yes: the file is emptied, the copy holds it as it was, and the user is told where.
    r.prompt.answers = {Prompt::Answer::Yes};
    QTest::mouseClick(f->restoreDefaults(), Qt::LeftButton);
    QCOMPARE(r.prompt.asked.size(), 3);
    QVERIFY2(r.prompt.asked[2].text.contains(copy), qPrintable(r.prompt.asked[2].text));
    QVERIFY(!f->skipSteps()->isChecked());
    QVERIFY(!remembersTheSample(store));
    QCOMPARE(bytesOf(copy), ticked);
    QVERIFY(ticked.size() >= before.size());
    QVERIFY(remembersTheSample(copy));
}

QTEST_MAIN(TestRestoreDefaults)
#include "tst_restoredefaults.moc"
