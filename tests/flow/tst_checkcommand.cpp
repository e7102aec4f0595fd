/*
 * Runs the command-line check inside the test process and compares its exit status, standard
 * output and standard error with fixtures, literal texts and a report composed directly. Plain
 * cases go through the run helper; cases with a PDF or a scan call CheckCommand::run themselves,
 * with a recording printer where a saved report must be examined. A temporary folder is shared:
 * initTestCase puts an over-long file and a named pipe there, and later tests add their own files
 * through write. The expected statuses are 0 for a clean report, 1 for one with findings or a
 * reader warning, 2 for a file that cannot be read and 3 for a PDF that cannot be written.
 */
#include "flow/CheckCommand.h"
#include "flow/ConsoleText.h"

#include "TestSupport.h"
#include "checks/ReportLines.h"
#include "platform/RecordingReportPrinter.h"
#include "platform/ScriptedPrompt.h"
#include "presentation/PageTitle.h"
#include "transcription/PeriodLayouts.h"
#include "transcription/TranscriptionReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <sys/stat.h>

// The window-less report: its text, what goes to standard error, and the exit status.
class TestCheckCommand : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot before the others, and a slot ending in _data supplies the rows for
    // the test of the same name, so these names matter as much as the code.
    void initTestCase();
    void exitStatus_data();
    void exitStatus();
    void cleanReportIsTheReportWithAnswerNo();
    void thirdColumnQuestionAnsweredFromTheLine();
    void filesSeparatedByOneBlankLine();
    void sameLinesAsTheReport_data();
    void sameLinesAsTheReport();
    void pdfHasTheLinesPrinted();
    void pdfNotWritten_data();
    void pdfNotWritten();
    void controlCharactersShownAsMarks();
    void controlMarks_data();
    void controlMarks();
    void hostileNames_data();
    void hostileNames();
    void qtMessagesShownAsMarks();

private:
    QString write(const QString &name, const QByteArray &bytes);
    int run(const QStringList &files, QString &out, QString &err);
    // Lives as long as the test object and is deleted with its contents, so files made here need
    // no clean-up of their own.
    QTemporaryDir dir_;
};

void TestCheckCommand::initTestCase() {
    QVERIFY(dir_.isValid());
    QByteArray big;
    // One record more than the 1000 named in the expected message, so this is the smallest file
    // that breaks the limit.
    for (int i = 0; i < 1001; ++i)
        big += "SMITH,John,Leeds,9b,1\r\n";
    write("1001lines.SCA", big);
    // No writer ever opens this pipe, so an ordinary blocking open for reading would hang the test
    // run. encodeName gives the system call the byte form that QFile itself uses for the path.
    QVERIFY(::mkfifo(QFile::encodeName(dir_.filePath("pipe.SCA")).constData(), 0600) == 0);
}

// Returns the full path of the file, or a null string if it cannot be opened. The file is not
// opened in text mode, so CR LF pairs and control bytes arrive as given, and the QFile destructor
// closes it before the caller uses the path.
QString TestCheckCommand::write(const QString &name, const QByteArray &bytes) {
    QFile f(dir_.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return f.fileName();
}

// The streams append to the strings, so a string passed to a second run still holds the text of
// the first unless the caller clears it.
int TestCheckCommand::run(const QStringList &files, QString &out, QString &err) {
    QTextStream o(&out), e(&err);
    return CheckCommand::run(files, o, e);
}

// The rows are built after initTestCase has run, which is why they can name the pipe and the
// 1001-record file.
void TestCheckCommand::exitStatus_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errContains");
    const auto data = [](const char *n) { return TestSupport::dataPath(n); };
    QTest::newRow("clean") << QStringList{data("1925M2-0100.SCA")} << 0 << "";
    QTest::newRow("query and names out of order") << QStringList{data("1866B3-0244.SCA")} << 1 << "";
    QTest::newRow("age of 110") << QStringList{data("1900D1-0012.SCA")} << 1 << "";
    // The reader's message goes to standard error, yet the status is 1 and not 2: a warning is not
    // a failure to read.
    QTest::newRow("reader warning") << QStringList{data("empty.SCA")} << 1 << "Suspect file";
    // The reason goes on the file's name as a clause, in the style of the window's message.
    QTest::newRow("missing") << QStringList{data("no-such-file.SCA")} << 2
                             << "no-such-file.SCA: the transcription file " + data("no-such-file.SCA") +
                                    " does not exist\n";
    QTest::newRow("folder") << QStringList{TestSupport::dataPath("")} << 2 << "folder";
    // Neither waited for nor read for ever.
    QTest::newRow("pipe") << QStringList{dir_.filePath("pipe.SCA")} << 2
                          << "pipe.SCA: " + dir_.filePath("pipe.SCA") +
                                 " is a device or a pipe, not a transcription file\n";
    // The path is expected twice, first as the name before the colon and again inside the reason.
    QTest::newRow("/dev/zero") << QStringList{"/dev/zero"} << 2
                               << "/dev/zero: /dev/zero is a device or a pipe, not a transcription file\n";
    QTest::newRow("over the line limit")
        << QStringList{dir_.filePath("1001lines.SCA")} << 2 << "You've exceeded the limit of 1000 records";
    // The files alone would give 1, 2 and 0. With the worst one in the middle, neither the first
    // file's status nor the last one's could pass for the result.
    QTest::newRow("worst status wins")
        << QStringList{data("1866B3-0244.SCA"), data("no-such-file.SCA"), data("1925M2-0100.SCA")} << 2 << "";
}

void TestCheckCommand::exitStatus() {
    QFETCH(QStringList, files);
    QFETCH(int, status);
    QFETCH(QString, errContains);
    QString out, err;
    QCOMPARE(run(files, out, err), status);
    QVERIFY2(err.contains(errContains), qPrintable(err));
}

void TestCheckCommand::cleanReportIsTheReportWithAnswerNo() {
    // The output is compared with this fixture as a whole, so a change to the report's wording or
    // spacing needs the fixture changed too.
    QFile expected(TestSupport::dataPath("1925M2-0100.check.txt"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QString out, err;
    const QString file = TestSupport::dataPath("1925M2-0100.SCA");
    QCOMPARE(run({file}, out, err), 0);
    // The fixture was made from the repository's top folder.
    QCOMPARE(out, QString::fromUtf8(expected.readAll()).replace("tests/data/1925M2-0100.SCA", file));
    QVERIFY(err.isEmpty());
}

void TestCheckCommand::thirdColumnQuestionAnsweredFromTheLine() {
    // A birth index of 1890 has no third column, but this file's first entry carries a sixth field.
    const QString file = write("1890B2-0010.SCA", "+INFO,a,b,c,BIRTHS,\r\n+S,1890,Jun\r\n"
                                                  "ADAMS,John,SMITH,Leeds,9b,12\r\n");
    QString out, err;
    run({file}, out, err);
    // The question appears on standard error as text; nothing here supplies an answer to it. The
    // suspect-age heading in the report then shows that the third column was taken as present.
    QVERIFY2(err.contains("Is this a Death index or ..."), qPrintable(err));
    QVERIFY2(out.contains("  Suspect age at death ..."), qPrintable(out)); // listed only with a third column
}

void TestCheckCommand::filesSeparatedByOneBlankLine() {
    const QString a = TestSupport::dataPath("1925M2-0100.SCA");
    QString one, two, err;
    run({a}, one, err);
    run({a, a}, two, err);
    // The blank line between reports is the one each report starts with. A first report ending in
    // "x\n" followed by "\nScanproof" gives exactly one empty line, so no separator may be added
    // and no report may end with a blank.
    QCOMPARE(two, one + one);
    QVERIFY(one.startsWith("\nScanproof Report for "));
    QVERIFY(!one.endsWith("\n\n"));
}

void TestCheckCommand::sameLinesAsTheReport_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("clean") << TestSupport::dataPath("1925M2-0100.SCA");
    QTest::newRow("query and names out of order") << TestSupport::dataPath("1866B3-0244.SCA");
    QTest::newRow("age of 110") << TestSupport::dataPath("1900D1-0012.SCA");
}

// The command's text is the report of the statistics' Print (answer No), without its closing blank.
void TestCheckCommand::sameLinesAsTheReport() {
    // Builds the expected lines without the command: read the transcription, look up its layout,
    // compose the report, turn it into plain text. The layout lookup takes the transcription that
    // was read, so it must come after the reading.
    QFETCH(QString, file);
    Transcription m;
    m.TransFile = file;
    QString path = file;
    ScriptedPrompt prompt;
    QCOMPARE(TranscriptionReader::ReadTranscription(m, path, prompt, PageTitle).status,
             TranscriptionReader::ReadResult::Read);
    // Reading asked nothing, so the two reports cannot differ because of an answer given to a
    // prompt.
    QVERIFY(prompt.asked.isEmpty());
    PeriodLayout layout;
    PeriodLayouts::LookupPeriodLayout(m, layout);
    QStringList report = ReportPlainText(ComposeReport(m, layout, ReportScope::FileHeader)).split('\n');
    // A text "a\nb\n" splits into a, b and an empty last piece. That piece is dropped here, and
    // the output loses its final newline below, so both lists hold just a and b.
    QCOMPARE(report.takeLast(), QString());

    QString out, err;
    run({file}, out, err);
    QVERIFY(out.endsWith('\n'));
    out.chop(1);
    QCOMPARE(out.split('\n'), report);
}

void TestCheckCommand::pdfHasTheLinesPrinted() {
    RecordingReportPrinter printer;
    // A fixed time is handed in, so the report does not depend on the clock.
    const QDateTime now(QDate(2024, 5, 6), QTime(10, 30));
    const QString file = TestSupport::dataPath("1925M2-0100.SCA");
    QString out, err;
    QTextStream o(&out), e(&err);
    QCOMPARE(CheckCommand::run({file}, o, e, CheckCommand::PdfOutput{"/r/out.pdf", &printer, now}), 0);
    QCOMPARE(printer.saved.size(), 1);
    QCOMPARE(printer.saved[0].path, QString("/r/out.pdf"));
    // A copy, because the "Printed" line is taken off before the comparison; only the saved report
    // carries it, not the printed text.
    QVector<ReportLine> lines = printer.saved[0].lines;
    QVERIFY(lines.last().text.startsWith("Printed "));
    lines.removeLast();
    // The paper ends with its closing blank, which the command line leaves off.
    QCOMPARE(ReportPlainText(lines), out);
    QVERIFY(printer.saved[0].title.startsWith("Scanproof Report for "));
}

void TestCheckCommand::pdfNotWritten_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("printerFails");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("attempts");
    // Nothing was read, so the printer must not be called at all: no attempts, and the status
    // stays 2.
    QTest::newRow("unreadable transcription: no pdf") << "no-such-file.SCA" << false << 2 << 0;
    // The transcription itself is clean, so the 3 comes from the PDF alone. The recording printer
    // counts the attempt even though it fails.
    QTest::newRow("the pdf cannot be written") << "1925M2-0100.SCA" << true << 3 << 1;
}

void TestCheckCommand::pdfNotWritten() {
    QFETCH(QString, file);
    QFETCH(bool, printerFails);
    QFETCH(int, status);
    QFETCH(int, attempts);
    RecordingReportPrinter printer;
    if (printerFails)
        printer.saveOutcome = {ReportPrinter::Outcome::Failed, "No space left on device"};
    QString out, err;
    QTextStream o(&out), e(&err);
    QCOMPARE(CheckCommand::run({TestSupport::dataPath(file)}, o, e,
                               CheckCommand::PdfOutput{"/r/out.pdf", &printer, QDateTime()}),
             status);
    QCOMPARE(printer.saved.size(), attempts);
    if (printerFails)
        QVERIFY(err.contains("/r/out.pdf: the report could not be written: No space left on device"));
}

// NUL, ESC and the rest reach the terminal as marks, not as themselves; the PDF keeps the text.
void TestCheckCommand::controlCharactersShownAsMarks() {
    QByteArray bytes = "+INFO,a,b,c,BIRTHS,cp1252\r\n+S,1870,Mar\r\nADAMS,John,Leeds,9b,12\r\n"
                       "BR@OWN*,Ma\x1b[31mry,Leeds,9b,12\r\nCLARK,\"Ann\x07,Leeds,9b,12\r\n";
    // The @ stands in for NUL while the bytes are a C string, since building a QByteArray from a
    // literal stops at the first NUL. It is swapped only once the length is known.
    const QString file = write("1870B1-0005.SCA", bytes.replace('@', '\0'));
    RecordingReportPrinter printer;
    QString out, err;
    QTextStream o(&out), e(&err);
    QCOMPARE(CheckCommand::run({file}, o, e, CheckCommand::PdfOutput{"/r/out.pdf", &printer, QDateTime()}),
             1);
    const QString mark(QChar::ReplacementCharacter);
    QVERIFY2(out.contains("      4 BR" + mark + "OWN*,Ma" + mark + "[31mry,Leeds,9b,12\n"), qPrintable(out));
    QVERIFY2(err.contains("in line  5 - CLARK,\"Ann" + mark + ",Leeds,9b,12\n"), qPrintable(err));
    // The category covers the C0 controls, delete and the C1 range, so a carriage return or a tab
    // would fail here as well.
    for (const QString &text : {out, err})
        for (const QChar c : text)
            QVERIFY2(c.category() != QChar::Other_Control || c == '\n',
                     qPrintable(QString::number(c.unicode())));
    QCOMPARE(printer.saved.size(), 1);
    bool raw = false;
    // The length of 17 is given because the text holds a NUL, at which a plain literal would be
    // cut to "BR".
    for (const ReportLine &l : printer.saved[0].lines)
        raw = raw || l.text.contains(QString::fromLatin1("BR\0OWN*,Ma\x1b[31mry", 17));
    QVERIFY(raw);
}

void TestCheckCommand::controlMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString mark(QChar::ReplacementCharacter);
    // The explicit length keeps the NUL and the b after it in the test text.
    QTest::newRow("NUL") << QString::fromLatin1("a\0b", 3) << "a" + mark + "b";
    QTest::newRow("tab, bell, escape, delete") << "\t\a\x1b\x7f" << mark + mark + mark + mark;
    // The five bytes Windows-1252 leaves undefined are read as C1 controls.
    QTest::newRow("C1 controls") << QString(QChar(0x81)) + QChar(0x9D) << mark + mark;
    QTest::newRow("line ends kept") << "a\nb\n"
                                    << "a\nb\n";
    QTest::newRow("print kept") << QString::fromUtf8("é€•‘’ ~") << QString::fromUtf8("é€•‘’ ~");
}

void TestCheckCommand::controlMarks() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(visibleControls(text), shown);
}

namespace {

// Nothing the terminal would act on: no control but the line end.
QString firstControl(const QString &text) {
    // Returns the code of the first offending character in hex, such as 1b for ESC, so that a
    // failed check can print it; an empty result means none was found.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != '\n')
            return QString::number(c.unicode(), 16);
    return QString();
}

// The line after the one that starts with `start`, which it must follow directly.
QString lineAfter(const QStringList &lines, const QString &start) {
    // Stopping one short of the end means that lines[i + 1] exists even when the match is near the
    // end, and an empty list is simply not searched.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return lines[i + 1];
    // The text is not empty, so a missing line fails both kinds of check made by the callers: the
    // one for a following prefix and the one for an empty line.
    return QStringLiteral("(no line starting \"%1\")").arg(start);
}

} // namespace

// File names come from outside: whatever they hold, each line that names one stays one line with
// no control in it, on standard error and in the report alike.
void TestCheckCommand::hostileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("title and clear screen") << "\x1b]0;owned\x07\x1b[2J";
    QTest::newRow("bell and delete") << "a\x07\x7f";
    QTest::newRow("line end") << "a\nGraphics file: forged";
    QTest::newRow("carriage return") << "a\rforged";
    QTest::newRow("CR LF") << "a\r\nforged";
    // Built from a QChar because a lone 0x9B byte in a literal is not valid UTF-8 and would not
    // become this character.
    QTest::newRow("C1 control sequence introducer") << QString("a") + QChar(0x9B) + "2J";
    QTest::newRow("C1 next line") << QString("a") + QChar(0x85) + "forged";
}

void TestCheckCommand::hostileNames() {
    QFETCH(QString, name);
    const QString missing = dir_.filePath(name + ".SCA");
    QString out, err;
    QCOMPARE(run({missing}, out, err), 2);
    QVERIFY2(firstControl(err).isEmpty(), qPrintable(firstControl(err)));
    // With the "line end" row, a name printed as it stands would give two line ends here instead
    // of one.
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.endsWith(" does not exist\n"), qPrintable(err));

    // A transcription of that name, and a scan of that name that is not there.
    QFile good(TestSupport::dataPath("1925M2-0100.SCA"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QString file = write(name + ".SCA", good.readAll());
    QVERIFY(!file.isEmpty());
    const QString scan = dir_.filePath(name + ".jpg");
    // Both strings still hold the output of the missing-file run, which would upset the counts
    // below.
    out.clear();
    err.clear();
    QTextStream o(&out), e(&err);
    QCOMPARE(CheckCommand::run({file}, o, e, CheckCommand::PdfOutput{},
                               CheckCommand::ScanInput{scan, dir_.filePath("settings.conf")}),
             0);
    for (const QString &text : {out, err})
        QVERIFY2(firstControl(text).isEmpty(), qPrintable(firstControl(text)));
    // The scan that is not there costs one line on standard error but leaves the status at 0.
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.startsWith(dir_.path()), qPrintable(err));
    const QStringList lines = out.split('\n');
    // The two file lines must be neighbours. A line end let through from the scan's name would put
    // its remainder, such as "Graphics file: forged.jpg", between them.
    QVERIFY2(lineAfter(lines, "    Graphics file: " + dir_.path()).startsWith("    Transcription file: "),
             qPrintable(out));
    // The transcription's line must be followed by an empty one, so a name spilling onto a second
    // line is caught here too.
    QVERIFY2(lineAfter(lines, "    Transcription file: " + dir_.path()).isEmpty(), qPrintable(out));
    QVERIFY(!out.contains("\nGraphics file: forged"));
    QVERIFY(QFile::remove(file));
}

// Qt's own warnings may name a file too (a folder that cannot be watched): they reach the handler
// they went to before with the same marks.
void TestCheckCommand::qtMessagesShownAsMarks() {
    // Installing a handler returns the previous one, so this pair of calls reads the current
    // handler and puts it straight back.
    const QtMessageHandler testsOwn = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testsOwn);
    showQtMessagesVisibly();
    showQtMessagesVisibly(); // twice does no harm
    const QString mark(QChar::ReplacementCharacter);
    // Must be registered before the warning is sent. Qt Test fails the function if the expected
    // message does not arrive, so this checks both the marks and that the message still reaches
    // the earlier handler.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable("inotify_add_watch(/a" + mark + "]0;x" + mark + ") failed"));
    qWarning("inotify_add_watch(/a\x1b]0;x\x07) failed");
    // Takes the marking handler off again, so that it does not stay in place after this test.
    qInstallMessageHandler(testsOwn);
}

// The guiless form creates a QCoreApplication, so the tests need no display. The moc include after
// it is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
