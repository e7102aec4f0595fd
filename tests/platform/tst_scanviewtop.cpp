// The scan view while the rest of a picture is decoded: it shows the top rows decoded first, and a
// shade where the rest will come, never a pixel the whole picture would not show there; once the whole
// is decoded it is the plain decode. The whole decode is held back by a gate, so that each state is
// seen however fast the machine.
#include "desktop/ScanView.h"
#include "platform/ScanLoader.h"

#include <QApplication>
#include <QImageWriter>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Print-like rows over a ramp: every row differs from its neighbours, so a row out of place shows.
QImage page(int w, int h) {
    QImage img(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const bool ink = (y % 50) > 15 && (y % 50) < 35 && (x / 9 + y / 7) % 3 == 0;
            line[x] = uchar(ink ? 20 + (x + y) % 40 : 150 + (x / 3 + y) % 100);
        }
    }
    return img;
}

// Holds the whole decode until opened; opened when dropped, so that no view waits on it at its end.
struct Gate {
    std::shared_ptr<QSemaphore> held = std::make_shared<QSemaphore>();
    bool open = false;
    ~Gate() { release(); }
    void release() {
        if (!open)
            held->release();
        open = true;
    }
    ScanView::Decoders decoders(std::function<LoadedScan(const QString &)> whole = loadScan) const {
        ScanView::Decoders d;
        d.whole = [held = held, whole](const QString &path) {
            held->acquire();
            held->release(); // for any later decode
            return whole(path);
        };
        return d;
    }
};

bool isShade(QRgb p) {
    return p == qRgb(208, 208, 208) || p == qRgb(176, 176, 176);
}

// Rows of shown that are the reference's own row (counted), or that differ from it only by shade; -1
// when a pixel is neither.
int pictureRows(const QImage &shown, const QImage &reference) {
    if (shown.size() != reference.size()) {
        qWarning("%d x %d shown, %d x %d in the reference", shown.width(), shown.height(), reference.width(),
                 reference.height());
        return -1;
    }
    int same = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        if (std::equal(a, a + shown.width(), b)) {
            ++same;
            continue;
        }
        for (int x = 0; x < shown.width(); ++x)
            if (!isShade(a[x]) && a[x] != b[x]) {
                qWarning("row %d, pixel %d: %08x where the picture shows %08x", y, x, a[x], b[x]);
                return -1;
            }
    }
    return same;
}

// Rows of shown within tolerance of the reference's row in every channel of every pixel, or shade; -1
// when a pixel is neither.
int nearRows(const QImage &shown, const QImage &reference, int tolerance) {
    if (shown.size() != reference.size())
        return -1;
    int near = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        bool all = true;
        for (int x = 0; x < shown.width(); ++x) {
            const bool close = qAbs(qRed(a[x]) - qRed(b[x])) <= tolerance &&
                               qAbs(qGreen(a[x]) - qGreen(b[x])) <= tolerance &&
                               qAbs(qBlue(a[x]) - qBlue(b[x])) <= tolerance;
            if (!close && !isShade(a[x])) {
                qWarning("row %d, pixel %d: %08x where the picture shows %08x", y, x, a[x], b[x]);
                return -1;
            }
            all = all && close;
        }
        near += all ? 1 : 0;
    }
    return near;
}

} // namespace

class TestScanViewTop : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString jpeg, tiff;
    const QSize port{400, 300};
    static constexpr double Zoom = 0.4; // the view shows 750 of the picture's rows

    static QImage shown(ScanView &view) {
        return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The scroll bars shown or hidden for the present ranges: the viewport has its size for them.
    static bool laidOut(ScanView &view) {
        for (const QScrollBar *bar : {view.horizontalScrollBar(), view.verticalScrollBar()})
            if (bar->isVisible() != (bar->maximum() > 0))
                return false;
        return true;
    }
    static bool settle(ScanView &view) {
        if (!view.isBusy())
            return true;
        QSignalSpy idle(&view, &ScanView::idle);
        return idle.wait(10000);
    }
    void prepare(ScanView &view) {
        view.resize(port);
        view.SetZoom(Zoom);
        view.SetAntiAlias(false); // both views draw from the picture itself, pixel for pixel alike
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    static void act(ScanView &view, const QString &action) {
        if (action == "scrolled below the top")
            view.SetScroll(0, 2000);
        else if (action == "zoomed in")
            view.SetZoom(1.0);
        else if (action == "zoomed out")
            view.SetZoom(0.1);
        else if (action == "turned")
            view.SetRotation(0.5);
        else if (action == "mirrored")
            view.Mirror();
        else if (action == "negated")
            view.Negate();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        const QImage picture = page(1000, 5000); // above the size decoded whole at once
        jpeg = dir.filePath(QStringLiteral("page.jpg"));
        tiff = dir.filePath(QStringLiteral("page.tif"));
        QVERIFY(QImageWriter(jpeg, "jpeg").write(picture));
        QImageWriter t(tiff, "tiff");
        t.setCompression(1);
        QVERIFY(t.write(picture));
    }

    void showsOnlyRowsDecoded_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("leastPictureRows"); // of the viewport's, -1 for all
        QTest::addColumn<int>("mostPictureRows");
        for (const char *kind : {"jpeg", "tiff"}) {
            const auto row = [kind](const char *action, int least, int most) {
                QTest::addRow("%s %s", kind, action) << QString(kind) << QString(action) << least << most;
            };
            row("as loaded", -1, -1);
            row("scrolled below the top", 0, 0);
            row("zoomed in", -1, -1);
            row("zoomed out", 70, 85); // the top's 800 rows or so, at a tenth
            row("turned", 0, 0);       // a turned row takes pixels from all down the page
            row("mirrored", -1, -1);
            row("negated", -1, -1);
        }
    }
    void showsOnlyRowsDecoded() {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(int, leastPictureRows);
        QFETCH(int, mostPictureRows);
        const QString path = kind == "jpeg" ? jpeg : tiff;

        ScanView reference;
        prepare(reference);
        QSignalSpy referenceLoaded(&reference, &ScanView::loadFinished);
        reference.setFileName(path);
        QVERIFY(referenceLoaded.wait(10000));
        act(reference, action);
        QTRY_VERIFY(laidOut(reference));
        QVERIFY(settle(reference));
        const QImage whole = shown(reference);

        ScanView view;
        Gate gate; // opened first as the test ends, so that the view's end never waits on it
        view.setDecoders(gate.decoders());
        prepare(view);
        QSignalSpy top(&view, &ScanView::firstPartLoaded);
        QSignalSpy loaded(&view, &ScanView::loadFinished);
        view.setFileName(path);
        QVERIFY(top.wait(10000));
        QVERIFY(!view.LoadComplete());
        QVERIFY(view.image().isNull());
        QCOMPARE(view.ImageHeight(), reference.ImageHeight()); // the scroll range is the whole page's
        QVERIFY(view.topRows() > 750 && view.topRows() < 5000);
        QTRY_VERIFY(view.horizontalScrollBar()->isVisible()); // the bars laid out for the page's size
        act(view, action);
        QTRY_VERIFY(laidOut(view));
        QCOMPARE(view.viewport()->size(), reference.viewport()->size());
        if (mostPictureRows < 0)
            leastPictureRows = mostPictureRows = view.viewport()->height();
        const int rows = pictureRows(shown(view), whole);
        QVERIFY2(rows >= leastPictureRows && rows <= mostPictureRows, qPrintable(QString::number(rows)));

        gate.release();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(view.ErrorCode(), 0);
        QCOMPARE(view.topRows(), 0);
        QCOMPARE(view.image(), reference.image());
        QCOMPARE(view.image(), loadScan(path).image);
        QVERIFY(settle(view));
        QCOMPARE(view.ScrollY(), reference.ScrollY());
        QCOMPARE(shown(view), whole);
    }

    // The whole decode starts once the frame that shows the top is out, not beside it: on many cores
    // its filling of the picture's memory slowed that frame (the first the user sees) by half again.
    void wholeDecodeAfterTheTopsFrame_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("jpeg, reduced top") << "jpeg";
        QTest::newRow("tiff, full top") << "tiff";
    }
    void wholeDecodeAfterTheTopsFrame() {
        QFETCH(QString, kind);
        ScanView view;
        auto topPainted = std::make_shared<std::atomic<bool>>(false);
        auto paintedBeforeWhole = std::make_shared<std::atomic<int>>(-1); // -1: the whole not started
        ScanView::Decoders d;
        d.whole = [topPainted, paintedBeforeWhole](const QString &path) {
            *paintedBeforeWhole = topPainted->load() ? 1 : 0;
            return loadScan(path);
        };
        view.setDecoders(d);
        connect(&view, &ScanView::Painted, &view, [&view, topPainted] {
            if (!view.LoadComplete() && !view.lastFrameShaded())
                *topPainted = true;
        });
        prepare(view);
        QSignalSpy loaded(&view, &ScanView::loadFinished);
        view.setFileName(kind == "jpeg" ? jpeg : tiff);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(view.ErrorCode(), 0);
        QCOMPARE(paintedBeforeWhole->load(), 1);
    }

    // A view zoomed out to half or less is first shown the top reduced to the level it draws from (a
    // JPEG's), near the whole's frame; zoomed in past that level it shows the shade until the whole
    // arrives, never the reduced pixels blown up; the whole is then the plain decode. A TIFF has no
    // reduced top and shows its full one as before.
    void reducedTopStandsIn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("shift");            // of the top shown first
        QTest::addColumn<int>("leastPictureRows"); // near the whole's, of the viewport's; -1 for all
        QTest::addColumn<int>("mostPictureRows");
        // Greys a pixel may be off the whole's: the reduced top's averages differ from the level copy's
        // by a rounding, which drawing takes up to 5 greys off on this fine pattern; the full top is
        // drawn from the picture itself where the whole is drawn from its level copy.
        QTest::addColumn<int>("tolerance");
        QTest::newRow("jpeg at a half") << "jpeg" << 0.45 << "" << 1 << -1 << -1 << 6;
        QTest::newRow("jpeg at a quarter") << "jpeg" << 0.2 << "" << 2 << -1 << -1 << 6;
        QTest::newRow("jpeg at a quarter, zoomed in") << "jpeg" << 0.2 << "zoomed in" << 2 << 0 << 0 << 6;
        QTest::newRow("jpeg at a quarter, scrolled below the top")
            << "jpeg" << 0.2 << "scrolled below the top" << 2 << 0 << 0 << 6;
        QTest::newRow("jpeg at a quarter, turned") << "jpeg" << 0.2 << "turned" << 2 << 0 << 0 << 6;
        QTest::newRow("jpeg at a quarter, negated") << "jpeg" << 0.2 << "negated" << 2 << -1 << -1 << 6;
        QTest::newRow("tiff at a quarter") << "tiff" << 0.2 << "" << 0 << -1 << -1 << 255;
    }
    void reducedTopStandsIn() {
        QFETCH(QString, kind);
        QFETCH(double, zoom);
        QFETCH(QString, action);
        QFETCH(int, shift);
        QFETCH(int, leastPictureRows);
        QFETCH(int, mostPictureRows);
        QFETCH(int, tolerance);
        const QString path = kind == "jpeg" ? jpeg : tiff;
        const auto zoomedOut = [this, zoom](ScanView &view) {
            view.resize(port);
            view.SetZoom(zoom);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        };

        ScanView reference;
        zoomedOut(reference);
        QSignalSpy referenceLoaded(&reference, &ScanView::loadFinished);
        reference.setFileName(path);
        QVERIFY(referenceLoaded.wait(10000));
        act(reference, action);
        QTRY_VERIFY(laidOut(reference));
        // A first frame drawn before the level copy is made starts the work for the settled one.
        shown(reference);
        QVERIFY(settle(reference));
        const QImage whole = shown(reference);
        QVERIFY(reference.drewFromReadyCopy());

        ScanView view;
        Gate gate; // opened first as the test ends, so that the view's end never waits on it
        view.setDecoders(gate.decoders());
        zoomedOut(view);
        QSignalSpy top(&view, &ScanView::firstPartLoaded);
        QSignalSpy loaded(&view, &ScanView::loadFinished);
        view.setFileName(path);
        QVERIFY(top.wait(10000));
        QCOMPARE(view.topShift(), shift);
        QVERIFY(view.image().isNull());
        QVERIFY(view.topRows() > int(port.height() / zoom) && view.topRows() < 5000);
        act(view, action);
        QTRY_VERIFY(laidOut(view));
        QCOMPARE(view.viewport()->size(), reference.viewport()->size());
        if (mostPictureRows < 0)
            leastPictureRows = mostPictureRows = view.viewport()->height();
        const int rows = nearRows(shown(view), whole, tolerance);
        QVERIFY2(rows >= leastPictureRows && rows <= mostPictureRows, qPrintable(QString::number(rows)));

        gate.release();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(view.topRows(), 0);
        QCOMPARE(view.topShift(), 0);
        QCOMPARE(view.image(), loadScan(path).image);
        shown(view);
        QVERIFY(settle(view));
        QCOMPARE(shown(view), whole);
    }

    // A fault found in the rest of the picture, after its top was shown: the view tells it as it tells
    // one found at once, and shows no part of that picture any more.
    void faultFoundAfterTheTopWasShown() {
        ScanView view;
        Gate gate; // opened first as the test ends, so that the view's end never waits on it
        view.setDecoders(gate.decoders([](const QString &) {
            LoadedScan failed;
            failed.error = ScanError::Damaged;
            failed.errorText = QStringLiteral("damaged further down");
            return failed;
        }));
        prepare(view);
        QSignalSpy top(&view, &ScanView::firstPartLoaded);
        QSignalSpy loaded(&view, &ScanView::loadFinished);
        view.setFileName(tiff);
        QVERIFY(top.wait(10000));
        QCOMPARE(view.ErrorCode(), 0);
        gate.release();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(view.ErrorCode(), ScanError::Damaged);
        QCOMPARE(view.errorText(), QStringLiteral("damaged further down"));
        QCOMPARE(view.ImageWidth(), 0);
        QVERIFY(settle(view));
        const QImage after = shown(view);
        for (int y = 0; y < after.height(); y += 37)
            QCOMPARE(after.pixel(after.width() / 2, y), qRgb(96, 96, 96)); // the background alone
    }

    // whenShowable: called at the top, once, and straight away for a view that shows its picture.
    void showableOnceAtTheTop() {
        ScanView view;
        Gate gate; // opened first as the test ends, so that the view's end never waits on it
        view.setDecoders(gate.decoders());
        prepare(view);
        int calls = 0;
        view.setFileName(jpeg);
        view.whenShowable(&view, [&calls] { ++calls; });
        QSignalSpy top(&view, &ScanView::firstPartLoaded);
        QVERIFY(top.wait(10000));
        QCOMPARE(calls, 1);
        QSignalSpy loaded(&view, &ScanView::loadFinished);
        gate.release();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(calls, 1);
        view.whenShowable(&view, [&calls] { ++calls; });
        QCOMPARE(calls, 2);
    }
};

QTEST_MAIN(TestScanViewTop)
#include "tst_scanviewtop.moc"
