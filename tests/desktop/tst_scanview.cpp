/*
 * Exercises the scan view as a real widget: loading and refusing files, scrolling, zooming,
 * rotating, adjusting, dragging and the properties dialog. Pictures with computed greys are
 * written to a temporary folder, loaded by the view in the background, and the painted viewport is
 * compared pixel by pixel with what the formula predicts or with another view. Much of it concerns
 * timing: a first frame may be drawn before a ready copy exists, and both ways must give the same
 * pixels. Painting is synchronous through shown(), while settle() and the waiting macros let
 * background work arrive.
 */
#include "desktop/ImageInfoDialog.h"
#include "desktop/ScanView.h"
#include "platform/ImageErrorText.h"
#include "platform/ScanLoader.h"

#include <QApplication>
#include <QFile>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// The grey follows from the position, (7x + 3y) modulo 256, so a test can work out what a pixel
// must be: (2, 1) gives 17, and (39, 29) gives 360 - 256 = 104.
QImage greyRamp(int w, int h) {
    QImage img(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = uchar((x * 7 + y * 3) & 255);
    return img;
}

// Greyscale unless another format is given; the colour tests pass RGB32.
QImage solid(int w, int h, QColor c, QImage::Format f = QImage::Format_Grayscale8) {
    QImage img(w, h, f);
    img.fill(c);
    return img;
}

// A TIFF header and directory only, claiming a picture of w x h 8-bit grey pixels.
QByteArray tiffHeader(quint32 w, quint32 h) {
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    // The pixel data starts behind the 8-byte header, the 2-byte entry count, ten entries of 12
    // bytes and the 4-byte offset of the next directory: 134. Adding an entry changes the 10 here
    // and in the count written below.
    const quint32 dataAt = 8 + 2 + 10 * 12 + 4;
    // TIFF wants the entries in ascending order of tag. The data length is a fixed large number,
    // because 100000 x 100000 bytes would not fit in the 32-bit field.
    const Entry entries[] = {{256, 4, 1, w},           {257, 4, 1, h},      {258, 3, 1, 8}, {259, 3, 1, 1},
                             {262, 3, 1, 1},           {273, 4, 1, dataAt}, {277, 3, 1, 1}, {278, 4, 1, h},
                             {279, 4, 1, 0xF0000000u}, {284, 3, 1, 1}};
    // The length is given explicitly, since the literal contains a zero byte. The two letters
    // announce little-endian order, which is why each number below is converted.
    QByteArray b("II*\0", 4);
    auto put32 = [&b](quint32 v) { b.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&b](quint16 v) { b.append(reinterpret_cast<const char *>(&v), 2); };
    put32(qToLittleEndian<quint32>(8));
    put16(qToLittleEndian<quint16>(10));
    for (const Entry &e : entries) {
        put16(qToLittleEndian(e.tag));
        put16(qToLittleEndian(e.type));
        put32(qToLittleEndian(e.count));
        // A 16-bit value fills the first half of the 4-byte field and the rest is padded, so each
        // entry stays 12 bytes long.
        if (e.type == 3) {
            put16(qToLittleEndian<quint16>(quint16(e.value)));
            put16(0);
        } else {
            put32(qToLittleEndian(e.value));
        }
    }
    // No further directory follows.
    put32(0);
    b.append(64, '\x80'); // a little pixel data, far less than claimed
    return b;
}

// Qt reads GIF but cannot write it: a grey GIF with its LZW codes kept at 9 bits (a clear code every
// 250 pixels), which every decoder reads.
QByteArray greyGif(const QImage &grey) {
    QByteArray b("GIF89a");
    auto put16 = [&b](int v) {
        b.append(char(v & 255));
        b.append(char((v >> 8) & 255));
    };
    put16(grey.width());
    put16(grey.height());
    b.append(char(0xF7)).append(char(0)).append(char(0));
    // Colour i is grey i, so the pixel bytes can serve as palette indexes unchanged.
    for (int i = 0; i < 256; ++i)
        b.append(char(i)).append(char(i)).append(char(i));
    b.append(char(0x2C));
    put16(0);
    put16(0);
    put16(grey.width());
    put16(grey.height());
    // A code size of 8 makes 256 the clear code and 257 the end code, and lets the codes start at
    // 9 bits.
    b.append(char(0)).append(char(8));
    QByteArray codes;
    quint32 acc = 0;
    int bits = 0;
    // Packs codes with the lowest bit first. The first code, 256, puts out a zero byte and leaves
    // one bit set in acc for the next; at most 7 bits are left over, so acc never holds more than
    // 16.
    auto code = [&](int c) {
        acc |= quint32(c) << bits;
        bits += 9;
        while (bits >= 8) {
            codes.append(char(acc & 255));
            acc >>= 8;
            bits -= 8;
        }
    };
    code(256);
    int run = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            code(grey.constScanLine(y)[x]);
            // After a clear the decoder adds an entry for each code but the first, starting at
            // 258. 250 codes take it to 506, below the 512 at which codes would become 10 bits
            // wide.
            if (++run == 250) {
                code(256);
                run = 0;
            }
        }
    code(257);
    // The last bits do not fill a byte and would be lost without this.
    if (bits > 0)
        codes.append(char(acc & 255));
    // GIF data comes in blocks whose length is held in one byte, so 255 is the most a block can
    // carry. The zero byte after the loop ends the chain.
    for (int i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        b.append(char(block.size())).append(block);
    }
    b.append(char(0)).append(char(0x3B));
    return b;
}

// Goes through the pixel's RGB value, so images of different formats can be compared with a plain
// QColor; the alpha is dropped.
QColor at(const QImage &img, int x, int y) {
    return QColor(img.pixel(x, y));
}

} // namespace

// The temporary folder belongs to the test object, so files written by one test or by a data
// function stay available until the end of the run.
class TestScanView : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Returns the path even if writing fails; the warning then explains why the load that follows
    // goes wrong. GIF takes the detour through greyGif.
    QString write(const QString &name, const QImage &img, const char *format) {
        if (qstrcmp(format, "gif") == 0)
            return writeBytes(name, greyGif(img.convertToFormat(QImage::Format_Grayscale8)));
        const QString path = dir.filePath(name);
        QImageWriter writer(path, format);
        if (!writer.write(img))
            qWarning() << "cannot write" << path << writer.errorString();
        return path;
    }
    // The file is closed when f goes out of scope, before the caller can hand the path to a view.
    QString writeBytes(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
    // True means that loading has finished, not that it succeeded: the tests for bad files rely on
    // this and look at ErrorCode() afterwards. The spy is set up before the file name, so the
    // signal cannot be missed.
    static bool load(ScanView &view, const QString &path) {
        QSignalSpy done(&view, &ScanView::loadFinished);
        view.setFileName(path);
        if (view.LoadComplete())
            return false; // decoding must not happen on the caller's thread
        return done.wait(10000) && view.LoadComplete();
    }
    // A shown view of the given viewport size holding the picture.
    static void showWith(ScanView &view, const QString &path, QSize size) {
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(load(view, path));
        QCOMPARE(view.ErrorCode(), 0);
    }
    // Grabbing paints the viewport at once, without running the event loop, so it captures the
    // frame the view can draw right now.
    static QImage shown(ScanView &view) { return view.viewport()->grab().toImage(); }
    // Returns at once when nothing is pending, as no idle signal would come then; otherwise it
    // gives the background work ten seconds.
    static bool settle(ScanView &view) {
        if (!view.isBusy())
            return true;
        QSignalSpy idle(&view, &ScanView::idle);
        return idle.wait(10000);
    }

private slots:
    // Runs before the other tests; without a folder to write to, a failure here stops the run.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // The spellings differ in case and the detected format does not, so the extension's case must
    // have no influence.
    void loadsEachFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("writeAs");
        QTest::addColumn<QByteArray>("detected");
        QTest::newRow("jpg") << "a.jpg" << QByteArray("jpeg") << QByteArray("jpeg");
        QTest::newRow("JPG") << "b.JPG" << QByteArray("jpeg") << QByteArray("jpeg");
        QTest::newRow("Jpe") << "c.Jpe" << QByteArray("jpeg") << QByteArray("jpeg");
        QTest::newRow("JPEG") << "d.JPEG" << QByteArray("jpeg") << QByteArray("jpeg");
        QTest::newRow("gif") << "e.gif" << QByteArray("gif") << QByteArray("gif");
        QTest::newRow("GIF") << "f.GIF" << QByteArray("gif") << QByteArray("gif");
        QTest::newRow("tif") << "g.tif" << QByteArray("tiff") << QByteArray("tiff");
        QTest::newRow("TiFF") << "h.TiFF" << QByteArray("tiff") << QByteArray("tiff");
    }
    void loadsEachFormat() {
        QFETCH(QString, name);
        QFETCH(QByteArray, writeAs);
        QFETCH(QByteArray, detected);
        const QString path = write(name, greyRamp(40, 30), writeAs.constData());
        ScanView view;
        QVERIFY(load(view, path));
        QCOMPARE(view.ErrorCode(), 0);
        QVERIFY(view.errorText().isEmpty());
        QCOMPARE(view.image().size(), QSize(40, 30));
        // The greys must end up in the 8-bit format whichever file they came from, including the
        // GIF with its palette. Pixels are not compared, as JPEG does not keep them exactly.
        QCOMPARE(view.image().format(), QImage::Format_Grayscale8);
        QCOMPARE(view.imageFormat(), detected);
        QCOMPARE(view.FileName(), path);
    }

    // The ready column decides whether the test waits for the prepared copy or checks the frame
    // drawn before there is one.
    void paintedStraightIntoTheScreenAsThroughThePainter_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("ready");
        QTest::newRow("RGB32, from the ready copy") << int(QImage::Format_RGB32) << true;
        QTest::newRow("premultiplied ARGB32, from the ready copy")
            << int(QImage::Format_ARGB32_Premultiplied) << true;
        QTest::newRow("RGB32, drawn afresh") << int(QImage::Format_RGB32) << false;
        QTest::newRow("ARGB32, drawn afresh") << int(QImage::Format_ARGB32) << false;
    }
    void paintedStraightIntoTheScreenAsThroughThePainter() {
        // Painting into a 32-bit image (as into the window's backing store) writes the greys there
        // itself: the same pixels as a pixmap painted through the painter, and only inside the region
        // being painted.
        QFETCH(int, format);
        QFETCH(bool, ready);
        QImage picture(600, 800, QImage::Format_Grayscale8);
        // The x * y term keeps the pattern from repeating regularly, so that a frame shifted by a
        // few pixels does not look the same.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.scanLine(y)[x] = uchar((x * 7 + y * 13 + (x * y) % 31) % 256);
        ScanView view;
        showWith(view, write("straight.tif", picture, "tiff"), QSize(200, 150));
        view.SetZoom(3);
        view.SetRotation(0.4);
        view.SetScroll(700, 900);
        // Through the painter: recorded as drawing commands, then played into an image.
        const auto throughPainter = [&] {
            // A QPicture has no pixels to write into, so the view has to issue painter commands;
            // the image made from them is the reference.
            QPicture recorded;
            QPainter p(&recorded);
            view.viewport()->render(&p);
            p.end();
            QImage out(view.viewport()->size(), QImage::Format_RGB32);
            // Red does not occur in a grey picture, so a pixel left unpainted would show.
            out.fill(Qt::red);
            QPainter onto(&out);
            recorded.play(&onto);
            return out;
        };
        QImage through = throughPainter();
        // Each poll paints again before asking, because drewFromReadyCopy() tells of the latest
        // paint. The row without a copy skips the wait: no events are handled there, and the copy
        // cannot arrive in between.
        if (ready)
            QTRY_VERIFY_WITH_TIMEOUT((through = throughPainter(), view.drewFromReadyCopy() && !view.isBusy()),
                                     10000);
        QCOMPARE(view.drewFromReadyCopy(), ready);
        QCOMPARE(through, shown(view));

        QWidget *port = view.viewport();
        // Larger than the viewport by the offset, which leaves a margin of 20 pixels on the left
        // and 10 on top to catch writing outside.
        QImage screen(port->size() + QSize(20, 10), QImage::Format(format));
        screen.fill(Qt::red);
        port->render(&screen, QPoint(20, 10)); // the whole viewport, placed as in a window
        QCOMPARE(view.drewFromReadyCopy(), ready);
        QCOMPARE(screen.copy(QRect(QPoint(20, 10), port->size())).convertToFormat(QImage::Format_RGB32),
                 through.convertToFormat(QImage::Format_RGB32));
        // The pixel just left of the viewport's corner must still be red.
        QCOMPARE(screen.pixel(19, 10), QColor(Qt::red).rgb());

        // Two rectangles of it (placed with their bounding rectangle's corner at the target's): nothing
        // else is written.
        screen.fill(Qt::red);
        const QRegion part = QRegion(10, 5, 60, 40) + QRegion(90, 70, 50, 60);
        // The region's corner, (10, 5), lands on pixel (0, 0) of the screen image, so the loop
        // adds it back to find the matching viewport pixel.
        const QPoint corner = part.boundingRect().topLeft();
        port->render(&screen, QPoint(0, 0), part);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                const QPoint at = QPoint(x, y) + corner;
                // Between and around the two rectangles the red must survive, even inside their
                // common bounding rectangle.
                const QRgb expected = part.contains(at) ? through.pixel(at) : QColor(Qt::red).rgb();
                if (screen.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
    }

    void spareCopyDrawsAsTheViewDoes() {
        // A column top kept ready: the frame after the jump there is drawn from that copy at once,
        // and it is the very frame the view draws there once it has settled.
        QImage picture(600, 800, QImage::Format_Grayscale8);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.scanLine(y)[x] = uchar((x * 7 + y * 13 + (x * y) % 31) % 256);
        const QString path = write("spare.tif", picture, "tiff");
        ScanView ready, plain;
        // Both views get the same picture, zoom and angle; the first alone is told about the place
        // to come, so the second serves as the reference.
        for (ScanView *v : {&ready, &plain}) {
            showWith(*v, path, QSize(200, 150));
            v->SetZoom(4);
            v->SetRotation(0.4);
            QVERIFY(settle(*v));
        }
        const QPoint place(1800, 2600); // display pixels
        // The place is given as the scroll offset of the future frame, (1750, 2560), the same
        // offset that SetScroll receives below. A different offset would be a different frame.
        ready.PrepareAround({place - QPoint(50, 40)});
        QVERIFY(settle(ready));
        for (ScanView *v : {&ready, &plain})
            v->SetScroll(place.x() - 50, place.y() - 40);
        // No events run between the jump and this frame, so the copy must have been there already.
        const QImage atOnce = shown(ready);
        QVERIFY(ready.drewFromReadyCopy());
        (void)shown(plain);
        QVERIFY(!plain.drewFromReadyCopy()); // nothing was ready there
        // The reference is compared after it has settled, since its first frame may be drawn in
        // another way.
        QVERIFY(settle(plain));
        QCOMPARE(atOnce, shown(plain));
    }

    void adjustmentRedrawsTheReadyCopies() {
        // The ready copies hold the greys as shown: a change of brightness or auto levels must not
        // leave the view, or a spare kept for a jump, drawing the greys of before.
        QImage picture(600, 800, QImage::Format_Grayscale8);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.scanLine(y)[x] = uchar(120 + (x * 7 + y * 13) % 80); // a faint page: 120..199
        const QString path = write("faint.tif", picture, "tiff");
        ScanView ready, plain;
        for (ScanView *v : {&ready, &plain}) {
            showWith(*v, path, QSize(200, 150));
            // The range measured on loading may be off by one grey at either end.
            QVERIFY(qAbs(v->greyRange().low - 120) <= 1 && qAbs(v->greyRange().high - 199) <= 1);
            v->SetZoom(4);
            v->SetRotation(0.4);
            QVERIFY(settle(*v));
        }
        const QPoint place(1800, 2600);
        ready.PrepareAround({place - QPoint(50, 40)});
        QVERIFY(settle(ready));
        // Taken at offset (0, 0), to which the view returns at the end of the test for the
        // comparison.
        const QImage before = shown(ready);
        QVERIFY(ready.drewFromReadyCopy());

        const ImageAdjust adjust{10, 30, 120, true};
        ready.SetAdjust(adjust);
        QCOMPARE(ready.adjust(), adjust);
        // The first frame after the change, taken before a new copy can arrive: it must already
        // show the new greys.
        const QImage changed = shown(ready);
        QVERIFY(changed != before);
        QImage settled;
        // Paints on each poll and then asks how that paint was made, so settled holds the very
        // frame that came from the new copy.
        QTRY_VERIFY_WITH_TIMEOUT((settled = shown(ready), ready.drewFromReadyCopy() && !ready.isBusy()),
                                 10000);
        QCOMPARE(settled, changed); // the copy made afresh shows what the first frame showed

        // The spare was made again for the new look: the jump there shows the adjusted greys at once.
        plain.SetAdjust(adjust);
        // The view has to finish its background work before the jump; otherwise the spare might
        // not be made again yet.
        QVERIFY(settle(ready));
        for (ScanView *v : {&ready, &plain})
            v->SetScroll(place.x() - 50, place.y() - 40);
        const QImage atOnce = shown(ready);
        QVERIFY(ready.drewFromReadyCopy());
        QVERIFY(settle(plain));
        QCOMPARE(atOnce, shown(plain));

        // Auto levels stretch the faint page's greys from black to white.
        QImage stretched = shown(plain).convertToFormat(QImage::Format_Grayscale8);
        int darkest = 255, lightest = 0;
        for (int y = 0; y < stretched.height(); ++y)
            for (int x = 0; x < stretched.width(); ++x) {
                darkest = qMin(darkest, int(stretched.constScanLine(y)[x]));
                lightest = qMax(lightest, int(stretched.constScanLine(y)[x]));
            }
        // The page spanned 80 greys, 120 to 199; now it must cover more than 210. Exact black and
        // white are not demanded.
        QVERIFY2(darkest < 30 && lightest > 240,
                 qPrintable(QStringLiteral("%1 %2").arg(darkest).arg(lightest)));

        // Back to none: the greys of before.
        ready.SetAdjust(ImageAdjust());
        // The adjustment is taken back and the view returned to the first offset, as both went
        // into the earlier frame.
        ready.SetScroll(0, 0);
        QVERIFY(settle(ready));
        QCOMPARE(shown(ready), before);
    }

    // Each row lists the zooms to visit in turn, the last being the one tested. At 0.25 the 800 x
    // 600 picture measures 200 x 150, at 0.03 only 24 x 18.
    void zoomBackIsDrawnFromItsKeptCopy_data() {
        QTest::addColumn<QList<double>>("zooms");
        // The last zoom's downscaled copy was made before: on an earlier visit, or with a coarser one.
        QTest::newRow("back from further out") << QList<double>{0.25, 0.03, 0.25};
        QTest::newRow("made with a coarser copy") << QList<double>{0.03, 0.25};
    }
    void zoomBackIsDrawnFromItsKeptCopy() {
        // The first frame at the last zoom, before its ready copy exists, is already the frame the view
        // settles on: drawn from the kept downscaled copy, not straight from the picture.
        QFETCH(QList<double>, zooms);
        QImage picture(800, 600, QImage::Format_Grayscale8);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.scanLine(y)[x] = uchar((x * 7 + y * 13 + (x * y) % 31) % 256);
        ScanView view;
        showWith(view, write("kept.tif", picture, "tiff"), QSize(200, 150));
        QImage settled;
        const auto settledFrame = [&] {
            settled = shown(view);
            return view.drewFromReadyCopy() && !view.isBusy();
        };
        // Stops one short of the end: each earlier zoom is allowed to settle, so that its copies
        // exist, and the last is left for the check on the first frame.
        for (int i = 0; i + 1 < zooms.size(); ++i) {
            view.SetZoom(zooms[i]);
            QTRY_VERIFY_WITH_TIMEOUT(settledFrame(), 10000);
        }
        view.SetZoom(zooms.last());
        const QImage atOnce = shown(view);
        // Proves that the frame was caught early enough; drawn from the ready copy, it would say
        // nothing about the kept one.
        QVERIFY(!view.drewFromReadyCopy());
        QTRY_VERIFY_WITH_TIMEOUT(settledFrame(), 10000);
        QCOMPARE(atOnce, settled);
    }

    void colourStaysColour() {
        const QString path =
            write("colour.jpg", solid(20, 20, QColor(200, 30, 30), QImage::Format_RGB32), "jpeg");
        ScanView view;
        QVERIFY(load(view, path));
        QCOMPARE(view.ErrorCode(), 0);
        QCOMPARE(view.image().format(), QImage::Format_RGB32);
        // The depth reported is the file's 24 bits, not the 32 bits a pixel takes in memory.
        QCOMPARE(view.sourceDepth(), 24);
    }

    // The files are written while the table is built, and each row carries the path of its file
    // and the error expected.
    void refusesBadFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        // A picture full of detail makes a long JPEG, so half of the file ends within the picture
        // data and not in the header.
        QImage noisy(200, 200, QImage::Format_Grayscale8);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                noisy.scanLine(y)[x] = uchar((x * x + y * 13) % 251);
        QFile whole(write("whole.jpg", noisy, "jpeg"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray jpeg = whole.readAll();
        QTest::newRow("text named .jpg")
            << writeBytes("notes.jpg", "These are notes, not a picture.\n") << ScanError::NotAPicture;
        // A file that exists but holds nothing counts as no picture, not as missing.
        QTest::newRow("empty file") << writeBytes("empty.tif", QByteArray()) << ScanError::NotAPicture;
        QTest::newRow("truncated JPEG")
            << writeBytes("cut.jpg", jpeg.left(jpeg.size() / 2)) << ScanError::Damaged;
        // The data is cut short here as well, but the claimed size, 10,000,000,000 bytes, must be
        // what the file is refused for.
        QTest::newRow("TIFF claiming 100000 x 100000")
            << writeBytes("huge.tif", tiffHeader(100000, 100000)) << ScanError::TooLarge;
        QTest::newRow("missing file") << dir.filePath("nowhere.jpg") << ScanError::Missing;
    }
    void refusesBadFiles() {
        QFETCH(QString, path);
        QFETCH(int, code);
        ScanView view;
        // A refused file still finishes loading, so load() returns true and the error code carries
        // the result.
        QVERIFY(load(view, path));
        QCOMPARE(view.ErrorCode(), code);
        QVERIFY(!view.errorText().isEmpty());
        // The library's own wording must not reach the user.
        QVERIFY(!view.errorText().contains(QLatin1String("Unable to read image data")));
        QVERIFY(view.image().isNull());
        QCOMPARE(view.ImageWidth(), 0);
    }

    void failedLoadAfterGoodOneClearsThePicture() {
        ScanView view;
        QVERIFY(load(view, write("good.tif", greyRamp(10, 10), "tiff")));
        // The second load fails on a view that already holds a picture: the old one must not stay
        // on show under the new file's name.
        QVERIFY(load(view, writeBytes("bad.gif", "GIF? no")));
        QCOMPARE(view.ErrorCode(), ScanError::NotAPicture);
        QVERIFY(view.image().isNull());
        // An error must not stick either: the next good file clears both the code and the text.
        QVERIFY(load(view, dir.filePath("good.tif")));
        QCOMPARE(view.ErrorCode(), 0);
        QVERIFY(view.errorText().isEmpty());
    }

    void imageSizeInTwips() {
        const QString path = write("size.tif", greyRamp(40, 30), "tiff");
        ScanView view;
        QVERIFY(load(view, path));
        // At the default 15 twips to the pixel, 40 x 30 pixels are 600 x 450 twips. With 12 and 10
        // they become 480 x 300, so the two directions are scaled separately.
        QCOMPARE(view.ImageWidth(), 600);
        QCOMPARE(view.ImageHeight(), 450);
        view.setTwipsPerPixel(12, 10);
        QCOMPARE(view.ImageWidth(), 480);
        QCOMPARE(view.ImageHeight(), 300);
        view.SetZoom(2.5); // the extent at zoom 1.0 does not follow the zoom
        QCOMPARE(view.ImageWidth(), 480);
        // The size in display pixels does follow the zoom: 40 x 2.5 = 100 and 30 x 2.5 = 75.
        QCOMPARE(view.displaySize(), QSize(100, 75));
    }

    void placeIsInTwips() {
        QWidget form;
        ScanView view(&form);
        view.Place(150, 300, 3000, 1500);
        // Twips divided by 15 give pixels: 150 and 300 become 10 and 20, 3000 x 1500 becomes 200 x
        // 100. Reading the values back must return the same twips.
        QCOMPARE(view.geometry(), QRect(10, 20, 200, 100));
        QCOMPARE(view.Left(), 150);
        QCOMPARE(view.Top(), 300);
        QCOMPARE(view.Width(), 3000);
        QCOMPARE(view.Height(), 1500);
    }

    void setScrollRaisesOneEvent() {
        ScanView view;
        showWith(view, write("scroll.tif", greyRamp(400, 300), "tiff"), QSize(100, 100));
        QSignalSpy scrolled(&view, &ScanView::Scrolled);
        // The view already stands at (0, 0), so nothing changes and no event is raised.
        view.SetScroll(0, 0);
        QCOMPARE(scrolled.count(), 0);
        view.SetScroll(50, 60);
        // Two offsets change in one call, which must raise one event and not one for each scroll
        // bar.
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(view.ScrollX(), 50);
        QCOMPARE(view.ScrollY(), 60);
        view.SetScroll(50, 60);
        QCOMPARE(scrolled.count(), 1);
        view.SetScroll(50, 70); // only one offset changes: still one event
        QCOMPARE(scrolled.count(), 2);
        // Negative offsets are brought to 0. That still moves the view away from (50, 70), so it
        // counts as a scroll.
        view.SetScroll(-20, -5);
        QCOMPARE(view.ScrollX(), 0);
        QCOMPARE(view.ScrollY(), 0);
        QCOMPARE(scrolled.count(), 3);
        view.SetScroll(100000, 100000);
        // The far limit is measured against the viewport, which may be smaller than the view's 100
        // pixels once scroll bars and frame take their share.
        QCOMPARE(view.ScrollX(), 400 - view.viewport()->width());
        QCOMPARE(view.ScrollY(), 300 - view.viewport()->height());
        QCOMPARE(scrolled.count(), 4);
    }

    void userScrollRaisesScrolledButZoomDoesNot() {
        ScanView view;
        showWith(view, write("user.tif", greyRamp(400, 300), "tiff"), QSize(100, 100));
        view.SetScroll(250, 150);
        QSignalSpy scrolled(&view, &ScanView::Scrolled);
        // Triggers the scroll bar's action as a user's click on its arrow would, without going
        // through SetScroll.
        view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(scrolled.count(), 1);
        view.SetZoom(0.5); // brings the offsets back into range by itself
        QCOMPARE(scrolled.count(), 1);
        // At half size the picture is 200 wide, so the offset of 250 is out of range and is pulled
        // back to the new limit, silently.
        QCOMPARE(view.ScrollX(), 200 - view.viewport()->width());
    }

    void magnifierWhileTheButtonIsHeld_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("magnifier on") << true;
        QTest::newRow("magnifier off") << false;
    }

    // Black left of x = 200, white right of it. Held at x = 180, the loupe shows twice the size, so
    // the pixel 35 to the right of the pointer shows the picture 17 to the right of it: still black.
    void magnifierWhileTheButtonIsHeld() {
        QFETCH(bool, on);
        QImage split = solid(400, 300, Qt::white);
        // Clears 200 bytes of each row, which are 200 pixels in this format of one byte per pixel.
        for (int y = 0; y < 300; ++y)
            memset(split.scanLine(y), 0, 200);
        ScanView view;
        showWith(view, write("split.tif", split, "tiff"), QSize(420, 320));
        view.SetMagnifier(on);
        QVERIFY(settle(view));
        QCOMPARE(at(shown(view), 215, 150), QColor(Qt::white));
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(180, 150));
        // The pixel is looked at while the button is down; x = 215 is white in the plain view and
        // black only through the loupe.
        QCOMPARE(at(shown(view), 215, 150), on ? QColor(Qt::black) : QColor(Qt::white));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(180, 150));
        QCOMPARE(at(shown(view), 215, 150), QColor(Qt::white));
    }

    void smallScanSitsTopLeft() {
        ScanView view;
        showWith(view, write("small.tif", solid(40, 30, Qt::black), "tiff"), QSize(200, 200));
        QSignalSpy scrolled(&view, &ScanView::Scrolled);
        // The picture is smaller than the view, so there is nowhere to scroll: the offsets stay 0
        // and no event is raised.
        view.SetScroll(10, 10);
        QCOMPARE(scrolled.count(), 0);
        QCOMPARE(view.ScrollX(), 0);
        QCOMPARE(view.ScrollY(), 0);
        const QImage img = shown(view);
        QCOMPARE(at(img, 0, 0), QColor(Qt::black));
        QCOMPARE(at(img, 39, 29), QColor(Qt::black));
        // Outside the picture the background must be neither black nor white, so that the edge of
        // a scan can be told from its paper.
        QVERIFY(at(img, 100, 100) != QColor(Qt::black));
        QVERIFY(at(img, 100, 100) != QColor(Qt::white));
    }

    void rotationKeepsSizeAndFillsWhite() {
        ScanView view;
        showWith(view, write("black.tif", solid(200, 100, Qt::black), "tiff"), QSize(300, 200));
        const QImage before = shown(view);
        QCOMPARE(at(before, 1, 1), QColor(Qt::black));
        view.SetRotation(10);
        QCOMPARE(view.Rotation(), 10.0);
        // Turning leaves the reported extent alone: 200 x 100 pixels at 15 twips, though the
        // turned page reaches beyond it.
        QCOMPARE(view.ImageWidth(), 3000);
        QCOMPARE(view.ImageHeight(), 1500);
        QCOMPARE(view.displaySize(), QSize(200, 100));
        const QImage turned = shown(view);
        QCOMPARE(at(turned, 1, 1), QColor(Qt::white)); // corner turned in
        QCOMPARE(at(turned, 198, 98), QColor(Qt::white));
        QCOMPARE(at(turned, 100, 50), QColor(Qt::black));
        QCOMPARE(at(turned, 250, 150), at(before, 250, 150)); // outside the picture: unchanged
        // The copy built in the background shows the same.
        QVERIFY(settle(view));
        // The frame drawn directly and the one from the finished copy must not differ by a single
        // pixel.
        QCOMPARE(shown(view), turned);
        view.SetRotation(0);
        QCOMPARE(shown(view), before);
    }

    void positiveAngleTurnsAnticlockwise() {
        QImage half(200, 200, QImage::Format_Grayscale8);
        half.fill(Qt::white);
        for (int y = 0; y < 100; ++y)
            memset(half.scanLine(y), 0, 200);
        ScanView view;
        showWith(view, write("half.tif", half, "tiff"), QSize(220, 220));
        // The edge lies at y = 100 and turns about the centre. 90 pixels to either side it moves
        // by 90 x tan 20, about 33, to y = 67 on the right and y = 133 on the left. Both points
        // checked below had the opposite colour before.
        view.SetRotation(20);
        const QImage img = shown(view);
        QCOMPARE(at(img, 190, 90), QColor(Qt::white)); // the right end of the edge rose
        QCOMPARE(at(img, 10, 110), QColor(Qt::black)); // the left end fell
    }

    void mirrorAndNegateToggle() {
        QImage halves(100, 50, QImage::Format_Grayscale8);
        halves.fill(Qt::white);
        for (int y = 0; y < 50; ++y)
            memset(halves.scanLine(y), 0, 50);
        ScanView view;
        showWith(view, write("halves.tif", halves, "tiff"), QSize(120, 80));
        QCOMPARE(at(shown(view), 10, 10), QColor(Qt::black));
        view.Mirror();
        // On this picture, half black and half white, mirroring and negating look alike at the two
        // points, so the flags are checked to tell them apart.
        QVERIFY(view.isMirrored());
        QCOMPARE(at(shown(view), 10, 10), QColor(Qt::white));
        QCOMPARE(at(shown(view), 90, 10), QColor(Qt::black));
        view.Mirror();
        QCOMPARE(at(shown(view), 10, 10), QColor(Qt::black));
        view.Negate();
        QVERIFY(view.isNegated());
        QCOMPARE(at(shown(view), 10, 10), QColor(Qt::white));
        QCOMPARE(at(shown(view), 90, 10), QColor(Qt::black));
        view.Negate();
        QVERIFY(!view.isNegated());
        QCOMPARE(at(shown(view), 10, 10), QColor(Qt::black));
    }

    void colourIsShownAndInverted() {
        ScanView view;
        showWith(view, write("red.tif", solid(50, 50, QColor(255, 0, 0), QImage::Format_RGB32), "tiff"),
                 QSize(80, 80));
        QCOMPARE(at(shown(view), 20, 20), QColor(255, 0, 0));
        view.Negate();
        // Each channel is inverted by itself: 255, 0, 0 becomes 0, 255, 255.
        QCOMPARE(at(shown(view), 20, 20), QColor(0, 255, 255));
    }

    void antiAliasAveragesWhenZoomedOut() {
        QImage stripes(400, 400, QImage::Format_Grayscale8);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                stripes.scanLine(y)[x] = (x & 1) ? 255 : 0;
        ScanView view;
        showWith(view, write("stripes.tif", stripes, "tiff"), QSize(150, 150));
        view.SetZoom(0.25);
        QVERIFY(settle(view));
        // At a quarter of the size a display pixel covers four columns, two black and two white,
        // whose mean is 127.5.
        QVERIFY(qAbs(at(shown(view), 50, 50).red() - 128) < 10);
        // With both kinds of blending off, a display pixel takes a single picture pixel, so it is
        // pure black or pure white.
        view.SetAntiAlias(false);
        view.SetSmoothing(false);
        const int plain = at(shown(view), 50, 50).red();
        QVERIFY(plain == 0 || plain == 255);
    }

    void zoomDrawsEnlarged() {
        ScanView view;
        showWith(view, write("ramp.tif", greyRamp(40, 30), "tiff"), QSize(200, 200));
        view.SetZoom(4);
        // Smoothing would mix neighbouring greys, and the enlarged pixels could no longer be
        // compared exactly.
        view.SetSmoothing(false);
        const QImage img = shown(view);
        // Display pixel (9, 5) shows image pixel (2, 1) at zoom 4.
        QCOMPARE(at(img, 9, 5).red(), (2 * 7 + 1 * 3) & 255);
        QCOMPARE(at(img, 159, 119).red(), (39 * 7 + 29 * 3) & 255);
    }

    void reloadKeepsZoomAndShowsPictureAsStored() {
        const QString path = write("reload.tif", greyRamp(60, 40), "tiff");
        ScanView view;
        QVERIFY(load(view, path));
        view.SetZoom(1.5);
        view.SetRotation(0.8);
        view.Negate();
        // Loading again drops the rotation, which belongs to the picture, and keeps the zoom and
        // the negative, which belong to the view.
        QVERIFY(load(view, path));
        QCOMPARE(view.ZoomFactor(), 1.5);
        QCOMPARE(view.Rotation(), 0.0);
        QVERIFY(view.isNegated());
    }

    void paintedAfterEachPaint() {
        ScanView view;
        showWith(view, write("paint.tif", greyRamp(40, 30), "tiff"), QSize(100, 100));
        QSignalSpy painted(&view, &ScanView::Painted);
        view.SetRotation(0.4);
        // The repaint comes through the event loop, so the signal is waited for.
        QVERIFY(painted.wait(5000));
    }

    void boxDropGivesTwips() {
        ScanView view;
        showWith(view, write("drop.tif", greyRamp(40, 30), "tiff"), QSize(200, 200));
        QSignalSpy dropped(&view, &ScanView::DragDrop);
        QMimeData other;
        other.setText(QStringLiteral("not the box"));
        // The events are sent to the viewport, which is where a scroll area receives its drags.
        // Plain text must be refused on entering.
        QDragEnterEvent enterOther(QPoint(5, 5), Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enterOther);
        QVERIFY(!enterOther.isAccepted());

        QMimeData box;
        // The type alone identifies the box; the data may be empty.
        box.setData(QString::fromLatin1(ScanView::BoxMimeType), QByteArray());
        QDragEnterEvent enter(QPoint(10, 20), Qt::MoveAction, &box, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 20), Qt::MoveAction, &box, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &drop);
        QCOMPARE(dropped.count(), 1);
        // The drop at pixel (10, 20) is reported as (10 x 15, 20 x 15) = (150, 300) twips.
        QCOMPARE(dropped.at(0).at(0).toPoint(), QPoint(150, 300));
    }

    void clickGivingFocusIsReported() {
        QWidget form;
        auto *other = new QWidget(&form);
        other->setFocusPolicy(Qt::StrongFocus);
        auto *view = new ScanView(&form);
        view->setGeometry(0, 0, 100, 100);
        other->setGeometry(100, 0, 10, 10);
        form.show();
        // Focus can be given only in an active window, so this wait has to come before setFocus().
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The focus is put elsewhere first, since a click on a view that already has it would give
        // nothing to report.
        other->setFocus();
        QSignalSpy taken(view, &ScanView::FocusTaken);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE(taken.count(), 1);
        QVERIFY(view->hasFocus());
    }

    void errorMessageText() {
        // The code and the action name go into the text as they are, the code with its sign.
        QCOMPARE(ShowImageErrorText(-2, QStringLiteral("DefImg")),
                 QStringLiteral("Image view error -2 - action: DefImg"));
        QCOMPARE(ShowImageErrorText(-4, QStringLiteral("ShInfo")),
                 QStringLiteral("Image view error -4 - action: ShInfo"));
    }

    void infoDialogRows() {
        const QString path = write("info.jpg", greyRamp(40, 30), "jpeg");
        ScanView view;
        QVERIFY(load(view, path));
        view.SetZoom(0.5);
        view.SetRotation(-0.4);
        // Each row is a pair of caption and value, computed from the view without opening the
        // dialog.
        const auto rows = ImageInfoDialog::rows(view);
        QStringList captions;
        for (const auto &r : rows)
            captions << r.first;
        QCOMPARE(captions, QStringList({"File", "Format", "Size", "Depth", "Resolution", "File size", "Zoom",
                                        "Rotation"}));
        QCOMPARE(rows.at(1).second, QStringLiteral("JPEG"));
        // The size is that of the picture as stored, unaffected by the zoom of 0.5 set above.
        QCOMPARE(rows.at(2).second, QStringLiteral("40 x 30 pixels"));
        QVERIFY(rows.at(3).second.startsWith(QLatin1String("8 bits")));
        // The expected size is read from the file itself, as the length of a JPEG depends on the
        // encoder.
        QCOMPARE(rows.at(5).second, QStringLiteral("%1 bytes").arg(QFileInfo(path).size()));
        QCOMPARE(rows.at(6).second, QStringLiteral("50.0 %"));
        QCOMPARE(rows.at(7).second, QStringLiteral("-0.40 degrees"));
        ImageInfoDialog dialog(view);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Image properties"));
    }
};

QTEST_MAIN(TestScanView)
#include "tst_scanview.moc"
