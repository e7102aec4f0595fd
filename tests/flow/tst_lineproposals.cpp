// Calibration confirmed with ENTER alone on a varied set of drawn pages: every stage's proposal
// must name the entry printed there and stand within a tenth of a line of it, and after the last
// stage every entry of the page must be within a quarter of a line. Once at the starting zoom and
// once fully zoomed in. The share of pages that come out right is reported and must reach 95 %.

#include "SamplePages.h"
#include "SampleRun.h"

#include "alignment/LineProposals.h"
#include "flow/ScanproofApp.h"
#include "mainwindow/Form1.h"
#include "platform/ImageView.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "settings/SettingsStore.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace SamplePages;

Q_DECLARE_METATYPE(SamplePages::Sample)

namespace {

using Layout = SampleLayout;

struct Run : SampleRun {
    using SampleRun::SampleRun;
    bool click(const char *button) { return tryClick(button); }
};

// How far, in lines, the box stands from the true place of row (down; across).
double offDown(const RunState &s, const TruthRow &row) {
    const double k = s.im->ZoomFactor() * s.twips.PerPixelY;
    return std::abs(s.calib.PosnTop - row.y * k) / (row.pitch * k);
}
double offAcross(const RunState &s, const TruthRow &row) {
    const double k = s.im->ZoomFactor() * s.twips.PerPixelX;
    return std::abs(s.calib.PosnLeft - row.x * k) / (row.pitch * k);
}

QList<TruthRow> columnRows(const QList<TruthRow> &rows, int column) {
    QList<TruthRow> out;
    for (const TruthRow &r : rows)
        if (r.column == column)
            out << r;
    return out;
}

// One page calibrated with ENTER alone: empty when every proposal and every entry was right, else
// the first thing that was wrong. *proposalsRight tells whether the stages alone were right.
QString calibrateWithEnter(const Sample &sample, bool zoomedIn, bool *proposalsRight) {
    *proposalsRight = false;
    QTemporaryDir dir;
    Options options;
    options.small = true;
    options.dpi = 150;
    Result made;
    QString error;
    if (!makeSample(sample, options, dir.path(), &made, &error))
        return error;
    const QList<TruthRow> rows = readTruth(made.truthPath).rows;
    const Layout layout = layoutOf(sample);
    Run r(dir.filePath(QStringLiteral("settings.ini")), layout);
    r.app->openFiles(made.scanPath, made.transcriptionPath);
    RunState &s = r.s();
    if (!QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, 10000))
        return QStringLiteral("calibration did not start");
    if (s.layout.NumColumns != layout.numColumns || s.layout.ScanType != layout.scanType ||
        s.layout.SurnameOwnLine != layout.surnameOwnLine)
        r.key(Qt::Key_C);
    if (!QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, 10000))
        return QStringLiteral("the finder did not answer");
    if (zoomedIn)
        while (r.click("ZoomIn")) {
        }
    const QList<TruthRow> col1 = columnRows(rows, 1);
    for (int stage = 1; stage <= layout.numColumns + 1; ++stage) {
        const TruthRow target = stage == 1   ? col1.value(0)
                                : stage == 2 ? col1.value(9)
                                             : columnRows(rows, stage - 1).value(0);
        if (s.model.CurrentLine != target.line)
            return QStringLiteral("stage %1 proposes line %2, printed there is line %3")
                .arg(stage)
                .arg(s.model.CurrentLine)
                .arg(target.line);
        if (offDown(s, target) > 0.1 || offAcross(s, target) > 2.0)
            return QStringLiteral("stage %1 proposal %2 lines off, %3 across")
                .arg(stage)
                .arg(offDown(s, target), 0, 'f', 2)
                .arg(offAcross(s, target), 0, 'f', 2);
        r.key(Qt::Key_Return);
    }
    if (s.calib.CalibStage != 0)
        return QStringLiteral("calibration did not end");
    *proposalsRight = true;
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            r.key(rows[i].column != rows[i - 1].column ? Qt::Key_PageDown : Qt::Key_Return);
        if (s.model.CurrentLine != rows[i].line)
            return QStringLiteral("entry %1 not reached").arg(rows[i].entry);
        if (offDown(s, rows[i]) > 0.25 || offAcross(s, rows[i]) > 2.0)
            return QStringLiteral("entry %1 (column %2) %3 lines off")
                .arg(rows[i].entry)
                .arg(rows[i].column)
                .arg(offDown(s, rows[i]), 0, 'f', 2);
    }
    return QString();
}

} // namespace

class TestLineProposals : public QObject {
    Q_OBJECT
private slots:
    void rightFirstTime_data();
    void rightFirstTime();
};

void TestLineProposals::rightFirstTime_data() {
    QTest::addColumn<bool>("zoomedIn");
    QTest::newRow("starting zoom") << false;
    QTest::newRow("zoomed in") << true;
}

void TestLineProposals::rightFirstTime() {
    QFETCH(bool, zoomedIn);
    QList<Sample> pages = standardSamples();
    pages << variedSamples(16);
    int proposalsRight = 0, allRight = 0;
    for (int i = 0; i < pages.size(); ++i) {
        bool proposals = false;
        const QString wrong = calibrateWithEnter(pages[i], zoomedIn, &proposals);
        proposalsRight += proposals ? 1 : 0;
        allRight += wrong.isEmpty() ? 1 : 0;
        if (!wrong.isEmpty())
            qInfo("page %d (%s, skew %.2f, blur %d, stains %d): %s", i, qPrintable(pages[i].base),
                  pages[i].skewDegrees, pages[i].blurRadius, pages[i].stains, qPrintable(wrong));
    }
    const double proposalShare = 100.0 * proposalsRight / pages.size();
    const double share = 100.0 * allRight / pages.size();
    qInfo("%d pages: proposals right on %.0f %%, every entry right on %.0f %%", int(pages.size()),
          proposalShare, share);
    QVERIFY(proposalShare >= 95);
    QVERIFY(share >= 95);
}

QTEST_MAIN(TestLineProposals)
#include "tst_lineproposals.moc"
