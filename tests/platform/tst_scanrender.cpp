/*
 * Checks the drawing and adjusting code against slow versions written out here pixel by pixel, and
 * against small tables of worked greys. Noise pictures from seeded generators go both through
 * ScanRender and through plainRender or plainDownscale, and the results must agree to the bit.
 * Other tests follow the same pixels to the screen: widened to 32 bits, drawn into a frame handed
 * back, or written into another image's memory. Two tests run jobs on thread pools, where a wrong
 * wait shows as a timeout.
 */
#include "platform/ScanRender.h"

#include <QRandomGenerator>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <cmath>

namespace {

// Positions in the picture are whole numbers with 32 bits after the point, so stepping along a row
// adds no floating-point error.
constexpr int Frac = 32;
constexpr qint64 One = qint64(1) << Frac;

// Rounds to the nearest step, halves away from zero: 0.5 becomes 2147483648.
qint64 fixed(double x) {
    return qint64(std::llround(x * double(One)));
}

// Mixes four 8-bit channels two at a time, with f from 0 (a alone) towards 256 (b alone). The
// channels of a pair lie 16 bits apart and 255 * 256 = 65280 fits in 16 bits, so none spills into
// its neighbour. The result is cut, not rounded: 100 and 200 at f = 128 give (12800 + 25600) >> 8
// = 150.
quint32 lerpPacked(quint32 a, quint32 b, int f) {
    const quint32 rb = (((a & 0x00FF00FF) * (256 - f) + (b & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
    const quint32 ag = ((((a >> 8) & 0x00FF00FF) * (256 - f) + ((b >> 8) & 0x00FF00FF) * f)) & 0xFF00FF00;
    return rb | ag;
}

// Every display pixel worked out on its own, the plain way: the picture render must give.
QImage plainRender(const QImage &level, int shift, const ScanRender::Look &look, const QRect &rect) {
    // The map turns a display position into a position in the level: a starting point, plus a step
    // for each display column and each row. Mirroring, turning and zoom are not looked at again
    // below.
    const ScanRender::SampleMap m = ScanRender::sampleMap(look, shift);
    const bool grey = level.format() == QImage::Format_Grayscale8;
    QImage out(rect.size(), level.format());
    const int wl = level.width(), hl = level.height();
    // The picture's limits come from the map and not from the level's count of pixels. The two
    // need not agree, which is why the indexes below are also held to the last column and row.
    const qint64 limU = fixed(m.width), limV = fixed(m.height), half = One / 2;
    const qint64 maxU = qint64(wl - 1) << Frac, maxV = qint64(hl - 1) << Frac;
    for (int y = 0; y < rect.height(); ++y) {
        // Each row starts afresh from the map, and from there the position grows by a rounded
        // step. Rounding therefore builds up along a row but not from row to row. The comparison
        // is exact, so another order of rounding here could give different pixels.
        const double X = rect.left(), Y = rect.top() + y;
        qint64 u = fixed(m.u0 + m.duX * X + m.duY * Y), v = fixed(m.v0 + m.dvX * X + m.dvY * Y);
        for (int i = 0; i < rect.width(); ++i, u += fixed(m.duX), v += fixed(m.dvX)) {
            quint32 px;
            if (u < 0 || v < 0 || u >= limU || v >= limV) {
                // Outside the picture is white before the negative and the adjustments, which then
                // treat it like any other pixel: in a negative it turns black.
                px = grey ? 255 : 0xFFFFFFFF;
            } else if (look.smooth) {
                // Pixel centres lie at halves, so half a pixel is taken off first. A position of
                // 2.5 then gives column 2 alone, and 3.0 gives an even mix of columns 2 and 3.
                // Holding the result to the range repeats the edge pixels instead of reading past
                // them.
                const qint64 su = qBound<qint64>(0, u - half, maxU), sv = qBound<qint64>(0, v - half, maxV);
                const int ix = int(su >> Frac), iy = int(sv >> Frac);
                // The top 8 bits of the fraction become the weight, 0 to 255, of the next column
                // or row.
                const int fx = int(su >> (Frac - 8)) & 255, fy = int(sv >> (Frac - 8)) & 255;
                // In the last column or row the pixel is its own neighbour.
                const int ix1 = qMin(ix + 1, wl - 1), iy1 = qMin(iy + 1, hl - 1);
                if (grey) {
                    const uchar *r0 = level.constScanLine(iy), *r1 = level.constScanLine(iy1);
                    // Kept in 256ths, so nothing is lost before the mix between the rows.
                    const int top = r0[ix] * 256 + (r0[ix1] - r0[ix]) * fx;
                    const int bottom = r1[ix] * 256 + (r1[ix1] - r1[ix]) * fx;
                    // Two weights of 8 bits leave 16 bits after the point, and adding 32768 rounds
                    // to the nearest. For 100 and 200 at fx = 128 and fy = 0, top is 38400 and the
                    // pixel comes out as 150.
                    px = quint32((top * 256 + (bottom - top) * fy + 32768) >> 16);
                } else {
                    const auto *r0 = reinterpret_cast<const quint32 *>(level.constScanLine(iy));
                    const auto *r1 = reinterpret_cast<const quint32 *>(level.constScanLine(iy1));
                    // Across first, then down. Each mix cuts its fraction, so colour does not
                    // round as the grey path does, and swapping the order could change the last
                    // bit.
                    px = lerpPacked(lerpPacked(r0[ix], r0[ix1], fx), lerpPacked(r1[ix], r1[ix1], fx), fy) |
                         0xFF000000;
                }
            } else {
                // Without smoothing the pixel under the position is taken as it is. The position
                // is not negative here, so the shift rounds down.
                const int ix = qMin(int(u >> Frac), wl - 1), iy = qMin(int(v >> Frac), hl - 1);
                px = grey ? level.constScanLine(iy)[ix]
                          : reinterpret_cast<const quint32 *>(level.constScanLine(iy))[ix] | 0xFF000000;
            }
            // The negative flips the colour bits and leaves the fourth byte at 255.
            if (grey)
                out.scanLine(y)[i] = uchar(px ^ (look.negate ? 0xFF : 0));
            else
                reinterpret_cast<quint32 *>(out.scanLine(y))[i] = px ^ (look.negate ? 0x00FFFFFF : 0);
        }
    }
    // The adjustments, each channel through the table of greys.
    const ImageAdjusting::ToneTable tone = ImageAdjusting::toneTable(look.adjust, look.range, look.negate);
    for (int y = 0; y < out.height(); ++y)
        for (int i = 0; i < out.width(); ++i)
            if (grey) {
                // The table is applied after the negative, on greys as they will be shown.
                uchar &g = out.scanLine(y)[i];
                g = tone[g];
            } else {
                quint32 &p = reinterpret_cast<quint32 *>(out.scanLine(y))[i];
                // Red, green and blue go through the same table one by one, and the fourth byte is
                // set to 255 again.
                p = 0xFF000000u | quint32(tone[(p >> 16) & 255]) << 16 | quint32(tone[(p >> 8) & 255]) << 8 |
                    tone[p & 255];
            }
    return out;
}

// Each 2^shift square of the picture averaged on its own (partial squares at the edges over what they
// hold), rounded to the nearest.
QImage plainDownscale(const QImage &picture, int shift) {
    // Sizes round up, so no edge is lost: 5 columns at shift 1 give (5 + 1) / 2 = 3, the last of
    // them made from a single column.
    const int f = 1 << shift;
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    QImage out((picture.width() + f - 1) / f, (picture.height() + f - 1) / f, picture.format());
    for (int oy = 0; oy < out.height(); ++oy)
        for (int ox = 0; ox < out.width(); ++ox) {
            // n counts the pixels really summed, which is fewer than f * f in a square cut by the
            // edge.
            quint32 sum[3] = {0, 0, 0}, n = 0;
            for (int y = oy * f; y < qMin(picture.height(), (oy + 1) * f); ++y)
                for (int x = ox * f; x < qMin(picture.width(), (ox + 1) * f); ++x, ++n) {
                    if (grey) {
                        sum[0] += picture.constScanLine(y)[x];
                    } else {
                        const QRgb p = reinterpret_cast<const QRgb *>(picture.constScanLine(y))[x];
                        sum[0] += quint32(qRed(p));
                        sum[1] += quint32(qGreen(p));
                        sum[2] += quint32(qBlue(p));
                    }
                }
            // Adding half of n rounds to the nearest: a sum of 7 over 4 pixels gives 9 / 4 = 2. n
            // is at least 1, since the size was rounded up from real pixels.
            const auto mean = [&](int c) { return int((sum[c] + n / 2) / n); };
            if (grey)
                out.scanLine(oy)[ox] = uchar(mean(0));
            else
                reinterpret_cast<QRgb *>(out.scanLine(oy))[ox] = qRgb(mean(0), mean(1), mean(2));
        }
    return out;
}

// Fills whole lines, so the padding at their ends and the unused fourth byte of RGB32 are random
// as well. Code that lets those bytes into its result is found out.
QImage noise(int w, int h, QImage::Format format, QRandomGenerator &rng) {
    QImage img(w, h, format);
    for (int y = 0; y < h; ++y) {
        uchar *line = img.scanLine(y);
        for (qsizetype x = 0; x < img.bytesPerLine(); ++x)
            line[x] = uchar(rng.generate());
    }
    return img;
}

// The pixels of the top-left size of image, row by row, without the padding at the rows' ends.
QByteArray pixels(const QImage &image, QSize size) {
    // The image may be larger than size, as a frame handed back can be; only its top-left part is
    // compared.
    QByteArray b;
    for (int y = 0; y < size.height(); ++y)
        b.append(reinterpret_cast<const char *>(image.constScanLine(y)), size.width() * image.depth() / 8);
    return b;
}

} // namespace

// Needed for a table column of this type.
Q_DECLARE_METATYPE(ImageAdjust)

class TestScanRender : public QObject {
    Q_OBJECT
private slots:
    void renderIsThePlainSampling_data();
    void renderIsThePlainSampling();
    void screenFramesAreTheSamePixels();
    void copiesOfOnePassAreTheBoxAverages_data();
    void copiesOfOnePassAreTheBoxAverages();
    void bigJobsFinishOnAPoolOfOneThread();
    void heldJobsWaitThenFinish();
    void adjustedRampShowsTheseGreys_data();
    void adjustedRampShowsTheseGreys();
    void noAdjustmentIsTheGreysAsDrawn();
    void greyRangeLeavesOutHalfAPercent_data();
    void greyRangeLeavesOutHalfAPercent();
};

void TestScanRender::renderIsThePlainSampling_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("grey") << false;
    QTest::newRow("colour") << true;
}

// Random looks, sizes and places (across the picture's edges too), at every kind of zoom and turn.
void TestScanRender::renderIsThePlainSampling() {
    QFETCH(bool, colour);
    // Fixed seeds let a failing round come back on the next run. Adding or removing a draw from
    // rng changes the pictures of the rounds after it.
    QRandomGenerator rng(colour ? 7 : 3);
    const double zooms[] = {0.01, 0.13, 0.25, 0.5, 0.77, 1.0, 1.5, 2.0, 3.7, 8.0};
    // Zero stands three times so that straight drawing comes up often, and 1e-6 is a turn too
    // small to see that still is not zero. The bounds 10 and 9 used below are the lengths of these
    // two arrays.
    const double angles[] = {0, 0, 0, 0.4, -0.4, 90, 180, -37.5, 1e-6};
    for (int round = 0; round < 400; ++round) {
        const QImage picture = noise(1 + int(rng.bounded(200)), 1 + int(rng.bounded(200)),
                                     colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8, rng);
        ScanRender::Look look;
        look.imageSize = picture.size();
        // Half of the rounds take a zoom from the list and the others one between 0.02 and 6.02.
        look.zoom = rng.bounded(2) ? zooms[rng.bounded(10)] : 0.02 + rng.generateDouble() * 6;
        look.degrees = rng.bounded(2) ? angles[rng.bounded(9)] : rng.generateDouble() * 20 - 10;
        look.mirror = rng.bounded(2);
        look.negate = rng.bounded(2);
        look.smooth = rng.bounded(3) != 0;
        if (rng.bounded(3) == 0) { // every way of drawing takes the adjustments alike
            // Brightness runs from -50 to 50, contrast from -50 to 200 and gamma from 30 to 300,
            // in hundredths.
            look.adjust = ImageAdjust{int(rng.bounded(101)) - 50, int(rng.bounded(251)) - 50,
                                      30 + int(rng.bounded(271)), rng.bounded(2) != 0};
            // Low stays below 100 and high is at least 150, so the range is never empty or
            // reversed.
            look.range = GreyRange{uchar(rng.bounded(100)), uchar(150 + rng.bounded(106))};
        }
        // About one round in four draws from the full picture whatever the zoom; the others use
        // the level that levelShift picks.
        const int shift = rng.bounded(4) ? ScanRender::levelShift(look.zoom, true) : 0;
        const QImage level = ScanRender::boxDownscale(picture, shift);
        const QSize shown = ScanRender::displaySize(picture.size(), look.zoom);
        // Starts up to 50 pixels before the picture's corner or just past its far edge, so some
        // areas lie partly or wholly outside it.
        const QRect rect(int(rng.bounded(shown.width() + 100)) - 50,
                         int(rng.bounded(shown.height() + 100)) - 50, 1 + int(rng.bounded(300)),
                         1 + int(rng.bounded(200)));
        const QImage drawn = ScanRender::render(level, shift, look, rect);
        // Both sides are cut to the pixels asked for, because padding may differ without any fault
        // in the drawing.
        QVERIFY2(
            pixels(drawn, rect.size()) == pixels(plainRender(level, shift, look, rect), rect.size()),
            qPrintable(QStringLiteral("round %1: %2 x %3 zoom %4 turned %5 mirror %6 negate %7 smooth %8")
                           .arg(round)
                           .arg(picture.width())
                           .arg(picture.height())
                           .arg(look.zoom)
                           .arg(look.degrees)
                           .arg(look.mirror)
                           .arg(look.negate)
                           .arg(look.smooth)));
    }
}

void TestScanRender::screenFramesAreTheSamePixels() {
    QRandomGenerator rng(11);
    const QImage picture = noise(700, 900, QImage::Format_Grayscale8, rng);
    // In order: picture size, zoom, turn in degrees, mirror, negate, smooth, adjustment and grey
    // range.
    ScanRender::Look look{picture.size(), 1.3, 0.4, false, false, true, {}, {}};
    const QRect rect(100, 120, 640, 480);
    // Adjusted, the frame's greys come through the table as it is widened.
    ScanRender::Look adjusted = look;
    adjusted.adjust = ImageAdjust{15, 60, 140, true};
    adjusted.range = GreyRange{40, 210};
    adjusted.negate = true;
    const QImage adjustedGrey = ScanRender::render(picture, 0, adjusted, rect);
    // Drawing straight for the screen must equal drawing in grey and letting Qt widen the result.
    QCOMPARE(ScanRender::renderForScreen(picture, 0, adjusted, rect),
             adjustedGrey.convertToFormat(QImage::Format_RGB32));
    // Shows that the adjustment did change the picture; otherwise the equality above would prove
    // little.
    QVERIFY(adjustedGrey != ScanRender::render(picture, 0, look, rect));

    const QImage grey = ScanRender::render(picture, 0, look, rect);
    const QImage frame = ScanRender::renderForScreen(picture, 0, look, rect);
    QCOMPARE(frame.format(), QImage::Format_RGB32);
    QCOMPARE(frame.size(), rect.size());
    QCOMPARE(frame, grey.convertToFormat(QImage::Format_RGB32));

    // A larger frame handed back is drawn into where it stands.
    QImage kept(800, 600, QImage::Format_RGB32);
    // Remembers where the frame's memory lies; an equal address later means that no new frame was
    // made. constBits is used because bits could itself copy shared data.
    const uchar *bits = kept.constBits();
    // Moved in, so that this variable does not keep a second reference that would force a copy on
    // the first write.
    kept = ScanRender::renderForScreen(picture, 0, look, rect, std::move(kept));
    QCOMPARE(kept.constBits(), bits);
    // The frame is larger than the area drawn, and only its top-left part is defined by the call.
    QCOMPARE(kept.copy(QRect(QPoint(0, 0), rect.size())), frame);

    // A part of a grey ready copy reaches the screen as the same greys, into a frame handed back too.
    const QRect part(37, 20, 500, 433);
    // The part ends at column 537 and row 453, inside the 640 x 480 copy. Moved 200 columns to the
    // right it would end at 737, and the call must then return a null image.
    QImage shown = ScanRender::copyForScreen(grey, part, std::move(kept));
    QCOMPARE(shown.constBits(), bits);
    QCOMPARE(shown.copy(QRect(QPoint(0, 0), part.size())),
             grey.copy(part).convertToFormat(QImage::Format_RGB32));
    QVERIFY(ScanRender::copyForScreen(grey, part.translated(200, 0)).isNull()); // not inside the copy
    QVERIFY(ScanRender::copyForScreen(frame, QRect(0, 0, 10, 10)).isNull());    // not grey

    // Widened straight into the screen's own pixels, of any 32-bit kind, as the same greys.
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        // Larger than the part by 9 columns and 5 rows, which leaves a red border to show any
        // stray write.
        QImage screen(part.size() + QSize(9, 5), format);
        screen.fill(Qt::red);
        // A view into the screen image from row 2, column 3, at 4 bytes a pixel. It copies nothing
        // and must use the screen's own line length, or its rows would slant. The screen image has
        // to outlive it.
        QImage into(screen.bits() + 2 * screen.bytesPerLine() + 3 * 4, part.width(), part.height(),
                    screen.bytesPerLine(), format);
        QVERIFY(ScanRender::widenInto(grey, part.topLeft(), into));
        QCOMPARE(screen.copy(QRect(QPoint(3, 2), part.size())).convertToFormat(QImage::Format_RGB32),
                 grey.copy(part).convertToFormat(QImage::Format_RGB32));
        // The pixels just left of, above and right of the drawn part are still red.
        QCOMPARE(screen.pixel(2, 2), QColor(Qt::red).rgb()); // nothing outside
        QCOMPARE(screen.pixel(3, 1), QColor(Qt::red).rgb());
        QCOMPARE(screen.pixel(3 + part.width(), 2), QColor(Qt::red).rgb());
    }
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QImage before = small;
    // Five columns are left in the copy where ten are wanted, so the call must refuse rather than
    // draw half.
    QVERIFY(!ScanRender::widenInto(grey, QPoint(grey.width() - 5, 0), small)); // not inside the copy
    QVERIFY(!ScanRender::widenInto(frame, QPoint(0, 0), small));               // not grey
    QImage narrow(10, 10, QImage::Format_RGB16);
    QVERIFY(!ScanRender::widenInto(grey, QPoint(0, 0), narrow)); // not 32-bit
    // A refused call has to leave its target untouched.
    QCOMPARE(small, before);
}

void TestScanRender::copiesOfOnePassAreTheBoxAverages_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("grey") << false;
    QTest::newRow("colour") << true;
}

// Every copy made in one pass, for sizes that are and are not multiples of the squares, is what
// averaging each square on its own gives.
void TestScanRender::copiesOfOnePassAreTheBoxAverages() {
    QFETCH(bool, colour);
    QRandomGenerator rng(colour ? 13 : 17);
    for (int round = 0; round < 40; ++round) {
        const QImage picture = noise(1 + int(rng.bounded(300)), 1 + int(rng.bounded(300)),
                                     colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8, rng);
        // Shifts run from 1 up to 7 at most, so squares of up to 128 pixels occur, some larger
        // than the picture itself.
        const int first = 1 + int(rng.bounded(4)), last = first + int(rng.bounded(4));
        const std::vector<QImage> copies = ScanRender::boxDownscales(picture, first, last);
        // One copy for each shift, in rising order, so shift s is found at index s - first.
        QCOMPARE(int(copies.size()), last - first + 1);
        for (int shift = first; shift <= last; ++shift) {
            const QImage plain = plainDownscale(picture, shift);
            QVERIFY2(copies[size_t(shift - first)] == plain,
                     qPrintable(QStringLiteral("round %1: %2 x %3, shifts %4 to %5, shift %6")
                                    .arg(round)
                                    .arg(picture.width())
                                    .arg(picture.height())
                                    .arg(first)
                                    .arg(last)
                                    .arg(shift)));
            // The function for a single copy has to agree with the one that makes several.
            QCOMPARE(ScanRender::boxDownscale(picture, shift), plain);
        }
    }
}

// A job on a pool's only thread shares its rows out over that same pool: it must not wait for a
// thread it holds itself.
void TestScanRender::bigJobsFinishOnAPoolOfOneThread() {
    QRandomGenerator rng(5);
    const QImage picture = noise(1500, 1200, QImage::Format_Grayscale8, rng);
    // At zoom 0.3 the 1500 x 1200 picture is shown at 450 x 360, the whole of which is drawn.
    const ScanRender::Look look{picture.size(), 0.3, 0.4, false, false, true, {}, {}};
    const QRect rect(0, 0, 450, 360);
    // The destructor of a pool waits for its jobs, so a pool on the stack would hang the test on
    // the way out of a failed check.
    auto *pool = new QThreadPool; // left alone should the jobs hang, so that the test can still end
    pool->setMaxThreadCount(1);
    // The outer job takes the only thread and is handed the same pool for its rows, so it has to
    // do the work itself when no other thread is free.
    QFuture<QImage> level =
        QtConcurrent::run(pool, [&] { return ScanRender::boxDownscale(picture, 1, pool); });
    // Turns a deadlock into a failure after five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(level.isFinished(), 5000);
    QFuture<QImage> drawn =
        QtConcurrent::run(pool, [&] { return ScanRender::render(level.result(), 1, look, rect, pool); });
    QTRY_VERIFY_WITH_TIMEOUT(drawn.isFinished(), 5000);
    // The same call without a pool gives the result to match; sharing out the rows must not change
    // a pixel.
    QCOMPARE(level.result(), ScanRender::boxDownscale(picture, 1));
    QCOMPARE(drawn.result(), ScanRender::render(ScanRender::boxDownscale(picture, 1), 1, look, rect));
    delete pool;
}

// Background work handed a hold begins no rows while it is set, and then ends as it would have.
void TestScanRender::heldJobsWaitThenFinish() {
    QRandomGenerator rng(9);
    const QImage picture = noise(1500, 1200, QImage::Format_Grayscale8, rng);
    // This and the picture are declared before the pool and so destroyed after it, once the pool's
    // destructor has waited for the job that uses them.
    std::atomic<int> hold{1};
    QThreadPool pool;
    QFuture<QImage> level =
        QtConcurrent::run(&pool, [&] { return ScanRender::boxDownscale(picture, 1, &pool, &hold); });
    // Gives a job that ignored the hold time to finish, so that the next check would catch it.
    QTest::qWait(100);
    QVERIFY(!level.isFinished());
    hold = 0;
    QTRY_VERIFY_WITH_TIMEOUT(level.isFinished(), 5000);
    QCOMPARE(level.result(), ScanRender::boxDownscale(picture, 1));
}

void TestScanRender::adjustedRampShowsTheseGreys_data() {
    QTest::addColumn<ImageAdjust>("adjust");
    QTest::addColumn<bool>("negate");
    QTest::addColumn<QList<int>>("greys"); // of the picture
    QTest::addColumn<QList<int>>("shown");
    // The ramp's own range is taken as 64..191.
    using L = QList<int>;
    QTest::newRow("none") << ImageAdjust() << false << L{0, 77, 200, 255} << L{0, 77, 200, 255};
    // A fifth of 255 is 51, so 100 becomes 151, and 240 is held at 255.
    QTest::newRow("brighter by a fifth")
        << ImageAdjust{20, 0, 100, false} << false << L{0, 100, 204, 240} << L{51, 151, 255, 255};
    QTest::newRow("darker by a fifth")
        << ImageAdjust{-20, 0, 100, false} << false << L{30, 100, 255} << L{0, 49, 204};
    // Distances from the middle, 127.5, grow by half: 100 lies 27.5 below it, becomes 41.25 below,
    // and gives 86.
    QTest::newRow("half as much contrast again")
        << ImageAdjust{0, 50, 100, false} << false << L{30, 100, 128, 200, 250} << L{0, 86, 128, 236, 255};
    // The distances are halved: black rises to 63.75, shown as 64, and white falls to 191.
    QTest::newRow("half the contrast")
        << ImageAdjust{0, -50, 100, false} << false << L{0, 100, 255} << L{64, 114, 191};
    // The exponent is 1 / gamma: 255 * (64 / 255) ^ 0.5 is about 127.7, shown as 128.
    QTest::newRow("gamma 2 lightens")
        << ImageAdjust{0, 0, 200, false} << false << L{0, 16, 64, 255} << L{0, 64, 128, 255};
    // Here the exponent is 2: 255 * (200 / 255) ^ 2 is about 156.9, shown as 157.
    QTest::newRow("gamma 0.5 darkens")
        << ImageAdjust{0, 0, 50, false} << false << L{0, 128, 200, 255} << L{0, 64, 157, 255};
    // Brighter is brighter as shown: the negative first, then the fifth added.
    QTest::newRow("negative and brighter")
        << ImageAdjust{20, 0, 100, false} << true << L{255, 100, 0} << L{51, 206, 255};
    QTest::newRow("negative alone") << ImageAdjust() << true << L{0, 100, 255} << L{255, 155, 0};
    // The ramp's own greys 64..191 stretched to black and white.
    QTest::newRow("auto levels") << ImageAdjust{0, 0, 100, true} << false << L{30, 64, 100, 127, 191, 220}
                                 << L{0, 0, 72, 126, 255, 255};
    // The range is turned over along with the picture, so its ends still reach white and black.
    // Grey 100 stretches to (100 - 64) * 255 / 127 = 72.3, and its negative is 183.
    QTest::newRow("auto levels on a negative")
        << ImageAdjust{0, 0, 100, true} << true << L{64, 100, 191} << L{255, 183, 0};
    // The stretch comes first and then a tenth of 255, which is 25.5: grey 100 gives 72.3 + 25.5 =
    // 97.8, shown as 98.
    QTest::newRow("auto levels, then brighter")
        << ImageAdjust{10, 0, 100, true} << false << L{64, 100, 191} << L{26, 98, 255};
    // A brightness of 500 acts as 50, adding 127.5: 100 becomes 227.5, shown as 228.
    QTest::newRow("out of range: held at the limits")
        << ImageAdjust{500, 0, 100, false} << false << L{0, 100} << L{128, 228};
}

// A grey ramp (column x has grey x) drawn at zoom 1 through each way to the screen: the grey copy, the
// frame for the screen, and a colour picture of the same greys.
void TestScanRender::adjustedRampShowsTheseGreys() {
    QFETCH(ImageAdjust, adjust);
    QFETCH(bool, negate);
    QFETCH(QList<int>, greys);
    QFETCH(QList<int>, shown);
    // Three rows, so the middle one that is read has a neighbour above and below.
    QImage ramp(256, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < 256; ++x)
            ramp.scanLine(y)[x] = uchar(x);
    for (const bool smooth : {true, false}) {
        ScanRender::Look look{ramp.size(), 1.0, 0, false, negate, smooth, adjust, GreyRange{64, 191}};
        const QRect rect(0, 0, 256, 3);
        const QImage grey = ScanRender::render(ramp, 0, look, rect);
        const QImage screen = ScanRender::renderForScreen(ramp, 0, look, rect);
        const QImage colour = ScanRender::render(ramp.convertToFormat(QImage::Format_RGB32), 0, look, rect);
        for (int i = 0; i < greys.size(); ++i) {
            const int x = greys[i];
            const QString where = QStringLiteral("grey %1, smooth %2").arg(x).arg(smooth);
            // One grey of leeway for rounding against the worked values. The ways to the screen
            // are then compared with each other exactly.
            QVERIFY2(qAbs(grey.constScanLine(1)[x] - shown[i]) <= 1,
                     qPrintable(where + QStringLiteral(": %1").arg(grey.constScanLine(1)[x])));
            QCOMPARE(QColor(screen.pixel(x, 1)),
                     QColor(grey.constScanLine(1)[x], grey.constScanLine(1)[x], grey.constScanLine(1)[x]));
            QCOMPARE(QColor(colour.pixel(x, 1)), QColor(screen.pixel(x, 1)));
        }
    }
}

void TestScanRender::noAdjustmentIsTheGreysAsDrawn() {
    // Auto levels is off, so the range must play no part. The last argument asks for a negative,
    // yet the table must stay the identity: turning the greys over is not the table's work.
    const ImageAdjusting::ToneTable same = ImageAdjusting::toneTable(ImageAdjust(), GreyRange{40, 90}, true);
    for (int g = 0; g < 256; ++g)
        QCOMPARE(int(same[size_t(g)]), g);
    // Auto levels on a picture of one grey (or one whose range is unknown) changes nothing either.
    const ImageAdjust autoOnly{0, 0, 100, true};
    // A range that is unknown or holds a single grey has no width to stretch.
    QCOMPARE(ImageAdjusting::toneTable(autoOnly, GreyRange{}, false), same);
    QCOMPARE(ImageAdjusting::toneTable(autoOnly, GreyRange{120, 120}, false), same);
}

void TestScanRender::greyRangeLeavesOutHalfAPercent_data() {
    QTest::addColumn<bool>("colour");
    QTest::addColumn<int>("height");
    QTest::newRow("grey") << false << 200;
    QTest::newRow("colour") << true << 200;
    QTest::newRow("a page: rows sampled") << false << 9000;
}

// A faint page: paper at 200 and ink at 110, a few specks of black and white beyond them.
void TestScanRender::greyRangeLeavesOutHalfAPercent() {
    QFETCH(bool, colour);
    QFETCH(int, height);
    QImage page(1000, height, QImage::Format_Grayscale8);
    QRandomGenerator rng(4);
    for (int y = 0; y < height; ++y) {
        uchar *line = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            // Of every 1000 pixels about 2 are black and 2 white, 0.2 percent each and so below
            // the half percent left out. About 296 are ink at 110 to 116, and the rest is paper at
            // 194 to 200.
            const quint32 r = rng.bounded(1000);
            line[x] = r < 2 ? 0 : r < 4 ? 255 : r < 300 ? uchar(110 + r % 7) : uchar(194 + r % 7);
        }
    }
    // The colour page holds the same greys in its three channels, so the same limits apply.
    const GreyRange range =
        ImageAdjusting::greyRange(colour ? page.convertToFormat(QImage::Format_RGB32) : page);
    // The black specks use up 0.2 percent, and the rest of the half percent runs out within the
    // darkest ink greys.
    QVERIFY2(range.low >= 110 && range.low <= 112, qPrintable(QString::number(range.low)));
    QVERIFY2(range.high >= 198 && range.high <= 200, qPrintable(QString::number(range.high)));
    // Without an image, or with one grey throughout, the default range comes back, which auto
    // levels leaves alone as tested above.
    QCOMPARE(ImageAdjusting::greyRange(QImage()), GreyRange());
    QImage blank(50, 50, QImage::Format_Grayscale8);
    blank.fill(128);
    QCOMPARE(ImageAdjusting::greyRange(blank), GreyRange());
}

QTEST_MAIN(TestScanRender)
#include "tst_scanrender.moc"
