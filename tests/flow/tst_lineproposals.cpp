// Calibration confirmed with ENTER alone, on a small set of drawn pages: the standard samples, two of
// the varied set, three other periods and the first scan of every kind the line finder is measured on
// (later-period print, low contrast, fold shadow, scanner border, short last column, parts of a page,
// one page of two, a lone page), once at the starting zoom and once fully zoomed in. On every page no
// proposal announced as found may stand more than half a line off the entry it names or in another
// column; on every whole page each stage's proposal must name the entry printed there and stand
// within a tenth of a line of it, and after the last stage every entry the scan shows must be within a
// quarter of a line. A scan of a half or a third of a page need only announce nothing wrong: its
// columns' tops are told by reading the print, which stays silent on print it cannot read surely. The
// measurement over the whole set, per kind of scan, is bench_lineproposals. Pictures that hold no
// such page announce nothing.

#include "EnterAlone.h"
#include "PlaceReader.h"
#include "TruthCalibration.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace SamplePages;
using namespace EnterAlone;

Q_DECLARE_METATYPE(SamplePages::Sample)

namespace {

QImage flat(QSize size, int level) {
    QImage img(size, QImage::Format_Grayscale8);
    img.fill(level);
    return img;
}

} // namespace

class TestLineProposals : public QObject {
    Q_OBJECT
private slots:
    void nothingAnnouncedOnBadInput_data();
    void nothingAnnouncedOnBadInput();
    void partScanUnread_data();
    void partScanUnread();
    void calibratedWithEnterAlone_data();
    void calibratedWithEnterAlone();
    void readingFollowsThePrint();
    void tenthUnderItsPrint_data();
    void tenthUnderItsPrint();
};

void TestLineProposals::calibratedWithEnterAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Sample>("sample");
    QTest::addColumn<bool>("zoomedIn");
    QList<QPair<QString, Sample>> pages;
    for (const Sample &s : standardSamples())
        pages << qMakePair(QStringLiteral("standard"), s);
    for (const Sample &s : variedSamples(2))
        pages << qMakePair(QStringLiteral("varied"), s);
    const QList<Sample> periods = periodSamples();
    for (int i = 0; i < periods.size(); i += 5)
        pages << qMakePair(QStringLiteral("other periods"), periods[i]);
    QStringList kinds;
    for (const Sample &s : pageKinds())
        if (!kinds.contains(s.kind)) {
            kinds << s.kind;
            pages << qMakePair(s.kind, s);
        }
    for (const bool zoomedIn : {false, true})
        for (const auto &[kind, sample] : pages)
            QTest::addRow("%s %s, %s", qPrintable(kind), qPrintable(sample.base),
                          zoomedIn ? "zoomed in" : "starting zoom")
                << kind << sample << zoomedIn;
}

// A place the program says it found on the page is where the entry it names is printed, and on a
// whole page ENTER alone lines every entry up.
void TestLineProposals::calibratedWithEnterAlone() {
    QFETCH(QString, kind);
    QFETCH(Sample, sample);
    QFETCH(bool, zoomedIn);
    const Outcome o = measureDrawn(kind, sample, zoomedIn);
    QVERIFY2(o.started, qPrintable(o.wrong));
    QVERIFY2(o.farAnnounced.isEmpty(), qPrintable(o.farAnnounced.join(QLatin1Char('\n'))));
    if (partOfAPage(layoutOf(sample))) {
        if (!o.wrong.isEmpty())
            qInfo("%s: %s (a part of a page: reported only)", qPrintable(describe(sample)),
                  qPrintable(o.wrong));
        return;
    }
    QVERIFY2(o.wrong.isEmpty(), qPrintable(describe(sample) + QStringLiteral(": ") + o.wrong));
    QVERIFY(o.proposalsRight);
}

// A page that prints each surname once, on a line of its own, typed with a surname mistyped within
// its group, calibrated with ENTER alone on the places found: the window's reading lays the entries
// down as the lines found show them, so only that entry is doubtful, its surname read as the one
// above. A column moved off its found place is read as typed.
void TestLineProposals::readingFollowsThePrint() {
    QTemporaryDir dir;
    const Sample sample = sampleNamed(QStringLiteral("1995B-0123"));
    const Result made = drawn(sample, dir, QStringLiteral("page"));
    const Truth truth = readTruth(made.truthPath);
    const Calibrated printed = calibrate(made, truth, 1);
    QVERIFY(printed.ok);
    const int line = entryWithinGroup(*printed.model, truth, false);
    QVERIFY(line > 0);
    QFile file(made.transcriptionPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QByteArray &typed = lines[line - 1];
    typed.insert(2, typed[2]); // a letter of the surname doubled
    const QString typedPath = dir.filePath(QStringLiteral("page/typed.SCA"));
    QFile out(typedPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(lines.join('\n'));
    out.close();

    SampleRun r(dir.filePath(QStringLiteral("settings.ini")), layoutOf(sample));
    const PlaceReader reader(printed.model, printed.layout, truth);
    r.readers = [&] { return std::make_unique<PlaceReader>(reader); };
    r.lineUp = false; // calibrated stage by stage
    r.app->openFiles(made.scanPath, typedPath);
    RunState &s = r.s();
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, AnswerWaitMs));
    QCOMPARE(s.model.at(line).Surname.size(), printed.model->at(line).Surname.size() + 1);
    for (int stage = 1; stage <= s.layout.NumColumns + 1; ++stage) {
        QVERIFY2(s.found.proposed, qPrintable(QStringLiteral("stage %1").arg(stage)));
        r.key(Qt::Key_Return);
    }
    QCOMPARE(s.calib.CalibStage, 0);
    QVERIFY(QTest::qWaitFor([&] { return s.reading.phase == PrintReading::Phase::Done; }, AnswerWaitMs));
    QVERIFY(s.reading.withoutHeading.contains(line));
    QCOMPARE(s.reading.doubts.keys(), QList<int>{line});
    const PrintReading::Doubt &d = s.reading.doubts.value(line);
    QCOMPARE(d.fields.size(), 1);
    QCOMPARE(d.fields[0].read, printed.model->at(line).Surname);

    QCOMPARE(LineProposals::printedWithoutHeading(s), s.reading.withoutHeading);
    const std::int32_t top = s.calib.ColTop[2];
    s.calib.ColTop[2] += std::int32_t(3 * s.calib.LineIncrTop);
    QVERIFY(LineProposals::printedWithoutHeading(s).isEmpty());
    s.calib.ColTop[2] = top;
}

void TestLineProposals::tenthUnderItsPrint_data() {
    QTest::addColumn<bool>("twice");  // the entry typed twice, else left out
    QTest::addColumn<int>("slipped"); // the entry's place among the page's; -1 column 1's last
    QTest::addColumn<int>("rightTo"); // the stages proposed right
    QTest::newRow("an entry left out") << false << 4 << 2;
    QTest::newRow("an entry typed twice") << true << 4 << 2;
    // In a run of one surname going on at column 2's top: the lines leave in doubt which side of
    // column 1's foot the entry is missing from, and column 2's top with it, but not column 1's.
    QTest::newRow("column 1's last entry left out, its surname going on in column 2") << false << -1 << 1;
}

// A page typed with an entry left out or typed twice between the first entry and the tenth: the
// entries aligned to the lines found put the tenth's print a line from where the typing's lines
// would, and the proposal announced for it stands under its print. Left out further down, the first
// entry is still proposed under its print.
void TestLineProposals::tenthUnderItsPrint() {
    QFETCH(bool, twice);
    QFETCH(int, slipped);
    QFETCH(int, rightTo);
    QTemporaryDir dir;
    const Sample sample = sampleNamed(QStringLiteral("1995B-0123"));
    const Result made = drawn(sample, dir, QStringLiteral("page"));
    QList<TruthRow> rows = readTruth(made.truthPath).rows;
    QFile file(made.transcriptionPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // The fifth entry, inside a group of three; or column 1's last.
    const int k = slipped >= 0 ? slipped : int(columnRows(rows, 1).size()) - 1;
    const int at = rows.value(k).line;
    QVERIFY(at > 0 && rows[3].column == 1 && rows[9].column == 1);
    if (slipped < 0)
        QVERIFY(rows.value(k + 1).column == 2 && rows[k + 1].line == at + 1);
    if (twice) {
        lines.insert(at - 1, lines[at - 1]);
        rows.insert(k + 1, rows[k]);
    } else {
        lines.removeAt(at - 1);
        rows.removeAt(k);
    }
    for (int i = twice ? k + 1 : k; i < rows.size(); ++i)
        rows[i].line += twice ? 1 : -1;
    const QString typedPath = dir.filePath(QStringLiteral("page/typed.SCA"));
    QFile out(typedPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(lines.join('\n'));
    out.close();
    const Outcome o = calibrateWithEnter(
        Page{QStringLiteral("standard"), made.scanPath, typedPath, rows, layoutOf(sample)}, false);
    QVERIFY2(o.started, qPrintable(o.wrong));
    QVERIFY2(o.farAnnounced.isEmpty(), qPrintable(o.farAnnounced.join(QLatin1Char('\n'))));
    for (int stage = 1; stage <= rightTo; ++stage)
        QVERIFY2(!o.wrong.startsWith(QStringLiteral("stage %1").arg(stage)), qPrintable(o.wrong));
}

void TestLineProposals::nothingAnnouncedOnBadInput_data() {
    QTest::addColumn<QImage>("scan"); // null: the drawn page of another transcription
    QTest::newRow("blank page") << flat(QSize(1240, 1754), 228);
    QTest::newRow("black page") << flat(QSize(1240, 1754), 8);
    QImage photo(1200, 1700, QImage::Format_Grayscale8);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.scanLine(y)[x] =
                uchar(128 + 80 * std::sin(x / 97.0) * std::cos(y / 143.0) + (x * 7 + y * 13) % 23);
    QTest::newRow("photograph") << photo;
    QTest::newRow("tiny scan") << flat(QSize(120, 170), 228);
    QTest::newRow("page turned 90") << QImage(QSize(1, 1), QImage::Format_Grayscale8); // drawn below
    QTest::newRow("transcription of another page") << QImage();
}

// Pictures that hold no such page, and a page with a transcription that is not its own: nothing is
// announced as found, and calibration with ENTER goes through as without the finder.
void TestLineProposals::nothingAnnouncedOnBadInput() {
    QFETCH(QImage, scan);
    QTemporaryDir dir;
    const Sample page = standardSamples().first();
    const Result made = drawn(page, dir, QStringLiteral("page"));
    QString scanPath = made.scanPath, transcription = made.transcriptionPath;
    if (scan.isNull()) {
        Sample other = page;
        other.seed += 17;
        other.smallLinesPerColumn -= 3;
        transcription = drawn(other, dir, QStringLiteral("other")).transcriptionPath;
    } else {
        if (scan.size() == QSize(1, 1))
            scan = QImage(made.scanPath).transformed(QTransform().rotate(90));
        scanPath = dir.filePath(QStringLiteral("1866B3-0244.tif"));
        QVERIFY(scan.save(scanPath));
    }
    Run r(dir.filePath(QStringLiteral("settings.ini")), layoutOf(page));
    r.app->openFiles(scanPath, transcription);
    RunState &s = r.s();
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, AnswerWaitMs));
    for (int stage = 1; stage <= s.layout.NumColumns + 1; ++stage) {
        QVERIFY2(!s.found.proposed, qPrintable(QStringLiteral("stage %1 announced").arg(stage)));
        r.key(Qt::Key_Return);
    }
    QCOMPARE(int(s.calib.CalibStage), 0);
}

void TestLineProposals::partScanUnread_data() {
    QTest::addColumn<bool>("reader");
    QTest::addColumn<bool>("blank");
    QTest::newRow("no reader") << false << false;
    QTest::newRow("a blank scan") << true << true;
}

// A scan of the bottom half of a page whose print is not read (no reader can start, as without the
// language file) or holds none: no column top is told, nothing is announced, and calibration with
// ENTER goes through on the layout's own guesses.
void TestLineProposals::partScanUnread() {
    QFETCH(bool, reader);
    QFETCH(bool, blank);
    Sample part;
    for (const Sample &k : pageKinds())
        if (k.part == 22) {
            part = k;
            break;
        }
    QCOMPARE(part.part, 22);
    QTemporaryDir dir;
    const Result made = drawn(part, dir, QStringLiteral("page"));
    QString scanPath = made.scanPath;
    if (blank) {
        scanPath = dir.filePath(QStringLiteral("blank.tif"));
        QVERIFY(flat(made.imageSize, 228).save(scanPath));
    }
    Run r(dir.filePath(QStringLiteral("settings.ini")), layoutOf(part));
    if (!reader)
        r.readers = [] { return std::unique_ptr<FieldReader>(); };
    r.app->openFiles(scanPath, made.transcriptionPath);
    RunState &s = r.s();
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, AnswerWaitMs));
    if (s.layout.ScanType != 22)
        r.key(Qt::Key_C); // the scan type, as the page kinds' layout answers it
    QCOMPARE(int(s.layout.ScanType), 22);
    QVERIFY(QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, AnswerWaitMs));
    if (!blank) // a blank page has no columns to read
        QVERIFY(QTest::qWaitFor([&] { return s.found.topsFor == LineProposals::topsKey(s.model, s.layout); },
                                AnswerWaitMs));
    for (const PieceTop &t : s.found.tops)
        QCOMPARE(t.line, 0);
    for (int stage = 1; stage <= s.layout.NumColumns + 1; ++stage) {
        QVERIFY2(!s.found.proposed, qPrintable(QStringLiteral("stage %1 announced").arg(stage)));
        r.key(Qt::Key_Return);
    }
    QCOMPARE(int(s.calib.CalibStage), 0);
}

QTEST_MAIN(TestLineProposals)
#include "tst_lineproposals.moc"
