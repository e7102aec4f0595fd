// Calibration confirmed with ENTER alone, page after page: the standard samples, the varied set and
// the measuring set of every kind of scan (later-period print, low contrast, fold shadow, scanner
// border, short last column, parts of a page, one page of two, a lone page), and the folders named in
// SCANPROOF_PAGE_DIRS (colon-separated; each one scan, its .SCA and a *.truth.json). Every stage's
// proposal must name the entry printed there and stand within a tenth of a line of it, and after the
// last stage every entry the scan shows must be within a quarter of a line. Once at the starting zoom
// and once fully zoomed in; each kind's share of pages right is reported. Two checks: on every page,
// no proposal announced as found on the page stands more than half a line off the entry it names or
// in another column; and the pages right reach 95 % of the whole set but for scans of a half or a
// third of a page, which are reported apart (their columns' tops are told by reading the print, which
// stays silent on print it cannot read surely).

#include "PageFolder.h"
#include "SamplePages.h"
#include "SampleRun.h"

#include "geometry/LineProposals.h"
#include "mainwindow/Form1.h"
#include "pagereading/TesseractReader.h"
#include "platform/ImageView.h"
#include "settings/SettingsStore.h"
#include "windows/ScanproofApp.h"

#include <QAbstractButton>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace SamplePages;

namespace {

using Layout = SampleLayout;

// With the real page reader, which tells the tops of a part's columns.
struct Run : SampleRun {
    Run(const QString &storePath, const SampleLayout &layout) : SampleRun(storePath, layout) {
        readers = TesseractReader::factory();
    }
    bool click(const char *button) { return tryClick(button); }
};

// How far, in lines, the box stands from the true place of row (down; across). Down, from the place
// the box can reach: it is kept on the scan, so under a line at the scan's very foot (a scan of the top
// of a page cut just below its print) it stands as low as it can.
double offDown(const RunState &s, const TruthRow &row) {
    const double k = s.im->ZoomFactor() * s.twips.PerPixelY;
    const double lowest = s.H() - s.box.Height - 20;
    return std::abs(s.calib.PosnTop - std::max(70.0, std::min(row.y * k, lowest))) / (row.pitch * k);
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

// One scan to calibrate: its files, where its entries are, the layout to choose, and what to call it.
struct Page {
    QString kind;
    QString scanPath, transcriptionPath;
    QList<TruthRow> rows;
    Layout layout;
};

struct Outcome {
    QString wrong;               // the first thing that was wrong; empty when all was right
    bool proposalsRight = false; // every stage was right
    // Of the proposals announced as found: the lines from its entry of the worst (-1 none), and those
    // more than half a line off or in another column.
    double worstAnnounced = -1;
    QStringList farAnnounced;
};

// One page calibrated with ENTER alone.
Outcome calibrateWithEnter(const Page &page, bool zoomedIn) {
    Outcome out;
    QTemporaryDir dir;
    Run r(dir.filePath(QStringLiteral("settings.ini")), page.layout);
    r.app->openFiles(page.scanPath, page.transcriptionPath);
    RunState &s = r.s();
    if (!QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, 10000)) {
        out.wrong = QStringLiteral("calibration did not start");
        return out;
    }
    const Layout &layout = page.layout;
    if (s.layout.NumColumns != layout.numColumns || s.layout.ScanType != layout.scanType ||
        s.layout.SurnameOwnLine != layout.surnameOwnLine)
        r.key(Qt::Key_C);
    // A user going by ENTER alone presses it once the box has settled: after the finder's answer
    // (without one, the proposals are the page geometry's own).
    if (!QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, 10000))
        qInfo("%s (%s): the finder did not answer", qPrintable(QFileInfo(page.scanPath).fileName()),
              qPrintable(page.kind));
    // On a part of a page, and after the reading of its columns' tops.
    if (LineProposals::isPart(s.layout) &&
        !QTest::qWaitFor([&] { return s.found.topsFor == LineProposals::topsKey(s.model, s.layout); }, 20000))
        qInfo("%s (%s): the tops were not read", qPrintable(QFileInfo(page.scanPath).fileName()),
              qPrintable(page.kind));
    // A note saying the scan looks like another layout is followed as it says: C, and that layout.
    // This user reads "one page of N columns" only (the kind of scan the note is for).
    for (const QString &note : s.notes.NoteLines) {
        static const QRegularExpression onePage(QStringLiteral("looks like one page of (\\d) column"));
        const QRegularExpressionMatch said = onePage.match(note);
        if (!said.hasMatch() || !note.contains(QStringLiteral("press the C key")))
            continue;
        const int n = said.captured(1).toInt();
        r.scanTypes.answers.clear();
        r.answerScanTypes(Layout{1, n, layout.surnameOwnLine, n, 1}.choice());
        r.key(Qt::Key_C);
        break;
    }
    if (zoomedIn)
        while (r.click("ZoomIn")) {
        }
    QHash<int, TruthRow> byLine;
    for (const TruthRow &row : page.rows)
        byLine.insert(row.line, row);
    const QList<TruthRow> col1 = columnRows(page.rows, 1);
    for (int stage = 1; stage <= s.layout.NumColumns + 1; ++stage) {
        if (s.found.proposed) {
            const auto named = byLine.constFind(s.model.CurrentLine);
            if (named == byLine.constEnd()) {
                out.farAnnounced << QStringLiteral("stage %1 announces line %2, which the scan does not show")
                                        .arg(stage)
                                        .arg(s.model.CurrentLine);
            } else {
                const double down = offDown(s, *named), across = offAcross(s, *named);
                out.worstAnnounced = std::max(out.worstAnnounced, down);
                if (down > 0.5 || across > 2.0)
                    out.farAnnounced << QStringLiteral("stage %1 announces line %2 %3 lines off, %4 across")
                                            .arg(stage)
                                            .arg(s.model.CurrentLine)
                                            .arg(down, 0, 'f', 2)
                                            .arg(across, 0, 'f', 2);
            }
        }
        const TruthRow target = stage == 1   ? col1.value(0)
                                : stage == 2 ? col1.value(9)
                                             : columnRows(page.rows, stage - 1).value(0);
        if (s.model.CurrentLine != target.line) {
            out.wrong = QStringLiteral("stage %1 proposes line %2, printed there is line %3")
                            .arg(stage)
                            .arg(s.model.CurrentLine)
                            .arg(target.line);
            return out;
        }
        if (offDown(s, target) > 0.1 || offAcross(s, target) > 2.0) {
            out.wrong = QStringLiteral("stage %1 proposal %2 lines off, %3 across")
                            .arg(stage)
                            .arg(offDown(s, target), 0, 'f', 2)
                            .arg(offAcross(s, target), 0, 'f', 2);
            return out;
        }
        r.key(Qt::Key_Return);
    }
    if (s.calib.CalibStage != 0) {
        out.wrong = QStringLiteral("calibration did not end");
        return out;
    }
    out.proposalsRight = true;
    const QList<TruthRow> &rows = page.rows;
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            r.key(rows[i].column != rows[i - 1].column ? Qt::Key_PageDown : Qt::Key_Return);
        if (s.model.CurrentLine != rows[i].line) {
            out.wrong = QStringLiteral("entry %1 not reached").arg(rows[i].entry);
            return out;
        }
        if (offDown(s, rows[i]) > 0.25 || offAcross(s, rows[i]) > 2.0) {
            out.wrong = QStringLiteral("entry %1 (column %2) %3 lines off")
                            .arg(rows[i].entry)
                            .arg(rows[i].column)
                            .arg(offDown(s, rows[i]), 0, 'f', 2);
            return out;
        }
    }
    return out;
}

// A drawn page, made where it is measured; small pages, at the sample's own resolution or 150 dpi.
Outcome measureDrawn(const QString &kind, const Sample &sample, bool zoomedIn) {
    QTemporaryDir dir;
    Options options;
    options.small = true;
    options.dpi = 150;
    Result made;
    Outcome out;
    if (!makeSample(sample, options, dir.path(), &made, &out.wrong))
        return out;
    Page page{kind, made.scanPath, made.transcriptionPath, readTruth(made.truthPath).rows, layoutOf(sample)};
    return calibrateWithEnter(page, zoomedIn);
}

struct Tally {
    int pages = 0, proposalsRight = 0, allRight = 0, farAnnounced = 0;
    double worstAnnounced = -1;
    void add(const Outcome &o) {
        ++pages;
        farAnnounced += int(o.farAnnounced.size());
        proposalsRight += o.proposalsRight ? 1 : 0;
        allRight += o.wrong.isEmpty() ? 1 : 0;
        worstAnnounced = std::max(worstAnnounced, o.worstAnnounced);
    }
};

// Every page measured once at a zoom, kinds in the order met, the whole set last. A scan of a half
// or a third of a page is counted apart: its transcription is of the whole page, and which entries
// its column pieces start with is told by reading their names, which stays silent where the print
// does not read surely and leaves the layout's guess (it must still announce nothing wrong).
struct Measure {
    QStringList kinds;
    QHash<QString, Tally> byKind;
    Tally all, parts;
    QStringList farAnnounced;
};

bool partOfAPage(const Layout &layout) {
    return layout.scanType >= 21 && layout.scanType <= 33;
}

QString describe(const Sample &s) {
    return QStringLiteral("%1 %2 dpi, skew %3, blur %4, stains %5")
        .arg(s.base)
        .arg(s.dpi > 0 ? s.dpi : 150)
        .arg(s.skewDegrees, 0, 'f', 2)
        .arg(s.blurRadius)
        .arg(s.stains);
}

const Measure &measured(bool zoomedIn) {
    static std::unique_ptr<Measure> cache[2];
    std::unique_ptr<Measure> &m = cache[zoomedIn ? 1 : 0];
    if (m)
        return *m;
    m = std::make_unique<Measure>();
    auto record = [&](const QString &kind, const QString &what, const Outcome &o, const Layout &layout) {
        if (!m->byKind.contains(kind))
            m->kinds << kind;
        m->byKind[kind].add(o);
        (partOfAPage(layout) ? m->parts : m->all).add(o);
        for (const QString &far : o.farAnnounced)
            m->farAnnounced << QStringLiteral("%1 (%2): %3").arg(what, kind, far);
        if (!o.wrong.isEmpty())
            qInfo("%s (%s): %s", qPrintable(what), qPrintable(kind), qPrintable(o.wrong));
    };
    for (const Sample &s : standardSamples())
        record(QStringLiteral("standard"), describe(s), measureDrawn(QStringLiteral("standard"), s, zoomedIn),
               layoutOf(s));
    for (const Sample &s : variedSamples(16))
        record(QStringLiteral("varied"), describe(s), measureDrawn(QStringLiteral("varied"), s, zoomedIn),
               layoutOf(s));
    for (const Sample &s : periodSamples())
        record(QStringLiteral("other periods"), describe(s),
               measureDrawn(QStringLiteral("other periods"), s, zoomedIn), layoutOf(s));
    for (const Sample &s : pageKinds())
        record(s.kind, describe(s), measureDrawn(s.kind, s, zoomedIn), layoutOf(s));
    const QStringList folders =
        qEnvironmentVariable("SCANPROOF_PAGE_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : folders) {
        const QString name = QDir(path).dirName();
        const PageFolder f = readPageFolder(path);
        Outcome o;
        if (f.error.isEmpty())
            o = calibrateWithEnter(Page{name, f.scanPath, f.transcriptionPath, f.rows, f.layout}, zoomedIn);
        else
            o.wrong = f.error;
        record(name, path, o, f.layout);
    }

    auto percent = [](int n, int of) { return of > 0 ? 100.0 * n / of : 0.0; };
    auto line = [&](const QString &kind, const Tally &t) {
        const QString worst = t.worstAnnounced < 0
                                  ? QStringLiteral("none announced")
                                  : QStringLiteral("%1 lines down, %2 far off (over half a line or a column)")
                                        .arg(t.worstAnnounced, 0, 'f', 2)
                                        .arg(t.farAnnounced);
        qInfo("%-22s %3d pages  proposals right %5.1f %%  every entry right %5.1f %%  worst announced %s",
              qPrintable(kind), t.pages, percent(t.proposalsRight, t.pages), percent(t.allRight, t.pages),
              qPrintable(worst));
    };
    qInfo("%s", zoomedIn ? "Fully zoomed in:" : "At the starting zoom:");
    for (const QString &kind : m->kinds)
        line(kind, m->byKind[kind]);
    line(QStringLiteral("all but parts of a page"), m->all);
    line(QStringLiteral("parts of a page"), m->parts);
    return *m;
}

// A page drawn at 150 dpi into dir.
Result drawn(const Sample &sample, const QTemporaryDir &dir, const QString &sub) {
    Options options;
    options.small = true;
    options.dpi = 150;
    Result made;
    QString error;
    if (!makeSample(sample, options, dir.filePath(sub), &made, &error))
        qWarning("%s", qPrintable(error));
    return made;
}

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
    void announcedNearTheirEntries_data();
    void announcedNearTheirEntries();
    void rightFirstTime_data();
    void rightFirstTime();
};

void TestLineProposals::announcedNearTheirEntries_data() {
    QTest::addColumn<bool>("zoomedIn");
    QTest::newRow("starting zoom") << false;
    QTest::newRow("zoomed in") << true;
}

// A place the program says it found on the page is where the entry it names is printed.
void TestLineProposals::announcedNearTheirEntries() {
    QFETCH(bool, zoomedIn);
    const Measure &m = measured(zoomedIn);
    QVERIFY2(m.farAnnounced.isEmpty(), qPrintable(m.farAnnounced.join(QLatin1Char('\n'))));
}

void TestLineProposals::rightFirstTime_data() {
    announcedNearTheirEntries_data();
}

void TestLineProposals::rightFirstTime() {
    QFETCH(bool, zoomedIn);
    const Measure &m = measured(zoomedIn);
    const double proposalShare = 100.0 * m.all.proposalsRight / m.all.pages;
    const double share = 100.0 * m.all.allRight / m.all.pages;
    QVERIFY2(proposalShare >= 95,
             qPrintable(QStringLiteral("proposals right on %1 %").arg(proposalShare, 0, 'f', 1)));
    QVERIFY2(share >= 95, qPrintable(QStringLiteral("every entry right on %1 %").arg(share, 0, 'f', 1)));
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
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, 10000));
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
    QVERIFY(QTest::qWaitFor([&] { return r.app->mainWindow() && s.calib.CalibStage == 1; }, 10000));
    if (s.layout.ScanType != 22)
        r.key(Qt::Key_C); // the scan type, as the page kinds' layout answers it
    QCOMPARE(int(s.layout.ScanType), 22);
    QVERIFY(QTest::qWaitFor([&] { return s.found.ready && s.found.scan == s.model.ScanFile; }, 10000));
    if (!blank) // a blank page has no columns to read
        QVERIFY(QTest::qWaitFor([&] { return s.found.topsFor == LineProposals::topsKey(s.model, s.layout); },
                                20000));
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
