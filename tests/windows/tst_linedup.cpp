// A page lined up from its print: opened with no key pressed, the window finds the page's lines, lays
// the typed entries on them, reads the first entries of each column where the proposals put them and,
// when all agree, takes the calibration itself; ENTER then steps from entry 1 to the last, each under
// its own printed line. The pages here are read by where each crop was cut (PlaceReader), so the
// test shows the window's road, not the reader's eyesight (bench_linedup measures that with the real
// reader). Where anything is in doubt (a blank page, another page's transcription, a page on its
// side, first entries that read otherwise than typed, a key pressed first) nothing is set and the
// stages run as before.

#include "EnterAlone.h"
#include "PlaceReader.h"
#include "TruthCalibration.h"

#include "commands/CalibrationFlow.h"
#include "flow/WindowJobs.h"
#include "threads/JobRunner.h"
#include "transcription/ScanTypes.h"

#include <QFile>
#include <QtTest>

#include <memory>

using namespace SamplePages;
using namespace EnterAlone;

Q_DECLARE_METATYPE(SamplePages::Sample)

namespace {

// The transcription with a letter of the surname doubled on these lines, saved beside it.
QString retyped(const QString &path, const QList<int> &lines, const QString &as) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QList<QByteArray> rows = file.readAll().split('\n');
    for (int line : lines)
        rows[line - 1].insert(2, rows[line - 1][2]);
    QFile out(as);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(rows.join('\n'));
    return as;
}

QString joined(const std::array<QString, 4> &lines) {
    return QStringList(lines.begin(), lines.end()).join(QLatin1Char('|'));
}

bool noted(const RunState &s, const QString &note) {
    for (const QString &n : s.notes.NoteLines)
        if (n == note)
            return true;
    return false;
}

// The line of the n-th entry (0-based) of a column as printed.
int entryOfColumn(const Truth &truth, int column, int n) {
    const QList<TruthRow> rows = columnRows(truth.rows, column);
    return n < rows.size() ? rows[n].line : 0;
}

struct Drawn {
    QTemporaryDir dir;
    Result made;
    Truth truth;
    Calibrated printed;
    QString transcription;
};

// The page drawn with its truth, and calibrated from where its entries are printed.
bool draw(Drawn &d, const Sample &sample) {
    d.made = drawn(sample, d.dir, QStringLiteral("page"));
    d.truth = readTruth(d.made.truthPath);
    d.printed = calibrate(d.made, d.truth, 1);
    return d.printed.ok;
}

// Reads as the page reader by place does, every forename as another.
class OtherNames : public FieldReader {
public:
    explicit OtherNames(std::unique_ptr<FieldReader> by) : by_(std::move(by)) {}
    FieldText read(const QImage &crop, FieldKind kind) override {
        FieldText t = by_->read(crop, kind);
        const auto field = PrintedFields::Field(crop.text(QStringLiteral("field")).toInt());
        if (field == PrintedFields::Field::Forenames && !t.text.isEmpty())
            t.text = QStringLiteral("Zachariah");
        return t;
    }

private:
    std::unique_ptr<FieldReader> by_;
};

// The window run on a drawn page, its print read by place.
struct PrintRun : SampleRun {
    std::shared_ptr<PlaceReader> reader;
    PrintRun(Drawn &d, const Sample &sample)
        : SampleRun(d.dir.filePath(QStringLiteral("settings.ini")), layoutOf(sample)) {
        reader = std::make_shared<PlaceReader>(d.printed.model, d.printed.layout, d.truth, true, true);
        readers = [reader = reader] { return std::make_unique<PlaceReader>(*reader); };
    }
    // The lining up was decided for the scan shown: tried, and its job landed or dropped.
    bool decided() {
        return s().found.linedUpFor.startsWith(s().model.ScanFile + QLatin1Char('|')) &&
               !app->jobs().busy(WindowJobs::LiningUp);
    }
    // The page read only once *go is set: a key pressed before meets the lining up still running.
    std::shared_ptr<std::atomic<bool>> held() {
        auto go = std::make_shared<std::atomic<bool>>(false);
        readers = [reader = reader, go] {
            while (!*go)
                QThread::msleep(5);
            return std::make_unique<PlaceReader>(*reader);
        };
        return go;
    }
};

} // namespace

class TestLinedUp : public QObject {
    Q_OBJECT
private slots:
    void opensLinedUp_data();
    void opensLinedUp();
    void nothingSetInDoubt_data();
    void nothingSetInDoubt();
    void keyPressedFirstWins_data();
    void keyPressedFirstWins();
    void scanTypeFromThePage();
    void aChosenScanTypeStands();
};

void TestLinedUp::opensLinedUp_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("slipColumn"); // a column whose second entry is mistyped; 0 none
    // Where the file name's guess of the layout is not the page's: the scan type chosen with C first
    // (true), or no key at all, the page lined up in the layout it shows (false).
    QTest::addColumn<bool>("chosen");
    QTest::newRow("three columns, 1866") << QStringLiteral("1866B3-0244") << 0 << true;
    QTest::newRow("one column, 1840") << QStringLiteral("1840D1-0031") << 0 << true;
    QTest::newRow("surnames on lines of their own, 1995") << QStringLiteral("1995B-0123") << 0 << true;
    QTest::newRow("a typing slip among column 2's first entries")
        << QStringLiteral("1866B3-0244") << 2 << true;
    QTest::newRow("one page of three named as a left-hand page, no key")
        << QStringLiteral("1866B3-0244") << 0 << false;
    QTest::newRow("the same with a typing slip in column 3") << QStringLiteral("1866B3-0244") << 3 << false;
}

// Opened, no key: lined up, the note says so and names C, entry 1 shown; ENTER alone steps every
// entry, each within a quarter line of its print; the reading starts; the scan is remembered as
// calibrated.
void TestLinedUp::opensLinedUp() {
    QFETCH(QString, base);
    QFETCH(int, slipColumn);
    QFETCH(bool, chosen);
    const Sample sample = sampleNamed(base);
    QCOMPARE(sample.base, base);
    Drawn d;
    QVERIFY(draw(d, sample));
    d.transcription = d.made.transcriptionPath;
    if (slipColumn > 0) {
        const int line = entryOfColumn(d.truth, slipColumn, 1);
        QVERIFY(line > 0);
        d.transcription =
            retyped(d.made.transcriptionPath, {line}, d.dir.filePath(QStringLiteral("page/typed.SCA")));
        QVERIFY(!d.transcription.isEmpty());
    }
    PrintRun r(d, sample);
    r.app->openFiles(d.made.scanPath, d.transcription);
    RunState &s = r.s();
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs));
    // A page whose file name's page number makes it a left-hand page of two: its scan type chosen
    // with C, as the note tells (lined up once the lines fit the layout chosen).
    const SampleLayout layout = layoutOf(sample);
    const PeriodLayout guessed = s.layout;
    const bool otherLayout = s.layout.NumColumns != layout.numColumns || s.layout.ScanType != layout.scanType;
    if (chosen && otherLayout)
        r.key(Qt::Key_C);
    QVERIFY(QTest::qWaitFor([&] { return r.decided(); }, AnswerWaitMs));
    QCOMPARE(int(s.calib.CalibStage), 0);
    QVERIFY(!s.calib.CalibIncomplete);
    QCOMPARE(int(s.layout.ScanType), layout.scanType);
    QCOMPARE(int(s.layout.NumColumns), layout.numColumns);
    if (chosen || !otherLayout) {
        QVERIFY(noted(s, CalibrationFlow::linedUpNote()));
        QVERIFY(CalibrationFlow::linedUpNote().contains(QStringLiteral("C key")));
    } else {
        // Which layout, why, and the key that chooses another.
        const QString note = CalibrationFlow::linedUpNote(s.layout, guessed);
        QVERIFY2(noted(s, note), qPrintable(joined(s.notes.NoteLines)));
        for (const char *said :
             {"one page of 3 columns", "left-hand page of two", "file name", "C key", "type of scan"})
            QVERIFY2(note.contains(QLatin1String(said)), said);
    }
    QVERIFY(QTest::qWaitFor([&] { return s.reading.phase != PrintReading::Phase::Idle; }, AnswerWaitMs));
    const QList<TruthRow> &rows = d.truth.rows;
    QVERIFY(!rows.isEmpty());
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            r.key(Qt::Key_Return);
        QCOMPARE(int(s.model.CurrentLine), rows[i].line);
        QVERIFY2(offDown(s, rows[i]) <= 0.25 && offAcross(s, rows[i]) <= 2.0,
                 qPrintable(QStringLiteral("entry %1 (column %2): %3 lines off, %4 across")
                                .arg(rows[i].entry)
                                .arg(rows[i].column)
                                .arg(offDown(s, rows[i]), 0, 'f', 2)
                                .arg(offAcross(s, rows[i]), 0, 'f', 2)));
    }
    r.window()->close();
    QVERIFY(r.app->ended());

    // Remembered as any calibrated scan: opened again, its own calibration comes first and nothing
    // is lined up anew.
    PrintRun again(d, sample);
    again.app->openFiles(d.made.scanPath, d.transcription);
    RunState &t = again.s();
    QVERIFY(
        QTest::qWaitFor([&] { return again.app->mainWindow() && t.calib.CalibStage == 1; }, AnswerWaitMs));
    QVERIFY(t.history.current() >= 1 && t.history.current() <= 10);
    // With the scan type it was lined up in.
    QCOMPARE(int(t.layout.ScanType), layout.scanType);
    QCOMPARE(int(t.layout.NumColumns), layout.numColumns);
    QVERIFY(QTest::qWaitFor([&] { return t.found.ready && t.found.scan == t.model.ScanFile; }, AnswerWaitMs));
    QTest::qWait(50);
    QCOMPARE(int(t.calib.CalibStage), 1);
    QVERIFY(!t.found.proposed);
    QVERIFY(!noted(t, CalibrationFlow::linedUpNote()));
}

void TestLinedUp::nothingSetInDoubt_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("blank page") << QStringLiteral("blank");
    QTest::newRow("transcription of another page") << QStringLiteral("other");
    QTest::newRow("page turned 90") << QStringLiteral("turned");
    QTest::newRow("first names read otherwise than typed") << QStringLiteral("misread");
    QTest::newRow("no reader") << QStringLiteral("noreader");
}

// Nothing set: the first stage stays, as proposed or guessed, and ENTER goes through the stages.
void TestLinedUp::nothingSetInDoubt() {
    QFETCH(QString, input);
    const Sample sample = sampleNamed(QStringLiteral("1995B-0123"));
    Drawn d;
    QVERIFY(draw(d, sample));
    QString scanPath = d.made.scanPath;
    d.transcription = d.made.transcriptionPath;
    if (input == QLatin1String("blank") || input == QLatin1String("turned")) {
        QImage scan(d.made.imageSize, QImage::Format_Grayscale8);
        scan.fill(228);
        if (input == QLatin1String("turned"))
            scan = QImage(d.made.scanPath).transformed(QTransform().rotate(90));
        scanPath = d.dir.filePath(QStringLiteral("1995B-0123.tif"));
        QVERIFY(scan.save(scanPath));
    } else if (input == QLatin1String("other")) {
        Sample other = sample;
        other.seed += 17;
        other.smallLinesPerColumn -= 3;
        d.transcription = drawn(other, d.dir, QStringLiteral("other")).transcriptionPath;
    }
    PrintRun r(d, sample);
    if (input == QLatin1String("noreader"))
        r.readers = [] { return std::unique_ptr<FieldReader>(); };
    if (input == QLatin1String("misread")) // the lines and entries agree; the names do not
        r.readers = [reader = r.reader] {
            return std::make_unique<OtherNames>(std::make_unique<PlaceReader>(*reader));
        };
    r.app->openFiles(scanPath, d.transcription);
    RunState &s = r.s();
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, AnswerWaitMs));
    // Decided, or never asked for (no proposal from the lines found).
    QVERIFY(QTest::qWaitFor([&] { return r.decided() || !s.found.proposed; }, AnswerWaitMs));
    if (input == QLatin1String("misread") || input == QLatin1String("noreader"))
        QVERIFY2(r.decided() && s.found.proposed,
                 qPrintable(QStringLiteral("decided %1, proposed %2, stage %3, for '%4'")
                                .arg(r.decided())
                                .arg(s.found.proposed)
                                .arg(s.calib.CalibStage)
                                .arg(s.found.linedUpFor)));
    QTest::qWait(50);
    QCOMPARE(int(s.calib.CalibStage), 1);
    QVERIFY(s.calib.CalibIncomplete);
    QVERIFY(!noted(s, CalibrationFlow::linedUpNote()));
    QCOMPARE(s.reading.phase, PrintReading::Phase::Idle);
    for (int guard = 0; guard < 8 && s.calib.CalibStage > 0; ++guard)
        r.key(Qt::Key_Return);
    QCOMPARE(int(s.calib.CalibStage), 0);
}

void TestLinedUp::keyPressedFirstWins_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("stage"); // the stage after it
    QTest::newRow("ENTER") << int(Qt::Key_Return) << 2;
    QTest::newRow("the box moved down") << int(Qt::Key_Down) << 1;
    QTest::newRow("another entry chosen") << int(Qt::Key_Plus) << 1;
}

// The user's own key before the decision lands (the stage confirmed, the box moved, another entry
// chosen): the calibration goes on as the user took it, and the decision, when it comes, sets
// nothing.
void TestLinedUp::keyPressedFirstWins() {
    QFETCH(int, key);
    QFETCH(int, stage);
    const Sample sample = sampleNamed(QStringLiteral("1995B-0123"));
    Drawn d;
    QVERIFY(draw(d, sample));
    PrintRun r(d, sample);
    // The reader waits until the key was pressed.
    auto pressed = std::make_shared<std::atomic<bool>>(false);
    r.readers = [reader = r.reader, pressed] {
        while (!*pressed)
            QThread::msleep(5);
        return std::make_unique<PlaceReader>(*reader);
    };
    r.app->openFiles(d.made.scanPath, d.made.transcriptionPath);
    RunState &s = r.s();
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs));
    const bool running =
        QTest::qWaitFor([&] { return r.app->jobs().busy(WindowJobs::LiningUp); }, AnswerWaitMs);
    if (running)
        r.key(key);
    *pressed = true;
    QVERIFY(running);
    QCOMPARE(int(s.calib.CalibStage), stage);
    if (key == Qt::Key_Plus) // the box where it was proposed, under another entry
        QVERIFY(s.model.CurrentLine != s.found.proposedLine && s.calib.PosnTop == s.found.proposedTop);
    QVERIFY(QTest::qWaitFor([&] { return !r.app->jobs().busy(WindowJobs::LiningUp); }, AnswerWaitMs));
    QTest::qWait(100);
    QCOMPARE(int(s.calib.CalibStage), stage);
    QVERIFY(s.calib.CalibIncomplete);
    QVERIFY(!noted(s, CalibrationFlow::linedUpNote()));
}

// One page of three columns whose file name's page number makes it a left-hand page of six: the
// first instruction does not name six columns under the note that the page looks like one of three,
// and C, pressed while the page is being lined up in what it shows, opens the scan-type question on
// that, saying why; that answered, the page lines up.
void TestLinedUp::scanTypeFromThePage() {
    const Sample sample = sampleNamed(QStringLiteral("1866B3-0244"));
    Drawn d;
    QVERIFY(draw(d, sample));
    PrintRun r(d, sample);
    const auto go = r.held();
    r.app->openFiles(d.made.scanPath, d.made.transcriptionPath);
    RunState &s = r.s();
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, AnswerWaitMs));
    QCOMPARE(int(s.layout.ScanType), int(ScanTypes::LeftPage));
    QVERIFY(joined(s.notes.NoteLines).contains(QStringLiteral("looks like one page of 3 columns")));
    QVERIFY2(!joined(s.notes.CommentLines).contains(QStringLiteral("6 column")),
             qPrintable(joined(s.notes.CommentLines)));
    const int asked = int(r.scanTypes.shown.size());
    const bool running =
        QTest::qWaitFor([&] { return r.app->jobs().busy(WindowJobs::LiningUp); }, AnswerWaitMs);
    if (running)
        r.key(Qt::Key_C);
    *go = true;
    QVERIFY(running);
    QCOMPARE(int(r.scanTypes.shown.size()), asked + 1);
    const ScriptedScanTypeChooser::Shown &shown = r.scanTypes.shown.last();
    QCOMPARE(shown.scanType, int(ScanTypes::WholePage));
    QCOMPARE(shown.numColumns, 3);
    QVERIFY(shown.why.contains(QStringLiteral("one page of 3 columns")));
    QVERIFY(QTest::qWaitFor([&] { return r.decided(); }, AnswerWaitMs));
    QCOMPARE(int(s.calib.CalibStage), 0);
    QVERIFY(noted(s, CalibrationFlow::linedUpNote()));
}

// The same page, its scan type asked with C and answered as the file name has it (a left-hand page
// of two): the answer stands, nothing is lined up in another layout, and the note still says what
// the page looks like.
void TestLinedUp::aChosenScanTypeStands() {
    const Sample sample = sampleNamed(QStringLiteral("1866B3-0244"));
    Drawn d;
    QVERIFY(draw(d, sample));
    PrintRun r(d, sample);
    const auto go = r.held();
    r.app->openFiles(d.made.scanPath, d.made.transcriptionPath);
    RunState &s = r.s();
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs));
    QCOMPARE(int(s.layout.ScanType), int(ScanTypes::LeftPage));
    r.scanTypes.answers.clear();
    r.answerScanTypes(SampleLayout{8, 6, false, 3, ScanTypes::LeftPage}.choice());
    r.key(Qt::Key_C);
    *go = true;
    QCOMPARE(int(s.layout.ScanType), int(ScanTypes::LeftPage));
    QVERIFY(QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, AnswerWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return !r.app->jobs().busy(WindowJobs::LiningUp); }, AnswerWaitMs));
    QTest::qWait(100);
    QCOMPARE(int(s.calib.CalibStage), 1);
    QCOMPARE(int(s.layout.ScanType), int(ScanTypes::LeftPage));
    QVERIFY(s.calib.CalibIncomplete);
    QVERIFY(joined(s.notes.NoteLines).contains(QStringLiteral("looks like one page of 3 columns")));
}

QTEST_MAIN(TestLinedUp)
#include "tst_linedup.moc"
