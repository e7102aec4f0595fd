#include "flow/CommandLine.h"

#include <QtTest>

Q_DECLARE_METATYPE(CommandLine::Mode)

// What each command line asks for, and the refusals.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Mode>("mode");
    QTest::addColumn<QStringList>("files");
    using M = CommandLine::Mode;
    QTest::newRow("no arguments: the window") << QStringList{} << M::Window << QStringList{};
    QTest::newRow("scan and transcription")
        << QStringList{"a.jpg", "a.SCA"} << M::Window << QStringList{"a.jpg", "a.SCA"};
    QTest::newRow("transcription first, as a file manager may give them")
        << QStringList{"a.VRX", "a.TIFF"} << M::Window << QStringList{"a.TIFF", "a.VRX"};
    QTest::newRow("two transcriptions stay in their order")
        << QStringList{"b.SCA", "a.SCA"} << M::Window << QStringList{"b.SCA", "a.SCA"};
    QTest::newRow("two scans stay in their order")
        << QStringList{"b.gif", "a.jpe"} << M::Window << QStringList{"b.gif", "a.jpe"};
    QTest::newRow("a scan alone") << QStringList{"a.jpg"} << M::Error << QStringList{"a.jpg"};
    QTest::newRow("a transcription alone: its statistics")
        << QStringList{"a.SCA"} << M::Window << QStringList{"a.SCA"};
    QTest::newRow("three files") << QStringList{"a.jpg", "a.SCA", "b.SCA"} << M::Error
                                 << QStringList{"a.jpg", "a.SCA", "b.SCA"};
    QTest::newRow("check into a pdf")
        << QStringList{"--check", "--pdf", "r.PDF", "a.SCA"} << M::Check << QStringList{"a.SCA"};
    QTest::newRow("pdf of two transcriptions") << QStringList{"--check", "--pdf", "r.pdf", "a.SCA", "b.SCA"}
                                               << M::Error << QStringList{"a.SCA", "b.SCA"};
    QTest::newRow("pdf over a transcription")
        << QStringList{"--check", "--pdf", "a.SCA", "b.SCA"} << M::Error << QStringList{"b.SCA"};
    QTest::newRow("pdf without its file")
        << QStringList{"--check", "a.SCA", "--pdf"} << M::Error << QStringList{"a.SCA"};
    QTest::newRow("pdf without check")
        << QStringList{"--pdf", "r.pdf", "a.SCA"} << M::Error << QStringList{"a.SCA"};
    QTest::newRow("check") << QStringList{"--check", "a.SCA", "b.VRX"} << M::Check
                           << QStringList{"a.SCA", "b.VRX"};
    QTest::newRow("check without files") << QStringList{"--check"} << M::Error << QStringList{};
    QTest::newRow("help wins") << QStringList{"--check", "a.SCA", "--help"} << M::Help
                               << QStringList{"a.SCA"};
    QTest::newRow("version") << QStringList{"--version"} << M::Version << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << M::Error << QStringList{};
    QTest::newRow("a file that looks like an option")
        << QStringList{"--check", "--", "-odd.SCA"} << M::Check << QStringList{"-odd.SCA"};
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Mode, mode);
    QFETCH(QStringList, files);
    const CommandLine c = CommandLine::parse(QStringList{"scanproof"} + arguments);
    QCOMPARE(c.mode, mode);
    QCOMPARE(c.files, files);
    QCOMPARE(c.error.isEmpty(), mode != CommandLine::Mode::Error);
    if (mode == CommandLine::Mode::Check && arguments.contains("--pdf"))
        QCOMPARE(c.pdf, QString("r.PDF"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
