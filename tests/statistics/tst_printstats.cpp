/*
 * Puts PrintStats through its conversation: which report to print, what follows when printing
 * fails, and where a PDF goes instead. A test makes a Rig, queues the answers and outcomes it
 * wants and then calls run(), so the script must be complete before that call. The scripted prompt
 * and chooser keep what they were asked, the recording printer what it was handed, and the checks
 * read those records afterwards.
 */
#include "ModelBuilder.h"
#include "checks/ReportLines.h"
#include "platform/RecordingReportPrinter.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "statistics/PrintStats.h"

#include <QtTest>

namespace {
using A = Prompt::Answer;
using O = ReportPrinter::Outcome;

struct Rig {
    Transcription m;
    ScriptedPrompt prompt;
    RecordingReportPrinter printer;
    ScriptedFileChooser chooser;
    // A fixed clock: run() hands it to the code and expected() formats the same value, so the
    // closing Printed line matches exactly.
    const QDateTime now{QDate(2024, 5, 6), QTime(10, 30, 15)};

    // The page title tested below comes from these values: event B, quarter 3 of 1866, page 244
    // and the entries Adams and Brown give Births, Qtr 3 1866, Page 244 and ADA-BRO.
    Rig() {
        m.IndexEvent = "B";
        m.IndexYear = 1866;
        m.IndexQuarter = 3;
        m.ScanFile = "/scans/1866B3P244.jpg";
        m.TransFile = "/work/t/1866B3P244.sca";
        ModelBuilder(m)
            .header("+S,1866,Sep")
            .page(244)
            .entry("Adams,Ann,Leeds,9b,1")
            .entry("Brown,B?b,York,9c,2");
    }
    PrintStats::Result run() {
        return PrintStats::PrintStats(m, PeriodLayout(), PrintStats::Services{prompt, printer, chooser}, now);
    }
    // Reads m at the moment of the call, so a test that changes the model must do so before both
    // run() and this. The dated line goes last, where the printed report has it.
    QVector<ReportLine> expected(ReportScope scope) const {
        QVector<ReportLine> lines = ComposeReport(m, PeriodLayout(), scope);
        lines << PrintedLine(PrintStats::dateTimeText(now));
        return lines;
    }
};

bool same(const QVector<ReportLine> &a, const QVector<ReportLine> &b) {
    // The sizes must agree first, because the loop uses the length of a to index b.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].underlined != b[i].underlined)
            return false;
    return true;
}
} // namespace

class TestPrintStats : public QObject {
    Q_OBJECT
private slots:
    void answerChoosesTheReport_data();
    void answerChoosesTheReport();
    void cancelPrintsNothing();
    void noPrinterOffersThePdf_data();
    void noPrinterOffersThePdf();
    void declinedPdfWritesNothing();
    void neverOverTheTranscription();
    void failedSaveOffersAnotherPlace();
};

void TestPrintStats::answerChoosesTheReport_data() {
    QTest::addColumn<A>("answer");
    QTest::addColumn<int>("scope");
    QTest::newRow("Yes: every line") << A::Yes << int(ReportScope::AllRecords);
    QTest::newRow("No: the header") << A::No << int(ReportScope::FileHeader);
}

void TestPrintStats::answerChoosesTheReport() {
    QFETCH(A, answer);
    QFETCH(int, scope);
    Rig r;
    r.prompt.answers << answer;
    QCOMPARE(r.run(), PrintStats::Result::Printed);
    QCOMPARE(r.prompt.asked.size(), 1);
    QCOMPARE(r.prompt.asked[0].text, QString("Do you want a print of all the VRX records ?"));
    QCOMPARE(r.prompt.asked[0].buttons, Prompt::Buttons::YesNoCancel);
    QCOMPARE(r.prompt.asked[0].title, QString("Scanproof"));
    QCOMPARE(r.printer.printed.size(), 1);
    QVERIFY(same(r.printer.printed[0].lines, r.expected(ReportScope(scope))));
    // expected() makes this line with the program's own PrintedLine, so the literal prefix here is
    // what would notice a change in its wording.
    QVERIFY(r.printer.printed[0].lines.last().text.startsWith("Printed "));
    QCOMPARE(r.printer.printed[0].title,
             QString("Scanproof Report for Births   Qtr 3 1866   Page 244   ADA-BRO"));
    QVERIFY(r.printer.saved.isEmpty());
}

void TestPrintStats::cancelPrintsNothing() {
    Rig r;
    r.prompt.answers << A::Cancel;
    QCOMPARE(r.run(), PrintStats::Result::Cancelled);
    QVERIFY(r.printer.printed.isEmpty());
    QVERIFY(r.printer.saved.isEmpty());
    QVERIFY(r.chooser.requests.isEmpty());
}

void TestPrintStats::noPrinterOffersThePdf_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("no printer") << int(O::NoPrinter) << "There is no printer to print the report on.";
    // Both rows are given the error text out of paper, but only this one expects to see it: with
    // no printer at all the error is left out of the message.
    QTest::newRow("printer refused") << int(O::Failed) << "The report could not be printed: out of paper";
}

void TestPrintStats::noPrinterOffersThePdf() {
    QFETCH(int, status);
    QFETCH(QString, said);
    Rig r;
    r.printer.printOutcome = {O::Status(status), "out of paper"};
    r.prompt.answers << A::No << A::Yes << A::Ok;
    r.chooser.answers << "/work/reports/page244"; // typed without its extension
    QCOMPARE(r.run(), PrintStats::Result::Saved);
    QCOMPARE(r.prompt.asked[1].text, said + "\rDo you want to save the same report as a PDF file instead?");
    QCOMPARE(r.prompt.asked[1].buttons, Prompt::Buttons::YesNo);
    // The dialog saves, and starts beside the transcription.
    QCOMPARE(r.chooser.requests.size(), 1);
    QCOMPARE(r.chooser.requests[0].mode, FileChooser::Mode::Save);
    QCOMPARE(r.chooser.requests[0].folder, QString("/work/t"));
    QCOMPARE(r.chooser.requests[0].fileName, QString("1866B3P244.pdf"));
    // The very same report goes into the file.
    QCOMPARE(r.printer.saved.size(), 1);
    QCOMPARE(r.printer.saved[0].path, QString("/work/reports/page244.pdf"));
    // The recording printer keeps a report even when its scripted outcome is a refusal, which is
    // why printed[0] exists here.
    QVERIFY(same(r.printer.saved[0].lines, r.printer.printed[0].lines));
    QVERIFY(same(r.printer.saved[0].lines, r.expected(ReportScope::FileHeader)));
    QCOMPARE(r.prompt.asked.last().text, QString("The report was saved as /work/reports/page244.pdf"));
}

void TestPrintStats::declinedPdfWritesNothing() {
    Rig r;
    r.printer.printOutcome = {O::NoPrinter, {}};
    r.prompt.answers << A::Yes << A::No;
    QCOMPARE(r.run(), PrintStats::Result::NotSaved);
    QVERIFY(r.chooser.requests.isEmpty());
    QVERIFY(r.printer.saved.isEmpty());

    Rig cancelled; // the dialog cancelled
    cancelled.printer.printOutcome = {O::NoPrinter, {}};
    // No chooser answer is queued, and the empty script counts as a cancelled dialog: one request,
    // nothing saved.
    cancelled.prompt.answers << A::Yes << A::Yes;
    QCOMPARE(cancelled.run(), PrintStats::Result::NotSaved);
    QCOMPARE(cancelled.chooser.requests.size(), 1);
    QVERIFY(cancelled.printer.saved.isEmpty());
}

void TestPrintStats::neverOverTheTranscription() {
    Rig r;
    r.m.TransFile = "/work/t/page.pdf"; // a transcription of any name is never written over
    r.printer.printOutcome = {O::NoPrinter, {}};
    r.prompt.answers << A::Yes << A::Yes;
    // The first path is the transcription itself. The second becomes it once .pdf is added, so the
    // comparison has to come after the ending is completed. Both are refused and the dialog opens
    // again, hence three requests and one save.
    r.chooser.answers << "/work/t/page.pdf"
                      << "/work/t/page"
                      << "/work/t/other.pdf";
    QCOMPARE(r.run(), PrintStats::Result::Saved);
    QCOMPARE(r.chooser.requests.size(), 3);
    QCOMPARE(r.printer.saved.size(), 1);
    QCOMPARE(r.printer.saved[0].path, QString("/work/t/other.pdf"));
    QVERIFY(r.prompt.asked[2].text.startsWith("The report cannot be saved as /work/t/page.pdf"));
}

void TestPrintStats::failedSaveOffersAnotherPlace() {
    Rig r;
    r.printer.printOutcome = {O::NoPrinter, {}};
    r.printer.saveOutcome = {O::Failed, "No space left on device"};
    // The header report, yes to a PDF, yes to another place after the first failure, and no after
    // the second. The failing outcome stays set for both saves.
    r.prompt.answers << A::No << A::Yes << A::Yes << A::No;
    r.chooser.answers << "/full/report.pdf"
                      << "/full/again.pdf";
    QCOMPARE(r.run(), PrintStats::Result::NotSaved);
    // Failed attempts are recorded too, so two entries here mean two tries, not two files.
    QCOMPARE(r.printer.saved.size(), 2);
    QCOMPARE(r.prompt.asked[2].text,
             QString("The report could not be saved as /full/report.pdf: No space left on "
                     "device\rDo you want to save it somewhere else?"));
    // The second dialog starts where the first one was.
    QCOMPARE(r.chooser.requests[1].folder, QString("/full"));
    QCOMPARE(r.chooser.requests[1].fileName, QString("report.pdf"));
}

QTEST_GUILESS_MAIN(TestPrintStats)
#include "tst_printstats.moc"
