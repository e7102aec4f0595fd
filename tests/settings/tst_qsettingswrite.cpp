// Why SettingsStore writes its file itself rather than through QSettings: Qt 6.4's QSettings does
// not notice a write that stops part way. Under a file size limit (the same way in as a quota or a
// disk that fills during the write) sync() reports NoError and puts the cut-off file in place of
// the old one, so everything stored before is lost; SettingsStore, over the same limit, reports the
// failure and keeps the old file (tst_settings: syncReportsFullDisk). Should this test fail, QSettings
// now sees the failure, and the store could write through it.
// A full file system (a tmpfs of 256 KB) is seen by both: QSettings reports AccessError there and
// keeps the old file.

#include "settings/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs write with the file size limit at bytes (SIGXFSZ ignored, so a write past it fails with
// EFBIG rather than ending the process).
template <typename Write> void underSizeLimit(rlim_t bytes, Write write) {
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    write();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace

class TestQSettingsWrite : public QObject {
    Q_OBJECT
private slots:
    void cutOffWriteGoesUnnoticed_data();
    void cutOffWriteGoesUnnoticed();
};

void TestQSettingsWrite::cutOffWriteGoesUnnoticed_data() {
    QTest::addColumn<bool>("throughQSettings");
    QTest::newRow("QSettings") << true;
    QTest::newRow("SettingsStore") << false;
}

void TestQSettingsWrite::cutOffWriteGoesUnnoticed() {
    QFETCH(bool, throughQSettings);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Scanproof.conf"));
    // What was stored before, in a section that both write after the new ones.
    const QByteArray old = "[Window]\nLeft=120\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // About 8 KB to write, where 512 bytes are allowed.
    const auto fill = [](auto &&save) {
        for (int k = 0; k < 10; ++k)
            for (int i = 0; i < 30; ++i)
                save(QStringLiteral("Scan%1").arg(k), QStringLiteral("Key%1").arg(i));
    };
    bool reported = false;
    QByteArray now; // read before the writer goes: both write again as they are destroyed
    if (throughQSettings) {
        QSettings settings(path, QSettings::IniFormat);
        fill([&](const QString &section, const QString &key) {
            settings.setValue(section + QLatin1Char('/') + key, QStringLiteral("some text to fill"));
        });
        underSizeLimit(512, [&] { settings.sync(); });
        reported = settings.status() != QSettings::NoError;
        now = readFile(path);
    } else {
        SettingsStore store(path);
        fill([&](const QString &section, const QString &key) {
            store.SaveSetting(section, key, QStringLiteral("some text to fill"));
        });
        QString error;
        underSizeLimit(512, [&] { reported = !store.sync(error); });
        QVERIFY(error.contains(QStringLiteral("could not be saved")));
        now = readFile(path);
    }
    if (throughQSettings) {
        // As measured with Qt 6.4.2: no error, and the file cut off at the limit.
        QVERIFY(!reported);
        QCOMPARE(now.size(), 512);
        QVERIFY(!now.contains("Left=120"));
    } else {
        QVERIFY(reported);
        QCOMPARE(now, old);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Scanproof.conf"});
}

QTEST_GUILESS_MAIN(TestQSettingsWrite)
#include "tst_qsettingswrite.moc"
