// What cmake --install puts down: the program, the desktop entry with the file types it opens,
// the icons, the transcription types and the AppStream description, each in its standard place
// and passing its validator (a validator that is not installed skips its check).

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The desktop entry, the metainfo, the MIME package and the icons are all named after this, and
// the entry's Icon key must equal it.
const QString AppId = QStringLiteral("org.scanproof.Scanproof");

// The default of -1 means that the program gave no exit code of its own, so a check for 0 fails
// without a separate case.
struct Ran {
    int status = -1;
    QString output;
};

// Runs a program to its end and returns its exit code with everything it printed, for use in
// failure messages.
Ran run(const QString &program, const QStringList &arguments) {
    QProcess p;
    // Error output joins standard output, so a tool's complaint is in the text whichever stream it
    // uses.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // False both when the program could not be started and when two minutes ran out. A process
    // still running is killed when p is destroyed.
    if (!p.waitForFinished(120000))
        return {};
    // After a crash the exit code means nothing, so it is replaced by -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

} // namespace

// Qt Test calls initTestCase once, before the other tests, and they all look at the one tree it
// installed. If it fails, they are not run.
class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filesInTheirPlaces_data();
    void filesInTheirPlaces();
    void iconsInEverySize();
    void desktopEntryOpensScansAndTranscriptions();
    void validators_data();
    void validators();
    void checkIntoPdfSaysNothingOnStderr();
    void manualPictures();
    void manualPage_data();
    void manualPage();
    void transcriptionTypesByName_data();
    void transcriptionTypesByName();

private:
    // Holds the installed tree for as long as the test object lives. Two tests also write into it:
    // the PDF report and the compiled MIME database.
    QTemporaryDir prefix_;
    QString path(const QString &relative) const { return QDir(prefix_.path()).filePath(relative); }
};

void TestInstall::initTestCase() {
    QVERIFY(prefix_.isValid());
    // Installs from the build tree, which must therefore be built already. The prefix on the
    // command line replaces the configured one, so nothing goes into the system.
    const Ran r = run(QStringLiteral(SCANPROOF_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(SCANPROOF_BINARY_DIR),
                       QStringLiteral("--prefix"), prefix_.path()});
    QVERIFY2(r.status == 0, qPrintable(r.output));
}

void TestInstall::filesInTheirPlaces_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("program") << "bin/scanproof";
    QTest::newRow("desktop entry") << "share/applications/" + AppId + ".desktop";
    QTest::newRow("metainfo") << "share/metainfo/" + AppId + ".metainfo.xml";
    QTest::newRow("file types") << "share/mime/packages/" + AppId + ".xml";
    QTest::newRow("icon") << "share/icons/hicolor/48x48/apps/" + AppId + ".png";
    QTest::newRow("manual page") << "share/man/man1/scanproof.1.gz";
    QTest::newRow("copyright") << "share/doc/scanproof/copyright";
    QTest::newRow("changelog") << "share/doc/scanproof/changelog.Debian.gz";
    QTest::newRow("README") << "share/doc/scanproof/README.md";
    QTest::newRow("manual") << "share/doc/scanproof/MANUAL.md";
    QTest::newRow("lintian overrides") << "share/lintian/overrides/scanproof";
}

// Tests presence only; what is in the files is the business of the tests below.
void TestInstall::filesInTheirPlaces() {
    QFETCH(QString, file);
    QVERIFY2(QFile::exists(path(file)), qPrintable(file));
}

void TestInstall::iconsInEverySize() {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(path(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId)));
        // A missing or unreadable file gives a null image of size 0x0, so this stops the test
        // before a pixel is asked for.
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: some pixels are opaque and some are not.
        QVERIFY(icon.hasAlphaChannel());
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 0);
        // The top right corner must be fully transparent, at (15, 0) for size 16, while the centre
        // at (8, 8) must show something.
        QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    }
}

void TestInstall::desktopEntryOpensScansAndTranscriptions() {
    // Read by hand: QSettings would take the ";" between the types for a comment.
    QFile file(path("share/applications/" + AppId + ".desktop"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> entry;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Splits at the first "=", so a value may contain more of them. Group headers and blank
        // lines have none and are passed over. Groups aren't kept apart: a key that comes again in
        // a later group replaces the first.
        const int eq = line.indexOf('=');
        if (eq > 0)
            entry.insert(line.left(eq), line.mid(eq + 1));
    }
    // Files reach the program as arguments, the scan and the transcription in either order.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("scanproof %F"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), AppId);
    // Lists in desktop entries usually end with ";", which would otherwise give an empty last
    // type.
    const QStringList types = entry.value(QStringLiteral("MimeType")).split(';', Qt::SkipEmptyParts);
    for (const char *t :
         {"image/jpeg", "image/gif", "image/tiff", "text/x-scanproof-sca", "text/x-scanproof-vrx"})
        QVERIFY2(types.contains(QLatin1String(t)), t);
}

void TestInstall::validators_data() {
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop entry") << "desktop-file-validate"
                                   << QStringList{path("share/applications/" + AppId + ".desktop")};
    // Without network access the result depends on the file alone, not on whether its links can be
    // reached.
    QTest::newRow("metainfo") << "appstreamcli"
                              << QStringList{"validate", "--no-net",
                                             path("share/metainfo/" + AppId + ".metainfo.xml")};
}

void TestInstall::validators() {
    QFETCH(QString, validator);
    QFETCH(QStringList, arguments);
    // Searches the PATH and gives an empty string if nothing is found, which leads to a skip and
    // not a failure.
    const QString program = QStandardPaths::findExecutable(validator);
    if (program.isEmpty())
        QSKIP(qPrintable(validator + QStringLiteral(" is not installed (tools/deps.sh installs it)")));
    const Ran r = run(program, arguments);
    QVERIFY2(r.status == 0, qPrintable(r.output));
}

// Run where there is no session (no display, no XDG_RUNTIME_DIR), as a script or a cron job would:
// the report's PDF is written and Qt has nothing to warn about.
void TestInstall::checkIntoPdfSaysNothingOnStderr() {
    // Set up by hand instead of through run(), which has no way to change the environment and
    // merges the error output that must be looked at alone here.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept. QT_QPA_PLATFORM goes too, so that the program has to
    // manage without a platform chosen for it by the test run.
    for (const char *name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    const QString pdf = path(QStringLiteral("report.pdf"));
    p.start(path(QStringLiteral("bin/scanproof")), {QStringLiteral("--check"), QStringLiteral("--pdf"), pdf,
                                                    QStringLiteral(SCANPROOF_SAMPLES "/1866B3-0244.SCA")});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Both 0 and 1 count as a completed check; another code means that it did not get that far.
    QVERIFY2(p.exitCode() == 0 || p.exitCode() == 1, qPrintable(QString::number(p.exitCode())));
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()), QString());
    // The size of a missing file is 0 too, so this covers both a report not written and an empty
    // one.
    QVERIFY(QFile(pdf).size() > 0);
}

// The installed manual's pictures are where its links point.
void TestInstall::manualPictures() {
    QFile manual(path(QStringLiteral("share/doc/scanproof/MANUAL.md")));
    QVERIFY(manual.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(manual.readAll());
    // Matches Markdown pictures and captures the target: "![Start](pictures/start.png)" gives
    // "pictures/start.png". Ordinary links lack the "!" and are left out.
    QRegularExpressionMatchIterator links =
        QRegularExpression(QStringLiteral("!\\[[^]]*\\]\\(([^)]+)\\)")).globalMatch(text);
    int pictures = 0;
    while (links.hasNext()) {
        const QString target = links.next().captured(1);
        // Targets are taken relative to the manual's own folder, as a Markdown viewer would take
        // them.
        QVERIFY2(QFile::exists(path(QStringLiteral("share/doc/scanproof/") + target)), qPrintable(target));
        ++pictures;
    }
    // Without a single match the loop would check nothing and the test would pass.
    QVERIFY(pictures > 0);
}

// The texts are sought in the page's roff source, not in its formatted form, so hyphens are
// written "\-" and a heading of two words has quotes.
void TestInstall::manualPage_data() {
    QTest::addColumn<QString>("section");
    for (const char *section : {".SH SYNOPSIS", ".SH DESCRIPTION", ".SH MODES", ".SH \"EXIT STATUS\"",
                                ".SH FILES", ".SH ENVIRONMENT", "Scanproof.conf", "\\-\\-check", "\\-style"})
        QTest::newRow(section) << QString::fromLatin1(section);
}

// Made from --help with the sections it lacks, and compressed.
void TestInstall::manualPage() {
    QFETCH(QString, section);
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    if (gzip.isEmpty())
        QSKIP("gzip is not installed");
    QProcess p;
    // -dc writes the unpacked page to standard output and leaves the installed file as it is.
    p.start(gzip, {QStringLiteral("-dc"), path(QStringLiteral("share/man/man1/scanproof.1.gz"))});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString page = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(page.contains(section), qPrintable(section));
}

// Upper and lower case are separate rows because each must have its own pattern in the glob list.
void TestInstall::transcriptionTypesByName_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("type");
    QTest::newRow("SCA") << "*.SCA"
                         << "text/x-scanproof-sca";
    QTest::newRow("sca") << "*.sca"
                         << "text/x-scanproof-sca";
    QTest::newRow("VRX") << "*.VRX"
                         << "text/x-scanproof-vrx";
    QTest::newRow("vrx") << "*.vrx"
                         << "text/x-scanproof-vrx";
}

// The definition as shared-mime-info compiles it: update-mime-database rejects a malformed file,
// and its glob list must give each transcription name its type.
void TestInstall::transcriptionTypesByName() {
    QFETCH(QString, pattern);
    QFETCH(QString, type);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (program.isEmpty())
        QSKIP("update-mime-database is not installed (tools/deps.sh installs shared-mime-info)");
    const QString mime = path(QStringLiteral("share/mime"));
    // The first row to get here compiles the database inside the prefix; the later rows find
    // globs2 and use it again.
    if (!QFile::exists(mime + QStringLiteral("/globs2"))) {
        const Ran r = run(program, {mime});
        // The printed text is searched as well as the status, so an error reported along with exit
        // code 0 still fails.
        QVERIFY2(r.status == 0 && !r.output.contains(QLatin1String("Error")), qPrintable(r.output));
    }
    QFile globs(mime + QStringLiteral("/globs2"));
    QVERIFY(globs.open(QIODevice::ReadOnly | QIODevice::Text));
    bool found = false;
    while (!globs.atEnd()) {
        // A line of globs2 is weight, type and pattern, as in "50:text/x-scanproof-sca:*.SCA".
        // Further fields may follow, so three is a minimum, and it must be tested before f[1] and
        // f[2] are read.
        const QStringList f = QString::fromUtf8(globs.readLine()).trimmed().split(':');
        if (f.size() >= 3 && f[1] == type && f[2] == pattern)
            found = true;
    }
    QVERIFY2(found, qPrintable(pattern + " -> " + type));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
