// The first frame of a scan as the user waits for it: from opening the files to the first frame that
// shows the scan, for a page-sized scan (about 10000 x 14000 pixels, 1200 dots an inch) and for a small
// one of the same layout (150 dots an inch, about 2 megapixels), in JPEG and in TIFF, in one run. Each
// launch is a fresh main window on fresh settings. Figures: the large page's first frame against the
// small page's, and against a bare decode of the whole large page (QImageReader) timed in the same run;
// the time to the line finder's answer, which waits for the whole decode, is printed beside them.
// Then the same as the issue measured it, from outside: the program itself started (build/app/scanproof
// beside this bench's folder) with the two files on its command line and SCANPROOF_FIRST_FRAME set, from
// starting the process to the line it writes at its first frame of the scan, its start-up included; the
// scan opened again (its record, as the launch above left it, in the child's own settings folder, so no
// question about its type), and the large page against the small one.
// Runs on the offscreen platform with the settings in test mode:
//   build/bench/bench_firstframe
// BENCH_QUICK=1: pages at 300 and 75 dots an inch, one launch each.
#include "BenchSupport.h"
#include "SamplePages.h"

#include "desktop/ScanView.h"
#include "mainwindow/Form1.h"
#include "platform/ScanLoader.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "settings/SettingsStore.h"
#include "state/RunState.h"
#include "windows/ScanproofApp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Bench::figure;
using Bench::median;

bool waitUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(10);
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Watches the launch for the view's first frame that shows the scan with nothing of the view shaded:
// its top while the rest is decoded, or the whole.
struct FirstFrame : QObject {
    QElapsedTimer clock;
    qint64 ns = -1;
    int rows = 0;  // picture rows decoded for that frame, 0 for all
    int shift = 0; // those rows shown reduced by 2^shift (0: at full resolution)
    ScanView *view = nullptr;
    bool eventFilter(QObject *o, QEvent *) override {
        if (!view)
            if (auto *v = qobject_cast<ScanView *>(o)) {
                view = v;
                connect(v, &ScanView::Painted, this, [this] {
                    if (ns < 0 && !view->lastFrameShaded() &&
                        (view->topRows() > 0 || (view->LoadComplete() && !view->image().isNull()))) {
                        ns = clock.nsecsElapsed();
                        rows = view->topRows();
                        shift = view->topShift();
                    }
                });
            }
        return false;
    }
};

// The one place the bench reaches into the program's state: the line finder has answered.
bool linesFound(ScanproofApp &app) {
    return app.state().found.ready;
}

// One launch on fresh settings; the time to the first frame in milliseconds, or -1.
double launchMs(const QString &scan, const QString &transcription, const QString &settingsPath, int *rows,
                int *shift, double *foundMs) {
    QFile::remove(settingsPath);
    ScriptedPrompt prompt;
    prompt.fallback = [](const ScriptedPrompt::Asked &a) {
        return a.buttons == Prompt::Buttons::Ok || a.buttons == Prompt::Buttons::OkCancel
                   ? Prompt::Answer::Ok
                   : Prompt::Answer::Yes;
    };
    ScriptedFileChooser chooser;
    ScriptedScanTypeChooser scanTypes;
    SettingsStore store(settingsPath);
    ScanproofApp::Services sv;
    sv.prompt = &prompt;
    sv.chooser = &chooser;
    sv.store = &store;
    sv.scanTypes = &scanTypes;
    sv.quit = [] {};
    sv.readers = []() -> std::unique_ptr<FieldReader> { return nullptr; };
    FirstFrame first;
    qApp->installEventFilter(&first);
    auto app = std::make_unique<ScanproofApp>(sv);
    first.clock.start();
    app->openFiles(scan, transcription);
    const bool seen = waitUntil([&] { return first.ns >= 0; }, 30000);
    qApp->removeEventFilter(&first);
    // The rest decoded and the line finder done before the window goes, as a user would see it.
    waitUntil([&] { return first.view && first.view->LoadComplete() && !first.view->isBusy(); }, 30000);
    waitUntil([&] { return linesFound(*app); }, 30000);
    *foundMs = double(first.clock.nsecsElapsed()) / 1e6;
    app.reset();
    QCoreApplication::processEvents();
    *rows = first.rows;
    *shift = first.shift;
    return seen ? double(first.ns) / 1e6 : -1;
}

// The program started afresh on the two files, its settings those in configHome: the milliseconds from
// starting the process to its line at the first frame of the scan, or -1.
double processMs(const QString &program, const QString &scan, const QString &transcription,
                 const QString &configHome) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SCANPROOF_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, {scan, transcription});
    double ms = -1;
    QByteArray out;
    while (p.waitForReadyRead(30000)) {
        out += p.readAllStandardOutput();
        if (out.contains("first frame\n")) {
            ms = double(t.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
    }
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Bench::desktopScreen(dir.path());
    QStandardPaths::setTestModeEnabled(true);
    QApplication qapp(argc, argv);
    QImageReader::setAllocationLimit(ScanLimits::DecoderAllocationMB); // as the view allows
    Bench::setting("bench_firstframe");

    struct Page {
        SamplePages::Result made;
        double bareMs = 0, firstMs = 0;
    };
    const int rounds = Bench::rounds(3, 1);
    for (const SamplePages::Format format : {SamplePages::Format::Jpeg, SamplePages::Format::Tiff}) {
        const char *kind = format == SamplePages::Format::Jpeg ? "jpeg" : "tiff";
        Page pages[2]; // large, small
        double processFirst[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            SamplePages::Sample sample = SamplePages::sampleNamed(QStringLiteral("1866B3-0244"));
            sample.format = format;
            SamplePages::Options options;
            options.dpi = i == 0 ? Bench::rounds(1200, 300) : Bench::rounds(150, 75);
            const QString out =
                dir.filePath(QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(options.dpi));
            QDir().mkpath(out);
            QString error;
            if (!SamplePages::makeSample(sample, options, out, &pages[i].made, &error)) {
                std::fprintf(stderr, "cannot make the page: %s\n", qPrintable(error));
                return 1;
            }
        }
        for (int i = 0; i < 2; ++i) {
            Page &page = pages[i];
            std::vector<double> bare, first, found;
            int rows = 0, shift = 0;
            QImageReader(page.made.scanPath).read(); // the file into the cache
            for (int round = 0; round < rounds; ++round) {
                QElapsedTimer t;
                t.start();
                QImageReader reader(page.made.scanPath);
                const QImage whole = reader.read();
                bare.push_back(double(t.nsecsElapsed()) / 1e6);
                if (whole.isNull())
                    std::fprintf(stderr, "bare decode failed: %s\n", qPrintable(reader.errorString()));
            }
            for (int round = 0; round < rounds + 1; ++round) { // the first launch warms the program up
                double foundMs = 0;
                const double ms =
                    launchMs(page.made.scanPath, page.made.transcriptionPath,
                             dir.filePath(QStringLiteral("settings.ini")), &rows, &shift, &foundMs);
                if (ms < 0) {
                    std::fprintf(stderr, "no frame of the scan was seen\n");
                    return 1;
                }
                if (round > 0 || rounds == 1) {
                    first.push_back(ms);
                    found.push_back(foundMs);
                }
            }
            page.bareMs = median(bare);
            page.firstMs = median(first);
            // The program started on the page, its settings the record the last launch left.
            const QString program =
                QCoreApplication::applicationDirPath() + QStringLiteral("/../app/scanproof");
            const QString configHome =
                dir.filePath(QStringLiteral("config-%1-%2").arg(QLatin1String(kind)).arg(i));
            std::vector<double> started;
            // Where no child process may be started (a sanitizer that cannot follow one), that
            // measure is left out.
            const bool children = !qEnvironmentVariableIsSet("SCANPROOF_NO_CHILD_PROCESSES");
            for (int round = 0; children && round < rounds + 1; ++round) { // the first into the file cache
                QDir(configHome).removeRecursively();
                QDir().mkpath(configHome + QStringLiteral("/Scanproof"));
                QFile::copy(dir.filePath(QStringLiteral("settings.ini")),
                            configHome + QStringLiteral("/Scanproof/Scanproof.conf"));
                const double ms =
                    processMs(program, page.made.scanPath, page.made.transcriptionPath, configHome);
                if (ms < 0) {
                    std::fprintf(stderr, "the program (%s) wrote no first frame\n", qPrintable(program));
                    return 1;
                }
                if (round > 0 || rounds == 1)
                    started.push_back(ms);
            }
            processFirst[i] = children ? median(started) : NAN;
            std::fprintf(stderr,
                         "%s %d x %d: bare decode %.0f ms, launch to the first frame %.0f ms (%d rows "
                         "decoded for it, at 1/%d scale), to the line finder's answer %.0f ms; from "
                         "starting the program to its first frame %.0f ms\n",
                         kind, page.made.imageSize.width(), page.made.imageSize.height(), page.bareMs,
                         page.firstMs, rows > 0 ? rows : page.made.imageSize.height(), 1 << shift,
                         median(found), processFirst[i]);
        }
        const QByteArray threads = "the window's own, the decode and the finder on the machine's";
        figure(QByteArray("first_frame_large_vs_small_") + kind, pages[0].firstMs / pages[1].firstMs, 1.5,
               {threads, "the small page's first frame, in this run"});
        if (std::isnan(processFirst[0]))
            std::printf("process_start_to_first_frame_%s: not measured (no child processes here)\n", kind);
        else {
            figure(QByteArray("process_start_to_first_frame_large_ms_") + kind, processFirst[0], NAN,
                   {"the program's own, started afresh", "none: milliseconds"});
            figure(QByteArray("process_start_to_first_frame_small_ms_") + kind, processFirst[1], NAN,
                   {"the program's own, started afresh", "none: milliseconds"});
            figure(QByteArray("process_start_to_first_frame_large_vs_small_") + kind,
                   processFirst[0] / processFirst[1], 1.5,
                   {"the program's own, started afresh",
                    "the small page's, from starting the program, in this run"});
        }
        figure(QByteArray("first_frame_large_vs_bare_decode_") + kind, pages[0].firstMs / pages[0].bareMs,
               1.0, {threads, "a bare QImageReader decode of the whole large page, in this run"});
    }
    return 0;
}
