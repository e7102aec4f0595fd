// Takes the pictures of the user's manual from the running program:
//   make_screenshots OUTDIR
// makes the 1866 sample page, opens it as the command line would, lines the box up on the page's
// true entry positions by real drops and key presses, and writes the windows it shows along the way
// (start screen, calibration, checking, Statistics window) as PNG files into OUTDIR.

#include "SamplePages.h"

#include "desktop/ScanView.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RecordBoxWidget.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "settings/SettingsStore.h"
#include "windows/Form3.h"
#include "windows/ScanproofApp.h"
#include "windows/StartForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMimeData>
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

// Writes a window's picture.
bool savePicture(QWidget *w, const QString &dir, const QString &name) {
    QApplication::processEvents();
    QTest::qWait(100);
    const QImage image = paletted(w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    const QString path = QDir(dir).filePath(name);
    if (!image.save(path, "PNG", 9)) {
        errStream() << "make_screenshots: cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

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

bool waitFor(const std::function<bool()> &done) {
    for (int i = 0; i < 200 && !done(); ++i)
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
    // The page is a single page of three columns: the answer to the scan-type question that the C
    // key opens when the program proposes otherwise.
    ScriptedScanTypeChooser scanTypes;
    for (int k = 0; k < 4; ++k)
        scanTypes.answers << ScanTypeChooser::Choice{3, 1, false};
    ScanproofApp::Services sv;
    sv.prompt = &prompt;
    sv.store = &store;
    sv.scanTypes = &scanTypes;
    sv.quit = [] {};

    // The start screen of a first run.
    {
        ScanproofApp app(sv);
        app.start();
        if (!waitFor([&] { return app.startForm() && app.startForm()->isVisible(); }) ||
            !savePicture(app.startForm(), out, QStringLiteral("start.png")))
            return 1;
    }

    ScanproofApp app(sv);
    app.openFiles(made.scanPath, made.transcriptionPath);
    RunState &s = app.state();
    if (!waitFor(
            [&] { return app.mainWindow() && app.mainWindow()->isVisible() && s.calib.CalibStage == 1; })) {
        errStream() << "make_screenshots: the main window did not come up for calibration\n";
        return 1;
    }
    Form1 *w = app.mainWindow();
    if (s.layout.NumColumns != 3 || s.layout.ScanType != 1)
        pressKey(w, Qt::Key_C);
    // Calibration, first stage: the box on the first entry of column 1, before ENTER.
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
    if (!savePicture(w, out, QStringLiteral("calibration.png")))
        return 1;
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
    // Checking: a few entries down, one of them flagged.
    for (int i = 0; i < 6; ++i)
        pressKey(w, Qt::Key_Return);
    pressKey(w, Qt::Key_M);
    pressKey(w, Qt::Key_Return);
    if (!savePicture(w, out, QStringLiteral("checking.png")))
        return 1;

    auto *stats = w->findChild<QAbstractButton *>(QStringLiteral("ShowStats"));
    if (!stats || !stats->isEnabled()) {
        errStream() << "make_screenshots: Show statistics is not there\n";
        return 1;
    }
    QTest::mouseClick(stats, Qt::LeftButton);
    if (!waitFor([&] { return app.statisticsWindow() && app.statisticsWindow()->isVisible(); }) ||
        !savePicture(app.statisticsWindow(), out, QStringLiteral("statistics.png")))
        return 1;
    return 0;
}
