// The reading engine's English language file when it is not as it should be: the message says what
// is wrong (not there, cannot be read, damaged), and the engine's own lines stay off standard error.

#include "TestSupport.h"

#include "flow/CheckCommand.h"
#include "pagereading/LanguageFile.h"
#include "pagereading/TesseractReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <unistd.h>

using LanguageFile::State;

// Makes State storable in a QVariant, which the addColumn and QFETCH calls for the "state" column
// below need.
Q_DECLARE_METATYPE(LanguageFile::State)

namespace {

// Debian's copy, which tesseract-ocr-eng installs.
const QString RealFile = QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/eng.traineddata");

// TESSDATA_PREFIX for as long as it lives.
class Prefix {
public:
    // The old value is taken in the initialiser list, so it is saved before the body overwrites
    // the variable. encodeName turns the path into the bytes the file system uses.
    explicit Prefix(const QString &folder) : before_(qgetenv("TESSDATA_PREFIX")) {
        qputenv("TESSDATA_PREFIX", QFile::encodeName(folder));
    }
    ~Prefix() {
        // An empty array stands both for a variable that was not set and for one set to nothing,
        // so either way it ends up unset.
        if (before_.isEmpty())
            qunsetenv("TESSDATA_PREFIX");
        else
            qputenv("TESSDATA_PREFIX", before_);
    }

private:
    QByteArray before_;
};

// What the process writes to its standard error (the descriptor, as a library writes) while work runs.
QByteArray standardErrorOf(const std::function<void()> &work) {
    QTemporaryFile capture;
    if (!capture.open())
        qFatal("cannot make the capture file");
    // Text still buffered from before goes to the real standard error; otherwise it would be
    // counted as output of work.
    std::fflush(stderr);
    // The duplicate keeps the real standard error open while descriptor 2 names the capture file;
    // without it there would be nothing to restore.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    work();
    // Whatever work left in the stdio buffer must reach the capture file before the descriptor is
    // put back.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file offset with capture, so the writes left it at the
    // end; reading has to start again from 0.
    capture.seek(0);
    return capture.readAll();
}

bool asRoot() {
    // The effective user is asked for, since that is the one file permissions are checked against.
    return ::geteuid() == 0;
}

} // namespace

// Qt Test runs initTestCase first and cleanupTestCase last, and fills a test's table from its
// _data slot before running its rows. engineRefuses and facts work on real folders under dir_,
// while message works on facts filled in by hand, so its permission rows also run for root.
class TestLanguageFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void engineRefuses_data();
    void engineRefuses();
    void checkCommandTellsOnlyOurLine();
    void facts_data();
    void facts();
    void message_data();
    void message();

private:
    // A folder of the temporary one holding `bytes` as its eng.traineddata (none when null).
    QString folderWith(const QString &name, const QByteArray &bytes);
    QTemporaryDir dir_;
    QByteArray real_;
};

void TestLanguageFile::initTestCase() {
    QVERIFY(dir_.isValid());
    QFile real(RealFile);
    // A missing file is no failure here: real_ stays empty, and engineRefuses_data then skips its
    // test while the others still run.
    if (real.open(QIODevice::ReadOnly))
        real_ = real.readAll();
}

void TestLanguageFile::cleanupTestCase() {
    // Closed folders and files would stop the temporary folder's removal for a user other than root.
    for (const QString &name : QDir(dir_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The folder comes first, because a file's permissions cannot be changed while its folder
        // may not be searched. Where there is no such file the second call just fails, and its
        // result is not looked at.
        QFile::setPermissions(dir_.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(dir_.filePath(name + "/eng.traineddata"), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// An existing folder is used again and its file overwritten, so two tests may ask for the same
// name. Failures end the run through qFatal, since QVERIFY returns without a value and cannot
// stand in a function that returns one.
QString TestLanguageFile::folderWith(const QString &name, const QByteArray &bytes) {
    const QString folder = dir_.filePath(name);
    if (!QDir().mkpath(folder))
        qFatal("cannot make the test folder");
    // Null and empty differ: an empty array still makes a file, of no bytes, and only a null one
    // makes none.
    if (!bytes.isNull()) {
        QFile f(QDir(folder).filePath("eng.traineddata"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the test language file");
    }
    return folder;
}

void TestLanguageFile::engineRefuses_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("rootReads"); // the row shows nothing when run as root
    // QSKIP in a data slot skips the whole test, not one row.
    if (real_.isEmpty())
        QSKIP("Debian's English language file is not installed (tesseract-ocr-eng)");
    QTest::newRow("whole copy") << folderWith("whole", real_) << true << "" << false;
    QTest::newRow("empty") << folderWith("empty", "") << false << "is damaged: it is empty" << false;
    QTest::newRow("cut short") << folderWith("cut", real_.left(real_.size() / 2)) << false << "is damaged"
                               << false;
    QTest::newRow("junk") << folderWith("junk", QByteArray(5000, '\x5a')) << false << "is damaged" << false;
    QTest::newRow("not there") << folderWith("none", QByteArray()) << false << "is not in" << false;
    // Permissions are taken away only after the file is written, as folderWith could not write it
    // otherwise.
    const QString unreadable = folderWith("unreadable", real_);
    QFile::setPermissions(unreadable + "/eng.traineddata", {});
    QTest::newRow("file may not be read")
        << unreadable << false << "eng.traineddata (TESSDATA_PREFIX) cannot be read" << true;
    const QString closed = folderWith("closed", real_);
    QFile::setPermissions(closed, {});
    QTest::newRow("folder may not be searched")
        << closed << false << "(TESSDATA_PREFIX) cannot be read" << true;
}

void TestLanguageFile::engineRefuses() {
    QFETCH(QString, folder);
    QFETCH(bool, started);
    QFETCH(QString, says);
    QFETCH(bool, rootReads);
    if (rootReads && asRoot())
        QSKIP("root reads every file whatever its permissions (the message is checked from the facts)");
    // A named variable, so the setting lasts until the end of the test; an unnamed temporary would
    // be undone before the engine is asked.
    const Prefix prefix(folder);
    QString why;
    bool available = false;
    const QByteArray engineLines = standardErrorOf([&] { available = TesseractReader::available(&why); });
    QVERIFY2(engineLines.isEmpty(), engineLines.constData());
    QCOMPARE(available, started);
    QVERIFY2(why.contains(says), qPrintable(why));
    if (!started)
        QVERIFY2(why.startsWith("the print cannot be read: "), qPrintable(why));
}

// `--check --scan` with a damaged language file: our one line, and none of the engine's.
void TestLanguageFile::checkCommandTellsOnlyOurLine() {
    const Prefix prefix(folderWith("empty", ""));
    QString outText, errText;
    // A value to tell whether run's result was ever assigned; the last check expects another.
    int status = -1;
    const QByteArray engineLines = standardErrorOf([&] {
        // The command's own text goes into these strings, not to the descriptor, so it does not
        // show up in the captured lines.
        QTextStream out(&outText), err(&errText);
        status = CheckCommand::run(
            {QStringLiteral(SCANPROOF_SAMPLES "/1866B3-0244.SCA")}, out, err, CheckCommand::PdfOutput{},
            CheckCommand::ScanInput{QStringLiteral(SCANPROOF_SAMPLES "/1866B3-0244.jpg"),
                                    dir_.filePath("settings.ini")});
    });
    QVERIFY2(engineLines.isEmpty(), engineLines.constData());
    QCOMPARE(errText.count('\n'), 1);
    QVERIFY2(errText.contains("eng.traineddata (TESSDATA_PREFIX) is damaged: it is empty"),
             qPrintable(errText));
    QVERIFY2(outText.contains("is damaged: it is empty"), qPrintable(outText)); // in the report's section
    QVERIFY(status != -1);
}

void TestLanguageFile::facts_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<State>("state");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("rootReads");
    QTest::newRow("a file") << folderWith("five", "12345") << State::Present << qint64(5) << false;
    QTest::newRow("empty") << folderWith("nothing", "") << State::Present << qint64(0) << false;
    QTest::newRow("not there") << folderWith("absent", QByteArray()) << State::Missing << qint64(0) << false;
    QTest::newRow("no folder") << dir_.filePath("no-such-folder") << State::NoFolder << qint64(0) << false;
    // Uses the file made by the "a file" row above, which therefore has to come first: the path
    // exists but is no folder.
    QTest::newRow("a file for a folder")
        << dir_.filePath("five/eng.traineddata") << State::NoFolder << qint64(0) << false;
    // Null bytes leave the name free, so that mkdir can take it for a folder.
    const QString folderNamed = folderWith("folder-named", QByteArray());
    QDir(folderNamed).mkdir("eng.traineddata");
    QTest::newRow("a folder of the file's name") << folderNamed << State::NotAFile << qint64(0) << false;
    const QString unreadable = folderWith("no-read", "12345");
    QFile::setPermissions(unreadable + "/eng.traineddata", {});
    // The file holds five bytes, but a size of 0 is expected when it cannot be read.
    QTest::newRow("file may not be read") << unreadable << State::Unreadable << qint64(0) << true;
    const QString closed = folderWith("no-search", "12345");
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner); // listed, not searched
    QTest::newRow("folder may not be searched") << closed << State::FolderClosed << qint64(0) << true;
}

void TestLanguageFile::facts() {
    QFETCH(QString, folder);
    QFETCH(State, state);
    QFETCH(qint64, size);
    QFETCH(bool, rootReads);
    if (rootReads && asRoot())
        QSKIP("root reads every file whatever its permissions (the message is checked from the facts)");
    const LanguageFile::Facts f = LanguageFile::look(folder, true);
    QCOMPARE(f.state, state);
    QCOMPARE(f.size, size);
    // look was given true as its second argument, and named has to come back set in every state.
    QVERIFY(f.named);
}

// Each state its own message, naming the file once; the folder the engine chose itself is not
// taken for TESSDATA_PREFIX.
void TestLanguageFile::message_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("says");
    QTest::newRow("not there")
        << State::Missing << qint64(0) << true
        << "eng.traineddata is not in /t/d (TESSDATA_PREFIX); install tesseract-ocr-eng";
    QTest::newRow("not in the engine's place") << State::Missing << qint64(0) << false
                                               << "eng.traineddata is not in /t/d; install tesseract-ocr-eng";
    QTest::newRow("no folder") << State::NoFolder << qint64(0) << true
                               << "the folder /t/d (TESSDATA_PREFIX), where the English language file "
                                  "eng.traineddata should be, does not exist";
    // This is only part of the message: the test also wants the file's name once, and this part
    // does not hold it.
    QTest::newRow("folder may not be searched")
        << State::FolderClosed << qint64(0) << true << "the folder /t/d (TESSDATA_PREFIX) cannot be read";
    QTest::newRow("file may not be read")
        << State::Unreadable << qint64(0) << true << "/t/d/eng.traineddata (TESSDATA_PREFIX) cannot be read";
    QTest::newRow("a folder of its name")
        << State::NotAFile << qint64(0) << false << "/t/d/eng.traineddata is not a file";
    QTest::newRow("empty") << State::Present << qint64(0) << true
                           << "/t/d/eng.traineddata (TESSDATA_PREFIX) is damaged: it is empty";
    // Present covers two messages, told apart by size: 0 bytes is called empty, as in the row
    // above, and 2000000 bytes is called refused by the engine.
    QTest::newRow("refused by the engine")
        << State::Present << qint64(2000000) << false
        << "/t/d/eng.traineddata is damaged: the reading engine refuses it";
}

void TestLanguageFile::message() {
    QFETCH(State, state);
    QFETCH(qint64, size);
    QFETCH(bool, named);
    QFETCH(QString, says);
    // Nothing is read from disk, so /t/d need not exist.
    LanguageFile::Facts f;
    f.folder = "/t/d";
    f.named = named;
    f.state = state;
    f.size = size;
    const QString why = LanguageFile::whyNotStarted(f);
    QVERIFY2(why.startsWith("the print cannot be read: "), qPrintable(why));
    QVERIFY2(why.contains(says), qPrintable(why));
    QCOMPARE(why.count("eng.traineddata"), 1);
    // Checked both ways: the mark must be there when named is true and absent when it is false.
    QCOMPARE(why.contains("(TESSDATA_PREFIX)"), named);
    QVERIFY(!why.contains("found no"));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestLanguageFile)
#include "tst_languagefile.moc"
