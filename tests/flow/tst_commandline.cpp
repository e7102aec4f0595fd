/*
 * Runs command lines through CommandLine::parse and compares the mode, the file list and the error
 * text it returns, then checks when CommandLine::errorInWindow chooses a window. Both tests are
 * driven by tables: Qt Test calls the _data slot first, then runs the slot of the same name once
 * for each row, which fetches its columns by name. The second test reaches its cases by changing
 * environment variables of the process, so it has to put them back before it compares.
 */
#include "flow/CommandLine.h"

#include <QtTest>

// Table columns hold their values by meta type, so the enum is declared as one to be usable in
// addColumn and QFETCH.
Q_DECLARE_METATYPE(CommandLine::Mode)

// What each command line asks for, and the refusals.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void errorsInAWindowWithoutATerminal_data();
    void errorsInAWindowWithoutATerminal();
};

// The files column is the list expected after parsing, not the one typed: options and their values
// are gone from it. On refused lines the files are still listed, in the order given.
void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Mode>("mode");
    QTest::addColumn<QStringList>("files");
    using M = CommandLine::Mode;
    QTest::newRow("no arguments: the window") << QStringList{} << M::Window << QStringList{};
    QTest::newRow("scan and transcription")
        << QStringList{"a.jpg", "a.SCA"} << M::Window << QStringList{"a.jpg", "a.SCA"};
    // The expected order is the reverse of the given one. The scan comes first whatever the order
    // typed, and parse() relies on that when it takes the first file for the scan.
    QTest::newRow("transcription first, as a file manager may give them")
        << QStringList{"a.VRX", "a.TIFF"} << M::Window << QStringList{"a.TIFF", "a.VRX"};
    QTest::newRow("two transcriptions")
        << QStringList{"b.SCA", "a.SCA"} << M::Error << QStringList{"b.SCA", "a.SCA"};
    QTest::newRow("two scans") << QStringList{"b.gif", "a.jpe"} << M::Error << QStringList{"b.gif", "a.jpe"};
    QTest::newRow("a scan alone: the start screen asks for its transcription")
        << QStringList{"a.jpg"} << M::Window << QStringList{"a.jpg"};
    QTest::newRow("a file that is neither") << QStringList{"a.txt"} << M::Error << QStringList{"a.txt"};
    QTest::newRow("a scan and a file that is neither")
        << QStringList{"a.jpg", "a.txt"} << M::Error << QStringList{"a.jpg", "a.txt"};
    // The option -style takes the next argument with it, so "fusion" must not turn up among the
    // files. --platform=xcb carries its value in the same argument and takes nothing more.
    QTest::newRow("Qt's options are left to Qt")
        << QStringList{"-style", "fusion", "-reverse", "a.jpg", "--platform=xcb", "a.SCA"} << M::Window
        << QStringList{"a.jpg", "a.SCA"};
    QTest::newRow("a transcription alone: its statistics")
        << QStringList{"a.SCA"} << M::Window << QStringList{"a.SCA"};
    QTest::newRow("three files") << QStringList{"a.jpg", "a.SCA", "b.SCA"} << M::Error
                                 << QStringList{"a.jpg", "a.SCA", "b.SCA"};
    // The spelling r.PDF serves twice: it shows that a capital ending is accepted, and parse()
    // compares the pdf name with exactly this text. A further accepted row with --pdf has to use
    // the same name.
    QTest::newRow("check into a pdf")
        << QStringList{"--check", "--pdf", "r.PDF", "a.SCA"} << M::Check << QStringList{"a.SCA"};
    QTest::newRow("pdf of two transcriptions") << QStringList{"--check", "--pdf", "r.pdf", "a.SCA", "b.SCA"}
                                               << M::Error << QStringList{"a.SCA", "b.SCA"};
    // Here a.SCA is the value of --pdf, so only b.SCA counts as a file. The line is refused
    // although one transcription is left to check.
    QTest::newRow("pdf over a transcription")
        << QStringList{"--check", "--pdf", "a.SCA", "b.SCA"} << M::Error << QStringList{"b.SCA"};
    QTest::newRow("pdf without its file")
        << QStringList{"--check", "a.SCA", "--pdf"} << M::Error << QStringList{"a.SCA"};
    QTest::newRow("pdf without check")
        << QStringList{"--pdf", "r.pdf", "a.SCA"} << M::Error << QStringList{"a.SCA"};
    QTest::newRow("check") << QStringList{"--check", "a.SCA", "b.VRX"} << M::Check
                           << QStringList{"a.SCA", "b.VRX"};
    QTest::newRow("check without files") << QStringList{"--check"} << M::Error << QStringList{};
    // The name after --scan goes into the scan member and not into the files, so one transcription
    // remains.
    QTest::newRow("check a scan's print")
        << QStringList{"--check", "--scan", "a.tif", "a.SCA"} << M::Check << QStringList{"a.SCA"};
    QTest::newRow("scan without check")
        << QStringList{"--scan", "a.tif", "a.SCA"} << M::Error << QStringList{"a.SCA"};
    QTest::newRow("scan without its file") << QStringList{"--check", "--scan"} << M::Error << QStringList{};
    QTest::newRow("scan against two transcriptions")
        << QStringList{"--check", "--scan", "a.tif", "a.SCA", "b.SCA"} << M::Error
        << QStringList{"a.SCA", "b.SCA"};
    // Help is chosen although it comes last and the rest would be a valid check; the file is still
    // collected.
    QTest::newRow("help wins") << QStringList{"--check", "a.SCA", "--help"} << M::Help
                               << QStringList{"a.SCA"};
    QTest::newRow("version") << QStringList{"--version"} << M::Version << QStringList{};
    QTest::newRow("-h") << QStringList{"-h"} << M::Help << QStringList{};
    QTest::newRow("-v") << QStringList{"-v"} << M::Version << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << M::Error << QStringList{};
    // The unknown -x takes no value with it: a.SCA stays a file.
    QTest::newRow("unknown single-dash option")
        << QStringList{"-x", "a.SCA"} << M::Error << QStringList{"a.SCA"};
    // After "--" nothing is read as an option, and the "--" itself does not appear among the
    // files.
    QTest::newRow("a file that looks like an option")
        << QStringList{"--check", "--", "-odd.SCA"} << M::Check << QStringList{"-odd.SCA"};
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Mode, mode);
    QFETCH(QStringList, files);
    // The program name stands first, as in a real argument list, and no row expects it among the
    // files.
    const CommandLine c = CommandLine::parse(QStringList{"scanproof"} + arguments);
    QCOMPARE(c.mode, mode);
    QCOMPARE(c.files, files);
    // This works both ways: a refusal must carry a text, and an accepted line must leave it empty.
    QCOMPARE(c.error.isEmpty(), mode != CommandLine::Mode::Error);
    if (mode == CommandLine::Mode::Check && arguments.contains("--pdf"))
        QCOMPARE(c.pdf, QString("r.PDF"));
    if (mode == CommandLine::Mode::Check)
        QCOMPARE(c.scan, arguments.contains("--scan") ? QString("a.tif") : QString());
    // Files that do not go together: the error names what was given and says what is needed.
    if (mode == CommandLine::Mode::Error && !files.isEmpty() && !arguments.join(' ').contains('-')) {
        // A hyphen anywhere in the arguments keeps a row out of here, so errors about options are
        // not held to this wording. For b.SCA and a.SCA the message must contain a.SCA, the last
        // one.
        QVERIFY2(c.error.contains(files.last()), qPrintable(c.error));
        QVERIFY2(c.error.contains("give"), qPrintable(c.error));
    }
    // In a window the files by their kind.
    if (mode == CommandLine::Mode::Window) {
        // For an empty list value(0) gives an empty string, so no arguments means no scan. For
        // a.SCA alone the scan must be empty too.
        QCOMPARE(c.scan, files.value(0).endsWith(".SCA") || files.value(0).endsWith(".VRX") ? QString()
                                                                                            : files.value(0));
        // The empty list is ruled out first because last() must not be called on it. With a.jpg
        // alone the last file is the scan, and the transcription must stay empty.
        QCOMPARE(c.transcription, files.isEmpty() ? QString()
                                  : files.last().endsWith(".SCA") || files.last().endsWith(".VRX")
                                      ? files.last()
                                      : QString());
    }
}

// An error goes to the terminal when there is one, else into a message box where one can be seen.
void TestCommandLine::errorsInAWindowWithoutATerminal_data() {
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("window");
    QTest::newRow("terminal") << true << ""
                              << ":0" << false;
    QTest::newRow("file manager on X") << false << ""
                                       << ":0" << true;
    // A named platform is enough for a window even though DISPLAY is empty.
    QTest::newRow("file manager on xcb") << false << "xcb"
                                         << "" << true;
    QTest::newRow("no screen at all") << false << ""
                                      << "" << false;
    // The platform outweighs the display: with DISPLAY set to :0 the answer is still no window.
    QTest::newRow("offscreen: nobody would see it") << false << "offscreen"
                                                    << ":0" << false;
}

void TestCommandLine::errorsInAWindowWithoutATerminal() {
    QFETCH(bool, terminal);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(bool, window);
    const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM"), savedDisplay = qgetenv("DISPLAY"),
                     savedWayland = qgetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", platform.toUtf8());
    qputenv("DISPLAY", display.toUtf8());
    // A Wayland session on the machine that runs the test must not influence the rows, which
    // describe only the other two variables.
    qunsetenv("WAYLAND_DISPLAY");
    // The answer is kept and compared after the variables are restored, because a failing QCOMPARE
    // leaves the function at once and would skip the restoring.
    const bool inWindow = CommandLine::errorInWindow(terminal);
    qputenv("QT_QPA_PLATFORM", savedPlatform);
    qputenv("DISPLAY", savedDisplay);
    if (!savedWayland.isEmpty())
        qputenv("WAYLAND_DISPLAY", savedWayland);
    QCOMPARE(inWindow, window);
}

// No GUI application is created, so the tests need no screen and no platform plugin is loaded
// while QT_QPA_PLATFORM changes.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
