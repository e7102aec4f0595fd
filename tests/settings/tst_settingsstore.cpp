// The settings file under what befalls it outside the program: another window saving into it, a
// file size limit, a full disk, a save killed before it was put in place, a file cut short or
// grown huge.

#include "platform/FileSizeSignal.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <thread>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Enough keys for about 8 KB of file.
void fill(SettingsStore &store) {
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < 30; ++i)
            store.SaveSetting(QStringLiteral("Scan%1").arg(k), QStringLiteral("Key%1").arg(i),
                              QStringLiteral("some text to fill"));
}

#ifdef Q_OS_LINUX
// How a child process ended, and what it wrote.
struct ChildEnd {
    int signal = 0; // the signal that ended it; 0 when it exited
    QByteArray said;
};

// Runs body in a child process (for what may end the process, or changes it for good); its answer
// comes back through a pipe.
ChildEnd inChild(const std::function<QByteArray()> &body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const QByteArray said = body();
        (void)!write(pipeEnds[1], said.constData(), size_t(said.size()));
        _exit(0);
    }
    close(pipeEnds[1]);
    ChildEnd end;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        end.said.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}
#endif

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void savesOfTwoStoresAreMerged();
    void saveWaitsForAnotherSaveInFlight();
    void lockOfAKilledWindowIsTaken();
    void fileSizeLimitIsReported_data();
    void fileSizeLimitIsReported();
    void fullDiskNamesItsReason();
    void staleTemporariesAreRemoved_data();
    void staleTemporariesAreRemoved();
    void cutFileIsKeptAndTold_data();
    void cutFileIsKeptAndTold();
    void hugeFileIsNotRead();
    void unknownKeysAreDroppedAtEveryRead();

private:
    QString storePath() const { return m_dir->filePath(QStringLiteral("Scanproof.conf")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsStore::initTestCase() {
    // As the program does: a test over the size limit then fails a write, and does not end.
    ignoreFileSizeSignal();
}

void TestSettingsStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Two windows read the file at their start; each save keeps what the other saved since.
void TestSettingsStore::savesOfTwoStoresAreMerged() {
    writeFile(storePath(), "[Global]\nVersion=1\nFormTop=100\n");
    SettingsStore a(storePath());
    SettingsStore b(storePath());
    a.SaveSetting("Global", "FormTop", "500");
    a.SaveSetting("Scan0", "ImgFile", "a.jpg");
    QString error;
    QVERIFY2(a.sync(error), qPrintable(error));
    b.SaveSetting("Global", "FormLeft", "700");
    b.DeleteSetting("Global", "Version");
    QVERIFY2(b.sync(error), qPrintable(error));
    QCOMPARE(readFile(storePath()),
             QByteArray("[Global]\nFormTop=500\nFormLeft=700\n\n[Scan0]\nImgFile=a.jpg\n"));
    // b now holds what a saved too.
    QCOMPARE(b.GetSetting("Scan0", "ImgFile", ""), QString("a.jpg"));
    QVERIFY(!QFileInfo::exists(a.lockFileName()));
}

// Another window holds the lock while it writes: the save waits for it and keeps what it wrote.
void TestSettingsStore::saveWaitsForAnotherSaveInFlight() {
    writeFile(storePath(), "[Global]\nVersion=1\n");
    SettingsStore mine(storePath());
    mine.SaveSetting("Global", "FormTop", "500");
    QLockFile theirs(mine.lockFileName());
    QVERIFY(theirs.tryLock(0));
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QFile f(storePath());
        if (f.open(QIODevice::WriteOnly))
            f.write("[Global]\nVersion=1\nFormLeft=700\n");
        f.close();
        theirs.unlock();
    });
    QString error;
    const bool synced = mine.sync(error);
    other.join();
    QVERIFY2(synced, qPrintable(error));
    QCOMPARE(readFile(storePath()), QByteArray("[Global]\nFormLeft=700\nVersion=1\nFormTop=500\n"));
}

void TestSettingsStore::lockOfAKilledWindowIsTaken() {
#ifdef Q_OS_LINUX
    writeFile(storePath(), "[Global]\nVersion=1\n");
    SettingsStore store(storePath());
    const QString lockName = store.lockFileName();
    // A window killed in the middle of its save: the lock stays behind.
    const ChildEnd killed = inChild([&] {
        QLockFile lock(lockName);
        if (lock.tryLock(0))
            kill(getpid(), SIGKILL);
        return QByteArray("no lock");
    });
    QCOMPARE(killed.signal, SIGKILL);
    QVERIFY(QFileInfo::exists(lockName));
    store.SaveSetting("Global", "FormTop", "500");
    QString error;
    QVERIFY2(store.sync(error), qPrintable(error));
    QCOMPARE(SettingsStore(storePath()).GetSetting("Global", "FormTop", ""), QString("500"));
    QVERIFY(!QFileInfo::exists(lockName));
#else
    QSKIP("needs fork");
#endif
}

void TestSettingsStore::fileSizeLimitIsReported_data() {
    QTest::addColumn<bool>("ignored");
    QTest::newRow("signal ignored, as at program start") << true;
    QTest::newRow("signal left as it is") << false;
}

// Under a file size limit (ulimit -f) the save fails with EFBIG and says so, where the signal of the
// limit would end the program at once, without a word and without its settings.
void TestSettingsStore::fileSizeLimitIsReported() {
#ifdef Q_OS_LINUX
    QFETCH(bool, ignored);
    const QByteArray old = "[Global]\nVersion=old\n";
    writeFile(storePath(), old);
    const ChildEnd end = inChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        if (ignored)
            ignoreFileSizeSignal();
        SettingsStore store(storePath());
        fill(store);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &small);
        QString error;
        return store.sync(error) ? QByteArray("saved") : error.toUtf8();
    });
    QCOMPARE(end.signal, ignored ? 0 : SIGXFSZ);
    if (ignored) {
        QVERIFY2(end.said.contains(qt_error_string(EFBIG).toUtf8()), end.said.constData());
        QVERIFY(end.said.contains(storePath().toUtf8()));
    }
    QCOMPARE(readFile(storePath()), old);
    if (ignored) // (a save that is killed leaves its lock, which the next one takes)
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Scanproof.conf"});
#else
    QSKIP("needs a file size limit");
#endif
}

// On a full file system (a tmpfs of 64 KB, mounted in a mount namespace of a child's own) the
// message gives the system's reason, not the cancelling of the write that follows it.
void TestSettingsStore::fullDiskNamesItsReason() {
#ifdef Q_OS_LINUX
    const QString folder = m_dir->filePath("small");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/Scanproof.conf";
    const QByteArray old = "[Global]\nVersion=old\n";
    const ChildEnd end = inChild([&]() -> QByteArray {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("scanproof-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            return "skip";
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(old) != old.size())
                return "no old file";
        }
        SettingsStore store(path);
        for (int i = 0; i < 40; ++i)
            store.SaveSetting("Scan0", QStringLiteral("Key%1").arg(i), QString(4000, QLatin1Char('x')));
        QString error;
        const bool synced = store.sync(error);
        QStringList said{synced ? QStringLiteral("saved") : error};
        said << (readFile(path) == old ? "old file whole" : "old file changed");
        said << QDir(folder).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' '));
        return said.join(QLatin1Char('\n')).toUtf8();
    });
    QCOMPARE(end.signal, 0);
    if (end.said == "skip")
        QSKIP("no file system could be mounted here");
    const QStringList said = QString::fromUtf8(end.said).split(QLatin1Char('\n'));
    QCOMPARE(said.size(), 3);
    QVERIFY2(said[0].contains(qt_error_string(ENOSPC)), qPrintable(said[0]));
    QVERIFY2(!said[0].contains("canceled"), qPrintable(said[0]));
    QCOMPARE(said[1], QString("old file whole"));
    QCOMPARE(said[2], QString("Scanproof.conf"));
#else
    QSKIP("needs a mount namespace");
#endif
}

void TestSettingsStore::staleTemporariesAreRemoved_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ageSecs");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a save killed before its rename") << "Scanproof.conf.aBc123" << 3600 << true;
    QTest::newRow("just over a minute") << "Scanproof.conf.QWERTY" << 90 << true;
    QTest::newRow("another window's save in flight") << "Scanproof.conf.aBc123" << 5 << false;
    QTest::newRow("the damaged copy") << "Scanproof.conf.damaged" << 3600 << false;
    QTest::newRow("the unknown keys' copy") << "Scanproof.conf.unknown" << 3600 << false;
    QTest::newRow("the lock") << "Scanproof.conf.lock" << 3600 << false;
    QTest::newRow("five letters") << "Scanproof.conf.abcde" << 3600 << false;
    QTest::newRow("not letters") << "Scanproof.conf.ab-d_f" << 3600 << false;
    QTest::newRow("another file's") << "Other.conf.aBc123" << 3600 << false;
}

void TestSettingsStore::staleTemporariesAreRemoved() {
    QFETCH(QString, name);
    QFETCH(int, ageSecs);
    QFETCH(bool, removed);
    writeFile(storePath(), "[Global]\nVersion=1\n");
    const QString stray = m_dir->filePath(name);
    {
        QFile f(stray);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Global]\nVers");
        f.flush(); // before the time is set, which a later write would change
        QVERIFY(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs), QFileDevice::FileModificationTime));
    }
    SettingsStore store(storePath());
    QCOMPARE(QFileInfo::exists(stray), !removed);
    QCOMPARE(store.GetSetting("Global", "Version", ""), QString("1"));
}

void TestSettingsStore::cutFileIsKeptAndTold_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("lastRead"); // the last key of Scan0 that is read
    const QByteArray whole = "[Global]\nVersion=1\n\n[Scan0]\nImgFile=a.jpg\nSCAFileDir=\"/home/u/a, b/\"\n"
                             "Col1Top=1234\n";
    QTest::newRow("whole") << whole << false << "Col1Top";
    QTest::newRow("cut in a number") << whole.chopped(3) << true << "SCAFileDir";
    QTest::newRow("cut after the equals sign") << whole.chopped(5) << true << "SCAFileDir";
    QTest::newRow("cut in a key") << whole.chopped(10) << true << "SCAFileDir";
    QTest::newRow("cut in a quoted value") << whole.left(whole.indexOf("a, b")) << true << "ImgFile";
    QTest::newRow("cut in a section header") << whole.left(whole.indexOf("Scan0]")) << true << QString();
    QTest::newRow("cut in the first section")
        << QByteArray("[Global]\nVersion=1\nFormTop=5") << true << QString();
    QTest::newRow("no line break on the last line") << whole.chopped(1) << true << "SCAFileDir";
}

// A file cut short is told of with its copy kept, as a damaged one; what stands before the cut is
// used, the cut line is not (its value may be cut too).
void TestSettingsStore::cutFileIsKeptAndTold() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    QFETCH(QString, lastRead);
    writeFile(storePath(), bytes);
    const QString damaged = storePath() + ".damaged";
    for (int run = 1; run <= 2; ++run) {
        SettingsStore store(storePath());
        QCOMPARE(store.damageNotice().contains(damaged), cut && run == 1);
        if (cut && run == 1)
            QVERIFY2(store.damageNotice().contains("cut short"), qPrintable(store.damageNotice()));
        QCOMPARE(store.GetSetting("Global", "Version", ""), QString("1"));
        QCOMPARE(store.exists("Global", "FormTop"), false);
        const QStringList keys{"ImgFile", "SCAFileDir", "Col1Top"};
        const int read = int(keys.indexOf(lastRead)) + 1;
        for (int i = 0; i < keys.size(); ++i)
            QVERIFY2(store.exists("Scan0", keys[i]) == (i < read), qPrintable(keys[i]));
    }
    QCOMPARE(QFileInfo::exists(damaged), cut);
    if (cut)
        QCOMPARE(readFile(damaged), bytes);
    QCOMPARE(readFile(storePath()), bytes); // reading never changes the file
}

// A file far larger than settings ever are is not read at all, at a cost of many times its size,
// but kept aside; the next save writes a file of the program's own.
void TestSettingsStore::hugeFileIsNotRead() {
    const QByteArray start = "[Global]\nVersion=1\n\n[Junk]\n";
    QByteArray bytes = start;
    const QByteArray line = "Key=" + QByteArray(1000, 'x') + '\n';
    while (bytes.size() <= SettingsStore::MaxFileSize)
        bytes += line;
    writeFile(storePath(), bytes);
    {
        SettingsStore store(storePath());
        QVERIFY2(store.damageNotice().contains("was not read"), qPrintable(store.damageNotice()));
        QVERIFY(store.damageNotice().contains(store.damagedCopyName()));
        QVERIFY(!store.exists("Global", "Version"));
        QCOMPARE(QFileInfo(store.damagedCopyName()).size(), bytes.size());
        QVERIFY(readFile(store.damagedCopyName()) == bytes);
        QVERIFY(SettingsStore(storePath()).damageNotice().isEmpty()); // told once
        store.SaveSetting("Global", "FormTop", "500");
        QString error;
        QVERIFY2(store.sync(error), qPrintable(error));
    }
    QCOMPARE(readFile(storePath()), QByteArray("[Global]\nFormTop=500\n"));
}

// Once the store keeps only known keys, the ones another program writes into the file meanwhile
// are dropped at the save's read too, with their copy kept.
void TestSettingsStore::unknownKeysAreDroppedAtEveryRead() {
    writeFile(storePath(), "[Global]\nVersion=1\nJunk=1\n\n[General]\nTop=2\n\n[Other]\nA=3\n");
    SettingsStore store(storePath());
    QCOMPARE(store.GetSetting("", "Top", ""), QString("2")); // kept while nothing is dropped
    const auto onlyGlobal = [](const QString &s, const QString &k) {
        return s == QLatin1String("Global") &&
               (k == QLatin1String("Version") || k == QLatin1String("FormTop"));
    };
    const QString notice = store.keepOnly(onlyGlobal);
    QVERIFY2(notice.contains("3 settings"), qPrintable(notice));
    QVERIFY(notice.contains(store.unknownCopyName()));
    QCOMPARE(readFile(store.unknownCopyName()),
             QByteArray("[General]\nTop=2\n\n[Global]\nJunk=1\n\n[Other]\nA=3\n"));
    QSettings copy(store.unknownCopyName(), QSettings::IniFormat);
    QCOMPARE(copy.value("Top").toString(), QString("2"));
    QCOMPARE(copy.value("Other/A").toString(), QString("3"));
    QVERIFY(!store.exists("Global", "Junk"));
    QVERIFY(!store.pending()); // dropping alone writes nothing
    // Told once: the same keys dropped again find their copy.
    QVERIFY(SettingsStore(storePath()).keepOnly(onlyGlobal).isEmpty());

    writeFile(storePath(), "[Global]\nVersion=2\nNew=4\n");
    store.SaveSetting("Global", "FormTop", "500");
    QString error;
    QVERIFY2(store.sync(error), qPrintable(error));
    QCOMPARE(readFile(storePath()), QByteArray("[Global]\nVersion=2\nFormTop=500\n"));
    QCOMPARE(readFile(store.unknownCopyName()), QByteArray("[Global]\nNew=4\n"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
