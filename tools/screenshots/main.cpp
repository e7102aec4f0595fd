// Takes the pictures of the user's manual from the running program:
//   make_screenshots OUTDIR
// makes the 1866 sample page, opens it as the command line would, answers the scan-type form as a
// newcomer told to press C would, lines the box up on the page's true entry positions by real drops
// and key presses, and writes the windows it shows along the way (start screen, calibration, the
// scan-type form, checking, the Statistics window and its views, a page of the report, the commands
// help, a reload) as PNG files into OUTDIR.

#include "SamplePages.h"

#include "desktop/ScanView.h"
#include "flow/Reload.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RecordBoxWidget.h"
#include "mainwindow/ScanTypesDialog.h"
#include "platform/RecordingReportPrinter.h"
#include "platform/ReportDrawing.h"
#include "platform/ScriptedPrompt.h"
#include "presentation/ReadingNote.h"
#include "settings/SettingsStore.h"
#include "statistics/StatsViews.h"
#include "windows/Form3.h"
#include "windows/HelpWindow.h"
#include "windows/ScanproofApp.h"
#include "windows/StartForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace SamplePages;

namespace {

QTextStream &errStream() {
    static QTextStream s(stderr);
    return s;
}

// A picture with at most 64 colours, to keep the files small: the scan's greys and the most used
// other colours (the box, the buttons, the text), each pixel on its nearest.
QImage paletted(const QImage &rgb) {
    QHash<QRgb, int> uses;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++uses[line[x] | 0xff000000u];
    }
    QList<QPair<int, QRgb>> colours;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (qRed(it.key()) != qGreen(it.key()) || qGreen(it.key()) != qBlue(it.key()))
            colours.append({it.value(), it.key()});
    std::sort(colours.begin(), colours.end(), [](const auto &a, const auto &b) {
        // The same palette on every run, whatever the hash order.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QVector<QRgb> table;
    for (int g = 0; g < 16; ++g)
        table << qRgb(g * 17, g * 17, g * 17);
    for (int i = 0; i < colours.size() && table.size() < 64; ++i)
        table << colours[i].second;
    return rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

// Writes a picture.
bool saveImage(const QImage &picture, const QString &dir, const QString &name) {
    const QImage image = paletted(picture.convertToFormat(QImage::Format_RGB32));
    const QString path = QDir(dir).filePath(name);
    if (!image.save(path, "PNG", 9)) {
        errStream() << "make_screenshots: cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

// Writes a window's picture.
bool savePicture(QWidget *w, const QString &dir, const QString &name) {
    QApplication::processEvents();
    QTest::qWait(100);
    return saveImage(w->grab().toImage(), dir, name);
}

// The first page of the report as the PDF sets it: A4 with its margins, drawn by the same code, at 96
// dots an inch.
QImage reportPage(const QVector<ReportLine> &lines) {
    constexpr double dpi = 96, mm = dpi / 25.4;
    const QSizeF paper = QPageSize(QPageSize::A4).size(QPageSize::Millimeter) * mm;
    const QMarginsF margins = ReportDrawing::pageMargins() * mm;
    QImage page(paper.toSize(), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.translate(margins.left(), margins.top());
    ReportDrawing::draw(painter, paper.width() - margins.left() - margins.right(),
                        paper.height() - margins.top() - margins.bottom(), lines, [] { return false; });
    return page;
}

// The scan-type form as the user sees it, answered with the sample's layout: the form is shown and
// its picture taken the first time it is asked, the options clicked as the user would.
class PicturedScanTypes : public ScanTypeChooser {
public:
    // columnOption 1..6 and pageOption 1..9: the form's options to click.
    PicturedScanTypes(QString dir, std::function<QWidget *()> parent, int columnOption, int pageOption)
        : dir_(std::move(dir)), parent_(std::move(parent)), columnOption_(columnOption),
          pageOption_(pageOption) {}
    Choice choose(int scanType, int numColumns, bool surnameOwnLine, const QString &why) override {
        ScanTypesDialog dialog(parent_());
        dialog.fill(scanType, numColumns, surnameOwnLine, why);
        dialog.OptCol(columnOption_)->click();
        dialog.OptPage(pageOption_)->click();
        if (!pictured_) {
            dialog.show();
            pictured_ = savePicture(&dialog, dir_, QStringLiteral("scantypes.png"));
            dialog.hide();
        }
        return dialog.choice();
    }
    bool pictured() const { return pictured_; }

private:
    QString dir_;
    std::function<QWidget *()> parent_;
    int columnOption_, pageOption_;
    bool pictured_ = false;
};

void pressKey(Form1 *w, int k) {
    if (!w->isActiveWindow()) {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            errStream() << "make_screenshots: the main window did not become active\n";
    }
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key(k));
}

// Drops the box on the view so that its top-left corner lands on the printed line of row, as the
// user's drag would.
void dropAt(ScanproofApp &app, const TruthRow &row) {
    RunState &s = app.state();
    QLabel *name = app.mainWindow()->recordBox()->label(RecordBoxWidget::NameBox);
    QTest::mousePress(name, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseRelease(name, Qt::LeftButton, {}, QPoint(0, 0));
    const double zoom = s.im->ZoomFactor();
    const double x = row.x * zoom * s.twips.PerPixelX - s.im->ScrollX() * s.twips.PerPixelX + s.calib.GrabX;
    const double y = row.y * zoom * s.twips.PerPixelY - s.im->ScrollY() * s.twips.PerPixelY + s.calib.GrabY;
    ScanView *view = app.mainWindow()->view();
    const QPoint at = view->viewport()->mapFrom(view, QPoint(s.twips.toPixelsX(x), s.twips.toPixelsY(y)));
    QMimeData mime;
    mime.setData(RecordBoxWidget::MimeType, QByteArray());
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &drop);
}

void selectLine(ScanproofApp &app, int line) {
    for (int guard = 0; guard < 2000 && app.state().model.CurrentLine != line; ++guard)
        pressKey(app.mainWindow(), app.state().model.CurrentLine < line ? Qt::Key_Plus : Qt::Key_Minus);
}

bool waitFor(const std::function<bool()> &done, int seconds = 5) {
    for (int i = 0; i < 40 * seconds && !done(); ++i)
        QTest::qWait(25);
    return done();
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication qapp(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        errStream() << "usage: make_screenshots OUTDIR\n";
        return 2;
    }
    const QString out = args[1];
    QDir().mkpath(out);
    // A folder of a fixed name, so the file names the Statistics window shows are the same each time.
    QDir work(QDir::temp().filePath(QStringLiteral("scanproof-manual")));
    work.removeRecursively();
    if (!work.mkpath(QStringLiteral("."))) {
        errStream() << "make_screenshots: cannot make " << work.path() << "\n";
        return 1;
    }
    const auto cleanUp = qScopeGuard([&work] { work.removeRecursively(); });
    Options options;
    options.dpi = 150;
    options.small = true;
    Result made;
    QString error;
    if (!makeSample(sampleNamed(QStringLiteral("1866B3-0244")), options, work.path(), &made, &error)) {
        errStream() << "make_screenshots: " << error << "\n";
        return 1;
    }
    const QList<TruthRow> rows = readTruth(made.truthPath).rows;

    // A fresh settings file, and every message answered as a user going on would.
    SettingsStore store(work.filePath(QStringLiteral("settings.ini")));
    ScriptedPrompt prompt;
    prompt.fallback = [](const ScriptedPrompt::Asked &a) {
        return a.buttons == Prompt::Buttons::Ok || a.buttons == Prompt::Buttons::OkCancel
                   ? Prompt::Answer::Ok
                   : Prompt::Answer::Yes;
    };
    // The page is a single page of three columns: the answer to the scan-type form that the C key
    // opens when the program proposes otherwise.
    ScanproofApp *running = nullptr;
    PicturedScanTypes scanTypes(
        out, [&running]() -> QWidget * { return running ? running->mainWindow() : nullptr; }, 3, 1);
    RecordingReportPrinter printer;
    ScanproofApp::Services sv;
    sv.prompt = &prompt;
    sv.store = &store;
    sv.scanTypes = &scanTypes;
    sv.printer = &printer;
    // The manual pictures the stages of the calibration: the page is not lined up from its print.
    sv.lineUpFromPrint = [] { return false; };
    sv.quit = [] {};
    // The same dates on every run, written the same way.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    sv.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(10, 30)); };

    // The start screen of a first run.
    {
        ScanproofApp app(sv);
        app.start();
        if (!waitFor([&] { return app.startForm() && app.startForm()->isVisible(); }) ||
            !savePicture(app.startForm(), out, QStringLiteral("start.png")))
            return 1;
    }

    ScanproofApp app(sv);
    running = &app;
    app.openFiles(made.scanPath, made.transcriptionPath);
    RunState &s = app.state();
    if (!waitFor(
            [&] { return app.mainWindow() && app.mainWindow()->isVisible() && s.calib.CalibStage == 1; })) {
        errStream() << "make_screenshots: the main window did not come up for calibration\n";
        return 1;
    }
    Form1 *w = app.mainWindow();
    // Calibration, first stage, as a newcomer sees it: the box where the period's layout puts it, and
    // the note of the lines found on the page when they are another layout.
    const bool otherLayout = s.layout.NumColumns != 3 || s.layout.ScanType != 1;
    if (otherLayout) {
        if (!waitFor([&] { return s.found.ready; }))
            errStream() << "make_screenshots: the page's lines were not found in time\n";
    }
    if (!savePicture(w, out, QStringLiteral("calibration.png")))
        return 1;
    if (otherLayout) {
        pressKey(w, Qt::Key_C);
        if (!scanTypes.pictured() || s.layout.NumColumns != 3) {
            errStream() << "make_screenshots: the scan-type form was not answered\n";
            return 1;
        }
    }
    // The box on the first entry of column 1, before ENTER.
    QList<TruthRow> firsts;
    QList<TruthRow> col1;
    for (const TruthRow &r : rows) {
        if (r.column == 1)
            col1 << r;
        if (firsts.isEmpty() || firsts.last().column != r.column)
            firsts << r;
    }
    dropAt(app, col1.first());
    selectLine(app, col1.first().line);
    pressKey(w, Qt::Key_Return);
    dropAt(app, col1.at(9));
    selectLine(app, col1.at(9).line);
    pressKey(w, Qt::Key_Return);
    for (int c = 1; c < firsts.size(); ++c) {
        dropAt(app, firsts[c]);
        selectLine(app, firsts[c].line);
        pressKey(w, Qt::Key_Return);
    }
    if (s.calib.CalibStage != 0) {
        errStream() << "make_screenshots: calibration did not end\n";
        return 1;
    }
    // The page read to its end, so that the footer says the same on every run.
    if (!waitFor([&] { return s.reading.phase == PrintReading::Phase::Done; }, 120)) {
        errStream() << "make_screenshots: the page was not read: " << s.reading.status << "\n";
        return 1;
    }
    // Checking: a few entries down, the one shown flagged.
    for (int i = 0; i < 6; ++i)
        pressKey(w, Qt::Key_Return);
    pressKey(w, Qt::Key_M);
    if (!savePicture(w, out, QStringLiteral("checking.png")))
        return 1;
    pressKey(w, Qt::Key_Return);
    // The first doubtful entry after it, with what the print reads.
    pressKey(w, Qt::Key_D);
    if (!std::any_of(s.notes.NoteLines.begin(), s.notes.NoteLines.end(),
                     [](const QString &note) { return note.startsWith(ReadingNote::prefix()); }) ||
        !savePicture(w, out, QStringLiteral("doubtful.png"))) {
        errStream() << "make_screenshots: no doubtful entry to show: " << s.reading.status << "\n";
        return 1;
    }

    auto *stats = w->findChild<QAbstractButton *>(QStringLiteral("ShowStats"));
    if (!stats || !stats->isEnabled()) {
        errStream() << "make_screenshots: Show statistics is not there\n";
        return 1;
    }
    QTest::mouseClick(stats, Qt::LeftButton);
    if (!waitFor([&] { return app.statisticsWindow() && app.statisticsWindow()->isVisible(); }) ||
        !savePicture(app.statisticsWindow(), out, QStringLiteral("statistics.png")))
        return 1;
    Form3 *form3 = app.statisticsWindow();
    const std::pair<int, const char *> views[] = {
        {1, "stats-queries.png"}, {2, "stats-warnings.png"}, {StatsViews::Doubtful, "stats-doubtful.png"}};
    for (const auto &[view, name] : views) {
        QTest::mouseClick(form3->option(view), Qt::LeftButton);
        if (!savePicture(form3, out, QLatin1String(name)))
            return 1;
    }
    // Print, every entry asked for: the report's first page.
    QTest::mouseClick(form3->printButton(), Qt::LeftButton);
    if (printer.printed.isEmpty() ||
        !saveImage(reportPage(printer.printed.last().lines), out, QStringLiteral("report.png")))
        return 1;
    QTest::mouseClick(form3->command1(), Qt::LeftButton); // Hide

    // The commands help, on the page of the M key.
    pressKey(w, Qt::Key_F1);
    if (!waitFor([&] { return app.helpWindow() && app.helpWindow()->isVisible(); })) {
        errStream() << "make_screenshots: the commands help did not open\n";
        return 1;
    }
    while (app.helpWindow()->pageShown() < 7)
        app.helpWindow()->ShowHelpPage(+1);
    if (!savePicture(app.helpWindow(), out, QStringLiteral("help.png")))
        return 1;
    app.helpWindow()->Hide_Click();

    // The transcription corrected in the editor and saved: the notice, then R and the reload's notes.
    QFile file(made.transcriptionPath);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    file.close();
    const QByteArray wrong = "HRARIS,", right = "HARRIS,";
    if (!text.contains(wrong) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.replace(wrong, right)) != text.size()) {
        errStream() << "make_screenshots: cannot correct " << made.transcriptionPath << "\n";
        return 1;
    }
    file.close();
    const auto noted = [&s](const QString &note) {
        return std::find(s.notes.NoteLines.begin(), s.notes.NoteLines.end(), note) != s.notes.NoteLines.end();
    };
    if (!waitFor([&] { return noted(Reload::changedNotice()); })) {
        errStream() << "make_screenshots: the changed file was not noticed\n";
        return 1;
    }
    pressKey(w, Qt::Key_R);
    // The reloaded file read to its end too, for the same footer on every run.
    if (!waitFor(
            [&] {
                return s.reading.phase == PrintReading::Phase::Done && s.reading.transRead == s.TransReads;
            },
            120))
        errStream() << "make_screenshots: the reloaded page was not read: " << s.reading.status << "\n";
    if (!noted(Reload::reloadedNote()) || !savePicture(w, out, QStringLiteral("reload.png")))
        return 1;
    return 0;
}
