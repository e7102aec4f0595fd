// The page read in the window over a scripted reader that "reads" the print as a transcription of
// the test's says it is: the reading starts once the columns are calibrated, a doubtful entry shows
// what the print reads, D and SHIFT+D go from one doubtful entry to the next, a reload reads the
// page again for the new typing, the Statistics window and the report list them; a page that reads
// as nothing like its typing gives one status line and no doubtful entries.

#include "AppRun.h"
#include "SamplePages.h"
#include "SampleRun.h"
#include "checks/ReportLines.h"
#include "commands/DoubtfulEntries.h"
#include "desktop/ScanView.h"
#include "flow/PageReadingRun.h"
#include "flow/Reload.h"
#include "flow/ScanReading.h"
#include "geometry/PageGeometry.h"
#include "pagereading/PrintedFields.h"
#include "pagereading/ReadingReport.h"
#include "platform/ImageView.h"
#include "presentation/ReadingNote.h"
#include "settings/ScanRecord.h"
#include "windows/Form3.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QtTest>

#include <memory>

namespace {

// A whole reading runs at a low priority, under the sanitizers and beside other tests: long enough
// for it to end on a busy machine.
constexpr int ReadingWait = 60000;

const QString SampleScan = QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.gif");
const QString SampleText = QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.SCA");

// The scan of the sample named base (samples/base.*, the one picture file of that name).
QString SampleScanOf(const QString &base) {
    const QStringList found = QDir(QStringLiteral(SCANPROOF_SAMPLES))
                                  .entryList({base + QStringLiteral(".gif"), base + QStringLiteral(".jpg"),
                                              base + QStringLiteral(".tif")});
    return found.isEmpty() ? QString() : QStringLiteral(SCANPROOF_SAMPLES "/") + found.first();
}

// Reads each field as `print` has it (the crop says which entry and field it shows), sure of every
// character; garbled: every field as the same nonsense; the entry on line *unsure read too unsurely
// to count.
class ScriptedPrint : public FieldReader {
public:
    ScriptedPrint(std::shared_ptr<const Transcription> print, bool garbled, std::shared_ptr<const int> unsure)
        : print_(std::move(print)), garbled_(garbled), unsure_(std::move(unsure)) {}
    FieldText read(const QImage &field, FieldKind) override {
        if (garbled_)
            return {QStringLiteral("ZZZZ"), 99, {}, {}};
        if (field.text(QStringLiteral("part")) == QLatin1String("2"))
            return {}; // the whole field is on its first line
        const int line = field.text(QStringLiteral("entry")).toInt();
        const auto f = PrintedFields::Field(field.text(QStringLiteral("field")).toInt());
        return {PrintedFields::typed(print_->at(line), *print_, f), line == *unsure_ ? 30 : 99, {}, {}};
    }

private:
    std::shared_ptr<const Transcription> print_;
    bool garbled_;
    std::shared_ptr<const int> unsure_;
};

struct Run : AppRun {
    QString scan = SampleScan;
    QString trans = dir.filePath(QStringLiteral("1995B-0123.SCA"));
    std::shared_ptr<Transcription> print = std::make_shared<Transcription>();
    std::shared_ptr<int> unsure = std::make_shared<int>(0);

    // The 1995 sample's two columns, surnames on lines of their own, unless another sample is named.
    explicit Run(bool garbled = false, const QString &base = QString(),
                 const ScanTypeChooser::Choice &layout = {2, 1, true}) {
        if (!base.isEmpty()) {
            scan = SampleScanOf(base);
            trans = dir.filePath(base + QStringLiteral(".SCA"));
        }
        const QString text =
            base.isEmpty() ? SampleText : QStringLiteral(SCANPROOF_SAMPLES "/%1.SCA").arg(base);
        answerScanTypes(layout);
        prompt.fallback = [](const ScriptedPrompt::Asked &a) {
            return a.buttons == Prompt::Buttons::YesNo || a.buttons == Prompt::Buttons::YesNoCancel
                       ? Prompt::Answer::Yes
                       : Prompt::Answer::Ok;
        };
        readers = [print = print, garbled, unsure = unsure] {
            return std::make_unique<ScriptedPrint>(print, garbled, unsure);
        };
        lineUp = false; // calibrated by hand, stage by stage
        QFile::copy(text, trans);
        QFile::setPermissions(trans, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Opened and lined up; the print is the typing as it was opened.
    void open() {
        app->openFiles(scan, trans);
        QTRY_VERIFY(window() && window()->isVisible());
        QTRY_VERIFY(s().calib.CalibStage >= 1);
        *print = s().model;
    }
    QString statusLine() { return window()->findChild<QLabel *>(QStringLiteral("ReadingStatus"))->text(); }
    bool noted(const QString &text) {
        const auto &n = s().notes.NoteLines;
        return std::find(n.begin(), n.end(), text) != n.end();
    }
};

// The entry lines of the model from the last back.
QList<int> lastEntries(const Transcription &m, int count) {
    QList<int> out;
    for (int n = m.LineCount; n >= 1 && out.size() < count; --n)
        if (m.at(n).EntryNo >= 1)
            out << n;
    return out;
}

// The file's line holding the entry's text with `from` in it changed to `to`.
void retype(const QString &path, const QString &lineText, const QString &from, const QString &to) {
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    bool done = false;
    for (QByteArray &l : lines)
        if (!done && QString::fromLatin1(l).trimmed() == lineText.trimmed()) {
            l.replace(from.toLatin1(), to.toLatin1());
            done = true;
        }
    QVERIFY(done);
    QSaveFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(lines.join('\n'));
    QVERIFY(out.commit());
}

// The run's columns set where the truth says the sample's entries are printed, as a user lining the
// box up on them would leave them: each column's first entry, the line step from column 1's first
// entry to its last, to the screen's pixel at the view's zoom.
bool calibrateAtTruth(RunState &s, const SamplePages::Truth &truth) {
    Calibration c = s.calib;
    const double zoom = s.im->ZoomFactor();
    auto twipsX = [&](double px) {
        return std::int32_t(std::lround(std::round(px * zoom) * s.twips.PerPixelX));
    };
    auto twipsY = [&](double px) {
        return std::int32_t(std::lround(std::round(px * zoom) * s.twips.PerPixelY));
    };
    QList<SamplePages::TruthRow> col1;
    for (int k = 1; k <= s.layout.NumColumns; ++k) {
        const auto first = std::find_if(truth.rows.begin(), truth.rows.end(),
                                        [k](const SamplePages::TruthRow &r) { return r.column == k; });
        if (first == truth.rows.end())
            return false;
        c.ColFirst[k] = first->line;
        c.ColTop[k] = twipsY(first->y);
        c.ColLeft[k] = twipsX(first->x);
    }
    for (const SamplePages::TruthRow &r : truth.rows)
        if (r.column == 1)
            col1 << r;
    Transcription m = s.model;
    PageGeometry::CalcLineJump(m, s.layout, c.ColFirst);
    int lines = 0;
    for (int i = col1.first().line + 1; i <= col1.last().line; ++i)
        if (m.at(i).EntryNo >= 1)
            lines += m.at(i).LineJump;
    if (lines < 1)
        return false;
    c.LineIncrTop = float((twipsY(col1.last().y) - twipsY(col1.first().y)) / double(lines));
    c.LineIncrLeft = float((twipsX(col1.last().x) - twipsX(col1.first().x)) / double(lines));
    s.calib = c;
    return true;
}

} // namespace

class TestReadingInWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void doubtfulEntriesFoundAndVisited();
    void correctionNoticedBeforeTheReloadIsReadAgain();
    void unreadablePageSaysSoOnce();
    void entryNotReadIsNamed();
    void truthCalibrationReadsEveryEntry_data();
    void truthCalibrationReadsEveryEntry();
};

void TestReadingInWindow::doubtfulEntriesFoundAndVisited() {
    Run r;
    r.open();
    const QList<int> last = lastEntries(r.s().model, 6);
    const int frederick = last[0], retyped = last[5];
    // The print says Frederick where the typing has another name.
    const QString typed = r.s().model.at(frederick).Forenames;
    QVERIFY(typed != QLatin1String("Frederick"));
    r.print->row(frederick)->Forenames = QStringLiteral("Frederick");

    // Nothing is read while the columns are being lined up; then the page is, entry by entry.
    QTest::qWait(50);
    QCOMPARE(r.s().reading.phase, PrintReading::Phase::Idle);
    r.calibrate();
    QTRY_COMPARE_WITH_TIMEOUT(r.s().reading.phase, PrintReading::Phase::Done, ReadingWait);
    QCOMPARE(r.s().reading.doubts.keys(), QList<int>{frederick});
    const PrintReading::Field f = r.s().reading.doubts[frederick].fields.value(0);
    QCOMPARE(f.name, QStringLiteral("forenames"));
    QCOMPARE(f.typed, typed);
    QCOMPARE(f.read, QStringLiteral("Frederick"));
    QVERIFY2(r.statusLine().contains(QLatin1String("1 doubtful")), qPrintable(r.statusLine()));

    // D goes to it and the box shows what the print reads; M flags it as any other.
    r.key(Qt::Key_Home);
    QVERIFY(!r.noted(QStringLiteral("Print reads: forenames Frederick")));
    r.key(Qt::Key_D);
    QCOMPARE(int(r.s().model.CurrentLine), frederick);
    QVERIFY(r.noted(QStringLiteral("Print reads: forenames Frederick")));
    QVERIFY(r.noted(DoubtfulEntries::positionNote(1, 1)));
    r.key(Qt::Key_M);
    QVERIFY(r.s().model.at(frederick).Flagged);
    QVERIFY(r.noted(QStringLiteral("Print reads: forenames Frederick")));
    r.key(Qt::Key_M);
    r.key(Qt::Key_Return); // the next entry's notes are its own
    QVERIFY(!r.noted(QStringLiteral("Print reads: forenames Frederick")));

    // A typing error saved into the transcription: the reload reads the page again, and finds it.
    const TransLine before = r.s().model.at(retyped);
    const QString forenames = before.Forenames;
    QVERIFY(forenames.size() >= 3);
    QString wrong = forenames;
    std::swap(wrong[1], wrong[2]);
    QVERIFY(wrong != forenames);
    retype(r.trans, before.LineText, forenames, wrong);
    r.key(Qt::Key_R);
    QTRY_COMPARE(r.s().model.at(retyped).Forenames, wrong);
    QTRY_COMPARE_WITH_TIMEOUT(r.s().reading.doubts.keys(), (QList<int>{retyped, frederick}), ReadingWait);
    QCOMPARE(r.s().reading.phase, PrintReading::Phase::Done);

    // D and SHIFT+D go round the two, either way.
    r.key(Qt::Key_Home);
    r.key(Qt::Key_D);
    QCOMPARE(int(r.s().model.CurrentLine), retyped);
    QVERIFY(r.noted(ReadingNote::prefix() + QStringLiteral("forenames ") + forenames));
    r.key(Qt::Key_D);
    QCOMPARE(int(r.s().model.CurrentLine), frederick);
    r.key(Qt::Key_D);
    QCOMPARE(int(r.s().model.CurrentLine), retyped);
    r.key(Qt::Key_D, Qt::ShiftModifier);
    QCOMPARE(int(r.s().model.CurrentLine), frederick);
    QVERIFY(r.noted(DoubtfulEntries::positionNote(2, 2)));

    // The Statistics window's view lists both, each field typed and read; the report has them.
    r.click("ShowStats");
    Form3 *w = r.app->statisticsWindow();
    QVERIFY(w && w->option(5)->isVisible());
    QTest::mouseClick(w->option(5), Qt::LeftButton);
    const QString view = w->text1()->toPlainText();
    QVERIFY2(view.contains(QStringLiteral("Line %1: ").arg(frederick)), qPrintable(view));
    QVERIFY(view.contains(QStringLiteral("forenames: typed \"%1\", print reads \"Frederick\"").arg(typed)));
    QVERIFY(
        view.contains(QStringLiteral("forenames: typed \"%1\", print reads \"%2\"").arg(wrong, forenames)));
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    QCOMPARE(r.printer.printed.size(), 1);
    const QString report = ReportPlainText(r.printer.printed[0].lines);
    QVERIFY(report.contains(ReadingReport::heading()));
    QVERIFY(report.contains(QStringLiteral("print reads \"Frederick\"")));
}

// The file corrected and saved, its change noticed on the screen before R is pressed: the page is read
// again for the typing reloaded, not for the typing that was noticed to be out of date.
void TestReadingInWindow::correctionNoticedBeforeTheReloadIsReadAgain() {
    Run r;
    r.open();
    const int frederick = lastEntries(r.s().model, 1)[0];
    const TransLine typed = r.s().model.at(frederick);
    r.print->row(frederick)->Forenames = QStringLiteral("Frederick");
    r.calibrate();
    QTRY_COMPARE_WITH_TIMEOUT(r.s().reading.phase, PrintReading::Phase::Done, ReadingWait);
    QCOMPARE(r.s().reading.doubts.keys(), QList<int>{frederick});

    retype(r.trans, typed.LineText, typed.Forenames, QStringLiteral("Frederick"));
    QTRY_VERIFY(r.noted(Reload::changedNotice()));
    r.key(Qt::Key_R);
    QTRY_COMPARE(r.s().model.at(frederick).Forenames, QStringLiteral("Frederick"));
    QTRY_VERIFY_WITH_TIMEOUT(
        r.s().reading.phase == PrintReading::Phase::Done && r.s().reading.doubts.isEmpty(), ReadingWait);
    QVERIFY(!r.noted(QStringLiteral("Print reads: forenames Frederick")));
}

void TestReadingInWindow::unreadablePageSaysSoOnce() {
    Run r(true);
    r.open();
    r.calibrate();
    QTRY_COMPARE_WITH_TIMEOUT(r.s().reading.phase, PrintReading::Phase::Done, ReadingWait);
    QVERIFY(r.s().reading.doubts.isEmpty());
    QCOMPARE(r.statusLine(),
             QStringLiteral("The print could not be read on this page: no entry is marked doubtful."));
    // Said in the footer, never asked in a box; D says there is nothing to go to.
    QVERIFY(r.prompt.asked.isEmpty());
    r.key(Qt::Key_D);
    QVERIFY(r.noted(DoubtfulEntries::noneNote()));
}

// An entry whose print reads too unsurely is counted in the footer and named in the report, and
// its box says why nothing is marked.
void TestReadingInWindow::entryNotReadIsNamed() {
    Run r;
    r.open();
    const int unsure = lastEntries(r.s().model, 3).value(2);
    *r.unsure = unsure;
    r.calibrate();
    QTRY_COMPARE_WITH_TIMEOUT(r.s().reading.phase, PrintReading::Phase::Done, ReadingWait);
    QVERIFY(r.s().reading.doubts.isEmpty());
    // (The run's own calibration, clicked in, leaves a few other entries' fields on no print.)
    const QString why = QStringLiteral("print too small or worn to read surely");
    QCOMPARE(r.s().reading.notRead.value(unsure), why);
    QVERIFY2(r.statusLine().contains(
                 QStringLiteral("entries; %1 not read, the print agrees with the typing of those read")
                     .arg(r.s().reading.notRead.size())),
             qPrintable(r.statusLine()));
    const QString report = r.s().reading.report.join(QLatin1Char('\n'));
    QVERIFY2(report.contains(QStringLiteral("print too small or worn to read surely: line %1 (").arg(unsure)),
             qPrintable(report));
    r.key(Qt::Key_Home);
    for (int k = 0; k < 500 && r.s().model.CurrentLine < unsure; ++k)
        r.key(Qt::Key_Return);
    QCOMPARE(int(r.s().model.CurrentLine), unsure);
    QVERIFY(r.noted(ReadingNote::notReadPrefix() + QStringLiteral("print too small or worn to read surely")));
    r.key(Qt::Key_Return);
    QVERIFY(
        !r.noted(ReadingNote::notReadPrefix() + QStringLiteral("print too small or worn to read surely")));
}

void TestReadingInWindow::truthCalibrationReadsEveryEntry_data() {
    QTest::addColumn<QString>("base");
    for (const char *base : {"1995B-0123", "1840D1-0031", "1866B3-0244", "1870B1-0005"})
        QTest::newRow(base) << QString::fromLatin1(base);
}

// Lined up where the entries are printed, the window reads every entry of a sample page as the
// command line does from the lines it finds: none of them on no print.
void TestReadingInWindow::truthCalibrationReadsEveryEntry() {
    QFETCH(QString, base);
    Run r(false, base, layoutOf(SamplePages::sampleNamed(base)).choice());
    QVERIFY(!r.scan.isEmpty());
    r.open();
    r.calibrate();
    QTRY_COMPARE_WITH_TIMEOUT(r.s().reading.phase, PrintReading::Phase::Done, ReadingWait);
    RunState &s = r.s();
    const SamplePages::Truth truth =
        SamplePages::readTruth(QStringLiteral(SCANPROOF_SAMPLES "/%1.truth").arg(base));
    QVERIFY(!truth.rows.isEmpty());
    QVERIFY(calibrateAtTruth(s, truth));
    r.key(Qt::Key_Home); // the columns moved: the page is read again by them
    const auto ask = PageReadingRun::ask(s, r.window()->view()->image().size(), s.im->ZoomFactor());
    QVERIFY(ask);
    QTRY_VERIFY_WITH_TIMEOUT(s.reading.phase == PrintReading::Phase::Done &&
                                 PageReadingRun::same(s.reading, s, *ask),
                             ReadingWait);
    QVERIFY2(s.reading.notRead.isEmpty(), qPrintable(s.reading.report.join(QLatin1Char('\n'))));
    QVERIFY2(s.reading.status.contains(QStringLiteral("%1 entries").arg(truth.rows.size())),
             qPrintable(s.reading.status));

    Transcription m = *r.print;
    const ScanReading::Outcome cli = ScanReading::read(r.scan, m, History(), r.readers, 2);
    QVERIFY2(cli.result.notRead.isEmpty(), qPrintable(cli.calibratedBy));
    QCOMPARE(cli.result.total, int(truth.rows.size()));
}

QTEST_MAIN(TestReadingInWindow)
#include "tst_readinginwindow.moc"
