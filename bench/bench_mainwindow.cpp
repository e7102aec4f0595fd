// The whole main window on a page-sized grey scan (about 10000 x 14000 pixels) with a 1000-entry
// transcription: from a real key press (or button click) to the frame on screen, for each kind of
// key, at three zooms and with the page turned or not; then a key held down. Painting figures are
// also given as ratios against a bare blit of a viewport-sized picture measured in the same run; then
// the steps while the page is read in the background against the same with no reader. First,
// the launch: from the first frame of the scan to the box standing where the line finder put it, as a
// share of the time from opening the files to that first frame.
// Runs on the offscreen platform (a 1920 x 1080 screen) with the settings in test mode:
//   build/bench/bench_mainwindow
// BENCH_STEPS=1 prints every timed action to stderr; BENCH_QUICK=1 makes the sample's own page
// at 300 dots an inch and times a few actions of each kind.
#include "BenchSupport.h"
#include "SamplePages.h"

#include "desktop/ScanView.h"
#include "mainwindow/Form1.h"
#include "pagereading/PageReading.h"
#include "pagereading/TesseractReader.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "settings/SettingsStore.h"
#include "state/RunState.h"
#include "windows/ScanproofApp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Bench::figure;
using Bench::peakMB;
using Bench::percentile;
using Bench::PlainWidget;

// The one place the bench reaches into the program's state.
RunState &stateOf(ScanproofApp &app) {
    return app.state();
}

bool verbose() {
    static const bool on = qEnvironmentVariableIsSet("BENCH_STEPS");
    return on;
}

// Runs the event loop until done() holds, sleeping while nothing happens (a busy loop would take a
// core from the view's background work); false after timeoutMs.
bool waitUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QTimer tick; // wakes the loop now and then, so that the deadline is seen
    tick.start(10);
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The page: one 1866-style index page at 1200 dots an inch, its type set small enough for about a
// thousand entries in its three columns.
SamplePages::Sample benchSample() {
    SamplePages::Sample s = SamplePages::sampleNamed(QStringLiteral("1866B3-0244"));
    s.base = QStringLiteral("1866B3-0999");
    s.format = SamplePages::Format::Jpeg;
    if (!Bench::quick()) // the quick page keeps the sample's own print, which the finder reads at 300 dpi
        s.style.pitchPt = 2.235; // 332 lines a column: 999 lines of transcription, the most it may have
    s.faultOutOfOrder = false;
    s.faultQuery.clear();
    return s;
}

struct Timings {
    std::vector<double> ms;
    void add(double v) {
        if (v >= 0)
            ms.push_back(v);
    }
};

struct Run {
    ScriptedPrompt prompt;
    ScriptedFileChooser chooser;
    ScriptedScanTypeChooser scanTypes; // closed with its proposal: no answers given
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ScanproofApp> app;
    Form1 *window = nullptr;
    ScanView *view = nullptr;
    bool painted = false;
    int noFrame = 0;                   // timed actions after which no frame came
    std::atomic<bool> readerOn{false}; // read by the reading threads as they make their readers
    FieldReaderFactory tesseract = TesseractReader::factory();

    explicit Run(const QString &storePath) {
        store = std::make_unique<SettingsStore>(storePath);
        ScanproofApp::Services sv;
        sv.prompt = &prompt;
        sv.chooser = &chooser;
        sv.store = store.get();
        sv.scanTypes = &scanTypes;
        sv.quit = [] {};
        // The page reader only in the section that measures it: no reader elsewhere.
        sv.readers = [this]() -> std::unique_ptr<FieldReader> { return readerOn ? tesseract() : nullptr; };
        app = std::make_unique<ScanproofApp>(sv);
        prompt.fallback = [](const ScriptedPrompt::Asked &a) {
            return a.buttons == Prompt::Buttons::Ok || a.buttons == Prompt::Buttons::OkCancel
                       ? Prompt::Answer::Ok
                       : Prompt::Answer::Yes;
        };
    }
    ~Run() { app.reset(); }
    RunState &s() { return stateOf(*app); }

    // Lets the view finish its background work, as it does between key presses. Work that never
    // ends is reported once, and then no longer waited for.
    bool stuck = false;
    void settle() {
        QCoreApplication::processEvents();
        for (int i = 0; i < 3; ++i) {
            if (!waitUntil([&] { return stuck || !view->isBusy(); }, 10000)) {
                stuck = true;
                std::fprintf(stderr,
                             "the view's background work did not finish in 10 s; not waited for again\n");
            }
            QCoreApplication::processEvents();
        }
    }

    QWidget *keyTarget() const {
        QWidget *f = QApplication::focusWidget();
        return f ? f : window;
    }
    void key(int k) { QTest::keyClick(keyTarget(), Qt::Key(k)); }

    // Wall time from the action to the end of the last event-loop pass that painted part of the
    // window (a frame may take more than one pass); -1 when no frame came.
    int passes = 0;   // passes that painted, for the last action
    double actMs = 0; // of which the action itself (the handler, before any painting)
    double toFrame(const std::function<void()> &act) {
        painted = false;
        passes = 0;
        QElapsedTimer t;
        t.start();
        act();
        actMs = double(t.nsecsElapsed()) / 1e6;
        qint64 end = painted ? t.nsecsElapsed() : -1;
        while (t.elapsed() < 100) {
            painted = false;
            QCoreApplication::processEvents();
            if (painted) {
                end = t.nsecsElapsed();
                ++passes;
            } else if (end >= 0) {
                break;
            } else if (waitUntil([&] { return painted; }, 100)) {
                end = t.nsecsElapsed(); // a frame that waited for an event, such as a timer
                ++passes;
            }
        }
        if (end < 0)
            ++noFrame;
        return end < 0 ? -1 : double(end) / 1e6;
    }

    // F11 or F12 until the zoom is this percent of the fit, each press timed.
    void zoomTo(int percent, Timings &steps) {
        const auto pct = [&] { return qRound(100.0 * s().zoom.Scale / s().zoom.FitScale); };
        for (int guard = 0; guard < 40 && pct() != percent; ++guard) {
            const int k = pct() < percent ? Qt::Key_F11 : Qt::Key_F12;
            steps.add(toFrame([&] { key(k); }));
            settle();
        }
    }
};

// The launch as the user sees it: from opening the files to the first frame of the scan, and on to
// the frame that shows the box where the line finder put it (the finder has answered and the
// calibration's proposal moved the box there).
struct Launch : QObject {
    Run *run = nullptr;
    QElapsedTimer clock;
    qint64 firstFrameNs = -1, settledNs = -1;
    bool watching = false;
    bool eventFilter(QObject *o, QEvent *e) override {
        if (!watching)
            if (auto *view = qobject_cast<ScanView *>(o)) {
                watching = true; // from its first event, so before any paint
                connect(view, &ScanView::Painted, this, [this, view] {
                    // The first frame of the scan, its top perhaps shown while the rest is decoded.
                    if (firstFrameNs < 0 && !view->lastFrameShaded() &&
                        (view->topRows() > 0 || (view->LoadComplete() && !view->image().isNull())))
                        firstFrameNs = clock.nsecsElapsed();
                });
            }
        if (e->type() == QEvent::Paint && firstFrameNs >= 0 && settledNs < 0 && o->isWidgetType() &&
            run->app->mainWindow() && static_cast<QWidget *>(o)->window() == run->app->mainWindow() &&
            run->s().found.ready && run->s().found.proposed)
            settledNs = clock.nsecsElapsed();
        return false;
    }
};

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Bench::desktopScreen(dir.path());
    QStandardPaths::setTestModeEnabled(true);
    QApplication qapp(argc, argv);
    Bench::setting("bench_mainwindow");
    // What each figure was measured with: the window's own threads (its event loop, the view's
    // loader and background pool, the line finder on a thread a core) and, while it reads, the
    // reading's.
    const QByteArray windowThreads = "the window's (event loop, view's pools, line finder " +
                                     QByteArray::number(QThread::idealThreadCount()) + ")";
    const QByteArray readingThreads =
        windowThreads + " and the reading's " +
        QByteArray::number(PageReading::besideWindow(QThread::idealThreadCount())) + " at a lower priority";
    const Bench::Measured inMs{windowThreads, "none: milliseconds"};

    QElapsedTimer total;
    total.start();
    SamplePages::Options options;
    options.dpi = Bench::rounds(1200, 300);
    SamplePages::Result made;
    QString error;
    if (!SamplePages::makeSample(benchSample(), options, dir.path(), &made, &error)) {
        std::fprintf(stderr, "cannot make the page: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "page %d x %d, %d entries, made in %.1f s, peak %.0f MB\n", made.imageSize.width(),
                 made.imageSize.height(), made.entries, total.elapsed() / 1000.0, peakMB());

    Run r(dir.filePath(QStringLiteral("settings.ini")));
    Launch launch;
    launch.run = &r;
    qapp.installEventFilter(&launch);
    launch.clock.start();
    r.app->openFiles(made.scanPath, made.transcriptionPath);
    if (!waitUntil([&] { return r.app->mainWindow() && r.app->mainWindow()->isVisible(); }, 30000) ||
        !waitUntil([&] { return r.s().calib.CalibStage == 1; }, 30000)) {
        std::fprintf(stderr, "the main window did not come up (window %d, stage %d)\n",
                     r.app->mainWindow() ? int(r.app->mainWindow()->isVisible()) : -1,
                     int(r.s().calib.CalibStage));
        for (const ScriptedPrompt::Asked &a : r.prompt.asked)
            std::fprintf(stderr, "asked: %s\n", qPrintable(a.text));
        return 1;
    }
    r.window = r.app->mainWindow();
    r.view = r.window->view();
    // Nothing is pressed until the box stands on its found place: a key would move it first.
    const bool settled = waitUntil([&] { return launch.settledNs >= 0; }, 60000);
    qapp.removeEventFilter(&launch);
    {
        if (launch.firstFrameNs < 0)
            std::fprintf(stderr, "no frame of the scan was seen\n");
        if (!settled)
            std::fprintf(
                stderr,
                "after a minute: lines found %d, a proposal %d, stage %d, lined up from the print %d\n",
                int(r.s().found.ready), int(r.s().found.proposed), int(r.s().calib.CalibStage),
                int(!r.s().found.linedUpFor.isEmpty()));
        const double toFirstMs = qMax(1.0, double(launch.firstFrameNs) / 1e6);
        const double toPlaceMs = settled ? double(launch.settledNs - launch.firstFrameNs) / 1e6 : 60000;
        std::fprintf(
            stderr, "launch to the first frame %.0f ms, then %.0f ms to the box on its found place%s\n",
            toFirstMs, toPlaceMs,
            settled ? "" : " (not there after a minute: the finder did not answer or did not move the box)");
        // Goal: there within 0.15 s of the first frame, also as a share of the launch.
        figure("found_place_after_first_frame_ms", toPlaceMs, 150, inMs);
        figure("found_place_after_first_frame_vs_launch", toPlaceMs / toFirstMs, 150 / toFirstMs,
               {windowThreads, "the launch to the first frame, in this run"});
    }
    r.window->activateWindow();
    if (!QTest::qWaitForWindowActive(r.window)) {
        std::fprintf(stderr, "the main window is not active\n");
        return 1;
    }
    // A frame is any part of the window painted: the view, or only the box when it stood still.
    struct PaintSeen : QObject {
        Run *run;
        bool eventFilter(QObject *o, QEvent *e) override {
            if (e->type() == QEvent::Paint && o->isWidgetType() &&
                static_cast<QWidget *>(o)->window() == run->window)
                run->painted = true;
            return false;
        }
    } paintSeen;
    paintSeen.run = &r;
    qapp.installEventFilter(&paintSeen);
    // The window as a user would have it on this screen: maximised.
    r.window->showMaximized();
    r.settle();
    for (int guard = 0; guard < 20 && r.s().calib.CalibStage != 0; ++guard) {
        r.key(Qt::Key_Return);
        r.settle();
    }
    if (r.s().calib.CalibStage != 0) {
        std::fprintf(stderr, "calibration did not finish\n");
        return 1;
    }
    const QSize port = r.view->viewport()->size();
    std::fprintf(stderr, "window %d x %d, view %d x %d, zoom %.0f %% of fit, up after %.1f s\n",
                 r.window->width(), r.window->height(), port.width(), port.height(),
                 100.0 * r.s().zoom.Scale / r.s().zoom.FitScale, total.elapsed() / 1000.0);

    // Baselines: a bare blit of a viewport-sized picture, and the view's own repaint with nothing changed.
    double blitMs = 0;
    {
        PlainWidget plain;
        plain.picture = r.view->image().copy(QRect(QPoint(0, 0), port));
        plain.resize(port);
        plain.show();
        QCoreApplication::processEvents();
        std::vector<double> t;
        for (int i = 0; i < Bench::rounds(60, 5); ++i) {
            QElapsedTimer timer;
            timer.start();
            plain.repaint();
            t.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        blitMs = percentile(t, 50);
        r.window->activateWindow();
        if (!QTest::qWaitForWindowActive(r.window))
            std::fprintf(stderr, "the main window is not active again\n");
        r.settle();
        std::vector<double> same;
        for (int i = 0; i < Bench::rounds(60, 5); ++i)
            same.push_back(r.toFrame([&] { r.view->viewport()->update(); }));
        std::fprintf(stderr, "bare blit %.2f ms; the view's unchanged repaint p50 %.2f ms, p99 %.2f ms\n",
                     blitMs, percentile(same, 50), percentile(same, 99));
    }

    QAbstractButton *rotateLeft = r.window->findChild<QAbstractButton *>(QStringLiteral("RotateLeft"));
    QAbstractButton *rotateRight = r.window->findChild<QAbstractButton *>(QStringLiteral("RotateRight"));
    if (!rotateLeft || !rotateRight) {
        std::fprintf(stderr, "no rotation buttons\n");
        return 1;
    }
    // A click delivered as QTest delivers keys: straight to the button, with no event processing
    // of its own, so that the frame it brings is the one timed.
    const auto click = [](QAbstractButton *b) {
        const QPointF at = QRectF(b->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(b, &press);
        QCoreApplication::sendEvent(b, &release);
    };

    Timings zoomAll;
    for (const bool turned : {false, true}) {
        r.settle();
        if (turned)
            r.toFrame([&] { click(rotateLeft); });
        const double angle = r.s().RotationAngle;
        for (const int percent : {10, 100, 800}) {
            r.zoomTo(percent, zoomAll); // the zoom steps on the way there count as zoom steps too
            r.key(Qt::Key_Home);
            r.settle();
            const QByteArray tag =
                QStringLiteral("%1pct_%2deg").arg(percent).arg(std::abs(angle), 0, 'f', 1).toLatin1();
            const auto timed = [&](const char *what, Timings &t, const std::function<void()> &act) {
                const double ms = r.toFrame(act);
                t.add(ms);
                if (verbose())
                    std::fprintf(
                        stderr,
                        "  %s %s: %.2f ms (handler %.2f) in %d passes (line %d, scroll %d, %.1f deg)%s\n",
                        what, tag.constData(), ms, r.actMs, r.passes, int(r.s().model.CurrentLine),
                        r.view->ScrollY(), r.view->Rotation(),
                        r.view->drewFromReadyCopy() ? "" : " not ready");
                r.settle();
            };

            Timings enter, down, pageDown, zoom, rotate;
            for (int i = 0; i < Bench::rounds(80, 8); ++i)
                timed("enter", enter, [&] { r.key(Qt::Key_Return); });
            for (int i = 0; i < Bench::rounds(40, 4); ++i)
                timed("down", down, [&] { r.key(Qt::Key_Down); });
            for (int round = 0; round < Bench::rounds(10, 2); ++round) {
                r.key(Qt::Key_Home);
                r.settle();
                for (int i = 0; i < 2; ++i)
                    timed("pagedown", pageDown, [&] { r.key(Qt::Key_PageDown); });
            }
            for (int round = 0; round < Bench::rounds(5, 1); ++round) {
                const int first = percent >= 800 ? Qt::Key_F12 : Qt::Key_F11;
                const int back = first == Qt::Key_F11 ? Qt::Key_F12 : Qt::Key_F11;
                timed("zoom", zoom, [&] { r.key(first); });
                timed("zoom", zoom, [&] { r.key(back); });
            }
            for (int round = 0; round < Bench::rounds(5, 1); ++round) {
                timed("rotate", rotate, [&] { click(rotateLeft); });
                timed("rotate", rotate, [&] { click(rotateRight); });
            }

            const auto report = [&](const char *what, const Timings &t, double goalMs, bool ratio) {
                const QByteArray name = QByteArray(what) + "_" + tag;
                figure(name + "_p50_ms", percentile(t.ms, 50), goalMs, inMs);
                figure(name + "_p99_ms", percentile(t.ms, 99), goalMs, inMs);
                if (ratio)
                    figure(name + "_p99_vs_blit", percentile(t.ms, 99) / blitMs, 3,
                           {windowThreads, "a bare blit of a viewport-sized picture, in this run"});
            };
            report("step_enter", enter, 16, true);
            report("box_move_down", down, 16, true);
            report("column_jump_pagedown", pageDown, 16, true);
            report("zoom_step_f11_f12", zoom, 33, false);
            report("rotation_click", rotate, 33, false);
        }
        if (turned) {
            r.toFrame([&] { click(rotateRight); });
            r.settle();
        }
    }
    figure("zoom_step_all_p50_ms", percentile(zoomAll.ms, 50), 33, inMs);
    figure("zoom_step_all_p99_ms", percentile(zoomAll.ms, 99), 33, inMs);

    // Brightness, contrast and gamma on against off, in rounds that take turns so that both see the
    // same machine: a step of ENTER and a column jump (from the ready copies), and the negative
    // turned over (a frame drawn afresh from the picture). On as a user turns them on (F6, F8 three
    // times, Auto levels), off again with Reset.
    for (const int percent : {10, 100, 800}) {
        Timings untimed;
        r.zoomTo(percent, untimed);
        r.key(Qt::Key_Home);
        r.settle();
        Timings enter[2], jump[2], negative[2], adjustKey;
        const auto menu = [&](const char *name) {
            r.window->findChild<QAction *>(QLatin1String(name))->trigger();
        };
        const auto timed = [&](Timings &t, const std::function<void()> &act) {
            t.add(r.toFrame(act));
            r.settle();
        };
        for (int round = 0; round < Bench::rounds(12, 1); ++round)
            for (const int on : {0, 1}) {
                if (on) {
                    timed(adjustKey, [&] { r.key(Qt::Key_F6); });
                    for (int i = 0; i < 3; ++i)
                        r.key(Qt::Key_F8);
                    menu("MenuAutoLevels");
                } else {
                    menu("MenuResetAdjust");
                }
                r.key(Qt::Key_Home);
                r.settle();
                for (int i = 0; i < Bench::rounds(20, 4); ++i)
                    timed(enter[on], [&] { r.key(Qt::Key_Return); });
                for (int i = 0; i < 2; ++i) {
                    r.key(Qt::Key_Home);
                    r.settle();
                    for (int j = 0; j < 2; ++j)
                        timed(jump[on], [&] { r.key(Qt::Key_PageDown); });
                }
                for (int i = 0; i < 2; ++i)
                    timed(negative[on], [&] { menu("MenuNegative"); });
            }
        menu("MenuResetAdjust");
        const QByteArray tag = "_" + QByteArray::number(percent) + "pct";
        for (const auto &[what, t] : {std::pair<const char *, Timings *>{"step_enter", enter},
                                      {"column_jump_pagedown", jump},
                                      {"negative_toggle", negative}})
            for (const int p : {50, 99}) {
                std::fprintf(stderr, "  %s at %d%%: p%d %.2f ms adjusted, %.2f ms plain\n", what, percent, p,
                             percentile(t[1].ms, p), percentile(t[0].ms, p));
                figure(QByteArray(what) + "_adjusted_vs_plain" + tag + "_p" + QByteArray::number(p),
                       percentile(t[1].ms, p) / std::max(1e-3, percentile(t[0].ms, p)), 1.1,
                       {windowThreads, "the same steps with no adjustment, in turns in this run"});
            }
        figure("adjust_key_f6" + tag + "_p99_ms", percentile(adjustKey.ms, 99), 33, inMs);
    }

    // ENTER while the page is read in the background (on all cores but one, at a low priority)
    // against ENTER with no reader, in rounds that take turns. Each round starts a reading afresh as
    // a user does, by saving the transcription and reloading it (R): with the reader on that is a
    // whole page to read, with it off an answer at once. Then one whole reading, timed.
    {
        Timings untimed;
        r.zoomTo(100, untimed);
        const auto touch = [&] {
            QFile in(made.transcriptionPath);
            if (!in.open(QIODevice::ReadOnly))
                return;
            const QByteArray text = in.readAll();
            in.close();
            QSaveFile out(made.transcriptionPath);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(text);
                out.commit();
            }
        };
        const auto restart = [&](bool on) {
            r.readerOn = on;
            touch();
            r.key(Qt::Key_R);
            r.settle();
            waitUntil([&] { return r.s().reading.phase != PrintReading::Phase::Idle; }, 2000);
        };
        Timings enter[2];
        int whileReading = 0, afterReading = 0;
        // Enough steps that the p99 is not one or two unlucky ones.
        for (int round = 0; round < 16; ++round)
            for (const int on : {0, 1}) {
                restart(on);
                r.key(Qt::Key_Home);
                r.settle();
                for (int i = 0; i < 40; ++i) {
                    const double ms = r.toFrame([&] { r.key(Qt::Key_Return); });
                    // With the reader on, only the steps taken while it still reads count.
                    if (!on || r.s().reading.phase == PrintReading::Phase::Reading) {
                        enter[on].add(ms);
                        whileReading += on;
                    } else {
                        ++afterReading;
                    }
                    r.settle();
                }
            }
        std::fprintf(stderr,
                     "  step_enter while reading: p50 %.2f ms, p99 %.2f ms (%d steps; %d after the "
                     "reading ended left out); no reader: p50 %.2f ms, p99 %.2f ms\n",
                     percentile(enter[1].ms, 50), percentile(enter[1].ms, 99), whileReading, afterReading,
                     percentile(enter[0].ms, 50), percentile(enter[0].ms, 99));
        for (const int p : {50, 99})
            figure("step_enter_reading_vs_not_100pct_p" + QByteArray::number(p),
                   percentile(enter[1].ms, p) / std::max(1e-3, percentile(enter[0].ms, p)), 1.2,
                   {readingThreads, "the same steps with no reading, in turns in this run"});

        // One whole reading of the page, from its first entry.
        r.key(Qt::Key_Home);
        r.settle();
        QElapsedTimer reading;
        const double before = Bench::residentMB();
        const bool peakFromHere = Bench::resetPeak();
        reading.start();
        restart(true);
        const bool done = waitUntil([&] { return r.s().reading.phase == PrintReading::Phase::Done; }, 600000);
        const double seconds = reading.elapsed() / 1000.0;
        r.settle();
        const double peak = peakMB(), after = Bench::residentMB();
        std::fprintf(stderr,
                     "  resident memory %.0f MB before the reading, %.0f MB at its peak%s, %.0f MB after\n",
                     before, peak, peakFromHere ? "" : " (of the whole run)", after);
        figure("page_reading_resident_after_above_before_mb", after - before, 20,
               {readingThreads, "the resident memory just before the reading"});
        const int entries = r.s().reading.total;
        std::fprintf(stderr, "  the page read in %.1f s: %d entries, %d doubtful; %s\n", seconds, entries,
                     int(r.s().reading.doubts.size()), qPrintable(r.s().reading.status));
        // The bench's page is lined up by the scan type proposed for it, not its own: the reader may
        // find its print at odds with the typing, and then this is the time to say so.
        if (done && entries > 0)
            figure("page_reading_s_per_100_entries", 100.0 * seconds / entries, 0.8,
                   {readingThreads, "none: seconds"});
        r.readerOn = false;
        restart(false);
    }

    // A key held down: 30 presses a second for ten seconds, as the keyboard repeats them.
    for (const int percent : {100, 800}) {
        Timings untimed;
        r.zoomTo(percent, untimed);
        r.key(Qt::Key_Home);
        r.settle();
        struct Counter : QObject {
            std::deque<qint64> posted; // when each press still waiting was posted, ns
            QElapsedTimer clock;
            double worstLagMs = 0;
            int handled = 0;
            bool eventFilter(QObject *, QEvent *e) override {
                if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return &&
                    !posted.empty()) {
                    worstLagMs = std::max(worstLagMs, double(clock.nsecsElapsed() - posted.front()) / 1e6);
                    posted.pop_front();
                    ++handled;
                }
                return false;
            }
        } counter;
        counter.clock.start();
        qapp.installEventFilter(&counter); // installed last, so it sees each press before the window does
        QTimer repeat;
        repeat.setTimerType(Qt::PreciseTimer);
        repeat.setInterval(33);
        int sent = 0;
        QObject::connect(&repeat, &QTimer::timeout, [&] {
            QWidget *to = r.keyTarget();
            const bool again = sent > 0;
            counter.posted.push_back(counter.clock.nsecsElapsed());
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                          QString(QLatin1Char('\r')), again));
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                                                          QString(QLatin1Char('\r')), again));
            ++sent;
        });
        QEventLoop loop;
        QTimer::singleShot(Bench::rounds(10000, 1500), &loop, [&] {
            repeat.stop();
            loop.quit();
        });
        const int lineBefore = r.s().model.CurrentLine;
        int frames = 0;
        const auto c = QObject::connect(r.view, &ScanView::Painted, [&] { ++frames; });
        repeat.start();
        loop.exec();
        QObject::disconnect(c);
        // The backlog: presses still waiting at the end that were sent more than one repeat ago (the
        // very last one may be on its way); the lag: from the end to the frame after the last press.
        const qint64 end = counter.clock.nsecsElapsed();
        const int waiting = int(counter.posted.size());
        const int backlog = int(std::count_if(counter.posted.begin(), counter.posted.end(),
                                              [&](qint64 t) { return end - t > 33 * 1000000LL; }));
        double lagMs = 0;
        if (waiting > 0) {
            waitUntil([&] { return counter.posted.empty(); }, 20000);
            r.painted = false;
            waitUntil([&] { return r.painted; }, 200);
            lagMs = double(counter.clock.nsecsElapsed() - end) / 1e6;
        }
        qapp.removeEventFilter(&counter);
        std::fprintf(
            stderr,
            "held ENTER at %d%%: %d presses sent, %d handled, %d lines stepped, %d frames of the view, "
            "worst wait of a press %.1f ms\n",
            percent, sent, counter.handled, r.s().model.CurrentLine - lineBefore, frames, counter.worstLagMs);
        const QByteArray name = "held_enter_" + QByteArray::number(percent) + "pct";
        figure(name + "_backlog_events", backlog, 0, {windowThreads, "none: key presses"});
        figure(name + "_lag_at_end_ms", lagMs, 33, inMs);
        figure(name + "_worst_key_lag_ms", counter.worstLagMs, 33, inMs);
        r.settle();
    }
    // The sample scan of the project read in the window as a user has it: calibrated with ENTER,
    // then read from the first entry, timed from the last ENTER to the answer.
    {
        Run sample(dir.filePath(QStringLiteral("sample.ini")));
        sample.readerOn = true;
        for (int k = 0; k < 4; ++k)
            sample.scanTypes.answers << ScanTypeChooser::Choice{2, 1, true}; // its two columns
        sample.app->openFiles(QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.gif"),
                              QStringLiteral(SCANPROOF_SAMPLES "/1995B-0123.SCA"));
        if (waitUntil([&] { return sample.app->mainWindow() && sample.app->mainWindow()->isVisible(); },
                      30000) &&
            waitUntil([&] { return sample.s().calib.CalibStage >= 1; }, 30000)) {
            sample.window = sample.app->mainWindow();
            sample.view = sample.window->view();
            sample.window->activateWindow();
            if (!QTest::qWaitForWindowActive(sample.window))
                std::fprintf(stderr, "the sample's window is not active\n");
            // ENTER once the box stands where the line finder put it, as a user would wait.
            if (!waitUntil([&] { return sample.s().found.ready && sample.s().found.proposed; }, 60000))
                std::fprintf(stderr, "the sample's lines were not found\n");
            sample.settle();
            QElapsedTimer reading;
            for (int guard = 0; guard < 8 && sample.s().calib.CalibStage != 0; ++guard) {
                reading.start();
                sample.key(Qt::Key_Return);
                sample.settle();
            }
            const bool done =
                waitUntil([&] { return sample.s().reading.phase == PrintReading::Phase::Done; }, 120000);
            const double seconds = reading.elapsed() / 1000.0;
            const int entries = sample.s().reading.total;
            std::fprintf(stderr, "  the sample page read in %.2f s: %d entries, %d doubtful; %s\n", seconds,
                         entries, int(sample.s().reading.doubts.size()),
                         qPrintable(sample.s().reading.status));
            if (done && entries > 0)
                figure("page_reading_sample_s_per_100_entries", 100.0 * seconds / entries, 0.8,
                       {readingThreads, "none: seconds"});
            sample.window->close();
        } else {
            std::fprintf(stderr, "the sample did not open\n");
        }
        r.window->activateWindow();
    }
    figure("background_work_unfinished", r.stuck ? 1 : 0, 0, {windowThreads, "none: 1 when it was"});
    if (r.noFrame > 0)
        std::fprintf(stderr, "%d timed actions brought no frame and were left out\n", r.noFrame);
    std::fprintf(stderr, "run %.1f s, peak %.0f MB\n", total.elapsed() / 1000.0, peakMB());
    r.window->close();
    return 0;
}
