/*
 * Checks how a composed report is laid out on paper, first on a painting device that records what
 * is drawn and then through the real printer class. The layout tests build report lines from a
 * transcription, pass them to ReportDrawing through the Drawing helper, and compare the text, page
 * and position of what was recorded. The PDF tests write into a temporary folder and read the
 * result back, both as raw bytes and as text taken out by pdftotext. Tests that need a tool, a
 * child process or a machine without a printer skip themselves when they cannot run.
 */
#include "ModelBuilder.h"
#include "RecordingPaintDevice.h"
#include "ReportModel.h"
#include "checks/ReportLines.h"
#include "desktop/QtReportPrinter.h"
#include "platform/ReportDrawing.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {
// 1000 lines, every entry with a query: the report runs to many pages.
void everyEntryQueried(Transcription &m) {
    m.IndexEvent = "B";
    m.IndexYear = 1866;
    m.IndexQuarter = 3;
    m.TransFile = "/t/1866B3P244.sca";
    ModelBuilder b(m);
    b.header("+S,1866,Sep");
    // The number in the name is the last line's before the entry is added, padded to four digits,
    // so 7 gives J?hn0007 and a misplaced line can be told from its neighbours.
    while (b.last() < Transcription::MaxLines)
        b.entry(QStringLiteral("Smith,J?hn%1,Leeds,9b,1").arg(b.last(), 4, 10, QLatin1Char('0')));
}

// Does the whole drawing in its constructor, so a test only reads the results. The lines are held
// in the order they were drawn.
struct Drawing {
    RecordingPaintDevice device;
    int pages = 0;
    double spacing = 0, ascent = 0;
    int perPage = 0;
    QVector<RecordingPaintDevice::Drawn> body, footers; // the report's lines; the page numbers below them

    Drawing(const QVector<ReportLine> &lines, int width = 550, int height = 780) : device(width, height, 72) {
        QPainter p(&device);
        // Measured against the device, not the screen, so that spacing and ascent are in the units
        // of the recorded positions.
        spacing = QFontMetricsF(ReportDrawing::reportFont(), &device).lineSpacing();
        ascent = QFontMetricsF(ReportDrawing::reportFont(), &device).ascent();
        perPage = ReportDrawing::linesPerPage(p, height);
        // The callback moves the recorder to its next page before drawing goes on; returning true
        // accepts the page.
        pages = ReportDrawing::draw(p, width, height, lines, [this] {
            device.nextPage();
            return true;
        });
        // Positions are baselines. With 60 lines a page, spacing 12 and ascent 9, the last report
        // line stands at 59 * 12 + 9 = 717, under the limit of 720, while a page number stands at
        // 741 or lower.
        for (const RecordingPaintDevice::Drawn &d : device.drawn)
            (d.at.y() > perPage * spacing ? footers : body) << d;
    }
};
} // namespace

class TestReportPrinting : public QObject {
    Q_OBJECT
private slots:
    void drawnLinesAreTheReport_data();
    void drawnLinesAreTheReport();
    void pagesBreakWhenFull();
    void longLinesGoOnBelow();
    void refusedPageStopsTheDrawing();
    void pdfHasThePages();
    void pdfInAFolderThatIsNotThere();
    void noPrinterIsSaid();
};

void TestReportPrinting::drawnLinesAreTheReport_data() {
    // The scope travels as an int, and QFETCH must ask for the same type as the column declares.
    QTest::addColumn<int>("scope");
    QTest::newRow("No: file header") << int(ReportScope::FileHeader);
    QTest::newRow("Yes: all records") << int(ReportScope::AllRecords);
}

void TestReportPrinting::drawnLinesAreTheReport() {
    QFETCH(int, scope);
    Transcription m;
    reportModel(m);
    QVector<ReportLine> report = ComposeReport(m, PeriodLayout(), ReportScope(scope));
    report << PrintedLine("06/05/2024 10:30:00");
    const Drawing d(report);
    QCOMPARE(d.pages, 1);

    QVector<ReportLine> written;
    for (const ReportLine &l : report)
        if (!l.text.isEmpty())
            written << l;
    // Blank lines leave nothing on the device, so only lines with text are compared. The sizes are
    // checked first because a failed QCOMPARE leaves the test before the loop can index past the
    // end.
    QCOMPARE(d.body.size(), written.size());
    for (int i = 0; i < written.size(); ++i) {
        const RecordingPaintDevice::Drawn &got = d.body[i];
        QCOMPARE(got.text, written[i].text);
        QCOMPARE(got.underlined, written[i].underlined);
        QCOMPARE(got.family, QString("Courier New"));
        QCOMPARE(got.pointSize, 10.0);
    }
    QVERIFY(d.body.first().underlined); // the report's heading
    QCOMPARE(d.body.last().text, QString("Printed 06/05/2024 10:30:00"));
    QCOMPARE(d.footers.size(), 1);
    QCOMPARE(d.footers[0].text, QString("Page 1 of 1"));
    QVERIFY(!d.footers[0].underlined);
    // Courier New itself, or the fonts package's twin of it: the same widths either way.
    const QString family = QFontInfo(ReportDrawing::reportFont()).family();
    QVERIFY2(family == "Courier New" || family == "Liberation Mono", qPrintable(family));
}

void TestReportPrinting::pagesBreakWhenFull() {
    Transcription m;
    everyEntryQueried(m);
    QVector<ReportLine> report = ComposeReport(m, PeriodLayout(), ReportScope::AllRecords);
    report << PrintedLine("now");
    const Drawing d(report);
    QVERIFY(d.perPage > 20);
    // Holds only while no line is too long for the width, since a wrapped line takes more than one
    // row. For example, 1001 lines at 60 a page give 17 pages.
    QCOMPARE(d.pages, int(std::ceil(double(report.size()) / d.perPage)));
    QVERIFY(d.pages > 10);
    QCOMPARE(d.device.pages(), d.pages);
    // Every line on the page and at the place its number in the report gives it.
    int drawnIndex = 0;
    // k counts blank lines too, because they keep their row, while drawnIndex moves only for lines
    // with text. At 60 lines a page, k = 125 belongs on page 3, five rows below the top one.
    for (int k = 0; k < report.size(); ++k) {
        if (report[k].text.isEmpty())
            continue;
        const RecordingPaintDevice::Drawn &got = d.body[drawnIndex++];
        QCOMPARE(got.text, report[k].text);
        QCOMPARE(got.page, k / d.perPage + 1);
        QCOMPARE(got.at.y(), (k % d.perPage) * d.spacing + d.ascent);
    }
    QCOMPARE(drawnIndex, d.body.size());
    // Every page numbered at its foot, below the last line with a blank line between.
    QCOMPARE(d.footers.size(), d.pages);
    for (int page = 1; page <= d.pages; ++page) {
        const RecordingPaintDevice::Drawn &number = d.footers[page - 1];
        QCOMPARE(number.text, QString("Page %1 of %2").arg(page).arg(d.pages));
        QCOMPARE(number.page, page);
        QVERIFY(number.at.y() >= (d.perPage + 1) * d.spacing + d.ascent);
        // Going up by the ascent and down by the spacing turns the baseline into the bottom of the
        // row, which must fit Drawing's default height of 780.
        QVERIFY(number.at.y() + d.spacing - d.ascent <= 780);
        QVERIFY(number.at.x() > 0); // in the middle
    }
}

void TestReportPrinting::longLinesGoOnBelow() {
    // 200 characters without a space, so the breaks have to fall inside the word.
    const QString line = QString("0123456789").repeated(20);
    const Drawing d({ReportLine{line, false}, ReportLine{"after", true}}, 300, 780);
    QVERIFY(d.body.size() > 2);
    QString joined;
    for (int i = 0; i + 1 < d.body.size(); ++i) {
        joined += d.body[i].text;
        QVERIFY(d.body[i].at.y() < d.body[i + 1].at.y());
    }
    // Joining the pieces with nothing between them shows that no character is lost, repeated or
    // added at a break.
    QCOMPARE(joined, line);
    QCOMPARE(d.body.last().text, QString("after"));
    QVERIFY(d.body.last().underlined);
}

void TestReportPrinting::refusedPageStopsTheDrawing() {
    QVector<ReportLine> lines(500, ReportLine{"x", false});
    RecordingPaintDevice device(550, 780, 72);
    QPainter p(&device);
    // A refused page makes draw return 0, even though the first page has already been drawn.
    QCOMPARE(ReportDrawing::draw(p, 550, 780, lines, [] { return false; }), 0);
    // The first page whole, with its number.
    QCOMPARE(device.drawn.size(), ReportDrawing::linesPerPage(p, 780) + 1);
    // The total is that of the whole report, not of the pages drawn: 500 lines at 60 a page would
    // say "Page 1 of 9".
    QCOMPARE(device.drawn.last().text,
             QString("Page 1 of %1").arg(std::ceil(500.0 / ReportDrawing::linesPerPage(p, 780))));
}

void TestReportPrinting::pdfHasThePages() {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    Transcription m;
    everyEntryQueried(m);
    QVector<ReportLine> report = ComposeReport(m, PeriodLayout(), ReportScope::AllRecords);
    QtReportPrinter printer;
    QCOMPARE(printer.savePdf(report, "Scanproof Report", path).status, ReportPrinter::Outcome::Done);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // Latin-1 turns each byte into one character, so binary data passes through unharmed. The [^s]
    // keeps /Type /Pages, the node that groups the pages, out of the count.
    const qsizetype pages = QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]"));
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"}); // nothing left beside it

    // Each page's text (as pdftotext reads it, pages parted by form feeds) ends in its number.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed (tools/deps.sh installs poppler-utils)");
    // The ThreadSanitizer build cannot follow a child process (its runtime fails in clone()).
    if (qEnvironmentVariableIsSet("SCANPROOF_NO_CHILD_PROCESSES"))
        QSKIP("no child processes in this build");
    QProcess p;
    // The "-" sends the text to standard output.
    p.start(pdftotext, {"-layout", path, "-"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QStringList texts = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    // A form feed also follows the last page, so "a\fb\f" splits into three parts, the last one
    // empty.
    if (texts.last().trimmed().isEmpty())
        texts.removeLast();
    QCOMPARE(texts.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = texts[page - 1].trimmed().split('\n');
        QCOMPARE(lines.last().trimmed(), QString("Page %1 of %2").arg(page).arg(pages));
        // Exactly one match also catches a page number drawn twice or carried onto another page.
        QCOMPARE(texts[page - 1].count(QRegularExpression("Page \\d+ of")), 1);
    }
}

void TestReportPrinting::pdfInAFolderThatIsNotThere() {
    QTemporaryDir dir;
    // The folder "gone" is never made, and the last check shows that a failed save does not create
    // it either.
    const QString path = dir.filePath("gone/report.pdf");
    QtReportPrinter printer;
    const ReportPrinter::Outcome o = printer.savePdf({ReportLine{"x", false}}, "t", path);
    QCOMPARE(o.status, ReportPrinter::Outcome::Failed);
    QVERIFY(!o.error.isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestReportPrinting::noPrinterIsSaid() {
    // With a default printer present, the call below could put a real page on paper.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer");
    QtReportPrinter printer;
    QCOMPARE(printer.print({ReportLine{"x", false}}, "t").status, ReportPrinter::Outcome::NoPrinter);
}

// Creates the application object before the tests run, which fonts and painting need.
QTEST_MAIN(TestReportPrinting)
#include "tst_reportprinting.moc"
