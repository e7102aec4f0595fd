/*
 * Checks the transcription reader from raw bytes to filled model: header lines, entry layouts,
 * line kinds, limits, page numbers, code pages and files that can't be read. Most tests build a
 * file's bytes, let a Run save them and call ReadTranscription, then compare the model, the
 * result's status and caption, and the exact list of messages. A ScriptedPrompt stands for the
 * user: it hands out queued answers or a fallback, and otherwise the question's default, while
 * recording what was asked. Line arrays in the model are counted from 1, so lines[1] is the first
 * line of the file. Tests that look for left-over state read twice through the same Run, since its
 * model and recorded prompts carry over from one read to the next.
 */
#include "TestSupport.h"
#include "platform/CodePage.h"
#include "platform/ScriptedPrompt.h"
#include "transcription/TranscriptionReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace TranscriptionReader;
using A = Prompt::Answer;

namespace {

// Last line of the suspect-file warnings; Run::warning puts it after the file name and the
// specific complaint. The tests compare whole texts, so rewording the reader's message means
// changing these constants too.
const QString Suspect = QStringLiteral("Click OK to carry on or CANCEL to quit");
const QString NoEntries =
    QStringLiteral("Could not find any transcribed birth, marriage or death entries in the file");
const QString NoHeaders = QStringLiteral("Could not find any +INFO/S/F/M/B/U/PAGE header lines in the file");
const QString LongLines = QStringLiteral("One or more very long lines in the file");
// The lines of this question are parted by bare carriage returns, as in the suspect-file warnings,
// and the comparison covers them as well as the words.
const QString ThirdColQuestion = QStringLiteral("Is this a Death index or ...\r"
                                                "... a Birth index with mother's surname or ...\r"
                                                "... a Marriage index with wife's surname");

// Ends the last line too, so a case that needs a file without a final line end has to append its
// bytes by hand.
QByteArray crlf(const QList<QByteArray> &lines) {
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// A Unix socket at path: it exists and is no folder, yet opening it fails for every user, root
// too, just as opening a file without read permission does for the others.
bool makeSocketFile(const QString &path) {
    // Zero-filled first, so that the name copied in below is followed by a NUL.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A name exactly as long as sun_path is refused as well, since no byte would be left for the
    // NUL. A very long temporary folder path therefore makes this function return false instead of
    // binding a cut-off name.
    if (name.size() >= int(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // The socket is never listened on or connected to; bind is called because it creates the entry
    // in the file system.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The socket's file stays when the socket is closed.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// One run of the reader over bytes written to a temporary file.
struct Run {
    // Removed with its contents when the Run goes out of scope, so paths inside it are good only
    // while the Run lives.
    QTemporaryDir dir;
    // Not reset between reads on the same Run. Tests use this to plant stale values and to check
    // which of them the next read clears.
    Transcription m;
    // Messages pile up in asked over several reads, so a test that reads twice and then compares
    // texts() sees both sets.
    ScriptedPrompt prompt;
    ReadResult result;
    QString path;
    // A copy of the name apart from path, the variable handed to the reader. Expected warnings are
    // built from this one, so they hold the name as the test gave it.
    QString original;

    // Opening for writing empties an existing file, so a second call with the same name replaces
    // the contents under an unchanged path; caption() depends on that. The QFile is closed on
    // return, which flushes the bytes before the reader opens the file.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("t.SCA")) {
        original = dir.filePath(name);
        QFile f(original);
        // The QtTest check macros leave a function with a plain return, which a function returning
        // QString can't use, so a failed set-up aborts the program instead.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(bytes);
        return original;
    }
    // The returned reference is to the result member, so the next read through the same Run
    // overwrites what it shows.
    ReadResult &read(const QString &file, const PageTitleFn &title = {}) {
        path = file;
        original = file;
        result = ReadTranscription(m, path, prompt, title);
        return result;
    }
    ReadResult &readBytes(const QByteArray &bytes) { return read(write(bytes)); }

    // Gives the texts in the order they were asked. Comparing the whole list catches an extra,
    // missing or reordered message, which a search for a single text would let through.
    QStringList texts() const {
        QStringList t;
        for (const auto &a : prompt.asked)
            t << a.text;
        return t;
    }
    // Must be called after a read or write has set original, as the file name is part of the text.
    QString warning(const QString &w) const {
        return "Suspect file " + original + "\r" + w + "\r\r" + Suspect;
    }
};

// A header and n entry lines, as a file with the given line end; n + 3 lines in all.
QByteArray births(int entries, const QByteArray &eol = "\r\n") {
    // The header names an event, a year with quarter, and a page, so with at least one entry the
    // file brings no warning. With births(0) the caller has to add an entry or expect the
    // complaint about missing ones.
    QByteArray b = "+INFO,a,b,c,BIRTHS,cp1252" + eol + "+S,1870,Mar" + eol + "+PAGE,5" + eol;
    for (int i = 0; i < entries; ++i)
        b += "ADAMS,John " + QByteArray::number(i) + ",Leeds,9b,12" + eol;
    return b;
}

} // namespace

// QtTest finds the private slots by name and runs X once for every row that X_data adds. The class
// has no fields: a test builds its own Run or prompt, so the order of the tests doesn't matter.
class TestReader : public QObject {
    Q_OBJECT
private slots:
    void splitFields_data();
    void splitFields();
    void unmatchedQuoteMessage();

    void headers_data();
    void headers();
    void entryLayouts_data();
    void entryLayouts();
    void thirdColumnAskedOnFirstEntryOnly();

    void kindsOfLine();
    void queryMarks_data();
    void queryMarks();
    void rereadResetsRowsItReads();

    void warnings_data();
    void warnings();
    void warningsCarryOnWithOk();
    void lineLimit_data();
    void lineLimit();

    void lineEnds_data();
    void lineEnds();
    void crLfAcrossReadChunks();

    void pagePass();
    void fileNameCheck_data();
    void fileNameCheck();
    void caption();

    void codePageFixtures_data();
    void codePageFixtures();
    void codePageTakesEffectAfterInfoLine();
    void utf8MarkIsSkipped_data();
    void utf8MarkIsSkipped();
    void utf8MarkReadsAccentsAsUtf8();
    void unknownCodePageIgnored();
    void codePageServices();

    void cannotOpen_data();
    void cannotOpen();
    void notARegularFile_data();
    void notARegularFile();
    void unreadableFile();
    void binaryFile();
    void hugeLines();
    void manyLines();
    void unclosedQuoteFixture();
    void emptyFile();
    void realisticFixtures_data();
    void realisticFixtures();
    void deviceReadsAsTheFile_data();
    void deviceReadsAsTheFile();
};

// Fields left out of the expected list are compared as empty strings. "a,b," is thus listed as two
// fields, and the empty third is still checked.
void TestReader::splitFields_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    // Lengths on either side of the cut. A cut field ends in three dots, so keeping 47 characters
    // gives 50 in all and keeping 48 gives 51.
    const QString s49(49, 'x'), s50(50, 'x'), s51(51, 'x');
    const QString cut47 = QString(47, 'x') + "...", cut48 = QString(48, 'x') + "...";
    QTest::newRow("plain") << "SMITH,John,Leeds" << QStringList{"SMITH", "John", "Leeds"};
    QTest::newRow("empty line") << "" << QStringList{};
    QTest::newRow("leading comma") << ",John" << QStringList{"", "John"};
    QTest::newRow("trailing comma") << "a,b," << QStringList{"a", "b"};
    QTest::newRow("spaces kept") << " a , b " << QStringList{" a ", " b "};
    QTest::newRow("quoted comma") << "\"SMITH, JONES\",John" << QStringList{"SMITH, JONES", "John"};
    QTest::newRow("empty quotes") << "\"\",x" << QStringList{"", "x"};
    // The character after a closing quote is passed over as if it were the comma. In \"ab\"x,c the
    // x goes, the next field starts right at the comma and so is empty, and c becomes the third
    // field.
    QTest::newRow("char after quote dropped") << "\"ab\"x,c" << QStringList{"ab", "", "c"};
    // A quote opens a quoted field only as the field's first character; further in, it is ordinary
    // text.
    QTest::newRow("quote inside field") << "ab\"c,d" << QStringList{"ab\"c", "d"};
    // Without a closing quote the rest of the line is one field, commas and opening quote
    // included.
    QTest::newRow("unclosed quote") << "x,\"abc,def" << QStringList{"x", "\"abc,def"};
    QTest::newRow("quoted 49 kept") << "\"" + s49 + "\",y" << QStringList{s49, "y"};
    // Quoted and unquoted fields are both cut from 50 characters on, but a quoted one keeps 48
    // characters and an unquoted one 47.
    QTest::newRow("quoted 50 cut to 48") << "\"" + s50 + "\",y" << QStringList{cut48, "y"};
    QTest::newRow("field 49 kept") << s49 + ",y" << QStringList{s49, "y"};
    QTest::newRow("field 50 cut to 47") << s50 + ",y" << QStringList{cut47, "y"};
    // The last field of a line may be one character longer than those before it: 50 are kept
    // whole, and 51 are cut to 47 and dots.
    QTest::newRow("last field 50 kept") << "y," + s50 << QStringList{"y", s50};
    QTest::newRow("last field 51 cut to 47") << "y," + s51 << QStringList{"y", cut47};
    QStringList twenty;
    QString many;
    // Builds 25 numbered fields but expects the first twenty, so the surplus must vanish rather
    // than be joined to the twentieth.
    for (int i = 1; i <= 25; ++i) {
        if (i <= 20)
            twenty << QString::number(i);
        many += QString::number(i) + (i < 25 ? "," : "");
    }
    QTest::newRow("fields after 20th dropped") << many << twenty;
}

void TestReader::splitFields() {
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    ScriptedPrompt p;
    const Fields f = SplitFields(line, 7, &p);
    // Runs to MaxFields rather than to the size of the list, so stray text in a field that should
    // be empty fails the row too.
    for (int n = 1; n <= Transcription::MaxFields; ++n)
        QCOMPARE(f.F(n), n <= fields.size() ? fields[n - 1] : QString());
    // Asking for a field past the twentieth must give an empty string, not an out-of-range read.
    QCOMPARE(f.F(21), QString());
    // The row's name decides the expected count: one message for the unclosed quote and none
    // elsewhere. Renaming that row breaks this check.
    QCOMPARE(p.asked.size(), QString(QTest::currentDataTag()) == "unclosed quote" ? 1 : 0);
}

void TestReader::unmatchedQuoteMessage() {
    ScriptedPrompt p;
    const Fields f = SplitFields("\"SMITH,John,Leeds", 12, &p);
    QCOMPARE(f.F(1), QString("\"SMITH,John,Leeds"));
    QCOMPARE(p.asked.size(), 1);
    // The 12 handed to SplitFields comes back in the text, after a carriage return.
    QCOMPARE(p.asked[0].text,
             QString("Opening  \"  without a matching closing  \"  in line \r12 - \"SMITH,John,Leeds"));
    QCOMPARE(p.asked[0].buttons, Prompt::Buttons::Ok);
    QCOMPARE(p.asked[0].title, QString("Scanproof"));
    QCOMPARE(SplitFields("\"a", 1, nullptr).F(1), QString("\"a")); // no prompt: no message, same fields
}

// In the expected values -1 is a year or quarter that was missing or refused, 0 is an empty
// quarter or no accepted code page, and \"?\" is an unknown event. A head may hold several lines,
// which the reader takes in order.
void TestReader::headers_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<bool>("annual");
    QTest::addColumn<int>("codePage");
    QTest::newRow("quarter mar") << QByteArray("+S,1866,mar") << "?" << 1866 << 1 << false << 0;
    // A quarter is known by its first three letters in any case: SEPTEMBER gives 3, while the two
    // letters Ma give -1.
    QTest::newRow("september spelt out")
        << QByteArray("+F, 1866 ,SEPTEMBER") << "?" << 1866 << 3 << false << 0;
    QTest::newRow("dec") << QByteArray("+B,1900,Dec") << "?" << 1900 << 4 << false << 0;
    // An empty quarter gives 0 for both 1990 and 1983, but the annual flag is set just for 1990.
    QTest::newRow("annual") << QByteArray("+S,1990,") << "?" << 1990 << 0 << true << 0;
    QTest::newRow("empty quarter before 1984") << QByteArray("+M,1983") << "?" << 1983 << 0 << false << 0;
    // Year and quarter are judged apart: 1836 is refused and becomes -1, yet Mar on the same line
    // still gives quarter 1.
    QTest::newRow("year too early") << QByteArray("+S,1836,Mar") << "?" << -1 << 1 << false << 0;
    QTest::newRow("year too late") << QByteArray("+S,2001,Mar") << "?" << -1 << 1 << false << 0;
    // A half goes to the even neighbour, so 1866.5 becomes 1866 and not 1867. Ordinary rounding
    // away from zero would fail this row.
    QTest::newRow("year rounds half to even")
        << QByteArray("+U,1866.5,Jun") << "?" << 1866 << 2 << false << 0;
    QTest::newRow("year not numeric") << QByteArray("+S,18x6,Jun") << "?" << -1 << 2 << false << 0;
    QTest::newRow("short quarter") << QByteArray("+S,1866,Ma") << "?" << 1866 << -1 << false << 0;
    // A single blank is not the same as an empty quarter: it counts as a bad name and gives -1
    // instead of 0.
    QTest::newRow("blank quarter") << QByteArray("+S,1866, ") << "?" << 1866 << -1 << false << 0;
    QTest::newRow("lower-case tag") << QByteArray("+s,1870,jun") << "?" << 1870 << 2 << false << 0;
    // A second year line makes both year and quarter unknown, even though each line is good by
    // itself. The annual flag set by the first line stays.
    QTest::newRow("second year line")
        << QByteArray("+S,1990,\r\n+F,1991,Mar") << "?" << -1 << -1 << true << 0;
    QTest::newRow("births") << QByteArray("+INFO,a,b,c,BIRTHS") << "B" << -1 << -1 << false << 0;
    QTest::newRow("marriages any case")
        << QByteArray("+info,a,b,c,marriages") << "M" << -1 << -1 << false << 0;
    // Four letters are enough to name the event, in any case; the three of BIR leave it unknown.
    QTest::newRow("deaths four letters") << QByteArray("+INFO,a,b,c,Deat") << "D" << -1 << -1 << false << 0;
    QTest::newRow("event too short") << QByteArray("+INFO,a,b,c,BIR") << "?" << -1 << -1 << false << 0;
    QTest::newRow("cp1250") << QByteArray("+INFO,a,b,c,BIRTHS,cp1250") << "B" << -1 << -1 << false << 1250;
    QTest::newRow("CP850") << QByteArray("+INFO,a,b,c,BIRTHS,CP850") << "B" << -1 << -1 << false << 850;
    QTest::newRow("cp with blanks") << QByteArray("+INFO,a,b,c,BIRTHS,cp 1252 ") << "B" << -1 << -1 << false
                                    << 1252;
    QTest::newRow("cp rounded") << QByteArray("+INFO,a,b,c,BIRTHS,cp1251.4") << "B" << -1 << -1 << false
                                << 1251;
    QTest::newRow("cp unknown") << QByteArray("+INFO,a,b,c,BIRTHS,cp12345") << "B" << -1 << -1 << false << 0;
    // 65001 is refused in a header although CodePage::isValid accepts it, so the reader sets a
    // narrower limit here. A UTF-8 file is recognised by its byte-order mark instead.
    QTest::newRow("cp out of range") << QByteArray("+INFO,a,b,c,BIRTHS,cp65001") << "B" << -1 << -1 << false
                                     << 0;
    QTest::newRow("cp not numeric") << QByteArray("+INFO,a,b,c,BIRTHS,cpabc") << "B" << -1 << -1 << false
                                    << 0;
    QTest::newRow("no cp prefix") << QByteArray("+INFO,a,b,c,BIRTHS,1250") << "B" << -1 << -1 << false << 0;
    QTest::newRow("last info wins") << QByteArray("+INFO,a,b,c,BIRTHS,cp1250\r\n+INFO,a,b,c,DEATHS,cp850")
                                    << "D" << -1 << -1 << false << 850;
    // The two halves of a later +INFO line act differently: the unknown event x replaces BIRTHS
    // with \"?\", while the invalid cp9 leaves 1250 in force.
    QTest::newRow("bad cp keeps earlier")
        << QByteArray("+INFO,a,b,c,BIRTHS,cp1250\r\n+INFO,a,b,c,x,cp9") << "?" << -1 << -1 << false << 1250;
}

void TestReader::headers() {
    QFETCH(QByteArray, head);
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(bool, annual);
    QFETCH(int, codePage);
    Run r;
    r.m.AnnualIndex = !annual; // a stale value from an earlier load must not survive
    r.m.CodePage = 437;
    // The added comment is no entry, so the reader warns and the default Cancel gives the file up.
    // The header values are in the model by then and stay there.
    r.readBytes(head + "\r\n#x\r\n");
    QCOMPARE(r.m.IndexEvent, event);
    QCOMPARE(int(r.m.IndexYear), year);
    QCOMPARE(int(r.m.IndexQuarter), quarter);
    QCOMPARE(r.m.AnnualIndex, annual);
    QCOMPARE(int(r.m.CodePage), codePage);
    QCOMPARE(r.m.lines[1].EntryNo, qint16(-1));
    QCOMPARE(r.m.lines[1].LineJump, qint16(0));
}

// The layout depends on event, year, quarter and number of fields. The rows sit on both sides of
// the dates where it changes, and mark where the reader has to ask.
void TestReader::entryLayouts_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QList<A>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("stored"); // ThirdCol, District, Volume, PageRef, ExtraCols
    const QByteArray b1890 = "+INFO,a,b,c,BIRTHS\r\n+S,1890,Mar";
    const QByteArray d1890 = "+INFO,a,b,c,DEATHS\r\n+S,1890,Mar";
    const QByteArray five = "SMITH,John,Leeds,9b,301";
    const QByteArray six = "SMITH,John,Brown,Leeds,9b,301";
    QTest::newRow("births 1890") << b1890 << five << QList<A>{} << false
                                 << QStringList{"", "Leeds", "9b", "301", ""};
    QTest::newRow("deaths 1890 answered No")
        << d1890 << five << QList<A>{A::No} << true << QStringList{"", "Leeds", "9b", "301", ""};
    // The same five fields as in the row before, moved by the answer: with Yes, Leeds is taken as
    // the third column, so 9b lands in District, 301 in Volume, and PageRef stays empty.
    QTest::newRow("deaths 1890 answered Yes")
        << d1890 << five << QList<A>{A::Yes} << true << QStringList{"Leeds", "9b", "301", "", ""};
    // The sixth field settles the matter without a question: 72 is the third column.
    QTest::newRow("deaths with age") << d1890 << QByteArray("SMITH,John,72,Leeds,9b,301") << QList<A>{}
                                     << false << QStringList{"72", "Leeds", "9b", "301", ""};
    // For births the line falls inside 1911: six fields in the June quarter still bring the
    // question, and from the September quarter the third column is taken as given.
    QTest::newRow("births 1911 Q2 with mother asks")
        << QByteArray("+INFO,a,b,c,BIRTHS\r\n+S,1911,Jun") << six << QList<A>{A::Yes} << true
        << QStringList{"Brown", "Leeds", "9b", "301", ""};
    QTest::newRow("births 1911 Q3 with mother")
        << QByteArray("+INFO,a,b,c,BIRTHS\r\n+S,1911,Sep") << six << QList<A>{} << false
        << QStringList{"Brown", "Leeds", "9b", "301", ""};
    QTest::newRow("marriages 1911 no spouse")
        << QByteArray("+INFO,a,b,c,MARRIAGES\r\n+S,1911,Dec") << five << QList<A>{} << false
        << QStringList{"", "Leeds", "9b", "301", ""};
    QTest::newRow("marriages 1912 spouse")
        << QByteArray("+INFO,a,b,c,MARRIAGES\r\n+S,1912,Mar") << six << QList<A>{} << false
        << QStringList{"Brown", "Leeds", "9b", "301", ""};
    // With seven fields the fifth, X1, goes to ExtraCols, and volume and page come from the sixth
    // and seventh.
    QTest::newRow("annual 1990 births")
        << QByteArray("+INFO,a,b,c,BIRTHS\r\n+S,1990,") << QByteArray("SMITH,John,Brown,Leeds,X1,9b,301")
        << QList<A>{} << false << QStringList{"Brown", "Leeds", "9b", "301", "X1"};
    // The four fields after the district are packed into columns of 6, 6, 4 and 5 characters.
    // 1234567 loses its last digit, B2, X and 8 are filled up with blanks on the right, and Volume
    // and PageRef stay empty.
    QTest::newRow("deaths 1993 block")
        << QByteArray("+INFO,a,b,c,DEATHS\r\n+S,1993,") << QByteArray("SMITH,John,72,Leeds,1234567,B2,X,8")
        << QList<A>{} << false << QStringList{"72", "Leeds", "", "", "123456B2    X   8    "};
    // Here the columns are 5, 5 and 4 wide. The last one keeps its right-hand end, so 12345
    // becomes 2345, the opposite of the cut in the deaths block.
    QTest::newRow("marriages 1993 block") << QByteArray("+INFO,a,b,c,MARRIAGES\r\n+S,1993,")
                                          << QByteArray("SMITH,John,Brown,Leeds,9b,301,12345") << QList<A>{}
                                          << false << QStringList{"Brown", "Leeds", "", "", "9b   301  2345"};
    // A short value in that last column is set to the right: 7 gets three blanks before it, after
    // the two that fill up 301.
    QTest::newRow("marriages 1993 right-aligned")
        << QByteArray("+INFO,a,b,c,MARRIAGES\r\n+S,1993,") << QByteArray("SMITH,John,Brown,Leeds,9b,301,7")
        << QList<A>{} << false << QStringList{"Brown", "Leeds", "", "", "9b   301     7"};
    // Five columns of 4, 4, 5, 4 and 5 characters, so the six letters e are cut to five.
    QTest::newRow("marriages 1995 block")
        << QByteArray("+INFO,a,b,c,MARRIAGES\r\n+S,1995,")
        << QByteArray("SMITH,John,Brown,Leeds,a,bb,ccc,dddd,eeeeee") << QList<A>{} << false
        << QStringList{"Brown", "Leeds", "", "", "a   bb  ccc  ddddeeeee"};
    // With no event to go by, the count of fields decides: six fields mean a third column, five
    // mean none, and nothing is asked.
    QTest::newRow("unknown event with sixth field") << QByteArray("+S,1890,Mar") << six << QList<A>{} << false
                                                    << QStringList{"Brown", "Leeds", "9b", "301", ""};
    QTest::newRow("unknown event five fields") << QByteArray("+S,1890,Mar") << five << QList<A>{} << false
                                               << QStringList{"", "Leeds", "9b", "301", ""};
    // The layout is fixed at the first entry, so BIRTHS read afterwards doesn't change how that
    // entry was stored. Were it applied, these six fields in 1890 would not be judged as those of
    // an unknown event.
    QTest::newRow("header after the entry is too late")
        << QByteArray("#no header yet") << six + "\r\n+INFO,a,b,c,BIRTHS" << QList<A>{} << false
        << QStringList{"Brown", "Leeds", "9b", "301", ""};
}

void TestReader::entryLayouts() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, entry);
    QFETCH(QList<A>, answers);
    QFETCH(bool, asked);
    QFETCH(QStringList, stored);
    Run r;
    r.prompt.answers = answers;
    r.readBytes(head + "\r\n" + entry + "\r\n");
    const int n = head.count('\n') + 2;
    const TransLine &t = r.m.lines[n];
    QCOMPARE(t.Surname, QString("SMITH"));
    QCOMPARE(t.Forenames, QString("John"));
    QCOMPARE(QStringList({t.ThirdCol, t.District, t.Volume, t.PageRef, t.ExtraCols}), stored);
    QCOMPARE(t.EntryNo, qint16(1));
    QCOMPARE(t.LineJump, qint16(1));
    // Whether the question came up is checked as strictly as where the fields went, so an unneeded
    // question fails the row even if the result is right.
    QCOMPARE(r.texts().contains(ThirdColQuestion), asked);
    if (asked) {
        const auto &q = r.prompt.asked[r.texts().indexOf(ThirdColQuestion)];
        QCOMPARE(q.buttons, Prompt::Buttons::YesNo);
        QCOMPARE(q.title, QString("Scanproof"));
    }
}

// One answer is queued for three entries. The third has six fields, which would point to a third
// column if it were judged afresh, but it follows the answer given for the first.
void TestReader::thirdColumnAskedOnFirstEntryOnly() {
    Run r;
    r.prompt.answers = {A::No};
    r.readBytes(
        crlf({"+INFO,a,b,c,DEATHS", "+S,1890,Mar", "A,B,Leeds,9b,1", "C,D,Leeds,9b,2", "E,F,9,Leeds,9b,3"}));
    QCOMPARE(r.texts().count(ThirdColQuestion), 1);
    QVERIFY(!r.m.HasThirdCol);
    QCOMPARE(r.m.lines[5].District, QString("9")); // stored as the answer decided, whatever it holds
    QCOMPARE(r.m.EntryCount, qint16(3));
}

void TestReader::kindsOfLine() {
    Run r;
    // These lengths lie around the limits: a comment may have up to 200 characters and another
    // line up to 100. The 150-character comment is thus a normal comment even though an entry of
    // that length would be too long.
    const QByteArray comment150 = "#" + QByteArray(149, 'c');
    const QByteArray comment201 = "#" + QByteArray(200, 'c');
    const QByteArray entry100 = "A," + QByteArray(98, 'e');
    const QByteArray entry101 = "A," + QByteArray(99, 'e');
    r.prompt.answers = {A::Ok};
    r.readBytes(crlf({"+INFO,a,b,c,BIRTHS", "+S,1890,Mar", comment150, "", "   ", ",John,Leeds,9b,1",
                      entry100, entry101, comment201, "+XYZ,1", "#c,d"}));
    const auto &L = r.m.lines;
    QCOMPARE(r.m.LineCount, qint16(11));
    // a long comment is a comment, cut for showing
    QCOMPARE(L[3].Surname, QString(QLatin1Char('#') + QString(49, 'c')).left(47) + "...");
    // The text kept for showing is cut to 100 characters plus an eight-character ending.
    QCOMPARE(L[3].LineText, "#" + QString(99, 'c') + " ... ...");
    QCOMPARE(L[3].EntryNo, qint16(-1));
    // blank line
    QCOMPARE(L[4].Surname, QString());
    QCOMPARE(L[4].EntryNo, qint16(-1));
    QCOMPARE(L[4].LineJump, qint16(0));
    // spaces only: an entry whose surname is the spaces
    QCOMPARE(L[5].Surname, QString("   "));
    QCOMPARE(L[5].EntryNo, qint16(1));
    // An entry with an empty first field is still an entry and gets a surname that can be seen in
    // a list.
    QCOMPARE(L[6].Surname, QString("(blank)"));
    QCOMPARE(L[6].EntryNo, qint16(2));
    QCOMPARE(L[7].EntryNo, qint16(3)); // 100 characters: still an entry
    QCOMPARE(L[7].LineText, QString::fromLatin1(entry100));
    // 101 characters, and a comment over 200: very long lines
    for (int n : {8, 9}) {
        // A very long line is not split at all, so its surname is empty and it takes no entry
        // number.
        QCOMPARE(L[n].Surname, QString());
        QCOMPARE(L[n].EntryNo, qint16(-1));
        QCOMPARE(L[n].LineJump, qint16(0));
        // 100 characters of the line and the eight of the ending.
        QCOMPARE(L[n].LineText.size(), 108);
        QVERIFY(L[n].LineText.endsWith(" ... ..."));
    }
    // An unknown tag beginning with a plus is neither an entry nor an error.
    QCOMPARE(L[10].Surname, QString("+XYZ"));
    QCOMPARE(L[10].EntryNo, qint16(-1));
    QCOMPARE(L[11].Surname, QString("#c"));
    QCOMPARE(L[11].Forenames, QString()); // a comment keeps only its first field
    QCOMPARE(r.m.EntryCount, qint16(3));
    // A single warning names both long lines. The other two complaints stay away because the file
    // has known headers and three entries.
    QCOMPARE(r.texts(), QStringList{r.warning(LongLines + "\rLines 8 and 9")});
    QCOMPARE(r.result.status, ReadResult::Read);
}

void TestReader::queryMarks_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("query");
    QTest::newRow("none") << QByteArray("SMITH,John,Leeds,9b,301") << false;
    for (const char *mark : {"*", "_", "?", "{", "["})
        QTest::newRow(mark) << QByteArray("SM") + mark + "TH,John,Leeds,9b,301" << true;
    QTest::newRow("in the page") << QByteArray("SMITH,John,Leeds,9b,30?") << true;
    // Closing brackets are no query marks, and round brackets aren't either; of the pairs, just
    // the opening { and [ count.
    QTest::newRow("closing brackets only") << QByteArray("SMITH,John (x),Leeds,9b,30]}") << false;
    // The mark is looked for in comments as well, so HasQuery can be set on a line that is no
    // entry.
    QTest::newRow("comment") << QByteArray("#what is this?") << true;
}

void TestReader::queryMarks() {
    QFETCH(QByteArray, line);
    QFETCH(bool, query);
    Run r;
    r.readBytes("+S,1890,Mar\r\n" + line + "\r\n");
    QCOMPARE(r.m.lines[2].HasQuery, query);
}

void TestReader::rereadResetsRowsItReads() {
    Run r;
    // Fills eight lines, three of header and five entries; the second file has two, so rows 3 to 8
    // keep what this load put there.
    r.readBytes(births(5));
    for (int n = 1; n <= 8; ++n)
        r.m.lines[n].Flagged = true;
    r.m.lines[9].LineText = "left alone";
    // Left at 4 by a file of two lines: the reader doesn't bring CurrentLine back into range, so
    // its caller must.
    r.m.CurrentLine = 4;
    r.m.HasThirdCol = true;
    r.readBytes(crlf({"+INFO,a,b,c,BIRTHS", "A,B,Leeds,9b,1"}));
    QCOMPARE(r.m.LineCount, qint16(2));
    QVERIFY(!r.m.lines[1].Flagged);
    QVERIFY(!r.m.lines[2].Flagged);
    QVERIFY(r.m.lines[3].Flagged); // beyond LineCount: as the earlier load left it
    // Old text stays beyond LineCount, so code that walks the lines has to stop at LineCount and
    // not at the first empty row.
    QCOMPARE(r.m.lines[8].Surname, QString("ADAMS"));
    QCOMPARE(r.m.lines[9].LineText, QString("left alone"));
    QCOMPARE(r.m.CurrentLine, qint16(4));
    QVERIFY(!r.m.HasThirdCol);
    // The second file has no +PAGE line, so the page count of the first load must be gone.
    QCOMPARE(r.m.PageCount, qint16(0));
}

void TestReader::warnings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("first");
    // Each row spoils one thing and keeps the rest in order, so that exactly one of the three
    // warnings comes up.
    QTest::newRow("no entries") << crlf({"+INFO,a,b,c,BIRTHS", "#only a comment"}) << NoEntries;
    // A tag the reader doesn't know is no header: this file has a line beginning with a plus and
    // is still told it has none.
    QTest::newRow("no headers") << crlf({"+XYZ,other tags do not count", "A,B,Leeds,9b,1"}) << NoHeaders;
    QTest::newRow("very long line") << crlf({"+PAGE,5", "A,B,Leeds,9b,1", QByteArray(101, 'x')})
                                    << LongLines + "\rLine 3";
}

void TestReader::warnings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, first);
    Run r; // no answers: the default button, Cancel
    r.readBytes(bytes);
    // After Cancel no further question may follow, which the comparison with a one-element list
    // makes sure of.
    QCOMPARE(r.texts(), QStringList{r.warning(first)});
    QCOMPARE(r.prompt.asked[0].buttons, Prompt::Buttons::OkCancel);
    QCOMPARE(r.prompt.asked[0].defaultAnswer, A::Cancel);
    QCOMPARE(r.prompt.asked[0].title, QString("Scanproof"));
    QCOMPARE(r.result.status, ReadResult::GaveUp);
    QVERIFY(r.result.givenUp());
    QCOMPARE(r.result.caption, QString("Scanproof")); // the caption is set before the warnings
    QVERIFY(r.result.warned);
    QVERIFY(r.m.LineCount > 0); // the model stays as read
}

void TestReader::warningsCarryOnWithOk() {
    Run r;
    r.prompt.answers = {A::Ok, A::Ok, A::Cancel};
    // One line of 150 characters brings all three warnings: it is too long to be an entry, it is
    // no header, and it is very long. The list below fixes their order.
    r.readBytes(QByteArray(150, 'x') + "\r\n");
    QCOMPARE(r.texts(),
             (QStringList{r.warning(NoEntries), r.warning(NoHeaders), r.warning(LongLines + "\rLine 1")}));
    // Two Ok answers don't settle the matter; Cancel at the last warning still gives the file up.
    QVERIFY(r.result.givenUp());

    Run ok;
    ok.prompt.fallback = [](const ScriptedPrompt::Asked &) { return A::Ok; };
    ok.readBytes(QByteArray(150, 'x') + "\r\n");
    QCOMPARE(ok.prompt.asked.size(), 3);
    QCOMPARE(ok.result.status, ReadResult::Read);
    QVERIFY(!ok.result.givenUp());
}

void TestReader::lineLimit_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("over");
    // The three header lines count towards the limit, so 997 entries make exactly 1000 lines.
    QTest::newRow("1000 lines") << 997 << QByteArray() << false;
    // 3 and 996 make 999, and the unfinished last line is the thousandth; it must be counted
    // without being taken for an excess line.
    QTest::newRow("1000 lines, no final line end") << 996 << QByteArray("LAST,One,Leeds,9b,1") << false;
    QTest::newRow("1001 lines") << 998 << QByteArray() << true;
    // An empty line beyond the thousandth is over the limit too, although it holds no data.
    QTest::newRow("1001st line empty") << 997 << QByteArray("\r\n") << true;
}

void TestReader::lineLimit() {
    QFETCH(int, entries);
    QFETCH(QByteArray, tail);
    QFETCH(bool, over);
    Run r;
    r.readBytes(births(entries) + tail);
    // The first 1000 lines are in the model whether or not the file had more.
    QCOMPARE(r.m.LineCount, qint16(1000));
    if (over) {
        const QString limit = "You've exceeded the limit of 1000 records in the file " + r.original;
        QCOMPARE(r.texts(), QStringList{limit});
        QCOMPARE(r.prompt.asked[0].buttons, Prompt::Buttons::Ok);
        QCOMPARE(r.result.status, ReadResult::OverLimit);
        QVERIFY(r.result.givenUp());
        QCOMPARE(r.result.caption, QString()); // no caption, page pass or warnings
        QCOMPARE(r.m.PageCount, qint16(0));
    } else {
        QVERIFY(r.prompt.asked.isEmpty());
        QCOMPARE(r.result.status, ReadResult::Read);
        QVERIFY(!r.result.givenUp());
        // Holds for both rows within the limit: 997 entries, or 996 and the one in the tail.
        QCOMPARE(r.m.EntryCount, qint16(997));
        QCOMPARE(r.m.PageCount, qint16(1));
    }
}

void TestReader::lineEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("CR alone") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("LF alone") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
    // A CR LF pair ends one line, but in the reverse order the two characters end a line each,
    // which leaves an empty line between.
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("blank lines") << QByteArray("a\r\n\r\n\rb") << QStringList{"a", "", "", "b"};
    QTest::newRow("one empty line") << QByteArray("\n") << QStringList{""};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
}

void TestReader::lineEnds() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    Run r;
    // None of these files has a header line, so warnings are bound to come; Ok answers them and
    // the test looks at the lines alone.
    r.prompt.fallback = [](const ScriptedPrompt::Asked &) { return A::Ok; };
    r.readBytes(bytes);
    QCOMPARE(int(r.m.LineCount), lines.size());
    for (int n = 1; n <= lines.size(); ++n)
        QCOMPARE(r.m.lines[n].LineText, lines[n - 1]);
}

void TestReader::crLfAcrossReadChunks() {
    // Lines that put a CR at the last byte of one read and its LF at the first byte of the next.
    Run r;
    r.prompt.fallback = [](const ScriptedPrompt::Asked &) { return A::Ok; };
    QByteArray b = births(0);
    // Stops at 65436 bytes or more. A filler line is 82 bytes, so at most 65517 are reached and
    // the last comment still has room for its text, its CR and the LF beyond the edge.
    while (b.size() < 65536 - 100)
        b += "#" + QByteArray(79, 'c') + "\r\n";
    // The d's fill up to index 65534, so the CR is byte 65535 and the LF byte 65536, the first of
    // a second block of 64 KiB.
    b += "#" + QByteArray(65536 - b.size() - 2, 'd') + "\r\nA,B,Leeds,9b,1\r\n";
    QCOMPARE(b.indexOf('\n', 65530), 65536);
    r.readBytes(b);
    // There is one LF for each line. If the split pair were taken for two line ends, an empty line
    // would appear and the count would be one too high.
    QCOMPARE(r.m.LineCount, qint16(b.count('\n')));
    QCOMPARE(r.m.lines[r.m.LineCount].Surname, QString("A"));
    QCOMPARE(r.m.EntryCount, qint16(1));
}

void TestReader::pagePass() {
    // The +PAGE lines before the first entry cover the values to be refused: none at all, 10000
    // and x. The lower-case +page is not collected either, so 5 and 7.5 are what remains.
    QList<QByteArray> lines{"+INFO,a,b,c,BIRTHS", "+S,1870,Mar", "+PAGE,5",     "+page,6",       "+PAGE,",
                            "+PAGE,10000",        "+PAGE,x",     "+PAGE, 7.5 ", "A,B,Leeds,9b,1"};
    for (int i = 0; i < 30; ++i)
        lines << "+PAGE," + QByteArray::number(100 + i);
    lines << "A,B,Leeds,9b,2"
          << "+PAGE,999";
    Run r;
    r.readBytes(crlf(lines));
    // Refused page numbers and those beyond the thirtieth are dropped without a message.
    QVERIFY(r.prompt.asked.isEmpty());
    QCOMPARE(r.m.PageCount, qint16(30));
    QCOMPARE(r.m.PageNo[1], qint16(5));
    QCOMPARE(r.m.PageLine[1], qint16(3));
    QCOMPARE(r.m.PageNo[2], qint16(8)); // 7.5 rounds to the even 8
    QCOMPARE(r.m.PageLine[2], qint16(8));
    QCOMPARE(r.m.PageNo[3], qint16(100));
    QCOMPARE(r.m.PageLine[3], qint16(10));
    QCOMPARE(r.m.PageNo[30], qint16(127)); // the last three of the 30 do not fit
    // a lower-case +page line still counts as a header line
    QCOMPARE(r.m.lines[4].EntryNo, qint16(-1));
}

// The file header is always births, 1866, September quarter, which agrees with 1866B3 in the first
// row. Year, event letter and quarter digit are read from the scan's name, and the message lists
// just those that differ.
void TestReader::fileNameCheck_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("message");
    const QString tail = " in graphics file name appears to be inconsistent with details in file header";
    QTest::newRow("matching") << "/scans/1866B3-0244.jpg" << QString();
    QTest::newRow("no scan") << "" << QString();
    QTest::newRow("other year") << "/scans/1867B3-0244.jpg"
                                << "Year" + tail +
                                       "\nFile name     Year:1867  Qtr:3  B,M or D:B"
                                       "\nFile header  Year:1866  Qtr:3  B,M or D:B";
    QTest::newRow("other quarter and event") << "/x/1866M2-0244.jpg"
                                             << "Quarter, BMorD" + tail +
                                                    "\nFile name     Year:1866  Qtr:2  B,M or D:M"
                                                    "\nFile header  Year:1866  Qtr:3  B,M or D:B";
    QTest::newRow("all three") << "/x/1900D1-0001.jpg"
                               << "Year, Quarter, BMorD" + tail +
                                      "\nFile name     Year:1900  Qtr:1  B,M or D:D"
                                      "\nFile header  Year:1866  Qtr:3  B,M or D:B";
    // A name from which nothing can be read is no contradiction, so nothing is said.
    QTest::newRow("name without facts") << "/x/page.jpg" << QString();
    // The folder alone would give 1900, D and 1, so this row fails if the whole path is searched.
    QTest::newRow("folder digits ignored") << "/1900D1/1866B3-0244.jpg" << QString();
}

void TestReader::fileNameCheck() {
    QFETCH(QString, scan);
    QFETCH(QString, message);
    Run r;
    r.m.ScanFile = scan;
    r.readBytes(crlf({"+INFO,a,b,c,BIRTHS", "+S,1866,Sep", "A,B,Leeds,9b,1"}));
    QCOMPARE(r.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(r.result.warned, !message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(r.prompt.asked[0].buttons, Prompt::Buttons::Ok);
    // A mismatch is reported with a plain Ok and never stops the read, though the result is marked
    // as warned.
    QCOMPARE(r.result.status, ReadResult::Read);
}

void TestReader::caption() {
    Run r;
    const QString file = r.write(births(2));
    QCOMPARE(r.read(file).caption, QString("Scanproof"));
    // Uses PageNo[1], so the function has to be called after the page numbers are collected; the 5
    // in the expected caption shows that.
    const PageTitleFn title = [](const Transcription &m) {
        return m.IndexEvent == "B" ? QString("Births %1").arg(m.PageNo[1]) : QString();
    };
    QCOMPARE(r.read(file, title).caption, QString("Scanproof - Births 5"));
    // Replaces the contents under the same name, so file still leads to them. There is no +INFO
    // line, the event falls back from B to unknown, and the empty title must leave the caption
    // without a dash.
    r.write(crlf({"+S,1870,Mar", "A,B,Leeds,9b,1"}));
    QCOMPARE(r.read(file, title).caption, QString("Scanproof"));
}

void TestReader::codePageFixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QStringList>("surnames");
    QTest::addColumn<QStringList>("forenames");
    const QChar bullet(0x2022);
    // The model holds characters that Windows-1252 can show, so others, such as the R with a caron
    // in Windows-1250, become bullets.
    QTest::newRow("cp1250") << "1890B4-0051.SCA" << 1250
                            << QStringList{QString("DVO") + bullet + QString::fromUtf8("ÁK"),
                                           QString("D") + bullet + "BROWSKI", QString::fromUtf8("DÖRING"),
                                           "DUDA"}
                            << QStringList{QString::fromUtf8("Antonín"), QString::fromUtf8("Józef"),
                                           QString::fromUtf8("Käthe"), QString(bullet) + "ucja"};
    QTest::newRow("cp850") << "1880B1-0077.SCA" << 850 << QStringList{QString::fromUtf8("ÉVANS"), "EWART"}
                           << QStringList{QString::fromUtf8("Zoë"), QString::fromUtf8("Renée")};
}

void TestReader::codePageFixtures() {
    QFETCH(QString, file);
    QFETCH(int, codePage);
    QFETCH(QStringList, surnames);
    QFETCH(QStringList, forenames);
    Run r;
    r.read(TestSupport::dataPath(file));
    QVERIFY(r.prompt.asked.isEmpty());
    QCOMPARE(int(r.m.CodePage), codePage);
    QCOMPARE(int(r.m.EntryCount), surnames.size());
    for (int k = 0; k < surnames.size(); ++k) {
        const TransLine &t = r.m.lines[4 + k];
        QCOMPARE(t.Surname, surnames[k]);
        QCOMPARE(t.Forenames, forenames[k]);
        // The kept line text has gone through the same conversion as the split fields.
        QVERIFY(t.LineText.startsWith(surnames[k] + "," + forenames[k] + ","));
    }
}

void TestReader::codePageTakesEffectAfterInfoLine() {
    // 0xD8 is Ø in Windows-1252 and Ř in Windows-1250 (which Windows-1252 lacks).
    Run r;
    // The same byte stands before, in and after the +INFO line. In a C++ string a hexadecimal
    // escape goes on as long as hexadecimal digits follow; the comma ends it here.
    r.readBytes("\xD8,a,Leeds,9b,1\r\n+INFO,\xD8,b,c,BIRTHS,cp1250\r\n\xD8,b,Leeds,9b,2\r\n+S,1870,Mar\r\n");
    QCOMPARE(r.m.lines[1].Surname, QString(QChar(0xD8)));
    // Position 6 is the first character after \"+INFO,\".
    QCOMPARE(r.m.lines[2].LineText.mid(6, 1),
             QString(QChar(0xD8))); // the +INFO line itself: the old code page
    QCOMPARE(r.m.lines[3].Surname, QString(QChar(0x2022)));
}

void TestReader::utf8MarkIsSkipped_data() {
    QTest::addColumn<QString>("file");
    for (const char *name : {"1866B3-0244.SCA", "1840D1-0031.SCA", "1995B-0123.SCA", "1870B1-0005.SCA"})
        QTest::newRow(name) << QStringLiteral(SCANPROOF_SAMPLES "/") + QLatin1String(name);
    QTest::newRow("1900D1-0012.SCA") << TestSupport::dataPath("1900D1-0012.SCA");
}

void TestReader::utf8MarkIsSkipped() {
    // A sample saved again as UTF-8 with a byte-order mark, as some editors save it, reads as the
    // sample does: the first +INFO line is seen, and every line is the same.
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Latin-1 gives one character for every byte, and writing it as UTF-8 leaves the ASCII part as
    // it was.
    const QByteArray utf8 = QString::fromLatin1(f.readAll()).toUtf8();
    Run plain, marked;
    plain.read(file);
    marked.readBytes("\xEF\xBB\xBF" + utf8);
    // Suspect-file warnings quote the file's name, which differs between the two runs, so the
    // lists can match only if neither run brings one.
    QCOMPARE(marked.texts(), plain.texts());
    QCOMPARE(marked.m.IndexEvent, plain.m.IndexEvent);
    QCOMPARE(marked.m.IndexYear, plain.m.IndexYear);
    QCOMPARE(marked.m.IndexQuarter, plain.m.IndexQuarter);
    QCOMPARE(marked.m.PageCount, plain.m.PageCount);
    QCOMPARE(marked.m.EntryCount, plain.m.EntryCount);
    QCOMPARE(marked.m.LineCount, plain.m.LineCount);
    // The mark decides the code page, whatever the sample's own +INFO line says.
    QCOMPARE(marked.m.CodePage, CodePage::Utf8);
    for (int n = 1; n <= plain.m.LineCount; ++n)
        QCOMPARE(marked.m.lines[n].LineText, plain.m.lines[n].LineText);
}

void TestReader::utf8MarkReadsAccentsAsUtf8() {
    // The +INFO line still names Windows-1252, as the file said before it was saved as UTF-8.
    Run r;
    r.readBytes("\xEF\xBB\xBF+INFO,a,b,c,BIRTHS,CP1252\r\n+S,1870,Mar\r\n" +
                QString::fromUtf8("JOSÉ,Zoë,Leeds,9b,1\r\n").toUtf8());
    // If the mark were left in place, the line would not begin with a plus and the event would
    // stay unknown.
    QCOMPARE(r.m.IndexEvent, QString("B"));
    QCOMPARE(r.m.lines[3].Surname, QString::fromUtf8("JOSÉ"));
    QCOMPARE(r.m.lines[3].Forenames, QString::fromUtf8("Zoë"));
}

void TestReader::unknownCodePageIgnored() {
    Run r;
    r.readBytes("+INFO,a,b,c,BIRTHS,cp12345\r\n+S,1870,Mar\r\n\xD8\x80,b,Leeds,9b,2\r\n");
    QVERIFY(r.prompt.asked.isEmpty());
    QCOMPARE(r.m.CodePage, 0);
    // With no accepted code page the bytes are read as Windows-1252, where 0x80 is the euro sign;
    // Latin-1 would give a control character.
    QCOMPARE(r.m.lines[3].Surname, QString(QChar(0xD8)) + QChar(0x20AC));
}

void TestReader::codePageServices() {
    for (int cp : {1250, 1251, 1252, 1253, 437, 850, 852, 866, 874, 932, 936, 949, 950, 28591, 28592, 65001,
                   37, 20273})
        QVERIFY2(CodePage::isValid(cp), qPrintable(QString::number(cp)));
    for (int cp : {0, -1, 2, 1200, 1201, 12000, 12345, 28590, 99999})
        QVERIFY2(!CodePage::isValid(cp), qPrintable(QString::number(cp)));

    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString shown = CodePage::toDisplay(all);
    // One character for each byte, so positions in the shown text match positions in the bytes.
    QCOMPARE(shown.size(), 256);
    QCOMPARE(shown[0x80], QChar(0x20AC));
    QCOMPARE(shown[0x95], QChar(0x2022));
    // Windows-1252 leaves these five bytes without a character; they keep their own number instead
    // of becoming bullets.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QCOMPARE(shown[undefined].unicode(), char16_t(undefined));
    for (QChar c : shown)
        QVERIFY(CodePage::displayHolds(c.unicode()));
    QCOMPARE(CodePage::convert(all, 1252), shown);
    // Both 0 and an unknown number fall back to Windows-1252 rather than fail.
    QCOMPARE(CodePage::convert(all, 0), shown);
    QCOMPARE(CodePage::convert(all, 12345), shown);

    const QChar bullet(0x2022);
    // UTF-8: one bullet for a character beyond the BMP, one for each broken byte.
    QCOMPARE(CodePage::convert(QString::fromUtf8("é€\xF0\x9F\x98\x80ŁA").toUtf8(), 65001),
             QString::fromUtf8("é€") + bullet + bullet + "A");
    QCOMPARE(CodePage::convert("a\xFF", 65001), QString("a") + bullet);
    // Windows-1251 Cyrillic: nothing of it is in Windows-1252 but the ASCII half.
    QCOMPARE(CodePage::convert("\xC0\xE1 1", 1251), QString(bullet) + bullet + " 1");
    QCOMPARE(CodePage::convert("", 1250), QString());
    // The same byte read two ways: an e with an acute accent in code page 850, and a low quotation
    // mark when 0 falls back to Windows-1252.
    QCOMPARE(ConvToAnsi("\x82", 850), QString(QChar(0xE9)));
    QCOMPARE(ConvToAnsi("\x82", 0), QString(QChar(0x201A)));
}

void TestReader::cannotOpen_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("missing") << false;
    QTest::newRow("folder") << true;
}

void TestReader::cannotOpen() {
    QFETCH(bool, folder);
    Run r;
    // A good load comes first, so that the failed one has six lines and a year it could wrongly
    // clear.
    r.readBytes(births(3));
    const QString target = r.dir.filePath("1866B3-0001.SCA");
    if (folder)
        QVERIFY(QDir(r.dir.path()).mkdir("1866B3-0001.SCA"));
    r.read(target);
    QCOMPARE(r.result.status, ReadResult::CannotOpen);
    QVERIFY(r.result.error.contains(target));
    QVERIFY(r.prompt.asked.isEmpty());
    // Failing to open is a status apart from giving up, so a caller that tests givenUp() alone
    // would miss it.
    QVERIFY(!r.result.givenUp());
    QCOMPARE(r.m.LineCount, qint16(6)); // the model is left as it was
    QCOMPARE(r.m.IndexYear, qint16(1870));
}

void TestReader::notARegularFile_data() {
    QTest::addColumn<QString>("file"); // empty: a pipe made for the test
    QTest::newRow("pipe") << QString();
    QTest::newRow("/dev/zero") << "/dev/zero";
}

// A pipe waits for a writer when it is opened and /dev/zero never ends: neither is read, and the
// reader says why at once.
void TestReader::notARegularFile() {
    QFETCH(QString, file);
    Run r;
    r.readBytes(births(3));
    // The pipe needs the Run's temporary folder, which doesn't exist yet when the rows are built,
    // so it is made here.
    if (file.isEmpty()) {
        file = r.dir.filePath("1866B3-0001.SCA");
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    }
    ::alarm(60); // a reader that waits or reads on for ever ends the test instead of hanging it
    r.read(file);
    ::alarm(0);
    QCOMPARE(r.result.status, ReadResult::CannotOpen);
    QCOMPARE(r.result.error, file + " is a device or a pipe, not a transcription file.");
    QVERIFY(r.prompt.asked.isEmpty());
    QCOMPARE(r.m.LineCount, qint16(6)); // the model is left as it was
}

void TestReader::unreadableFile() {
    Run r;
    const QString file = r.dir.filePath("t.SCA");
    QVERIFY(makeSocketFile(file));
    r.read(file);
    QCOMPARE(r.result.status, ReadResult::CannotOpen);
    QVERIFY(r.result.error.contains(file));
    // The socket gets past the check for a missing file or folder, so this exercises the failure
    // of the open call itself.
    QVERIFY2(r.result.error.contains("could not be opened"), qPrintable(r.result.error));
    QVERIFY(r.prompt.asked.isEmpty());
}

void TestReader::binaryFile() {
    Run r;
    r.prompt.fallback = [](const ScriptedPrompt::Asked &) { return A::Ok; };
    r.read(TestSupport::dataPath("binary-nul.SCA"));
    QCOMPARE(r.result.status, ReadResult::Read);
    QVERIFY(r.m.LineCount >= 3);
    for (int n = 1; n <= r.m.LineCount; ++n)
        QVERIFY(r.m.lines[n].LineText.size() <= 108);
    // A NUL byte is an ordinary character of the line.
    bool found = false;
    // The length is given because the text would otherwise end at the NUL and match a surname of
    // just ABC.
    for (int n = 1; n <= r.m.LineCount; ++n)
        found = found || r.m.lines[n].Surname == QString::fromLatin1("ABC\0DEF", 7);
    QVERIFY(found);
}

void TestReader::hugeLines() {
    Run r;
    r.prompt.answers = {A::Ok};
    QByteArray b = births(1);
    b +=
        QByteArray(10000, 'A') + "\r\n#" + QByteArray(10000, '#') + "\r\n" + QByteArray(10000, '\0') + "\r\n";
    r.readBytes(b);
    QCOMPARE(r.m.LineCount, qint16(7));
    QCOMPARE(r.m.lines[5].LineText, QString(100, 'A') + " ... ...");
    QCOMPARE(r.m.lines[6].LineText, QString(100, '#') + " ... ...");
    QCOMPARE(r.m.lines[7].LineText, QString(100, QChar(0)) + " ... ...");
    // Three numbers are joined by a comma and a final \"and\"; two are joined by \"and\" alone,
    // and one follows \"Line\".
    QCOMPARE(r.texts(), QStringList{r.warning(LongLines + "\rLines 5, 6 and 7")});
    QCOMPARE(r.result.status, ReadResult::Read);
}

void TestReader::manyLines() {
    Run r;
    // 5000 lines. The limit is reported once and not again for each of the 4000 lines left over.
    r.readBytes(births(4997));
    QCOMPARE(r.result.status, ReadResult::OverLimit);
    QCOMPARE(r.m.LineCount, qint16(1000));
    QCOMPARE(r.m.EntryCount, qint16(997));
    QCOMPARE(r.prompt.asked.size(), 1);
}

void TestReader::unclosedQuoteFixture() {
    Run r;
    r.read(TestSupport::dataPath("unclosed-quote.SCA"));
    const QString msg = "Opening  \"  without a matching closing  \"  in line \r3 - \"ADAMS,John,Leeds,9b,12";
    QCOMPARE(r.texts(), QStringList{msg});
    QCOMPARE(r.m.lines[3].Surname, QString("\"ADAMS,John,Leeds,9b,12"));
    QCOMPARE(r.m.lines[3].EntryNo, qint16(1));
    // The open quote doesn't run on into the next line, which is split as usual.
    QCOMPARE(r.m.lines[4].Surname, QString("ADAMS"));
    QCOMPARE(r.m.EntryCount, qint16(2));
    // A message with just an Ok button marks the result as warned but leaves the status at Read.
    QVERIFY(r.result.warned);
    QCOMPARE(r.result.status, ReadResult::Read);

    // A +PAGE line with an open quote is reported again by the page pass and not collected.
    Run p;
    p.readBytes(crlf({"+PAGE,\"12", "A,B,Leeds,9b,1"}));
    QCOMPARE(p.prompt.asked.size(), 2);
    QCOMPARE(p.prompt.asked[0].text, p.prompt.asked[1].text);
    QCOMPARE(p.m.PageCount, qint16(0));
}

void TestReader::emptyFile() {
    Run r;
    r.prompt.answers = {A::Ok, A::Ok};
    r.read(TestSupport::dataPath("empty.SCA"));
    QCOMPARE(r.m.LineCount, qint16(0));
    QCOMPARE(r.m.EntryCount, qint16(0));
    // An empty file has no very long lines, so two questions are asked, and Ok to both makes it a
    // successful read of zero lines.
    QCOMPARE(r.texts(), (QStringList{r.warning(NoEntries), r.warning(NoHeaders)}));
    QCOMPARE(r.result.status, ReadResult::Read);
    QVERIFY(!r.result.givenUp());
}

void TestReader::realisticFixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("thirdCol");
    QTest::addColumn<int>("queries");
    QTest::newRow("births 1866") << "1866B3-0244.SCA"
                                 << "B" << 1866 << 3 << 20 << 244 << false << 1;
    QTest::newRow("deaths 1900") << "1900D1-0012.SCA"
                                 << "D" << 1900 << 1 << 12 << 12 << true << 0;
    QTest::newRow("marriages 1925") << "1925M2-0100.SCA"
                                    << "M" << 1925 << 2 << 12 << 100 << true << 0;
}

void TestReader::realisticFixtures() {
    QFETCH(QString, file);
    QFETCH(QString, event);
    QFETCH(int, year);
    QFETCH(int, quarter);
    QFETCH(int, entries);
    QFETCH(int, page);
    QFETCH(bool, thirdCol);
    QFETCH(int, queries);
    Run r;
    // Gives the scan the fixture's own name, so the check of name against header really runs and
    // has to agree.
    r.m.ScanFile = "/scans/" + QString(file).replace(".SCA", ".jpg");
    r.read(TestSupport::dataPath(file));
    QVERIFY(r.prompt.asked.isEmpty());
    QVERIFY(!r.result.warned);
    QCOMPARE(r.result.status, ReadResult::Read);
    QCOMPARE(r.m.IndexEvent, event);
    QCOMPARE(int(r.m.IndexYear), year);
    QCOMPARE(int(r.m.IndexQuarter), quarter);
    QCOMPARE(int(r.m.EntryCount), entries);
    QCOMPARE(int(r.m.PageCount), 1);
    QCOMPARE(int(r.m.PageNo[1]), page);
    QCOMPARE(r.m.HasThirdCol, thirdCol);
    QCOMPARE(int(r.m.CodePage), 1252);
    int q = 0;
    for (int n = 1; n <= r.m.LineCount; ++n) {
        // HasQuery is a bool and adds 0 or 1. Header and comment lines are counted too, not just
        // entries.
        q += r.m.lines[n].HasQuery;
        if (r.m.lines[n].EntryNo > 0)
            QVERIFY(!r.m.lines[n].District.isEmpty() && !r.m.lines[n].PageRef.isEmpty());
    }
    QCOMPARE(q, queries);
}

void TestReader::deviceReadsAsTheFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    for (const char *name : {"1866B3-0244.SCA", "1900D1-0012.SCA", "1925M2-0100.SCA", "binary-nul.SCA",
                             "empty.SCA", "no-headers.SCA", "unclosed-quote.SCA"}) {
        QFile f(TestSupport::dataPath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow(name) << f.readAll();
    }
    QByteArray chunks = births(0);
    while (chunks.size() < 200000)
        chunks += "#" + QByteArray(79, 'c') + "\r" + QByteArray(1 + chunks.size() % 3, '\n');
    QTest::newRow("lines across read chunks") << chunks + "A,B,Leeds,9b,1";
    QTest::newRow("1001 lines") << births(998);
    // Combines three things: the mark that outweighs cp850, an accented letter in two bytes, and a
    // last line that is both too long and unfinished.
    QTest::newRow("UTF-8 mark, very long line")
        << "\xEF\xBB\xBF+INFO,a,b,c,BIRTHS,cp850\r\n+S,1870,Mar\r\nJOS\xC3\x89,Ann,Leeds,9b,1\r\n" +
               QByteArray(300, 'x');
}

// The fuzz target reads from memory: the device gives what the file gives, messages and all.
void TestReader::deviceReadsAsTheFile() {
    QFETCH(QByteArray, bytes);
    Run fromFile, fromDevice;
    for (Run *r : {&fromFile, &fromDevice})
        r->prompt.fallback = [](const ScriptedPrompt::Asked &) { return A::Ok; };
    // The device run is given this same path, since messages quote it and would otherwise differ
    // between the two.
    const QString path = fromFile.write(bytes, "1866B3-0244.SCA");
    fromFile.read(path, [](const Transcription &m) { return m.IndexEvent; });
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const ReadResult r = ReadTranscription(fromDevice.m, buffer, path, fromDevice.prompt,
                                           [](const Transcription &m) { return m.IndexEvent; });
    // The reader closes the device it was given, so a caller that wants to go on using it has to
    // open it again.
    QVERIFY(!buffer.isOpen());
    QCOMPARE(int(r.status), int(fromFile.result.status));
    QCOMPARE(r.caption, fromFile.result.caption);
    QCOMPARE(r.warned, fromFile.result.warned);
    QCOMPARE(fromDevice.texts(), fromFile.texts());
    const Transcription &a = fromFile.m, &b = fromDevice.m;
    QCOMPARE(b.LineCount, a.LineCount);
    QCOMPARE(b.EntryCount, a.EntryCount);
    QCOMPARE(b.IndexEvent, a.IndexEvent);
    QCOMPARE(b.IndexYear, a.IndexYear);
    QCOMPARE(b.IndexQuarter, a.IndexQuarter);
    QCOMPARE(b.CodePage, a.CodePage);
    QCOMPARE(b.HasThirdCol, a.HasThirdCol);
    QCOMPARE(b.PageCount, a.PageCount);
    QCOMPARE(b.PageNo, a.PageNo);
    QCOMPARE(b.PageLine, a.PageLine);
    // Both models start out new and have equal counts by now, so comparing up to LineCount covers
    // the lines that were read.
    for (int n = 1; n <= a.LineCount; ++n) {
        const TransLine &x = a.lines[n], &y = b.lines[n];
        const QStringList fx{x.Surname, x.Forenames, x.ThirdCol,  x.District,
                             x.Volume,  x.PageRef,   x.ExtraCols, x.LineText};
        const QStringList fy{y.Surname, y.Forenames, y.ThirdCol,  y.District,
                             y.Volume,  y.PageRef,   y.ExtraCols, y.LineText};
        QCOMPARE(fy, fx);
        QCOMPARE(y.EntryNo, x.EntryNo);
        QCOMPARE(y.HasQuery, x.HasQuery);
    }
}

// The guiless main makes a core application, so the tests need no display. As the class with
// Q_OBJECT stands in a source file, its generated code is included after it.
QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
