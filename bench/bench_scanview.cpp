// Speed and memory of the scan view on a page-sized grey scan (10000 x 14000 pixels), each figure a
// ratio against a baseline measured in the same run. Run with the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_scanview
// BENCH_QUICK=1: a quarter of the page's width and height, and few rounds.
#include "BenchSupport.h"
#include "desktop/ScanView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using Bench::figure;
using Bench::mean;
using Bench::median;
using Bench::PlainWidget;
using Bench::residentMB;

// The view's own threads: its loader of two, its background pool and the drawing's bands.
QByteArray viewThreads() {
    return "the view's (loader 2, background " +
           QByteArray::number(std::max(1, QThread::idealThreadCount() / 2)) + ", drawing up to " +
           QByteArray::number(QThread::idealThreadCount()) + ")";
}

const int ScanW = Bench::quick() ? 2500 : 10000, ScanH = Bench::quick() ? 3500 : 14000;
const QSize ViewSize(1600, 1000);

// Something like a printed index page: white paper, rows of dark strokes, a little noise.
QImage makeScan() {
    QImage img(ScanW, ScanH, QImage::Format_Grayscale8);
    quint32 seed = 12345;
    for (int y = 0; y < ScanH; ++y) {
        uchar *line = img.scanLine(y);
        const bool inText = (y % 200) > 60 && (y % 200) < 150;
        for (int x = 0; x < ScanW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uchar v = uchar(235 + (seed >> 28));
            if (inText && ((x / 23 + y / 9) % 5 == 0) && (x % 2400) < 2100)
                v = uchar(20 + (seed >> 27));
            line[x] = v;
        }
    }
    return img;
}

void waitFor(const std::function<bool()> &done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void settle(ScanView &view) {
    QCoreApplication::processEvents();
    waitFor([&] { return !view.isBusy(); });
    QCoreApplication::processEvents();
}

double bareReadMs(const QString &path) {
    QElapsedTimer t;
    t.start();
    QImageReader reader(path);
    const QImage img = reader.read();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (img.isNull())
        std::fprintf(stderr, "bare read failed: %s\n", qPrintable(reader.errorString()));
    return ms;
}

// From asking for the file to the first painted frame of the scan with nothing of the view shaded: its
// top while the rest is decoded, or the whole.
double viewLoadMs(ScanView &view, const QString &path) {
    bool painted = false;
    const auto c = QObject::connect(&view, &ScanView::Painted, [&] {
        if (!view.lastFrameShaded() && (view.topRows() > 0 || view.LoadComplete()))
            painted = true;
    });
    QElapsedTimer t;
    t.start();
    view.setFileName(path);
    waitFor([&] { return painted; });
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(c);
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::setting("bench_scanview");
    QImageReader::setAllocationLimit(600); // the same limit for the bare reads as for the view
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("scan.jpg")),
                  tiff = dir.filePath(QStringLiteral("scan.tif"));
    {
        const QImage scan = makeScan();
        QImageWriter(jpeg, "jpeg").write(scan);
        QImageWriter(tiff, "tiff").write(scan);
    }
    const double fit = double(ViewSize.width()) / ScanW;
    const double pixels = double(ScanW) * ScanH;

    // (a) load to first frame, and (d) memory of the loaded scan.
    for (const QString &path : {jpeg, tiff}) {
        const bool isJpeg = path == jpeg;
        bareReadMs(path); // warm the file cache
        std::vector<double> bare, viewed, bytes;
        for (int round = 0; round < Bench::rounds(7, 2);
             ++round) { // the median of several: page faults make single reads vary by a third
            bare.push_back(bareReadMs(path));
            ScanView view;
            view.resize(ViewSize);
            view.SetZoom(fit);
            view.show();
            settle(view);
            const double before = residentMB();
            viewed.push_back(viewLoadMs(view, path));
            settle(view);
            bytes.push_back((residentMB() - before) * 1024 * 1024 / pixels);
        }
        std::fprintf(stderr, "%s: bare read %.0f ms, view to first frame %.0f ms\n", isJpeg ? "jpeg" : "tiff",
                     median(bare), median(viewed));
        figure(isJpeg ? "load_to_first_frame_jpeg" : "load_to_first_frame_tiff",
               median(viewed) / median(bare), 1.1,
               {viewThreads() + ", bare read 1", "a bare read of the same file, in this run"});
        figure(isJpeg ? "memory_bytes_per_pixel_jpeg" : "memory_bytes_per_pixel_tiff", median(bytes), 1.25,
               {viewThreads(), "the resident memory before the load, a pixel of the scan"});
    }

    // Baseline for painting: one plain drawImage of a viewport-sized grey picture, in a widget repaint.
    double plainMs = 0;
    {
        PlainWidget plain;
        plain.picture = makeScan().copy(0, 0, ViewSize.width(), ViewSize.height());
        plain.resize(ViewSize);
        plain.show();
        QCoreApplication::processEvents();
        std::vector<double> t;
        for (int i = 0; i < Bench::rounds(40, 5); ++i) {
            QElapsedTimer timer;
            timer.start();
            plain.repaint();
            t.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        plainMs = median(t);
        std::fprintf(stderr, "plain drawImage repaint %.2f ms\n", plainMs);
    }

    ScanView view;
    view.resize(ViewSize);
    view.show();
    viewLoadMs(view, tiff);
    settle(view);

    // (b) one box step: the box moves down a printed line; the view scrolls when the box nears the
    // bottom (as the program keeps the box in view); then the whole viewport is repainted. Between
    // steps the view may finish its background work, as it does between key presses.
    for (double degrees : {0.0, 0.4}) {
        for (int percent : {10, 100, 800}) {
            view.SetZoom(fit * percent / 100.0);
            view.SetRotation(degrees);
            view.SetScroll(0, 0);
            settle(view);
            const int lineStep = qMax(1, view.displaySize().height() / 70);
            const int viewH = view.viewport()->height();
            int boxY = 60;
            std::vector<double> t;
            for (int step = 0; step < Bench::rounds(80, 8); ++step) {
                QElapsedTimer timer;
                timer.start();
                boxY += lineStep;
                if (boxY + 40 > view.ScrollY() + viewH - 20)
                    view.SetScroll(view.ScrollX(), boxY - 60);
                view.viewport()->repaint();
                t.push_back(double(timer.nsecsElapsed()) / 1e6);
                if (qEnvironmentVariableIsSet("BENCH_STEPS"))
                    std::fprintf(stderr, "  step %d scroll %d: %.2f ms\n", step, view.ScrollY(), t.back());
                settle(view);
            }
            const QByteArray name = QStringLiteral("repaint_box_step_%1pct_%2deg")
                                        .arg(percent)
                                        .arg(degrees, 0, 'f', 1)
                                        .toLatin1();
            std::fprintf(stderr, "%s: mean %.2f ms, worst %.2f ms\n", name.constData(), mean(t),
                         *std::max_element(t.begin(), t.end()));
            const Bench::Measured against{viewThreads(),
                                          "a plain drawImage repaint of a viewport-sized picture"};
            figure(name.constData(), mean(t) / plainMs, 3, against);
            figure((name + "_worst").constData(), *std::max_element(t.begin(), t.end()) / plainMs, 3,
                   against);
        }
    }

    // (c) one rotation step until the turned scan is on screen, against turning the whole scan.
    double turnMs = 0;
    {
        const QImage scan = view.image();
        QElapsedTimer timer;
        timer.start();
        const QImage turned = scan.transformed(QTransform().rotate(0.4), Qt::SmoothTransformation);
        turnMs = double(timer.nsecsElapsed()) / 1e6;
        std::fprintf(stderr, "QImage::transformed of the whole scan %.0f ms\n", turnMs);
    }
    for (int percent : {100, 800}) {
        view.SetZoom(fit * percent / 100.0);
        view.SetRotation(0);
        view.SetScroll(0, 0);
        settle(view);
        std::vector<double> t;
        double angle = 0;
        for (int step = 0; step < Bench::rounds(10, 3); ++step) {
            bool painted = false;
            const auto c = QObject::connect(&view, &ScanView::Painted, [&] { painted = true; });
            QElapsedTimer timer;
            timer.start();
            angle += 0.4;
            view.SetRotation(angle);
            waitFor([&] { return painted; });
            t.push_back(double(timer.nsecsElapsed()) / 1e6);
            QObject::disconnect(c);
            settle(view);
        }
        std::fprintf(stderr, "rotation step at %d%%: mean %.2f ms\n", percent, mean(t));
        const QByteArray name = QStringLiteral("rotation_step_%1pct").arg(percent).toLatin1();
        figure(name.constData(), mean(t) / turnMs, 0.1,
               {viewThreads(), "QImage::transformed of the whole scan (one thread), in this run"});
    }
    return 0;
}
